#include "app/form1.h"

#include "app/chinese.h"
#include "app/messagebox.h"
#include "app/panel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QProxyStyle>

namespace {

// The five headings must fit the fixed width of the window, "说明" included:
// the menu bar's style is the application's, with a little less padding.
class CompactMenuBarStyle : public QProxyStyle {
public:
    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type == CT_MenuBarItem)
            result.rwidth() -= 4;
        return result;
    }
};

} // namespace

Form1::Form1(QWidget *parent)
    : QMainWindow(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
            | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdString(panels::windowTitle()));

    QIcon icon;
    for (int size : {KELVANE_WINDOW_ICON_SIZES})
        icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);

    app::registerFontSubstitutes();

    clientArea_ = new QWidget(this);
    clientArea_->setFixedSize(app::pixels(panels::kClientWidth), app::pixels(panels::kClientHeight));
    setCentralWidget(clientArea_);
    // Panels are built when first shown, so start-up builds only this one.
    app::Panel *start = buildPanel(panels::startPanel());
    start->show();
    createMenus();
    // The window is as large as the client area and menu bar, no larger.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    start->firstField()->setFocus();
}

app::Panel *Form1::buildPanel(const panels::PanelTable &table)
{
    app::Panel *&panel = panels_[&table];
    if (!panel) {
        panel = new app::Panel(table, clientArea_);
        const auto say = [this](const QString &message) { showMessage(this, message); };
        connect(panel, &app::Panel::refused, this, say);
        connect(panel, &app::Panel::fieldCut, this, say);
    }
    return panel;
}

void Form1::createMenus()
{
    auto *style = new CompactMenuBarStyle;
    style->setParent(this);
    menuBar()->setStyle(style);
    menuBar()->setFont(app::captionFont(panels::FontRole::Song9));

    // F10 reaches the menu bar as Alt does, on every desktop: the first
    // heading is marked, the arrow keys then go on from it. It is handed
    // on as that press and release of Alt.
    auto *f10 = new QAction(this);
    f10->setObjectName(QStringLiteral("menuBarKey"));
    f10->setShortcut(Qt::Key_F10);
    addAction(f10);
    connect(f10, &QAction::triggered, this, [this] {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    });

    auto *panelCommands = new QActionGroup(this);
    panelCommands->setExclusive(true);

    for (const panels::Heading &heading : panels::menuBar()) {
        QMenu *menu = menuBar()->addMenu(app::inForm(heading.caption));
        menu->setObjectName(QString::fromUtf8(heading.name));
        for (const panels::MenuCommand &command : heading.commands) {
            QAction *action = menu->addAction(app::inForm(command.caption));
            action->setObjectName(QString::fromUtf8(command.name.data(), qsizetype(command.name.size())));
            if (!command.panel) {
                connect(action, &QAction::triggered, this,
                    [this] { showMessage(this, QString::fromStdString(panels::windowTitle())); });
                continue;
            }
            action->setCheckable(true);
            panelCommands->addAction(action);
            const panels::PanelTable *table = command.panel;
            connect(action, &QAction::triggered, this, [this, table] { showPanel(*table); });
        }
    }
}

void Form1::showPanel(const panels::PanelTable &table)
{
    app::Panel *chosen = buildPanel(table);
    for (const auto &[built, panel] : panels_)
        panel->setVisible(panel == chosen);
    chosen->move(app::pixels(panels::kPanelPlace).topLeft());
    chosen->firstField()->setFocus();
}
