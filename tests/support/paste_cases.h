#pragma once

// The lines of tests/paste_cases.txt: a paste into a field, what the
// field then holds, whether the cut is told, and the panel's answer. Read
// alike by every front end's window test, which asks the core for the
// texts of its messages.
#include "calc/calculations.h"
#include "panels/table.h"
#include "support/cases.h"

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

struct PasteCase {
    std::string written; // the line as the table writes it, to name the case
    std::string how; // "ctrl+v", "menu" (the context menu's 粘贴) or "drop"
    std::string command, field, other, otherText;
    std::string before; // in the field, all of it selected
    std::string pasted, kept;
    bool told = false;
    bool refused = false;
    std::vector<std::string> shows; // the result caption, and the echo where it is checked
};

// A text of the table: its escapes, then each {N*c} as N times c.
inline std::string pasteText(const std::string &written)
{
    const std::string text = unescape(written);
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t star = text.find('*', i), close = text.find('}', i);
        if (text[i] == '{' && star != std::string::npos && close != std::string::npos && star < close && star > i + 1) {
            const std::size_t times = std::stoul(text.substr(i + 1, star - i - 1));
            const std::string what = text.substr(star + 1, close - star - 1);
            for (std::size_t k = 0; k < times; ++k)
                out += what;
            i = close;
            continue;
        }
        out += text[i];
    }
    return out;
}

inline std::vector<PasteCase> pasteCases(std::istream &in)
{
    std::vector<PasteCase> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(line.substr(start, tab - start));
        parts.push_back(line.substr(start));
        if (parts.size() < 10)
            throw std::runtime_error("a paste case without its answer: " + line);
        PasteCase c;
        c.written = line;
        c.how = parts[0];
        c.command = parts[1];
        c.field = parts[2];
        c.other = parts[3];
        c.otherText = pasteText(parts[4]);
        c.before = pasteText(parts[5]);
        c.pasted = pasteText(parts[6]);
        c.kept = pasteText(parts[7]);
        c.told = parts[8] == "told";
        c.refused = parts[9] == "refused";
        if (!c.refused)
            for (std::size_t i = 9; i < parts.size(); ++i)
                c.shows.push_back(pasteText(parts[i]));
        cases.push_back(std::move(c));
    }
    return cases;
}

// The fields' texts after the paste, in the panel's order.
inline std::vector<std::string> pastedFields(const PasteCase &c)
{
    std::vector<std::string> texts;
    const panels::PanelTable *table = panels::panelOf(c.command);
    if (!table)
        throw std::runtime_error("a paste case for no panel: " + c.written);
    for (const panels::Control &control : table->controls)
        if (control.kind == panels::Kind::Field)
            texts.push_back(control.name == c.field ? c.kept : control.name == c.other ? c.otherText : std::string());
    return texts;
}

// The core's answer to the fields after the paste.
inline calc::Outcome pastedOutcome(const PasteCase &c)
{
    return calc::run(*panels::panelOf(c.command)->calculation, pastedFields(c));
}

// What the panel must show for the case: the refusal the core gives,
// or the case's own captions.
inline std::vector<std::string> pastedAnswer(const PasteCase &c)
{
    if (!c.refused)
        return c.shows;
    return {pastedOutcome(c).refusal.value_or("(the core gives no refusal)")};
}

} // namespace testsupport
