// Writes the page, index.html, at build time: the template with the style
// sheet and the whole window Form1 written in, from the tables, with every
// id, caption, position and face; every panel but the start's hidden. The
// browser paints the window before any script runs, and kelvane.js only
// binds to it. form.js, in the head, chooses the form of Chinese; early.js
// follows the window and puts it in that form, from the Taiwan and Hong
// Kong forms of its texts written beside it. And the manifest, in each
// form, into the page's folder.
//
//   page TEMPLATE STYLE-SHEET FORM-JS EARLY-JS MANIFEST OUT-DIR
#include "calc/calculations.h"
#include "calc/number.h"
#include "panels/table.h"
#include "web/css.h"
#include "web/json.h"
#include "web/notices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using calc::Form;

// Every text the page is written with, in Simplified, and its Taiwan and
// Hong Kong forms, for early.js: one text has one form in each, wherever
// it stands.
std::map<std::string, std::pair<std::string, std::string>> traditional;

// A text as the page is written: in Simplified, its other forms kept.
std::string said(const std::string &simplified, const std::string &taiwan, const std::string &hongKong)
{
    if (simplified == taiwan && simplified == hongKong)
        return simplified;
    const auto [at, added] = traditional.try_emplace(simplified, taiwan, hongKong);
    if (!added && at->second != std::pair(taiwan, hongKong)) {
        std::fprintf(stderr, "page: %s is written two ways in Traditional\n", simplified.c_str());
        std::exit(1);
    }
    return simplified;
}
std::string said(const calc::Words &words) { return said(words.simplified, words.taiwan, words.hongKong); }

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

// A role's faces are the custom property named after it, which the style
// sheet gives for each form by the document's lang, so that a face shared
// by the forms draws each character as the form's region does.
std::string family(panels::FontRole role) { return std::string("var(--") + panels::nameOf(role) + ")"; }

std::string fontFamilies()
{
    std::string out;
    for (const Form form : {Form::Simplified, Form::Taiwan, Form::HongKong}) {
        out += form == Form::Simplified ? std::string(":root")
                                        : std::string(":root:lang(") + calc::languageTagOf(form) + ")";
        out += " {";
        for (const panels::FontRoleName &named : panels::kFontRoles)
            out += std::string(" --") + named.name + ": " + web::pageFont(named.role, form).family + ";";
        out += " }\n";
    }
    return out;
}

// The window's and the menu bar's font, the shorthand setting all of it.
std::string font(panels::FontRole role)
{
    return "font: " + web::number(web::pageFont(role).points) + "pt " + family(role);
}

// A control's face and size, the rest of its font as the window's.
std::string face(panels::FontRole role)
{
    return "font-family: " + family(role) + "; font-size: " + web::number(web::pageFont(role).points) + "pt";
}

// What a screen reader calls the control where the caption before it does
// not name it, in Simplified (empty where that does).
std::string accessibleNameOf(const PanelTable &table, const Control &c)
{
    return said(panels::accessibleName(table, c, Form::Simplified), panels::accessibleName(table, c, Form::Taiwan),
        panels::accessibleName(table, c, Form::HongKong));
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
        element(out, "label", attributes, said(c.caption));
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
        if (const std::string name = accessibleNameOf(table, c); !name.empty())
            attributes.push_back({"aria-label", name});
        else if (const Control *caption = captionOf(table, c))
            attributes.push_back({"aria-labelledby", caption->name});
        attributes.push_back({"style", style});
        element(out, "output", attributes);
        return;
    case Kind::Echo:
        attributes.insert(attributes.end(),
            {{"class", "echo control"}, {"aria-label", accessibleNameOf(table, c)}, {"hidden", ""}, {"style", style}});
        element(out, "output", attributes, said(c.caption));
        return;
    case Kind::Button:
        attributes.insert(attributes.end(), {{"type", "button"}, {"class", "control"}, {"style", style}});
        element(out, "button", attributes, said(c.caption));
        return;
    }
}

void panel(std::string &out, const PanelTable &table, bool shown)
{
    Attributes attributes {{"id", table.name}, {"class", "panel"}, {"style", placed(panels::kPanelPlace)}};
    if (!shown)
        attributes.push_back({"hidden", ""});
    open(out, "fieldset", attributes);
    element(out, "legend", {}, said(table.caption));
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
            said(heading.caption));
        open(out, "div", {{"class", "menu"}, {"role", "menu"}, {"aria-labelledby", heading.name}, {"hidden", ""}});
        for (const panels::MenuCommand &command : heading.commands) {
            Attributes attributes {{"type", "button"}, {"id", std::string(command.name)},
                {"role", command.panel ? "menuitemradio" : "menuitem"}, {"tabindex", "-1"}};
            // The panel it shows, for early.js to show before the module is in.
            if (command.panel)
                attributes.insert(attributes.end(), {{"aria-checked", "false"}, {"data-panel", command.panel->name}});
            element(out, "button", attributes, said(command.caption));
        }
        out += "</div></div>";
    }
    out += "</div>";
}

// Form1: the drawn title bar, which is the page's heading, the menu bar,
// and the client with the panels. No blanks between elements: a menu's
// heading is its first child. Its lang says its texts are Simplified
// until early.js has put them in the page's form.
std::string window()
{
    std::string out;
    open(out, "div",
        {{"id", "Form1"}, {"lang", calc::languageTagOf(Form::Simplified)}, {"style", font(panels::FontRole::Default)}});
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

// The texts' other forms as a script's constant, for early.js: in a
// script no "<" may stand, lest it close the script.
std::string kelvaneWords()
{
    std::string out = "const kelvaneWords = new Map([";
    for (const auto &[simplified, forms] : traditional) {
        if (out.back() != '[')
            out += ",\n";
        out += '[';
        web::quote(out, simplified);
        out += ", [";
        web::quote(out, forms.first);
        out += ", ";
        web::quote(out, forms.second);
        out += "]]";
    }
    out += "]);\n";
    for (std::size_t at = out.find('<'); at != std::string::npos; at = out.find('<', at))
        out.replace(at, 1, "\\u003c");
    return out;
}

// The manifest in the form: its lang and its description.
std::string manifest(std::string text, Form form)
{
    replace(text, "\"lang\": \"zh-Hans-CN\"", std::string("\"lang\": \"") + calc::languageTagOf(form) + '"');
    std::string description;
    web::quote(description, web::kDescription.in(form));
    replace(text, "\"description\": \"\"", "\"description\": " + description);
    return text;
}

void write(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out.flush()) {
        std::fprintf(stderr, "page: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 7) {
        std::fprintf(stderr, "usage: page TEMPLATE STYLE-SHEET FORM-JS EARLY-JS MANIFEST OUT-DIR\n");
        return 2;
    }
    std::string page = read(argv[1]);
    std::string title;
    escaped(title, panels::windowTitle());
    replace(page, "<title>Kelvane</title>", "<title>" + title + "</title>");
    std::string description;
    escaped(description, said(web::kDescription));
    replace(page, "<meta name=\"description\" content=\"\">",
        "<meta name=\"description\" content=\"" + description + "\">");
    // The form is chosen before anything else is parsed: the style sheet
    // and the window follow it.
    replace(page, "<script src=\"form.js\"></script>", "<script>\n" + read(argv[3]) + "</script>");
    // The style sheet in the page: nothing but the page itself stands
    // before the first paint.
    replace(page, "<link rel=\"stylesheet\" href=\"kelvane.css\">",
        "<style>\n" + read(argv[2]) + fontFamilies() + "</style>");
    std::string failure;
    open(failure, "p",
        {{"id", "failure"}, {"role", "alert"}, {"hidden", ""}, {"data-module-missing", said(web::kModuleMissing)},
            {"data-no-web-assembly", said(web::kNoWebAssembly)}});
    replace(page, "<p id=\"failure\" role=\"alert\" hidden></p>", failure + "</p>");
    std::string ok;
    escaped(ok, said(panels::kOk));
    replace(page, "<button id=\"box-ok\"></button>", "<button id=\"box-ok\">" + ok + "</button>");
    const std::string form1 = window();
    replace(page, "</main>", "</main>\n" + laterPanels());
    replace(
        page, "<div id=\"Form1\" hidden></div>", form1 + "\n<script>\n" + kelvaneWords() + read(argv[4]) + "</script>");
    const std::string folder = argv[6];
    write(folder + "/index.html", page);
    const std::string manifestTemplate = read(argv[5]);
    write(folder + "/manifest.webmanifest", manifest(manifestTemplate, Form::Simplified));
    for (const Form form : {Form::Taiwan, Form::HongKong})
        write(folder + "/manifest." + calc::languageTagOf(form) + ".webmanifest", manifest(manifestTemplate, form));
    return 0;
}
