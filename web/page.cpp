// Writes the page, index.html, at build time: the template with the style
// sheet and the whole window Form1 written in, from the tables, with every
// id, caption, position and face; every panel but the start's hidden. The
// browser paints the window before any script runs, and kelvane.js only
// binds to it. early.js follows the window.
//
//   page TEMPLATE STYLE-SHEET EARLY-JS OUT
#include "calc/calculations.h"
#include "calc/number.h"
#include "panels/table.h"
#include "web/css.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using panels::Control;
using panels::Kind;
using panels::PanelTable;

void escaped(std::string &out, std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

// An attribute, written bare where its value is empty (hidden).
struct Attribute {
    std::string_view name;
    std::string value;
};
using Attributes = std::vector<Attribute>;

void open(std::string &out, std::string_view tag, const Attributes &attributes)
{
    out += '<';
    out += tag;
    for (const Attribute &a : attributes) {
        out += ' ';
        out += a.name;
        if (a.value.empty())
            continue;
        out += "=\"";
        escaped(out, a.value);
        out += '"';
    }
    out += '>';
}

// An element with only text in it, or nothing.
void element(std::string &out, std::string_view tag, const Attributes &attributes, std::string_view text = {})
{
    open(out, tag, attributes);
    escaped(out, text);
    out += "</";
    out += tag;
    out += '>';
}

std::string placed(const panels::Twips &at)
{
    using web::px;
    return "left: " + std::to_string(px(at.left)) + "px; top: " + std::to_string(px(at.top))
        + "px; width: " + std::to_string(px(at.width)) + "px; height: " + std::to_string(px(at.height)) + "px";
}

// The window's and the menu bar's font, the shorthand setting all of it.
std::string font(panels::FontRole role)
{
    const web::PageFont font = web::pageFont(role);
    return "font: " + web::number(font.points) + "pt " + font.family;
}

// A control's face and size, the rest of its font as the window's.
std::string face(panels::FontRole role)
{
    const web::PageFont font = web::pageFont(role);
    return "font-family: " + font.family + "; font-size: " + web::number(font.points) + "pt";
}

// The field a label is the caption of, if any.
const Control *fieldOf(const PanelTable &table, const Control &label)
{
    for (const Control &c : table.controls)
        if (c.kind == Kind::Field && captionOf(table, c) == &label)
            return &c;
    return nullptr;
}

void control(std::string &out, const PanelTable &table, const Control &c)
{
    Attributes attributes {{"id", c.name}};
    // The fields take the window's font; every other control its own.
    const std::string style = placed(c.at) + (c.kind == Kind::Field ? "" : "; " + face(c.font));
    switch (c.kind) {
    case Kind::Label:
        attributes.push_back({"class", "control"});
        if (const Control *field = fieldOf(table, c))
            attributes.push_back({"for", field->name});
        attributes.push_back({"style", style});
        element(out, "label", attributes, c.caption);
        return;
    case Kind::Field:
        // A phone shows its numeric keypad, its Return key labelled "go"
        // (前往): no keyboard has a label that says 计算. Every front end
        // holds the same texts.
        attributes.insert(attributes.end(),
            {{"class", "control"}, {"type", "text"}, {"inputmode", "decimal"}, {"enterkeyhint", "go"},
                {"autocomplete", "off"}, {"spellcheck", "false"}, {"maxlength", std::to_string(calc::kMaxFieldLength)},
                {"style", style}});
        open(out, "input", attributes);
        return;
    // A result is named by the caption before it, or where that would not
    // tell it from another, by its own name, as is the echo.
    case Kind::Result:
        attributes.push_back({"class", "result control"});
        if (const std::string name = panels::accessibleName(table, c); !name.empty())
            attributes.push_back({"aria-label", name});
        else if (const Control *caption = captionOf(table, c))
            attributes.push_back({"aria-labelledby", caption->name});
        attributes.push_back({"style", style});
        element(out, "output", attributes);
        return;
    case Kind::Echo:
        attributes.insert(attributes.end(),
            {{"class", "echo control"}, {"aria-label", panels::accessibleName(table, c)}, {"hidden", ""},
                {"style", style}});
        element(out, "output", attributes, c.caption);
        return;
    case Kind::Button:
        attributes.insert(attributes.end(), {{"type", "button"}, {"class", "control"}, {"style", style}});
        element(out, "button", attributes, c.caption);
        return;
    }
}

void panel(std::string &out, const PanelTable &table, bool shown)
{
    Attributes attributes {{"id", table.name}, {"class", "panel"}, {"style", placed(panels::kPanelPlace)}};
    if (!shown)
        attributes.push_back({"hidden", ""});
    open(out, "fieldset", attributes);
    element(out, "legend", {}, table.caption);
    for (const Control &c : table.controls)
        control(out, table, c);
    out += "</fieldset>";
}

// The window is a page of captions and fields, which a screen reader
// reads in its own reading mode; only in the menu bar does the page take
// the arrow keys, and its role, a menu bar, has a screen reader pass them
// on there. No command is checked before one is chosen.
void menuBar(std::string &out)
{
    open(out, "div", {{"class", "menubar"}, {"role", "menubar"}, {"style", font(panels::FontRole::Song9)}});
    for (const panels::Heading &heading : panels::menuBar()) {
        open(out, "div", {{"class", "heading"}});
        element(out, "button",
            {{"type", "button"}, {"id", heading.name}, {"role", "menuitem"}, {"aria-haspopup", "true"},
                {"aria-expanded", "false"}, {"tabindex", "-1"}},
            heading.caption);
        open(out, "div", {{"class", "menu"}, {"role", "menu"}, {"aria-labelledby", heading.name}, {"hidden", ""}});
        for (const panels::MenuCommand &command : heading.commands) {
            Attributes attributes {{"type", "button"}, {"id", std::string(command.name)},
                {"role", command.panel ? "menuitemradio" : "menuitem"}, {"tabindex", "-1"}};
            // The panel it shows, for early.js to show before the module is in.
            if (command.panel)
                attributes.insert(attributes.end(), {{"aria-checked", "false"}, {"data-panel", command.panel->name}});
            element(out, "button", attributes, command.caption);
        }
        out += "</div></div>";
    }
    out += "</div>";
}

// Form1: the drawn title bar, which is the page's heading, the menu bar,
// and the client with the panels. No blanks between elements: a menu's
// heading is its first child.
std::string window()
{
    std::string out;
    open(out, "div", {{"id", "Form1"}, {"style", font(panels::FontRole::Default)}});
    element(out, "h1", {{"class", "titlebar"}}, panels::windowTitle());
    menuBar(out);
    open(out, "div",
        {{"class", "client"},
            {"style",
                "width: " + std::to_string(web::px(panels::kClientWidth))
                    + "px; height: " + std::to_string(web::px(panels::kClientHeight)) + "px"}});
    panel(out, panels::startPanel(), true);
    out += "</div></div>";
    return out;
}

// The other panels, hidden, for kelvane.js to put in the client: in a
// template the browser parses them but neither styles nor lays them out,
// and after everything else, it paints the window before it has come to them.
std::string laterPanels()
{
    std::string out = "<template id=\"panels\">";
    for (const PanelTable &table : panels::panelTables())
        if (&table != &panels::startPanel())
            panel(out, table, false);
    return out + "</template>";
}

std::string read(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "page: cannot read %s\n", path);
        std::exit(1);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

// The template with `placeholder`, which it must hold, replaced.
void replace(std::string &text, std::string_view placeholder, const std::string &with)
{
    const std::size_t at = text.find(placeholder);
    if (at == std::string::npos) {
        std::fprintf(stderr, "page: no %.*s in the template\n", int(placeholder.size()), placeholder.data());
        std::exit(1);
    }
    text.replace(at, placeholder.size(), with);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: page TEMPLATE STYLE-SHEET EARLY-JS OUT\n");
        return 2;
    }
    std::string page = read(argv[1]);
    std::string title;
    escaped(title, panels::windowTitle());
    replace(page, "<title>Kelvane</title>", "<title>" + title + "</title>");
    // The style sheet in the page: nothing but the page itself stands
    // before the first paint.
    replace(page, "<link rel=\"stylesheet\" href=\"kelvane.css\">", "<style>\n" + read(argv[2]) + "</style>");
    replace(page, "<div id=\"Form1\" hidden></div>", window() + "\n<script>\n" + read(argv[3]) + "</script>");
    replace(page, "</main>", "</main>\n" + laterPanels());
    std::string ok;
    escaped(ok, panels::kOkCaption);
    replace(page, "<button id=\"box-ok\"></button>", "<button id=\"box-ok\">" + ok + "</button>");
    std::ofstream out(argv[4], std::ios::binary);
    out << page;
    return out.flush() ? 0 : 1;
}
