/*
 * Steps through UTF-8 by one character per call, trying longer sequences only when the first byte
 * is not ASCII. Each call yields a length of at least 1, so a caller's index keeps advancing
 * through broken text. The index must lie inside the text.
 */
#include "calc/utf8.h"

namespace calc {
namespace {

// The UTF-8 sequence at s[i] of two to four bytes: gives its length, or 0
// where there is none (ASCII, or broken).
std::size_t decode(std::string_view s, std::size_t i, char32_t &code)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    // The bounds test comes first, so a cut sequence is never read past its end.
    const auto continuation = [&](std::size_t k) { return i + k < s.size() && (byte(k) & 0xC0) == 0x80; };
    if ((byte(0) & 0xE0) == 0xC0 && byte(0) >= 0xC2 && continuation(1)) {
        code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        return 2;
    }
    if ((byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        // E0 80 80 gives code 0, below 0x800, and is refused as overlong.
        return code >= 0x800 && (code < 0xD800 || code > 0xDFFF) ? 3 : 0;
    }
    if ((byte(0) & 0xF8) == 0xF0 && continuation(1) && continuation(2) && continuation(3)) {
        code = ((byte(0) & 0x07u) << 18) | ((byte(1) & 0x3Fu) << 12) | ((byte(2) & 0x3Fu) << 6) | (byte(3) & 0x3Fu);
        return code >= 0x10000 && code <= 0x10FFFF ? 4 : 0;
    }
    return 0;
}

} // namespace

std::size_t nextCharacter(std::string_view s, std::size_t i, char32_t &code)
{
    code = static_cast<unsigned char>(s[i]);
    const std::size_t length = code < 0x80 ? 1 : decode(s, i, code);
    if (length == 0) {
        // Replaces whatever a refused sequence left in code.
        code = 0xFFFD;
        return 1;
    }
    return length;
}

} // namespace calc
