// Writes a manual page or the metainfo with its list of calculators made
// from the tables: each line of the template that is only a marker gives
// way to one entry for each panel, in menu order, indented as the marker.
//
//   docs man|man-zh|man-zh-TW|man-zh-HK|metainfo TEMPLATE OUT
//
// The markers: in a manual page the roff comment `.\" calculators`, in
// the metainfo `<!-- calculators -->` and `<!-- calculators zh-CN -->`.
#include "panels/table.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

const std::string kNoBreakSpace = "\u00A0";

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

std::string roff(std::string text)
{
    text = replaced(std::move(text), "\\", "\\e");
    text = replaced(std::move(text), kNoBreakSpace, "\\~");
    // Chinese has no spaces to break at: a line may break after its
    // punctuation (\: is a break point that adds nothing).
    for (const char *mark : {"，", "、", "。", "；", "：", "）"})
        text = replaced(std::move(text), mark, std::string(mark) + "\\:");
    return text;
}

std::string xml(std::string text)
{
    text = replaced(std::move(text), "&", "&amp;");
    text = replaced(std::move(text), "<", "&lt;");
    return replaced(std::move(text), ">", "&gt;");
}

// The calculators' menu commands, in the menu's order.
std::vector<const panels::MenuCommand *> calculatorCommands()
{
    std::vector<const panels::MenuCommand *> commands;
    for (const panels::Heading &heading : panels::menuBar())
        for (const panels::MenuCommand &command : heading.commands)
            if (command.panel)
                commands.push_back(&command);
    return commands;
}

// A tagged paragraph for each calculator: its name in bold, then what it
// gives, in English or in a form of Chinese.
std::string manualEntries(std::optional<calc::Form> chinese, const std::string &)
{
    std::string out;
    for (const panels::MenuCommand *command : calculatorCommands()) {
        const panels::Description &d = command->panel->description;
        out += ".TP\n.B " + roff(chinese ? command->caption.in(*chinese) : d.name) + "\n";
        out += roff(chinese ? d.chinese.in(*chinese) : d.english) + (chinese ? "。\n" : ".\n");
    }
    return out;
}

std::string metainfoEntries(std::optional<calc::Form> chinese, const std::string &indent)
{
    std::string out;
    for (const panels::MenuCommand *command : calculatorCommands()) {
        const panels::Description &d = command->panel->description;
        out += indent + "<li>"
            + xml(chinese ? std::string(command->caption.in(*chinese)) + "：" + d.chinese.in(*chinese)
                          : std::string(d.name) + ": " + d.english)
            + "</li>\n";
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc == 4 ? argv[1] : "";
    struct Marker {
        std::string text;
        std::function<std::string(const std::string &indent)> entries;
    };
    std::vector<Marker> markers;
    const std::map<std::string, std::optional<calc::Form>> manuals {
        {"man", std::nullopt}, {"man-zh", calc::Form::Simplified}, {"man-zh-TW", calc::Form::Taiwan},
        {"man-zh-HK", calc::Form::HongKong}};
    if (manuals.count(mode)) {
        const std::optional<calc::Form> chinese = manuals.at(mode);
        markers.push_back(
            {".\\\" calculators", [=](const std::string &indent) { return manualEntries(chinese, indent); }});
    } else if (mode == "metainfo") {
        markers.push_back(
            {"<!-- calculators -->", [](const std::string &indent) { return metainfoEntries(std::nullopt, indent); }});
        // "<!-- calculators zh-CN -->" and likewise zh-TW and zh-HK.
        for (const calc::Form form : {calc::Form::Simplified, calc::Form::Taiwan, calc::Form::HongKong})
            markers.push_back({"<!-- calculators " + std::string(calc::languageTagOf(form)).erase(3, 5) + " -->",
                [form](const std::string &indent) { return metainfoEntries(form, indent); }});
    } else {
        std::cerr << "usage: docs man|man-zh|man-zh-TW|man-zh-HK|metainfo TEMPLATE OUT\n";
        return 2;
    }
    std::ifstream in(argv[2]);
    if (!in) {
        std::cerr << "docs: cannot read " << argv[2] << '\n';
        return 1;
    }
    std::string out;
    std::size_t found = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t start = line.find_first_not_of(' ');
        const std::string indent = line.substr(0, start == std::string::npos ? line.size() : start);
        const std::string bare = line.substr(indent.size());
        bool replacedLine = false;
        for (const Marker &marker : markers)
            if (bare == marker.text) {
                out += marker.entries(indent);
                ++found;
                replacedLine = true;
            }
        if (!replacedLine)
            out += line + '\n';
    }
    if (found != markers.size()) {
        std::cerr << "docs: " << argv[2] << " lacks a marker for its list of calculators\n";
        return 1;
    }
    std::ofstream(argv[3], std::ios::binary) << out;
    return 0;
}
