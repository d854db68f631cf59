#pragma once

#include <QMainWindow>
#include <vector>

class QActionGroup;

namespace panels {
class Panel;
}

// The one window: the menu bar and the seven calculator panels, one shown
// at a time.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

private:
    void createPanels(QWidget *clientArea);
    void createMenus();
    void showPanel(panels::Panel *chosen);

    std::vector<panels::Panel *> panels_;
    QActionGroup *panelCommands_ = nullptr;
};
