// The calculation core and the window's tables as a WebAssembly module for
// the web page: the page binds the window the build wrote into it
// (page.cpp) with kelvane_layout(), and hands kelvane_run() the fields'
// texts. Both answer in JSON, in a buffer that stays valid until the next
// call, in the form of Chinese the page shows, which it names by its
// document's language tag ("zh-Hant-TW").
#include "calc/calculations.h"
#include "calc/number.h"
#include "panels/fit.h"
#include "panels/table.h"
#include "web/css.h"
#include "web/json.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page measures text in its fonts; the fitting rule asks it here.
// clang-format off
EM_JS(double, pageTextWidth, (const char *text, int length, double points),
    { return Module.textWidth(UTF8ToString(text, length), points); });
EM_JS(double, pageLineHeight, (double points), { return Module.lineHeight(points); });
// clang-format on
#endif

namespace {

std::string answer;

using web::quote;

template <typename List, typename Write> void array(std::string &out, const List &items, Write write)
{
    out += '[';
    bool first = true;
    for (const auto &item : items) {
        if (!first)
            out += ',';
        first = false;
        write(item);
    }
    out += ']';
}

void key(std::string &out, std::string_view name)
{
    if (out.back() != '{')
        out += ',';
    quote(out, name);
    out += ':';
}

const char *kindName(panels::Kind kind)
{
    switch (kind) {
    case panels::Kind::Label:
        return "label";
    case panels::Kind::Field:
        return "field";
    case panels::Kind::Result:
        return "result";
    case panels::Kind::Echo:
        return "echo";
    case panels::Kind::Button:
        return "button";
    }
    return "";
}

// Each role's font in the form as CSS names it, and its size in points,
// for the captions fitted to their boxes.
void fonts(std::string &out, calc::Form form)
{
    out += '{';
    for (const panels::FontRoleName &named : panels::kFontRoles) {
        const web::PageFont font = web::pageFont(named.role, form);
        key(out, named.name);
        out += "{";
        key(out, "family");
        quote(out, font.family);
        key(out, "points");
        out += web::number(font.points);
        out += '}';
    }
    out += '}';
}

// Each heading's commands, and the panel each shows.
void menu(std::string &out)
{
    array(out, panels::menuBar(), [&](const panels::Heading &h) {
        out += '{';
        key(out, "name");
        quote(out, h.name);
        key(out, "commands");
        array(out, h.commands, [&](const panels::MenuCommand &c) {
            out += '{';
            key(out, "name");
            quote(out, c.name);
            if (c.panel) {
                key(out, "panel");
                quote(out, c.panel->name);
            }
            out += '}';
        });
        out += '}';
    });
}

// A control by its name and kind; a result or the echo with its font and
// the box it is fitted to, in CSS pixels.
void control(std::string &out, const panels::PanelTable &table, const panels::Control &c)
{
    out += '{';
    key(out, "name");
    quote(out, c.name);
    key(out, "kind");
    quote(out, kindName(c.kind));
    if (c.kind == panels::Kind::Result || c.kind == panels::Kind::Echo) {
        key(out, "font");
        quote(out, panels::nameOf(c.font));
        key(out, "height");
        out += std::to_string(web::px(c.at.height));
        const panels::Twips room = panels::captionRoom(table, c);
        key(out, "room");
        out += '[' + std::to_string(web::px(room.width)) + ',' + std::to_string(web::px(room.height)) + ']';
        key(out, "wraps");
        out += panels::captionWraps(c.kind) ? "true" : "false";
    }
    out += '}';
}

// What the page binds its window with; the window itself is in the page
// as the build wrote it (page.cpp).
std::string layout(calc::Form form)
{
    std::string out = "{";
    key(out, "title");
    quote(out, panels::windowTitle());
    key(out, "applicationTitle");
    quote(out, panels::kApplicationTitle);
    key(out, "fieldCutMessage");
    quote(out, calc::fieldCutMessage(form));
    key(out, "fonts");
    fonts(out, form);
    key(out, "menu");
    menu(out);
    key(out, "panels");
    array(out, panels::panelTables(), [&](const panels::PanelTable &t) {
        const calc::Calculation &calculation = *t.calculation;
        out += '{';
        key(out, "name");
        quote(out, t.name);
        key(out, "command");
        quote(out, calculation.command);
        if (t.resetsResult) {
            key(out, "resetsResult");
            quote(out, t.resetsResult);
            key(out, "resetCaption");
            quote(out, calc::resultText(0, calculation.results.front().unit));
        }
        key(out, "controls");
        array(out, t.controls, [&](const panels::Control &c) { control(out, t, c); });
        out += '}';
    });
    out += '}';
    return out;
}

} // namespace

extern "C" {

const char *kelvane_layout(const char *form)
{
    answer = layout(calc::formOf({form}));
    return answer.c_str();
}

// The calculation of the panel command, on the fields' texts (UTF-8, each
// with its length in bytes): {"refusal": text} or {"captions": [...],
// "echo": text}, in the form the language tag `form` names.
const char *kelvane_run(const char *command, const char *const *texts, const int *lengths, int count, const char *form)
{
    const panels::PanelTable *panel = panels::panelOf(command);
    if (!panel) {
        answer = "{}";
        return answer.c_str();
    }
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i)
        fields.emplace_back(texts[i], static_cast<std::size_t>(lengths[i]));
    const calc::Outcome outcome = calc::run(*panel->calculation, fields, calc::formOf({form}));
    answer = "{";
    if (outcome.refusal) {
        key(answer, "refusal");
        quote(answer, *outcome.refusal);
    } else {
        key(answer, "captions");
        array(answer, outcome.captions, [](const std::string &c) { quote(answer, c); });
        if (outcome.echo) {
            key(answer, "echo");
            quote(answer, *outcome.echo);
        }
    }
    answer += '}';
    return answer.c_str();
}

// What a paste or a drop of the text (UTF-8, its length in bytes) puts
// into a field with room for `room` more UTF-16 units, by the rule every
// front end follows: {"text": text, "cut": bool}.
const char *kelvane_paste(const char *text, int length, int room)
{
    bool cut = false;
    const std::string taken = calc::pastedText(
        std::string_view(text, static_cast<std::size_t>(length)), static_cast<std::size_t>(room < 0 ? 0 : room), &cut);
    answer = "{";
    key(answer, "text");
    quote(answer, taken);
    key(answer, "cut");
    answer += cut ? "true" : "false";
    answer += '}';
    return answer.c_str();
}

#ifdef __EMSCRIPTEN__
// How a caption fits a box of this width and height in CSS pixels, in the
// font the page has named to its textWidth(text, points) and
// lineHeight(points): {"points": size, "lines": [...], "cut": bool}.
const char *kelvane_fit(const char *caption, int length, double points, double width, double height, int wraps)
{
    const panels::TextMeasure measure {
        [](std::string_view text, double at) { return pageTextWidth(text.data(), int(text.size()), at); },
        [](double at) { return pageLineHeight(at); }};
    const panels::FittedCaption fitted = panels::fitCaption(
        std::string_view(caption, static_cast<std::size_t>(length)), points, width, height, wraps != 0, measure);
    answer = "{";
    key(answer, "points");
    answer += web::number(fitted.points);
    key(answer, "lines");
    array(answer, fitted.lines, [](const std::string &line) { quote(answer, line); });
    key(answer, "cut");
    answer += fitted.cut ? "true" : "false";
    answer += '}';
    return answer.c_str();
}
#endif

} // extern "C"
