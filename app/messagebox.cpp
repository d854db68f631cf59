#include "app/messagebox.h"

#include "app/chinese.h"
#include "panels/table.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>

int messageBoxMinimumWidth(const QString &title)
{
    // The window manager draws the title in a font of its own, often
    // larger than Qt's, beside an icon and up to three buttons about as
    // wide as the bar is high: room for the title twice over and four
    // such squares keeps it whole under any of them.
    const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
    const int bar = qMax(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), 2 * metrics.height());
    return 2 * metrics.horizontalAdvance(title) + 4 * bar;
}

void showMessage(QWidget *parent, const QString &text)
{
    const auto title = QString::fromUtf8(panels::kApplicationTitle.data(), qsizetype(panels::kApplicationTitle.size()));
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(app::inForm(panels::kOk));
    // The box sizes itself to its layout, so the minimum width goes in as
    // a spacer across it.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(messageBoxMinimumWidth(title), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    box.exec();
}
