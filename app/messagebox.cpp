#include "app/messagebox.h"

#include "panels/table.h"

#include <QMessageBox>
#include <QPushButton>

void showMessage(QWidget *parent, const QString &text)
{
    const auto title = QString::fromUtf8(panels::kApplicationTitle.data(), qsizetype(panels::kApplicationTitle.size()));
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}
