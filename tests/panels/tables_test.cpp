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

// A heading for the binding tests, whose forms do not matter there.
calc::Words anyForm(const char *caption) { return {caption, caption, caption}; }

using panels::Kind;

struct Row {
    const char *heading, *headingCaption, *command, *caption, *panel;
};

// The menu as designed, left to right, each heading's commands top to
// bottom. A calculator added since stands among these rows; they keep
// their order.
const Row kDesignedMenu[] = {
    {"SPL", "声压级计算", "SPLmax", "最大声压级", "Frame1"},
    {"SPL", "声压级计算", "SPLDecay", "声压级衰减", "Frame3"},
    {"dB", "分贝（dB）换算", "dBu", "电平值换算", "Frame4"},
    {"d", "动态处理", "yu", "限幅器阈值", "Frame8"},
    {"OM", "欧姆定律", "power", "求功率", "Frame5"},
    {"OM", "欧姆定律", "v", "求电压", "Frame6"},
    {"OM", "欧姆定律", "I", "求电流", "Frame7"},
    {"sm", "说明", "ver", "版本", nullptr},
};

bool sameRow(const Row &a, const Row &b)
{
    const auto same = [](const char *x, const char *y) { return x && y ? std::string_view(x) == y : x == y; };
    return same(a.heading, b.heading) && same(a.headingCaption, b.headingCaption) && same(a.command, b.command)
        && same(a.caption, b.caption) && same(a.panel, b.panel);
}

std::string printed(const Row &row)
{
    return std::string(row.heading) + " " + row.headingCaption + " " + row.command + " " + row.caption + " "
        + (row.panel ? row.panel : "-");
}

std::vector<Row> menuRows(const std::vector<panels::Heading> &menu)
{
    std::vector<Row> read;
    for (const panels::Heading &h : menu)
        for (const panels::MenuCommand &c : h.commands)
            read.push_back({h.name, h.caption, c.name.data(), c.caption, c.panel ? c.panel->name : nullptr});
    return read;
}

TEST(Tables, TheMenuBarReadsAsDesigned)
{
    const std::vector<Row> read = menuRows(panels::menuBar());
    // Every designed row, in its order, the About command last; and each
    // heading's commands next to each other.
    std::size_t next = 0;
    for (const Row &row : read)
        if (next < std::size(kDesignedMenu) && sameRow(row, kDesignedMenu[next]))
            ++next;
    EXPECT_EQ(next, std::size(kDesignedMenu))
        << "missing or out of order: " << (next < std::size(kDesignedMenu) ? printed(kDesignedMenu[next]) : "");
    ASSERT_FALSE(read.empty());
    EXPECT_TRUE(sameRow(read.back(), kDesignedMenu[std::size(kDesignedMenu) - 1]));
    std::vector<std::string> headings;
    for (const panels::Heading &h : panels::menuBar())
        headings.emplace_back(h.name);
    EXPECT_EQ(headings, (std::vector<std::string> {"SPL", "dB", "d", "OM", "sm"}));
    // Each panel's command once, with the panel's caption unless its row
    // names the menu's own.
    for (const panels::PanelTable &t : panels::panelTables()) {
        const auto rows = std::count_if(read.begin(), read.end(), [&](const Row &row) {
            return row.command == t.command && row.panel == t.name && row.heading == std::string_view(t.heading)
                && row.caption == std::string_view(t.menuCaption ? *t.menuCaption : t.caption);
        });
        EXPECT_EQ(rows, 1) << t.command;
    }
    EXPECT_EQ(read.size(), panels::panelTables().size() + 1);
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

    // The menu takes each panel to its own heading, in the headings' order
    // as written.
    std::vector<panels::PanelTable> tables = panels::panelTables();
    std::stable_sort(tables.begin(), tables.end(), [](const panels::PanelTable &a, const panels::PanelTable &b) {
        return std::string_view(a.heading) == "OM" && std::string_view(b.heading) != "OM";
    });
    const auto menu
        = panels::bindMenu({{"OM", anyForm("欧姆定律")}, {"SPL", anyForm("声压级计算")},
                               {"dB", anyForm("分贝（dB）换算")}, {"d", anyForm("动态处理")}, {"x", anyForm("其他")}},
            tables, {panels::kAboutCommand, anyForm("版本"), nullptr});
    ASSERT_EQ(menu.size(), 5u);
    EXPECT_STREQ(menu.front().name, "OM");
    for (const panels::Heading &h : menu)
        for (const panels::MenuCommand &c : h.commands) {
            ASSERT_TRUE(c.panel || c.name == panels::kAboutCommand);
            EXPECT_STREQ(c.panel ? c.panel->heading : "x", h.name) << c.name;
        }
    EXPECT_EQ(menu.back().commands.size(), 1u);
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
    const std::vector<panels::HeadingRow> headings {{"SPL", anyForm("声压级计算")}, {"dB", anyForm("分贝（dB）换算")},
        {"d", anyForm("动态处理")}, {"OM", anyForm("欧姆定律")}, {"sm", anyForm("说明")}};
    const auto bindMenu = [&](const Tables &tables) {
        panels::bindMenu(headings, tables, {panels::kAboutCommand, anyForm("版本"), nullptr});
    };

    // The tables as written bind.
    bindMenu(panels::panelTables());
    EXPECT_DEATH(panels::bindPanels(renamed("SPLmax", "SPLmaxx")), "Frame1's command \"SPLmaxx\" has no calculation");
    EXPECT_DEATH(panels::bindPanels(without("I")), "command \"I\" has no panel");
    EXPECT_DEATH(panels::bindPanels(renamed("v", "I")), "command \"I\" has two panels");
    Tables unheaded = panels::panelTables();
    unheaded[2].heading = "dBx";
    EXPECT_DEATH(bindMenu(unheaded), "Frame4's heading \"dBx\" is not in the menu");
    Tables moved = panels::panelTables();
    std::rotate(moved.begin(), moved.begin() + 1, moved.end());
    EXPECT_DEATH(bindMenu(moved), "panel Frame1 stands under \"SPL\" after a panel of a later heading");
    EXPECT_DEATH(panels::bindMenu({}, panels::panelTables(), {panels::kAboutCommand, anyForm("版本"), nullptr}),
        "a menu with a heading for the About command");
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

// The Traditional forms' captions in the Traditional faces first, each
// region's Debian font in its own region's shapes, then the Simplified
// faces as they are.
TEST(Tables, TraditionalCaptionFonts)
{
    using Names = std::vector<std::string>;
    using calc::Form;
    const auto names = [](const std::vector<const char *> &faces) { return Names(faces.begin(), faces.end()); };
    struct FaceCase {
        Form form;
        panels::FontRole role;
        Names first;
        const char *debian; // the page's first
    };
    const FaceCase cases[] = {
        {Form::Taiwan, panels::FontRole::Kai12, {"標楷體", "DFKai-SB", "BiauKai", "AR PL UKai TW", "新細明體"},
            "AR PL UKai TW"},
        {Form::HongKong, panels::FontRole::Kai105, {"標楷體", "DFKai-SB", "BiauKai", "AR PL UKai HK", "新細明體"},
            "AR PL UKai HK"},
        {Form::Taiwan, panels::FontRole::Song12, {"新細明體", "PMingLiU", "AR PL UMing TW", "宋体"}, "AR PL UMing TW"},
        {Form::HongKong, panels::FontRole::Song9, {"新細明體", "PMingLiU", "AR PL UMing HK", "宋体"}, "AR PL UMing HK"},
    };
    for (const FaceCase &c : cases) {
        const panels::CaptionFont font = panels::captionFontOf(c.role, c.form);
        const Names faces = names(font.faces);
        ASSERT_GE(faces.size(), c.first.size());
        EXPECT_EQ(Names(faces.begin(), faces.begin() + std::ptrdiff_t(c.first.size())), c.first);
        EXPECT_EQ(font.points, panels::captionFontOf(c.role).points);
        // After them every Simplified face, in its order.
        const Names simplified = names(panels::captionFontOf(c.role).faces);
        Names rest;
        for (const std::string &face : faces)
            if (std::find(simplified.begin(), simplified.end(), face) != simplified.end())
                rest.push_back(face);
        EXPECT_EQ(rest, simplified);
        EXPECT_STREQ(font.pageFaces.front(), c.debian);
    }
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
