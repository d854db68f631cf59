#pragma once

#include "panels/table.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

// The identifiers of the window's children and menu commands, each found
// by its command's name in the tables, so that the window and a program
// driving it agree on them without counting.
namespace win {

// A panel, a child of the main window.
inline int panelId(std::string_view command)
{
    const auto &tables = panels::panelTables();
    const auto found = std::find_if(
        tables.begin(), tables.end(), [&](const panels::PanelTable &table) { return table.command == command; });
    return found == tables.end() ? 0 : 100 + int(found - tables.begin());
}
inline int panelId(const panels::PanelTable &table) { return panelId(table.command); }

// Control i of a panel's table is a child of its panel, as is the frame.
constexpr int controlId(std::size_t control) { return 1000 + int(control); }
constexpr int kFrameId = 999;
// The hidden labels that name a control for screen readers.
constexpr int kAccessibleNameId = 998;

// The menu's commands, left to right and top to bottom, as one list.
inline const std::vector<const panels::MenuCommand *> &menuCommands()
{
    static const std::vector<const panels::MenuCommand *> commands = [] {
        std::vector<const panels::MenuCommand *> all;
        for (const panels::Heading &heading : panels::menuBar())
            for (const panels::MenuCommand &command : heading.commands)
                all.push_back(&command);
        return all;
    }();
    return commands;
}

// A menu command's id, by its name; 0 for none.
constexpr int kFirstCommandId = 2000;
inline int commandId(std::string_view name)
{
    const auto &commands = menuCommands();
    const auto found = std::find_if(
        commands.begin(), commands.end(), [&](const panels::MenuCommand *command) { return command->name == name; });
    return found == commands.end() ? 0 : kFirstCommandId + int(found - commands.begin());
}

// The command of an id, or none.
inline const panels::MenuCommand *commandOf(int id)
{
    const auto &commands = menuCommands();
    const int at = id - kFirstCommandId;
    return at >= 0 && at < int(commands.size()) ? commands[std::size_t(at)] : nullptr;
}

// The window classes, by which the message box and the window are found.
inline constexpr wchar_t kMainClass[] = L"KelvaneForm1";
inline constexpr wchar_t kPanelClass[] = L"KelvanePanel";
inline constexpr wchar_t kMessageBoxClass[] = L"KelvaneMessageBox";

} // namespace win
