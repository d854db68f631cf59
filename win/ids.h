#pragma once

#include <cstddef>

// The identifiers of the window's children and menu commands, derived
// from the tables' order, so that a program driving the window finds a
// control by its place in panels::panelTables() and panels::menuBar().
namespace win {

// Panel i of panelTables() is a child of the main window.
constexpr int panelId(std::size_t panel) { return 100 + int(panel); }
// Control i of a panel's table is a child of its panel, as is the frame.
constexpr int controlId(std::size_t control) { return 1000 + int(control); }
constexpr int kFrameId = 999;
// The i-th command of the menu bar, counted across its headings.
constexpr int kFirstCommandId = 2000;
constexpr int commandId(std::size_t command) { return kFirstCommandId + int(command); }

// The window classes, by which the message box and the window are found.
inline constexpr wchar_t kMainClass[] = L"KelvaneForm1";
inline constexpr wchar_t kPanelClass[] = L"KelvanePanel";
inline constexpr wchar_t kMessageBoxClass[] = L"KelvaneMessageBox";

} // namespace win
