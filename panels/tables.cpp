/*
 * Keeps the calculator panels as rows of data and derives the menu bar, the screen-reader names
 * and the caption font lists from them. The rows pass once through bindPanels, which attaches a
 * calculation to each; menuBar then sorts the same rows under their headings through bindMenu.
 * Menu commands and lookups point into that one vector instead of copying rows, so it is built on
 * first use and not changed afterwards. A row that contradicts the calculations or the headings
 * ends the program when the tables or the menu are first asked for. The font part builds its name
 * lists once per written form and hands out references to them.
 */
#include "panels/table.h"

#include "calc/calculations.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace panels {

namespace {

// Callers rely on this not returning: nameOf and captionFontOf end in it without a return value,
// and startPanel dereferences its pointer right after the check. It can be called while a
// function's static is still being initialised, since it aborts instead of throwing.
[[noreturn]] void broken(const std::string &what)
{
    std::fprintf(stderr, "kelvane: broken tables: %s\n", what.c_str());
    std::abort();
}

std::string quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// What a field or a result shows before anything is typed or reckoned.
constexpr calc::Words kBlank {"", "", ""};
// Every panel's button.
constexpr calc::Words kCalculate {"计算", "計算", "計算"};

} // namespace

// Takes its rows by value, so it fills in its own copy and hands that back. The two loops check
// opposite directions: first that each row has a calculation and shares its command with no other
// row, then that no calculation is left without a row.
std::vector<PanelTable> bindPanels(std::vector<PanelTable> tables)
{
    for (PanelTable &table : tables) {
        // Set for each row before the vector is returned. accessibleName dereferences it without a
        // check, so a table that has not been through here must not be given to it.
        table.calculation = calc::findCalculation(table.command);
        if (!table.calculation)
            broken("panel " + std::string(table.name) + "'s command " + quoted(table.command) + " has no calculation");
        // Two rows with one command would both find the calculation above, so only this comparison
        // catches them. Rows are told apart by address, which keeps a row from counting as its own
        // duplicate.
        for (const PanelTable &other : tables)
            if (&other != &table && other.command == table.command)
                broken("command " + quoted(table.command) + " has two panels");
    }
    // The loop above starts from the rows and cannot notice a calculation that none of them names.
    // Without this pass, a newly added calculation would simply be absent from the menu.
    for (const calc::Calculation &calculation : calc::calculations()) {
        const bool shown = std::any_of(tables.begin(), tables.end(),
            [&](const PanelTable &table) { return table.command == calculation.command; });
        if (!shown)
            broken("command " + quoted(calculation.command) + " has no panel");
    }
    return tables;
}

// The vector is made on the first call and stays in place until the program exits, so pointers to
// its rows and controls may be kept. Adding a calculator means adding a row here, next to the
// other rows of its heading, with a heading name that menuBar lists.
const std::vector<PanelTable> &panelTables()
{
    // The order of controls within a row carries meaning. Fields and results are matched to the
    // calculation by position, and a label names the fields and results that follow it up to the
    // next label. In SPLDecay, Label1(6) stands after Text3 and before Label2(1), so it names no
    // input; moved above Text3, it would replace Label1(1) as that field's caption. Positions are
    // twips at 15 to a pixel: a field at left 2880 and 1215 wide starts at pixel 192 and is 81
    // wide.
    static const std::vector<PanelTable> tables = bindPanels({
        {"SPLmax", "SPL", "Frame1", {"最大声压级", "最大聲壓級", "最大聲壓級"},
            {"Maximum SPL",
                "the largest sound pressure level of a loudspeaker, in whole dB, from its sensitivity (dB at 1\u00A0W "
                "and 1\u00A0m) and its rated power in watts",
                {"由扬声器灵敏度（1\u00A0W、1\u00A0m 处的 dB 值）和额定功率（W）计算扬声器的最大声压级，以整数 dB 显示",
                    "由揚聲器靈敏度（1\u00A0W、1\u00A0m 處的 dB 值）和額定功率（W）計算揚聲器的最大聲壓級，以整數 dB "
                    "顯示",
                    "由揚聲器靈敏度（1\u00A0W、1\u00A0m 處的 dB 值）和額定功率（W）計算揚聲器的最大聲壓級，以整數 dB "
                    "顯示"}},
            {
                {"Label1(0)", Kind::Label, {"扬声器灵敏度（dB）：", "揚聲器靈敏度（dB）：", "揚聲器靈敏度（dB）："},
                    {240, 600, 2415, 375}, FontRole::Kai12},
                {"Text1(0)", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label2(0)", Kind::Label, {"扬声器额定功率(W)：", "揚聲器額定功率(W)：", "揚聲器額定功率(W)："},
                    {360, 1560, 2415, 615}, FontRole::Kai12},
                {"Text2", Kind::Field, kBlank, {2880, 1560, 1215, 375}, FontRole::Default},
                {"Label3(0)", Kind::Label, {"最大声压级：", "最大聲壓級：", "最大聲壓級："}, {1200, 2640, 1455, 615},
                    FontRole::Kai12},
                {"Label4", Kind::Result, kBlank, {2880, 2640, 1335, 495}, FontRole::Song12},
                {"Command1", Kind::Button, kCalculate, {2880, 3960, 1335, 495}, FontRole::Kai12},
            },
            "Text2"},
        {"SPLDecay", "SPL", "Frame3", {"声压级衰减", "聲壓級衰減", "聲壓級衰減"},
            {"SPL decay",
                "the sound pressure level at a distance in metres, by the inverse-square law, from the level measured "
                "on axis at 1\u00A0m",
                {"由扬声器轴向 1\u00A0m 处的声压级，按平方反比定律计算某一距离（m）处的声压级",
                    "由揚聲器軸向 1\u00A0m 處的聲壓級，按平方反比定律計算某一距離（m）處的聲壓級",
                    "由揚聲器軸向 1\u00A0m 處的聲壓級，按平方反比定律計算某一距離（m）處的聲壓級"}},
            {
                {"Label1(1)", Kind::Label, {"扬声器声压级（dB）：", "揚聲器聲壓級（dB）：", "揚聲器聲壓級（dB）："},
                    {480, 600, 2655, 375}, FontRole::Kai105},
                {"Text3", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label1(6)", Kind::Label,
                    {"（扬声器轴向距离1米处）", "（揚聲器軸向距離1公尺處）", "（揚聲器軸向距離1米處）"},
                    {240, 960, 2655, 375}, FontRole::Kai105},
                {"Label2(1)", Kind::Label, {"距离(m)：", "距離(m)：", "距離(m)："}, {1560, 1560, 1095, 615},
                    FontRole::Kai12},
                {"Text4", Kind::Field, kBlank, {2880, 1560, 1215, 375}, FontRole::Default},
                {"Label6", Kind::Echo, {"Label6", "Label6", "Label6"}, {240, 2640, 735, 375}, FontRole::Kai12},
                {"Label3(1)", Kind::Label, {"衰减后声压级：", "衰減後聲壓級：", "衰減後聲壓級："},
                    {960, 2640, 1695, 615}, FontRole::Kai12},
                {"Label5", Kind::Result, kBlank, {2880, 2640, 1215, 375}, FontRole::Song12},
                {"Command2", Kind::Button, kCalculate, {2880, 3960, 1335, 495}, FontRole::Kai12},
            }},
        {"dBu", "dB", "Frame4", {"分贝（dB）", "分貝（dB）", "分貝（dB）"},
            {"Level conversion",
                "a voltage in volts as dBu (against 0.775\u00A0V), dBV (against 1\u00A0V) and dBm (the power it drives "
                "into 600\u00A0ohms, against 1\u00A0mW)",
                {"将电压（V）换算为 dBu（以 0.775\u00A0V 为参考）、dBV（以 1\u00A0V 为参考）和 dBm（该电压在 "
                 "600\u00A0欧姆上产生的功率，以 1\u00A0mW 为参考）",
                    "將電壓（V）換算為 dBu（以 0.775\u00A0V 為參考）、dBV（以 1\u00A0V 為參考）和 dBm（該電壓在 "
                    "600\u00A0歐姆上產生的功率，以 1\u00A0mW 為參考）",
                    "將電壓（V）換算為 dBu（以 0.775\u00A0V 為參考）、dBV（以 1\u00A0V 為參考）和 dBm（該電壓在 "
                    "600\u00A0歐姆上產生的功率，以 1\u00A0mW 為參考）"}},
            {
                {"Label1(2)", Kind::Label, {"请输入电压值（V)：", "請輸入電壓值（V)：", "請輸入電壓值（V)："},
                    {240, 720, 2415, 375}, FontRole::Kai12},
                {"Text5", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label2(2)", Kind::Label, {"电平值：", "電平值：", "電平值："}, {1440, 1680, 975, 615},
                    FontRole::Kai12},
                {"Label7", Kind::Result, kBlank, {2760, 1680, 1455, 495}, FontRole::Kai12},
                {"Label2(3)", Kind::Label, {"电平值：", "電平值：", "電平值："}, {1440, 2520, 975, 615},
                    FontRole::Kai12},
                {"Label8", Kind::Result, kBlank, {2760, 2520, 1455, 495}, FontRole::Kai12},
                {"Label2(4)", Kind::Label, {"电平值：", "電平值：", "電平值："}, {1440, 3360, 975, 615},
                    FontRole::Kai12},
                {"Label9", Kind::Result, kBlank, {2760, 3360, 1455, 495}, FontRole::Kai12},
                {"Command3", Kind::Button, {"换算", "換算", "換算"}, {2880, 3960, 1335, 495}, FontRole::Kai12},
            },
            nullptr, calc::Words {"电平值换算", "電平值換算", "電平值換算"}},
        {"yu", "d", "Frame8", {"限幅器阈值", "限幅器閾值", "限幅器閾值"},
            {"Limiter threshold",
                "the input level in dBu at which an amplifier of a given voltage gain drives a loudspeaker to its "
                "rated power, from the loudspeaker's power and impedance",
                {"由扬声器功率、阻抗和功放放大倍数，计算功放恰好输出扬声器额定功率时的输入电平（dBu）",
                    "由揚聲器功率、阻抗和功放放大倍數，計算功放恰好輸出揚聲器額定功率時的輸入電平（dBu）",
                    "由揚聲器功率、阻抗和功放放大倍數，計算功放恰好輸出揚聲器額定功率時的輸入電平（dBu）"}},
            {
                {"Label1(7)", Kind::Label, {"扬声器功率（Watts）：", "揚聲器功率（Watts）：", "揚聲器功率（Watts）："},
                    {480, 600, 2295, 375}, FontRole::Kai105},
                {"Text13", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label1(8)", Kind::Label, {"扬声器阻抗（Ohms）：", "揚聲器阻抗（Ohms）：", "揚聲器阻抗（Ohms）："},
                    {480, 1200, 2295, 375}, FontRole::Kai105},
                {"Text14", Kind::Field, kBlank, {2880, 1200, 1215, 375}, FontRole::Default},
                {"Label1(10)", Kind::Label, {"功放放大倍数（X）  ：", "功放放大倍數（X）  ：", "功放放大倍數（X）  ："},
                    {480, 1920, 2295, 375}, FontRole::Kai105},
                {"Text15", Kind::Field, kBlank, {2880, 1800, 1215, 375}, FontRole::Default},
                {"Label1(11)", Kind::Label,
                    {"限幅器阈值设定      ：(Threshold)", "限幅器閾值設定      ：(Threshold)",
                        "限幅器閾值設定      ：(Threshold)"},
                    {360, 2520, 2415, 615}, FontRole::Kai105},
                {"Label13", Kind::Result, kBlank, {2760, 2640, 1335, 495}, FontRole::Kai12},
                {"Command7", Kind::Button, kCalculate, {2880, 3960, 1335, 495}, FontRole::Kai12},
            }},
        {"power", "OM", "Frame5", {"求功率", "求功率", "求功率"},
            {"Power", "by Ohm's law, from voltage and impedance",
                {"由电压和阻抗求功率", "由電壓和阻抗求功率", "由電壓和阻抗求功率"}},
            {
                {"Label1(3)", Kind::Label, {"电压（Volts）：", "電壓（Volts）：", "電壓（Volts）："},
                    {720, 720, 1935, 375}, FontRole::Kai12},
                {"Text6", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label2(5)", Kind::Label, {"阻抗(Ohms)：", "阻抗(Ohms)：", "阻抗(Ohms)："}, {1080, 1680, 1575, 615},
                    FontRole::Kai12},
                {"Text7", Kind::Field, kBlank, {2880, 1680, 1215, 375}, FontRole::Default},
                {"Label3(2)", Kind::Label, {"功率：", "功率：", "功率："}, {1800, 2880, 735, 615}, FontRole::Kai12},
                {"Label10", Kind::Result, kBlank, {2880, 2880, 1335, 375}, FontRole::Kai12},
                {"Command4", Kind::Button, kCalculate, {2880, 3960, 1335, 495}, FontRole::Kai12},
            }},
        {"v", "OM", "Frame6", {"求电压", "求電壓", "求電壓"},
            {"Voltage", "by Ohm's law, from power and impedance",
                {"由功率和阻抗求电压", "由功率和阻抗求電壓", "由功率和阻抗求電壓"}},
            {
                {"Label1(4)", Kind::Label, {"功率（Watts）：", "功率（Watts）：", "功率（Watts）："},
                    {840, 720, 2055, 375}, FontRole::Kai12},
                {"Text8", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label2(6)", Kind::Label, {"阻抗(Ohms)：", "阻抗(Ohms)：", "阻抗(Ohms)："}, {1200, 1800, 1575, 615},
                    FontRole::Kai12},
                {"Text9", Kind::Field, kBlank, {2880, 1680, 1215, 375}, FontRole::Default},
                {"Label3(3)", Kind::Label, {"电压：", "電壓：", "電壓："}, {1920, 2640, 735, 615}, FontRole::Kai12},
                {"Label11", Kind::Result, kBlank, {3000, 2640, 1215, 375}, FontRole::Kai12},
                {"Command5(0)", Kind::Button, kCalculate, {2880, 3960, 1335, 495}, FontRole::Kai12},
            }},
        {"I", "OM", "Frame7", {"求电流", "求電流", "求電流"},
            {"Current", "by Ohm's law, from power and voltage",
                {"由功率和电压求电流", "由功率和電壓求電流", "由功率和電壓求電流"}},
            {
                {"Label1(5)", Kind::Label, {"功率（Watts）：", "功率（Watts）：", "功率（Watts）："},
                    {480, 720, 2055, 375}, FontRole::Kai12},
                {"Text10", Kind::Field, kBlank, {2880, 600, 1215, 375}, FontRole::Default},
                {"Label2(7)", Kind::Label, {"电压(Volts)：", "電壓(Volts)：", "電壓(Volts)："}, {840, 1680, 1575, 615},
                    FontRole::Kai12},
                {"Text11", Kind::Field, kBlank, {2880, 1680, 1215, 375}, FontRole::Default},
                {"Label3(4)", Kind::Label, {"电流：", "電流：", "電流："}, {1560, 2880, 735, 615}, FontRole::Kai12},
                {"Label12", Kind::Result, kBlank, {3000, 2880, 1215, 375}, FontRole::Kai12},
                {"Command6", Kind::Button, kCalculate, {2880, 3960, 1335, 495}, FontRole::Kai12},
            }},
    });
    return tables;
}

// Scans the rows in menu order with an exact, case-sensitive match. bindPanels has ruled out
// duplicate commands, so the first match is the only one.
const PanelTable *panelOf(std::string_view command)
{
    for (const PanelTable &table : panelTables())
        if (table.command == command)
            return &table;
    // Reached for a command with no row, such as kAboutCommand, so callers must expect null.
    return nullptr;
}

const PanelTable &startPanel()
{
    // The lambda spells out its reference return type because plain deduction would return a copy
    // of the row. The result would then no longer be the element that panelOf and the menu
    // commands point to.
    static const PanelTable &start = []() -> const PanelTable & {
        const PanelTable *table = panelOf(kStartCommand);
        if (!table)
            broken("the start command " + quoted(kStartCommand) + " has no panel");
        return *table;
    }();
    return start;
}

// Walks the table once, remembering the latest label; fields, results and buttons in between do
// not reset it. The control must be an element of this very table, because it is recognised by
// address: an equal copy gives null.
const Control *captionOf(const PanelTable &table, const Control &control)
{
    const Control *caption = nullptr;
    for (const Control &c : table.controls) {
        // Tested before the label is remembered, so a label is not returned as its own caption.
        // The first label of a table, and anything placed before it, gets null.
        if (&c == &control)
            return caption;
        if (c.kind == Kind::Label)
            caption = &c;
    }
    return nullptr;
}

namespace {

// What a caption names, without its unit in brackets or its colon:
// "距离(m)：" names 距离.
std::string_view captionWords(std::string_view caption)
{
    // The cut is at the earliest stop, whichever it is. A stop that does not occur gives npos, the
    // largest value, which min ignores. In "距离(m)：" the bracket is at byte 6 and the colon at byte
    // 9, so the first 6 bytes remain, which are 距离. A caption with none of the stops is kept
    // whole.
    std::size_t end = caption.size();
    for (const std::string_view stop : {"(", "（", "："})
        end = std::min(end, caption.find(stop));
    // The view points into the caption's own text, so callers copy it into a string before
    // returning it.
    return caption.substr(0, end);
}

} // namespace

// Collects the table's fields and results in order, because the calculation refers to both by
// index. The result is empty for labels, fields and buttons, and for a result whose caption no
// other result shares.
std::string accessibleName(const PanelTable &table, const Control &control, calc::Form form)
{
    const calc::Calculation &calculation = *table.calculation;
    std::vector<const Control *> fields, results;
    for (const Control &c : table.controls) {
        if (c.kind == Kind::Field)
            fields.push_back(&c);
        if (c.kind == Kind::Result)
            results.push_back(&c);
    }
    // echoField counts fields only, not controls: in SPLDecay index 1 is Text4, whose caption
    // "距离(m)：" yields 距离. An index past the table's fields throws from at() instead of reading out
    // of bounds. An echo whose calculation names no field falls through to the empty name below.
    if (control.kind == Kind::Echo && calculation.echoField) {
        const Control *caption = captionOf(table, *fields.at(*calculation.echoField));
        return caption ? std::string(captionWords(caption->caption.in(form))) : std::string();
    }
    if (control.kind != Kind::Result)
        return {};
    const Control *caption = captionOf(table, control);
    // Captions are compared by text because equal ones are still separate labels: the dBu panel
    // has three, each reading "电平值：". The control itself is left out by address, and a result
    // without a caption matches nothing.
    const auto sameCaption = [&](const Control *other) {
        const Control *its = captionOf(table, *other);
        return other != &control && its && caption && std::string_view(its->caption) == caption->caption;
    };
    if (!caption || std::none_of(results.begin(), results.end(), sameCaption))
        return {};
    // The position among the results, not among all controls, selects the unit. Label8 is the
    // second result of the dBu panel, so it gets index 1 and the calculation's second unit;
    // reordering the results in the table alone would announce the wrong units.
    const std::size_t at = std::size_t(std::find(results.begin(), results.end(), &control) - results.begin());
    return std::string(captionWords(caption->caption.in(form))) + " " + std::string(calculation.results.at(at).unit);
}

const std::string &windowTitle()
{
    // KELVANE_VERSION must expand to a quoted string literal, since it is joined to " V" at
    // compile time.
    static const std::string title = std::string(kApplicationTitle) + " V" KELVANE_VERSION;
    return title;
}

// The returned commands keep pointers to the elements of tables, so that vector must outlive the
// menu and must not be resized or moved from while the menu is in use.
std::vector<Heading> bindMenu(
    const std::vector<HeadingRow> &rows, const std::vector<PanelTable> &tables, MenuCommand about)
{
    // The About command goes under the last heading, and calling back() on an empty vector is
    // undefined.
    if (rows.empty())
        broken("a menu with a heading for the About command");
    std::vector<Heading> headings;
    for (const HeadingRow &row : rows)
        headings.push_back({row.name, row.caption, {}});
    // The tables are in menu order: a heading's panels one after another,
    // the headings in the menu's order.
    std::size_t at = 0;
    for (const PanelTable &table : tables) {
        // Both names are C strings, so they are wrapped in views to compare their text; a plain ==
        // would compare addresses.
        const auto heading = std::find_if(headings.begin(), headings.end(),
            [&](const Heading &h) { return std::string_view(h.name) == std::string_view(table.heading); });
        if (heading == headings.end())
            broken("panel " + std::string(table.name) + "'s heading " + quoted(table.heading) + " is not in the menu");
        const std::size_t index = std::size_t(heading - headings.begin());
        // at holds the heading index of the previous panel. Staying on a heading or skipping ahead
        // is allowed, going back is not: the present rows give 0, 0, 1, 2, 3, 3, 3, and an SPL row
        // placed after dBu would give 0 after 1 and stop the program.
        if (index < at)
            broken("panel " + std::string(table.name) + " stands under " + quoted(table.heading)
                + " after a panel of a later heading");
        at = index;
        // The dBu row uses the override: its menu command reads 电平值换算 while the panel itself is
        // titled 分贝（dB）.
        heading->commands.push_back({table.command, table.menuCaption ? *table.menuCaption : table.caption, &table});
    }
    // Added after all panels, so it comes last even if a panel is later put under this heading. At
    // present no row names "sm", and the About command stands there alone.
    headings.back().commands.push_back(about);
    return headings;
}

const std::vector<Heading> &menuBar()
{
    // panelTables() finishes its own static before this one is complete, so the rows are also
    // destroyed after the menu that points to them. The heading names must equal the rows' heading
    // strings exactly, including case: "dB" and "d" are different headings.
    static const std::vector<Heading> headings = bindMenu(
        {
            {"SPL", {"声压级计算", "聲壓級計算", "聲壓級計算"}},
            {"dB", {"分贝（dB）换算", "分貝（dB）換算", "分貝（dB）換算"}},
            {"d", {"动态处理", "動態處理", "動態處理"}},
            {"OM", {"欧姆定律", "歐姆定律", "歐姆定律"}},
            {"sm", {"说明", "說明", "說明"}},
        },
        panelTables(), {kAboutCommand, {"版本", "版本", "版本"}, nullptr});
    return headings;
}

namespace {

// Each face the captions are designed in: the name the layout gives it,
// the names current Windows and Apple systems give the same face, and the
// free face Debian has in its place.
struct Face {
    const char *name;
    std::vector<const char *> otherSystems;
    // Kept apart from the other names because its place in the list is what differs between the
    // desktop order and the page order.
    const char *debian;
};
// These constants hold vectors and are therefore initialised at start-up, not at compile time. The
// font functions must not be called from another source file's global initialisers, which may run
// earlier.
const Face kKai {"楷体_GB2312", {"楷体", "KaiTi", "Kaiti SC", "STKaiti"}, "AR PL UKai CN"};
const Face kSong {"宋体", {"SimSun", "Songti SC", "STSong"}, "AR PL UMing CN"};
// The other Chinese faces Debian may have instead.
const std::vector<const char *> kOtherDebianFaces {
    "Noto Serif CJK SC", "Noto Sans CJK SC", "WenQuanYi Zen Hei", "WenQuanYi Micro Hei"};

// Only pointers are copied; the names are string literals and live as long as the program.
void add(std::vector<const char *> &to, const std::vector<const char *> &faces)
{
    to.insert(to.end(), faces.begin(), faces.end());
}

// Each face under all its names, then the next face, then the other
// faces Debian may have. The desktop programs name Debian's face last of
// each face's names; the page names it first.
enum class DebianFace { First, Last };
// For the Simplified Kai captions this gives 6 Kai names, 5 Song names and the 4 shared fallbacks,
// 15 in all. Both orders contain the same names, and a face's Debian name appears once, either
// before or after its others.
std::vector<const char *> namesOf(const std::vector<const Face *> &faces, DebianFace debian)
{
    std::vector<const char *> order;
    for (const Face *face : faces) {
        if (debian == DebianFace::First)
            order.push_back(face->debian);
        order.push_back(face->name);
        add(order, face->otherSystems);
        if (debian == DebianFace::Last)
            order.push_back(face->debian);
    }
    // Added once after all the faces, so a general Chinese font is chosen only when none of the
    // intended ones is installed.
    add(order, kOtherDebianFaces);
    return order;
}

// The Traditional faces of the same two roles, as Taiwan and Hong Kong
// have them: Windows' 標楷體 and 新細明體, Apple's BiauKai, and Debian's AR
// PL faces, whose TW and HK fonts draw each character as its region does.
const Face kTaiwanKai {"標楷體", {"DFKai-SB", "BiauKai"}, "AR PL UKai TW"};
const Face kTaiwanSong {"新細明體", {"PMingLiU"}, "AR PL UMing TW"};
// The Hong Kong faces differ from the Taiwan ones only in the Debian font; the layout, Windows and
// Apple names are the same.
const Face kHongKongKai {"標楷體", {"DFKai-SB", "BiauKai"}, "AR PL UKai HK"};
const Face kHongKongSong {"新細明體", {"PMingLiU"}, "AR PL UMing HK"};

// CaptionFont refers to these vectors without owning them, so an instance handed to callers has to
// stay alive and unchanged.
struct FormFaces {
    std::vector<const char *> song, kai, songPage, kaiPage;
};
FormFaces facesOf(const Face &kai, const Face &song)
{
    // Recognised by address, so song must be kSong itself. A copy of it would be taken for a
    // Traditional face, and the Simplified names would be listed twice.
    const bool simplified = &song == &kSong;
    // A Kai list continues with the Song face of its own form. For a Traditional form the order
    // becomes Traditional Kai, Traditional Song, Simplified Kai, Simplified Song, so a face of the
    // right form is tried before one of the right style.
    std::vector<const Face *> songs {&song}, kais {&kai, &song};
    if (!simplified) {
        songs.push_back(&kSong);
        kais.insert(kais.end(), {&kKai, &kSong});
    }
    // The values must follow the member order song, kai, songPage, kaiPage. All four have the same
    // type, so a swap would compile without complaint.
    return {namesOf(songs, DebianFace::Last), namesOf(kais, DebianFace::Last), namesOf(songs, DebianFace::First),
        namesOf(kais, DebianFace::First)};
}

const FormFaces &facesOf(calc::Form form)
{
    // All three sets are built on the first call, whichever form is asked for, and then last until
    // exit, which keeps the references in CaptionFont valid.
    static const FormFaces simplified = facesOf(kKai, kSong);
    static const FormFaces taiwan = facesOf(kTaiwanKai, kTaiwanSong);
    static const FormFaces hongKong = facesOf(kHongKongKai, kHongKongSong);
    // Any form other than Taiwan or HongKong gets the Simplified lists.
    return form == calc::Form::Taiwan ? taiwan : form == calc::Form::HongKong ? hongKong : simplified;
}

} // namespace

const char *nameOf(FontRole role)
{
    for (const FontRoleName &named : kFontRoles)
        if (named.role == role)
            return named.name;
    // A role added to the enum but not to kFontRoles still compiles and ends the program here when
    // its name is asked for.
    broken("a font role without a name");
}

CaptionFont captionFontOf(FontRole role, calc::Form form)
{
    // Both lists of the result refer into this static set, so copying a CaptionFont is cheap and
    // does not duplicate the names.
    const FormFaces &f = facesOf(form);
    switch (role) {
    case FontRole::Kai12:
        return {f.kai, f.kaiPage, 12};
    case FontRole::Kai105:
        return {f.kai, f.kaiPage, 10.5};
    case FontRole::Song12:
        return {f.song, f.songPage, 12};
    case FontRole::Song9:
        return {f.song, f.songPage, 9};
    // Listed explicitly instead of using a default label, so that compilers which check switches
    // over enums can warn when a new role is not handled.
    case FontRole::Default:
        break;
    }
    broken("the system's font has no caption faces");
}

} // namespace panels
