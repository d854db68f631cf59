// The calculation core and the window's tables as a WebAssembly module for
// the web page: the page builds the window from kelvane_layout() and hands
// kelvane_run() the fields' texts. Both answer in JSON, in a buffer that
// stays valid until the next call.
#include "calc/calculations.h"
#include "calc/number.h"
#include "panels/fit.h"
#include "panels/table.h"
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

// A JSON number, written the way captions are, so that no locale turns
// the point into a comma.
std::string number(double x) { return calc::resultText(x, ""); }

void twips(std::string &out, const panels::Twips &at)
{
    out += '[' + std::to_string(at.left) + ',' + std::to_string(at.top) + ',' + std::to_string(at.width) + ','
        + std::to_string(at.height) + ']';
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

const char *fontName(panels::FontRole role)
{
    switch (role) {
    case panels::FontRole::Default:
        return "default";
    case panels::FontRole::Kai12:
        return "Kai12";
    case panels::FontRole::Kai105:
        return "Kai105";
    case panels::FontRole::Song12:
        return "Song12";
    case panels::FontRole::Song9:
        return "Song9";
    }
    return "";
}

// What a caption names, without its unit in brackets or its colon:
// "距离(m)：" names 距离.
std::string_view captionWords(std::string_view caption)
{
    std::size_t end = caption.size();
    for (const std::string_view stop : {"(", "（", "："})
        end = std::min(end, caption.find(stop));
    return caption.substr(0, end);
}

// What a screen reader calls a result or the echo where its caption alone
// would not tell it apart: results that share a caption are told apart
// by their units ("电平值 dBu"), and the echo, which has no caption, is
// named by the caption of the field it echoes ("距离"). Empty where the
// caption before it names it.
std::string accessibleName(const panels::PanelTable &table, const panels::Control &control)
{
    using panels::Kind;
    const calc::Calculation &calculation = *table.calculation;
    std::vector<const panels::Control *> fields, results;
    for (const panels::Control &c : table.controls) {
        if (c.kind == Kind::Field)
            fields.push_back(&c);
        if (c.kind == Kind::Result)
            results.push_back(&c);
    }
    if (control.kind == Kind::Echo && calculation.echoField) {
        const panels::Control *caption = captionOf(table, *fields.at(*calculation.echoField));
        return caption ? std::string(captionWords(caption->caption)) : std::string();
    }
    if (control.kind != Kind::Result)
        return {};
    const panels::Control *caption = captionOf(table, control);
    const auto sameCaption = [&](const panels::Control *other) {
        const panels::Control *its = captionOf(table, *other);
        return other != &control && its && caption && std::string_view(its->caption) == caption->caption;
    };
    if (!caption || std::none_of(results.begin(), results.end(), sameCaption))
        return {};
    const std::size_t at = std::size_t(std::find(results.begin(), results.end(), &control) - results.begin());
    return std::string(captionWords(caption->caption)) + " " + std::string(calculation.results.at(at).unit);
}

void strings(std::string &out, const std::vector<const char *> &list)
{
    array(out, list, [&](const char *s) { quote(out, s); });
}

std::string layout()
{
    std::string out = "{";
    key(out, "title");
    quote(out, panels::windowTitle());
    key(out, "applicationTitle");
    quote(out, panels::kApplicationTitle);
    key(out, "client");
    out += '[' + std::to_string(panels::kClientWidth) + ',' + std::to_string(panels::kClientHeight) + ']';
    key(out, "panelPlace");
    twips(out, panels::kPanelPlace);
    key(out, "maxFieldLength");
    out += std::to_string(calc::kMaxFieldLength);
    key(out, "fieldCutMessage");
    quote(out, calc::fieldCutMessage());
    // Each role: its faces in order of choice and its size in points. The
    // fields and panel titles take the menu bar's.
    key(out, "fonts");
    out += '{';
    using panels::FontRole;
    for (const FontRole role :
        {FontRole::Default, FontRole::Kai12, FontRole::Kai105, FontRole::Song12, FontRole::Song9}) {
        const panels::CaptionFont font = panels::captionFontOf(role == FontRole::Default ? FontRole::Song9 : role);
        key(out, fontName(role));
        out += "{";
        key(out, "faces");
        strings(out, font.pageFaces);
        key(out, "points");
        out += number(font.points);
        out += '}';
    }
    out += '}';
    key(out, "menu");
    array(out, panels::menuBar(), [&](const panels::Heading &h) {
        out += '{';
        key(out, "name");
        quote(out, h.name);
        key(out, "caption");
        quote(out, h.caption);
        key(out, "commands");
        array(out, h.commands, [&](const panels::MenuCommand &c) {
            out += '{';
            key(out, "name");
            quote(out, c.name);
            if (c.panel) {
                key(out, "panel");
                quote(out, c.panel->name);
            }
            key(out, "caption");
            quote(out, c.caption);
            out += '}';
        });
        out += '}';
    });
    key(out, "panels");
    array(out, panels::panelTables(), [&](const panels::PanelTable &t) {
        const calc::Calculation &calculation = *t.calculation;
        out += '{';
        key(out, "name");
        quote(out, t.name);
        key(out, "caption");
        quote(out, t.caption);
        key(out, "command");
        quote(out, calculation.command);
        if (t.resetsResult) {
            key(out, "resetsResult");
            quote(out, t.resetsResult);
            key(out, "resetCaption");
            quote(out, calc::resultText(0, calculation.results.front().unit));
        }
        key(out, "controls");
        array(out, t.controls, [&](const panels::Control &c) {
            out += '{';
            key(out, "name");
            quote(out, c.name);
            key(out, "kind");
            quote(out, kindName(c.kind));
            key(out, "caption");
            quote(out, c.caption);
            key(out, "at");
            twips(out, c.at);
            key(out, "font");
            quote(out, fontName(c.font));
            if (c.kind == panels::Kind::Result || c.kind == panels::Kind::Echo) {
                key(out, "room");
                twips(out, panels::captionRoom(t, c));
                key(out, "wraps");
                out += panels::captionWraps(c.kind) ? "true" : "false";
            }
            if (const std::string name = accessibleName(t, c); !name.empty()) {
                key(out, "accessibleName");
                quote(out, name);
            }
            if (const panels::Control *caption = captionOf(t, c); caption && c.kind != panels::Kind::Label) {
                key(out, "labelledBy");
                quote(out, caption->name);
            }
            out += '}';
        });
        out += '}';
    });
    out += '}';
    return out;
}

} // namespace

extern "C" {

const char *kelvane_layout()
{
    answer = layout();
    return answer.c_str();
}

// The calculation of the panel command, on the fields' texts (UTF-8, each
// with its length in bytes): {"refusal": text} or {"captions": [...],
// "echo": text}.
const char *kelvane_run(const char *command, const char *const *texts, const int *lengths, int count)
{
    const panels::PanelTable *panel = panels::panelOf(command);
    if (!panel) {
        answer = "{}";
        return answer.c_str();
    }
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i)
        fields.emplace_back(texts[i], static_cast<std::size_t>(lengths[i]));
    const calc::Outcome outcome = calc::run(*panel->calculation, fields);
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
    answer += number(fitted.points);
    key(answer, "lines");
    array(answer, fitted.lines, [](const std::string &line) { quote(answer, line); });
    key(answer, "cut");
    answer += fitted.cut ? "true" : "false";
    answer += '}';
    return answer.c_str();
}
#endif

} // extern "C"
