#pragma once

#include "win/fonts.h"
#include "win/panel.h"

#include <map>
#include <memory>

#include <windows.h>

namespace win {

// The main window: the menu bar and the panels, one shown at a time.
class Form1 {
public:
    static bool registerClass(HINSTANCE instance);
    static HWND create(HINSTANCE instance);
    // What the message loop does before dispatching: Return presses the
    // visible panel's button, Tab and the other dialog keys move the focus.
    static bool handleKey(HWND window, MSG &message);

private:
    explicit Form1(HWND window);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void onCreate();
    void onCommand(WORD id);
    void onDpiChanged(UINT dpi, const RECT &suggested);
    void onActivate(bool active);
    static HMENU createMenus();
    Panel &buildPanel(const panels::PanelTable &table);
    void showPanel(const panels::PanelTable &table);
    // Sizes the window so that its client area, below the menu bar however
    // many lines that takes, is the table's at the window's DPI.
    void fitClientArea();

    HWND window_;
    Fonts fonts_;
    // Each panel by its table; one not yet shown is not yet built.
    std::map<const panels::PanelTable *, std::unique_ptr<Panel>> panels_;
    Panel *shown_ = nullptr;
    HWND focus_ = nullptr;
};

} // namespace win
