#pragma once

#include "calc/words.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace calc {
struct Calculation;
}

namespace panels {

// The twip, the unit of every position and size in the tables: 1/1440
// inch. The window is laid out at 96 dots per inch, where 15 twips make
// one pixel; each front end turns twips into its pixels by these alone.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kLayoutDotsPerInch = 96;
inline constexpr double kTwipsPerPixel = double(kTwipsPerInch) / kLayoutDotsPerInch;

// Positions and sizes in twips, relative to the panel.
struct Twips {
    int left, top, width, height;
};

enum class Kind {
    Label, // a fixed caption
    Field, // an input, read by the calculation in table order
    Result, // written with the calculation's captions in table order
    Echo, // hidden until the first result, then shows the echoed input
    Button, // runs the calculation
};

// Default is the system's font; Song9 is the menu font of a Chinese desktop.
enum class FontRole { Default, Kai12, Kai105, Song12, Song9 };
// Every role, each with the name the page's tables give it.
struct FontRoleName {
    FontRole role;
    const char *name;
};
inline constexpr FontRoleName kFontRoles[] = {{FontRole::Default, "default"}, {FontRole::Kai12, "Kai12"},
    {FontRole::Kai105, "Kai105"}, {FontRole::Song12, "Song12"}, {FontRole::Song9, "Song9"}};
const char *nameOf(FontRole role);

struct Control {
    const char *name;
    Kind kind;
    calc::Words caption;
    Twips at;
    FontRole font;
};

// What the manual pages and the metainfo say a calculator gives: its name
// in English, then what it gives from what, in English and in Chinese.
// A no-break space (U+00A0) keeps a number with its unit.
struct Description {
    const char *name;
    const char *english;
    calc::Words chinese;
};

struct PanelTable {
    // The menu command that shows it, and the calculation it runs.
    std::string_view command;
    // The menu heading it stands under, below the panels before it there.
    const char *heading;
    const char *name;
    calc::Words caption;
    Description description;
    std::vector<Control> controls;
    // A field whose every edit puts the first result back to zero.
    const char *resetsResult = nullptr;
    // What its menu command says, where that is not the panel's caption.
    std::optional<calc::Words> menuCaption = std::nullopt;
    // Set by the binding, from the command.
    const calc::Calculation *calculation = nullptr;
};

// The panels in menu order, each bound to its calculation. A panel's row
// is all a calculator needs beside its calculation: the menu is made from
// the rows and the headings.
const std::vector<PanelTable> &panelTables();
// The panel a menu command shows, or none.
const PanelTable *panelOf(std::string_view command);
// The panel the window opens with.
inline constexpr std::string_view kStartCommand = "SPLmax";
const PanelTable &startPanel();

// Each table bound to the calculation of its command. Every calculation
// must have exactly one panel: the program stops with a message naming
// the command that lacks one or has no calculation.
std::vector<PanelTable> bindPanels(std::vector<PanelTable> tables);

// The fixed caption that names a field or a result for screen readers:
// the last label before it in its table.
const Control *captionOf(const PanelTable &table, const Control &control);

// What a screen reader calls a result or the echo where the caption before
// it would not tell it apart, the same in every front end: results that
// share a caption by its words and their units ("电平值 dBu"), and the
// echo, which has no caption, by the words of its field's ("距离"). Empty
// where the caption before it names it. In the form asked for.
std::string accessibleName(const PanelTable &table, const Control &control,
                           calc::Form form = calc::Form::Simplified);

// A result too wide for its box is set smaller, down to this size in
// points; only then does its middle give way to "…".
inline constexpr double kSmallestCaptionPoints = 6;

// Where the visible panel sits in the window's client area, and its size.
inline constexpr Twips kPanelPlace {120, 120, 4575, 4700};

// The client area below the menu bar.
inline constexpr int kClientWidth = 4995;
inline constexpr int kClientHeight = 5085;

// The title of every message box, and the window's (the About box's text).
inline constexpr std::string_view kApplicationTitle = "Kelvane";
// A message box's one button, whatever the system's language.
inline constexpr calc::Words kOk {"确定", "確定", "確定"};
const std::string &windowTitle();

struct MenuCommand {
    std::string_view name;
    calc::Words caption;
    // The panel it shows; only the About command has none.
    const PanelTable *panel;
};

struct Heading {
    const char *name;
    calc::Words caption;
    std::vector<MenuCommand> commands;
};

// The menu bar, left to right: the headings, each with its panels'
// commands in table order, and the About command last.
const std::vector<Heading> &menuBar();
inline constexpr std::string_view kAboutCommand = "ver";

// A heading as written: its name and caption.
struct HeadingRow {
    const char *name;
    calc::Words caption;
};
// The headings with the commands of `tables`, each under its panel's
// heading, the About command last under the last heading. The tables
// must stand in menu order, each under a heading of `rows`: the program
// stops with a message naming the panel that does not.
std::vector<Heading> bindMenu(
    const std::vector<HeadingRow> &rows, const std::vector<PanelTable> &tables, MenuCommand about);

// A caption font: its faces in order of choice and its size in points.
// The faces are first the name the layout gives, then the names current
// Windows and Apple systems give the same face, then Debian's font; a Kai
// caption then falls back on the Song faces, whose glyphs are as wide,
// and every caption on the other Chinese faces Debian may have instead.
// The page names the same faces in another order, each face's Debian font
// before the layout's name and the other systems' names: a browser looks
// up each name in turn before its first paint, and on Debian each name
// not installed costs it a round trip to the browser's font service,
// where the desktop programs pick from the installed faces. A machine with
// one system's faces shows the same face either way; one with both shows
// Debian's on the page.
struct CaptionFont {
    const std::vector<const char *> &faces;
    const std::vector<const char *> &pageFaces;
    double points;
};
// Every role but Default, which is the system's font and has none: asking
// for it is a programming error. The Traditional forms name the same
// roles' Traditional faces first (標楷體 and 新細明體, Debian's AR PL faces
// of Taiwan or Hong Kong), then the Simplified ones.
CaptionFont captionFontOf(FontRole role, calc::Form form = calc::Form::Simplified);
} // namespace panels
