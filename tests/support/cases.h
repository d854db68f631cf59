#pragma once

// The lines of tests/window_cases.txt: a command, then each field's text,
// all separated by tabs, with \n, \r, \t, \uXXXX and \\ escapes, and
// perhaps what the panel then shows. Read alike by every program that
// answers them, so their answers can be compared.
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

inline void appendUtf8(std::string &out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

inline std::string unescape(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 't')
            out += '\t';
        else if (c == 'u' && i + 4 < text.size()) {
            appendUtf8(out, unsigned(std::stoul(text.substr(i + 1, 4), nullptr, 16)));
            i += 4;
        } else
            out += c;
    }
    return out;
}

namespace detail {

inline std::vector<std::string> columns(const std::string &line)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(unescape(line.substr(start, tab - start)));
    parts.push_back(unescape(line.substr(start)));
    return parts;
}

// Where what the panel shows begins, or the end.
inline std::size_t expectationAt(const std::vector<std::string> &parts)
{
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i] == "shows" || parts[i] == "refuses")
            return i;
    return parts.size();
}

} // namespace detail

// The command and the fields' texts of one case.
inline std::vector<std::string> caseParts(const std::string &line)
{
    std::vector<std::string> parts = detail::columns(line);
    parts.resize(detail::expectationAt(parts));
    return parts;
}

// What a case's panel must show: its captions in the panel's order (the
// echo last), or the message it is refused with.
struct Expected {
    bool refused;
    std::vector<std::string> texts;
};
inline std::optional<Expected> caseExpected(const std::string &line)
{
    const std::vector<std::string> parts = detail::columns(line);
    const std::size_t at = detail::expectationAt(parts);
    if (at == parts.size())
        return std::nullopt;
    return Expected {parts[at] == "refuses", std::vector<std::string>(parts.begin() + long(at) + 1, parts.end())};
}

} // namespace testsupport
