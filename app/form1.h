#pragma once

#include <QMainWindow>
#include <map>

namespace app {
class Panel;
}
namespace panels {
struct PanelTable;
}

// The one window: the menu bar and the calculator panels, one shown
// at a time.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

private:
    app::Panel *buildPanel(const panels::PanelTable &table);
    void createMenus();
    void showPanel(const panels::PanelTable &table);

    QWidget *clientArea_ = nullptr;
    // Each panel by its table; one not yet shown is not yet built.
    std::map<const panels::PanelTable *, app::Panel *> panels_;
};
