#include "calc/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include <fast_float/fast_float.h>

namespace calc {
namespace {

// Decodes the UTF-8 sequence at s[i] of two or three bytes; gives its
// length, or 0 where there is none (ASCII, four bytes, or broken).
std::size_t decode(std::string_view s, std::size_t i, char32_t &code)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const auto continuation = [&](std::size_t k) { return i + k < s.size() && (byte(k) & 0xC0) == 0x80; };
    if ((byte(0) & 0xE0) == 0xC0 && byte(0) >= 0xC2 && continuation(1)) {
        code = ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
        return 2;
    }
    if ((byte(0) & 0xF0) == 0xE0 && continuation(1) && continuation(2)) {
        code = ((byte(0) & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
        return code >= 0x800 ? 3 : 0;
    }
    return 0;
}

// Blanks around a number: space, tab, the line ends a paste brings, and
// the Unicode space separators (no-break, ideographic and the rest).
bool isBlank(char32_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A)
        || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The ASCII character a non-ASCII one stands for in a number, or 0.
// Chinese input methods type the full-width forms U+FF01..U+FF5E, each
// 0xFEE0 above its ASCII; typeset text writes the minus sign U+2212.
char numberCharacter(char32_t c)
{
    if (c == 0x2212)
        return '-';
    if (isBlank(c))
        return ' ';
    if (c < 0xFF01 || c > 0xFF5E)
        return 0;
    const char ascii = static_cast<char>(c - 0xFEE0);
    const bool wanted = (ascii >= '0' && ascii <= '9') || ascii == '.' || ascii == '+' || ascii == '-' || ascii == 'e'
        || ascii == 'E';
    return wanted ? ascii : 0;
}

// The text with every character a number may hold folded to ASCII and
// every blank to a space. Bytes that are nothing we read stay as they
// are, so the grammar refuses them.
std::string fold(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = static_cast<unsigned char>(s[i]);
        std::size_t length = code < 0x80 ? 1 : decode(s, i, code);
        const char ascii = length ? numberCharacter(code) : 0;
        if (ascii) {
            out += ascii;
        } else {
            length = std::max<std::size_t>(length, 1);
            out.append(s.substr(i, length));
        }
        i += length;
    }
    return out;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether s is [sign] (digits [. digits*] | . digits) [(e|E) [sign] digits].
bool isDecimal(std::string_view s)
{
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < s.size() && isDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t first = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        if (i == first)
            return false;
    }
    return i == s.size();
}

} // namespace

FieldValue readField(std::string_view text)
{
    const std::string folded = fold(text);
    std::size_t begin = 0;
    std::size_t end = folded.size();
    while (begin < end && folded[begin] == ' ')
        ++begin;
    while (end > begin && folded[end - 1] == ' ')
        --end;
    if (begin == end)
        return {FieldValue::Status::Empty, 0.0};

    std::string_view number(folded.data() + begin, end - begin);
    if (!isDecimal(number))
        return {FieldValue::Status::Invalid, 0.0};

    // fast_float takes no leading '+'. It rounds correctly to the nearest
    // double and ignores the locale, in the native build and in the
    // WebAssembly one alike; too large gives infinity, too small zero.
    const bool negative = number.front() == '-';
    if (number.front() == '+' || negative)
        number.remove_prefix(1);
    double value = 0.0;
    const auto [ptr, ec] = fast_float::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || ptr != number.data() + number.size())
        return {FieldValue::Status::Invalid, 0.0};
    if (std::isinf(value))
        return {FieldValue::Status::TooLarge, 0.0};
    return {FieldValue::Status::Ok, negative ? -value : value};
}

double round(double x, int places)
{
    const double scale = std::pow(10.0, places);
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(x * scale) / scale;
}

std::string resultText(double rounded, std::string_view unit)
{
    if (rounded == 0.0)
        return "0" + std::string(unit);

    // 15 significant digits, exactly rounded from the double by the C
    // library's printf: d.dddddddddddddde±x. The character after the first
    // digit is the locale's decimal mark, and is skipped.
    char buf[40];
    const int length = std::snprintf(buf, sizeof buf, "%.14e", std::fabs(rounded));
    const std::string_view sci(buf, static_cast<std::size_t>(length));
    const std::size_t ePos = sci.find('e');
    std::string digits;
    digits += sci[0];
    digits += sci.substr(2, ePos - 2);
    int exponent = 0;
    std::from_chars(sci.data() + ePos + (sci[ePos + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::string out = rounded < 0 ? "-" : "";
    if (exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1)
            out += "." + digits.substr(1);
        out += "E+" + std::to_string(exponent);
    } else if (exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto intLen = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= intLen) {
            out += digits + std::string(intLen - digits.size(), '0');
        } else {
            out += digits.substr(0, intLen) + "." + digits.substr(intLen);
        }
    }
    return out + std::string(unit);
}

} // namespace calc
