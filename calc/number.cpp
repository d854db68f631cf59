#include "calc/number.h"

#include "calc/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fast_float/fast_float.h>

namespace calc {
namespace {

// Characters that show nothing: NUL and the Unicode format characters
// (zero-width space, byte-order mark, direction marks, soft hyphen, tags
// and the rest of category Cf). A paste from a web page or another
// program brings them in unseen.
bool isInvisible(char32_t c)
{
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kRanges[] = {{0x0, 0x0}, {0xAD, 0xAD}, {0x600, 0x605}, {0x61C, 0x61C}, {0x6DD, 0x6DD},
        {0x70F, 0x70F}, {0x890, 0x891}, {0x8E2, 0x8E2}, {0x180E, 0x180E}, {0x200B, 0x200F}, {0x202A, 0x202E},
        {0x2060, 0x2064}, {0x2066, 0x206F}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB}, {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}};
    for (const Range &r : kRanges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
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
// 0xFEE0 above its ASCII, and the ideographic full stop U+3002 for the
// point; typeset text writes the minus sign U+2212.
char numberCharacter(char32_t c)
{
    if (c == 0x2212)
        return '-';
    if (c == 0x3002)
        return '.';
    if (isBlank(c))
        return ' ';
    if (c < 0xFF01 || c > 0xFF5E)
        return 0;
    const char ascii = static_cast<char>(c - 0xFEE0);
    const bool wanted = (ascii >= '0' && ascii <= '9') || ascii == '.' || ascii == '+' || ascii == '-' || ascii == 'e'
        || ascii == 'E';
    return wanted ? ascii : 0;
}

// The text with every character a number may hold folded to ASCII, every
// blank to a space and the invisible characters dropped. Bytes that are
// nothing we read stay as they are, so the grammar refuses them.
std::string fold(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        char32_t code = 0;
        const std::size_t length = nextCharacter(s, i, code);
        if (const char ascii = numberCharacter(code))
            out += ascii;
        else if (!isInvisible(code))
            out.append(s.substr(i, length));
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

// A non-negative integer in base 2^32, least significant limb first,
// just enough to write a double's digits exactly.
using Big = std::vector<std::uint32_t>;

void trim(Big &a)
{
    while (!a.empty() && a.back() == 0)
        a.pop_back();
}

void multiply(Big &a, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t &limb : a) {
        carry += std::uint64_t {limb} * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry)
        a.push_back(static_cast<std::uint32_t>(carry));
}

Big shifted(const Big &a, unsigned bits)
{
    Big out(bits / 32, 0);
    const unsigned rest = bits % 32;
    std::uint32_t carry = 0;
    for (const std::uint32_t limb : a) {
        out.push_back(rest ? (limb << rest) | carry : limb);
        carry = rest ? limb >> (32 - rest) : 0;
    }
    out.push_back(carry);
    trim(out);
    return out;
}

int compare(const Big &a, const Big &b)
{
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = a.size(); i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// a -= b, where a >= b.
void subtract(Big &a, const Big &b)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::int64_t d = std::int64_t {a[i]} - (i < b.size() ? b[i] : 0) - borrow;
        borrow = d < 0;
        a[i] = static_cast<std::uint32_t>(d + (borrow << 32));
    }
    trim(a);
}

Big big(std::uint64_t n)
{
    Big a {static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n >> 32)};
    trim(a);
    return a;
}

// The 15 significant digits of x > 0, exactly rounded from its binary
// value with ties to even, and the power of ten of the first: x is about
// d.dddddddddddddd * 10^exponent. Done in integers, so no locale and no
// C library can change it, and every build writes the same digits. The
// standard's std::to_chars would do it, but the emscripten in Debian has
// no std::to_chars for doubles, and the page's module must write what the
// window writes.
std::string significantDigits(double x, int &exponent)
{
    int binary = 0;
    const double fraction = std::frexp(x, &binary);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binary -= 53; // x = mantissa * 2^binary
    exponent = static_cast<int>(std::floor(std::log10(x)));
    const std::uint64_t low = 100000000000000, high = 1000000000000000;
    for (;;) {
        // quotient = x / 10^(exponent - 14) = num / den
        Big num = big(mantissa), den = big(1);
        const int power = exponent - 14;
        for (int k = 0; k < std::abs(power); ++k)
            multiply(power > 0 ? den : num, 10);
        if (binary > 0)
            num = shifted(num, static_cast<unsigned>(binary));
        else
            den = shifted(den, static_cast<unsigned>(-binary));
        std::uint64_t quotient = 0;
        for (int bit = 50; bit >= 0; --bit) {
            const Big part = shifted(den, static_cast<unsigned>(bit));
            if (compare(part, num) <= 0) {
                subtract(num, part);
                quotient |= std::uint64_t {1} << bit;
            }
        }
        if (quotient >= high) {
            ++exponent;
            continue;
        }
        if (quotient < low) {
            --exponent;
            continue;
        }
        const int half = compare(shifted(num, 1), den);
        if (half > 0 || (half == 0 && quotient % 2 == 1))
            ++quotient;
        if (quotient == high) {
            quotient = low;
            ++exponent;
        }
        return std::to_string(quotient);
    }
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

    int exponent = 0;
    std::string digits = significantDigits(std::fabs(rounded), exponent);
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

std::string withoutInvisible(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = nextCharacter(text, i, code);
        if (!isInvisible(code))
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

namespace {

// The longest start of the text that is at most `room` UTF-16 units.
std::string_view clipped(std::string_view text, std::size_t room)
{
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const std::size_t length = nextCharacter(text, i, code);
        const std::size_t width = code >= 0x10000 ? 2 : 1;
        if (units + width > room)
            break;
        units += width;
        i += length;
    }
    return text.substr(0, i);
}

} // namespace

std::string lineEndsAsSpaces(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            line += ' ';
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += text[i];
        }
    }
    return line;
}

std::string pastedText(std::string_view pasted, std::size_t room, bool *cut)
{
    std::string line = lineEndsAsSpaces(pasted);
    const std::size_t whole = line.size();
    line.resize(clipped(line, room).size());
    if (cut)
        *cut = line.size() < whole;
    return line;
}

} // namespace calc
