// The window as data: the menu bar as the user reads it, and each panel
// bound to the calculation its command names.
#include "calc/calculations.h"
#include "panels/table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using panels::Kind;

struct Row {
    const char *heading, *headingCaption, *command, *caption, *panel;
};

// Left to right, each heading's commands top to bottom.
const Row kMenu[] = {
    {"SPL", "声压级计算", "SPLmax", "最大声压级", "Frame1"},
    {"SPL", "声压级计算", "SPLDecay", "声压级衰减", "Frame3"},
    {"dB", "分贝（dB）换算", "dBu", "电平值换算", "Frame4"},
    {"d", "动态处理", "yu", "限幅器阈值", "Frame8"},
    {"OM", "欧姆定律", "power", "求功率", "Frame5"},
    {"OM", "欧姆定律", "v", "求电压", "Frame6"},
    {"OM", "欧姆定律", "I", "求电流", "Frame7"},
    {"sm", "说明", "ver", "版本", nullptr},
};

TEST(Tables, TheMenuBarReadsAsDesigned)
{
    std::vector<Row> read;
    for (const panels::Heading &h : panels::menuBar())
        for (const panels::MenuCommand &c : h.commands)
            read.push_back({h.name, h.caption, c.name.data(), c.caption, c.panel ? c.panel->name : nullptr});
    ASSERT_EQ(read.size(), std::size(kMenu));
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(kMenu[i].command);
        EXPECT_STREQ(read[i].heading, kMenu[i].heading);
        EXPECT_STREQ(read[i].headingCaption, kMenu[i].headingCaption);
        EXPECT_EQ(std::string_view(read[i].command), kMenu[i].command);
        EXPECT_STREQ(read[i].caption, kMenu[i].caption);
        EXPECT_STREQ(read[i].panel, kMenu[i].panel);
    }
}

TEST(Tables, OnlyTheAboutCommandHasNoPanel)
{
    for (const panels::Heading &h : panels::menuBar())
        for (const panels::MenuCommand &c : h.commands)
            EXPECT_EQ(c.panel == nullptr, c.name == panels::kAboutCommand) << c.name;
    EXPECT_EQ(panels::panelOf(panels::kAboutCommand), nullptr);
    EXPECT_EQ(panels::panelOf("Frame1"), nullptr);
    EXPECT_EQ(panels::panelOf(""), nullptr);
    ASSERT_NE(panels::panelOf("SPLDecay"), nullptr);
    EXPECT_STREQ(panels::panelOf("SPLDecay")->name, "Frame3");
}

TEST(Tables, EachPanelHasTheControlsOfItsCalculation)
{
    for (const panels::PanelTable &t : panels::panelTables()) {
        SCOPED_TRACE(t.name);
        ASSERT_NE(t.calculation, nullptr);
        const auto count = [&](Kind kind) {
            return std::size_t(std::count_if(t.controls.begin(), t.controls.end(),
                [kind](const panels::Control &control) { return control.kind == kind; }));
        };
        EXPECT_EQ(count(Kind::Field), t.calculation->fields.size());
        EXPECT_EQ(count(Kind::Result), t.calculation->results.size());
        EXPECT_EQ(count(Kind::Echo), t.calculation->echoField ? 1u : 0u);
        EXPECT_EQ(count(Kind::Button), 1u);
    }
}

// What every front end gives a screen reader beyond the caption before a
// control: the three levels share "电平值：" and are told apart by their
// units, the echo takes its field's words, and a result with a caption of
// its own needs nothing more.
TEST(Tables, AccessibleNamesTellApartWhatTheCaptionsDoNot)
{
    struct Case {
        const char *command, *control, *name;
    };
    const Case cases[] = {
        {"dBu", "Label7", "电平值 dBu"},
        {"dBu", "Label8", "电平值 dBV"},
        {"dBu", "Label9", "电平值 dBm"},
        {"SPLDecay", "Label6", "距离"},
        {"SPLDecay", "Label5", ""},
        {"SPLmax", "Label4", ""},
        {"SPLmax", "Text1(0)", ""},
        {"SPLmax", "Command1", ""},
    };
    for (const Case &c : cases) {
        const panels::PanelTable &table = *panels::panelOf(c.command);
        const auto control = std::find_if(table.controls.begin(), table.controls.end(),
            [&](const panels::Control &each) { return std::string(each.name) == c.control; });
        ASSERT_NE(control, table.controls.end()) << c.control;
        EXPECT_EQ(panels::accessibleName(table, *control), c.name) << c.control;
    }
}

TEST(Tables, EachPanelRunsTheCalculationOfItsCommand)
{
    for (const panels::PanelTable &t : panels::panelTables())
        EXPECT_EQ(t.calculation->command, t.command) << t.name;
    EXPECT_EQ(&panels::startPanel(), panels::panelOf("SPLmax"));

    // Bound by name, not by place: the tables in another order still each
    // get their own calculation, and the menu its panels.
    std::vector<panels::PanelTable> reversed(panels::panelTables().rbegin(), panels::panelTables().rend());
    for (panels::PanelTable &t : reversed)
        t.calculation = nullptr;
    reversed = panels::bindPanels(reversed);
    for (const panels::PanelTable &t : reversed)
        EXPECT_EQ(t.calculation, calc::findCalculation(t.command)) << t.name;
    const auto menu
        = panels::bindMenu({{"OM", "欧姆定律", {{"I", "求电流"}, {"v", "求电压"}, {"power", "求功率"}}},
                               {"x", "其他", {{"yu", "限幅器阈值"}, {"dBu", "电平值换算"}}},
                               {"SPL", "声压级计算", {{"SPLDecay", "声压级衰减"}, {"SPLmax", "最大声压级"}}}},
            reversed, {panels::kAboutCommand, "版本", nullptr});
    for (const panels::Heading &h : menu)
        for (const panels::MenuCommand &c : h.commands)
            EXPECT_EQ(c.panel ? c.panel->command : panels::kAboutCommand, c.name);
}

// A table, calculation or menu row that does not match stops the program
// with a message naming the command.
TEST(TablesDeathTest, AMismatchNamesTheCommand)
{
    using Tables = std::vector<panels::PanelTable>;
    const auto without = [](std::string_view command) {
        Tables tables;
        for (const panels::PanelTable &t : panels::panelTables())
            if (t.command != command)
                tables.push_back(t);
        return tables;
    };
    const auto renamed = [](std::string_view command, std::string_view to) {
        Tables tables = panels::panelTables();
        for (panels::PanelTable &t : tables)
            if (t.command == command)
                t.command = to;
        return tables;
    };
    // The menu's rows as the tables write them, the About command aside.
    std::vector<panels::HeadingRow> menu;
    for (const panels::Heading &heading : panels::menuBar()) {
        panels::HeadingRow &row = menu.emplace_back(panels::HeadingRow {heading.name, heading.caption, {}});
        for (const panels::MenuCommand &command : heading.commands)
            if (command.panel)
                row.commands.emplace_back(command.name, command.caption);
    }
    const auto menuWith = [&](std::string_view command, std::string_view to) {
        std::vector<panels::HeadingRow> rows = menu;
        for (panels::HeadingRow &row : rows)
            for (auto &entry : row.commands)
                if (entry.first == command)
                    entry.first = to;
        return rows;
    };
    const auto bindMenu = [](const std::vector<panels::HeadingRow> &rows) {
        panels::bindMenu(rows, panels::panelTables(), {panels::kAboutCommand, "版本", nullptr});
    };

    // The menu as written binds.
    bindMenu(menu);
    EXPECT_DEATH(panels::bindPanels(renamed("SPLmax", "SPLmaxx")), "Frame1's command \"SPLmaxx\" has no calculation");
    EXPECT_DEATH(panels::bindPanels(without("I")), "command \"I\" has no panel");
    EXPECT_DEATH(panels::bindPanels(renamed("v", "I")), "command \"I\" has two panels");
    EXPECT_DEATH(bindMenu(menuWith("yu", "yuu")), "menu command \"yuu\" has no panel");
    EXPECT_DEATH(bindMenu(menuWith("power", "v")), "command \"v\" is in the menu twice");
    std::vector<panels::HeadingRow> lacking = menu;
    for (panels::HeadingRow &row : lacking)
        row.commands.erase(std::remove_if(row.commands.begin(), row.commands.end(),
                               [](const auto &entry) { return entry.first == "I"; }),
            row.commands.end());
    EXPECT_DEATH(bindMenu(lacking), "Frame7's command \"I\" is not in the menu");
}

// Each role once, in the enum's order (the Windows fonts are kept by it),
// under a name of its own.
TEST(Tables, FontRolesEachHaveAName)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < std::size(panels::kFontRoles); ++i) {
        EXPECT_EQ(std::size_t(panels::kFontRoles[i].role), i);
        EXPECT_STREQ(panels::nameOf(panels::kFontRoles[i].role), panels::kFontRoles[i].name);
        names.emplace_back(panels::kFontRoles[i].name);
    }
    EXPECT_EQ(names, (std::vector<std::string> {"default", "Kai12", "Kai105", "Song12", "Song9"}));
}

// The font a role names; the system's font has no caption faces.
TEST(Tables, CaptionFonts)
{
    EXPECT_STREQ(panels::captionFontOf(panels::FontRole::Kai12).faces.front(), "楷体_GB2312");
    EXPECT_EQ(panels::captionFontOf(panels::FontRole::Kai105).points, 10.5);
    EXPECT_STREQ(panels::captionFontOf(panels::FontRole::Song12).faces.front(), "宋体");
    EXPECT_EQ(panels::captionFontOf(panels::FontRole::Song9).points, 9);
    EXPECT_DEATH(panels::captionFontOf(panels::FontRole::Default), "the system's font");
}

// The page's order names the same faces: Debian's font first, the
// layout's name next, and a Kai caption still falls back on the Song faces
// only after every name of the Kai face.
TEST(Tables, PageFaceOrder)
{
    using Names = std::vector<std::string>;
    const auto names = [](const std::vector<const char *> &faces) { return Names(faces.begin(), faces.end()); };
    const auto sorted = [](Names list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    for (const panels::FontRole role : {panels::FontRole::Kai12, panels::FontRole::Song12}) {
        const panels::CaptionFont font = panels::captionFontOf(role);
        const Names desktop = names(font.faces), page = names(font.pageFaces);
        EXPECT_EQ(sorted(page), sorted(desktop));
        ASSERT_GE(page.size(), 2U);
        EXPECT_EQ(page[1], desktop[0]);
    }
    EXPECT_STREQ(panels::captionFontOf(panels::FontRole::Kai12).pageFaces[0], "AR PL UKai CN");
    EXPECT_STREQ(panels::captionFontOf(panels::FontRole::Song9).pageFaces[0], "AR PL UMing CN");

    // The Kai face's names are those the Kai captions have and the Song
    // captions lack; on the page they all come before any other.
    const Names kai = names(panels::captionFontOf(panels::FontRole::Kai12).pageFaces);
    const Names song = names(panels::captionFontOf(panels::FontRole::Song12).faces);
    Names kaiOnly;
    for (const std::string &name : kai)
        if (std::find(song.begin(), song.end(), name) == song.end())
            kaiOnly.push_back(name);
    ASSERT_GE(kaiOnly.size(), 2U);
    EXPECT_EQ(Names(kai.begin(), kai.begin() + static_cast<std::ptrdiff_t>(kaiOnly.size())), kaiOnly);
}

} // namespace
