#pragma once

#include <QMainWindow>
#include <vector>

namespace app {
class Panel;
}

// The one window: the menu bar and the seven calculator panels, one shown
// at a time.
class Form1 : public QMainWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

private:
    app::Panel *buildPanel(std::size_t index);
    void createMenus();
    void showPanel(std::size_t index);

    QWidget *clientArea_ = nullptr;
    // In menu order; a panel not yet shown is not yet built.
    std::vector<app::Panel *> panels_;
};
