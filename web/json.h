#pragma once

// JSON as the web page's module writes it, for its answers to the page and
// for the programs that answer the same cases and must give the same bytes.
#include <cstdio>
#include <string>
#include <string_view>

namespace web {

// A JSON string: quotes, backslashes and control characters escaped, the
// rest passed through as the UTF-8 it is.
inline void quote(std::string &out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

} // namespace web
