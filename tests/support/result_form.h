#pragma once

#include <string>
#include <string_view>

namespace testsupport {

// Whether a caption is a result as the program writes it: an optional
// minus, digits, an optional point with digits and no trailing zero, or
// the E form (one digit, optional point and digits, "E+", two or more
// digits); at most 15 significant digits; then exactly the unit. Zero is
// never signed.
inline bool isResultText(std::string_view caption, std::string_view unit)
{
    if (caption.size() <= unit.size() || caption.substr(caption.size() - unit.size()) != unit)
        return false;
    std::string_view n = caption.substr(0, caption.size() - unit.size());
    const bool negative = !n.empty() && n.front() == '-';
    if (negative)
        n.remove_prefix(1);
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    std::size_t i = 0;
    std::string digits;
    while (i < n.size() && isDigit(n[i]))
        digits += n[i++];
    const std::size_t intDigits = digits.size();
    if (intDigits == 0 || (intDigits > 1 && n[0] == '0'))
        return false;
    if (i < n.size() && n[i] == '.') {
        const std::size_t start = ++i;
        while (i < n.size() && isDigit(n[i]))
            digits += n[i++];
        if (i == start || n[i - 1] == '0')
            return false;
    }
    bool eForm = false;
    if (i < n.size() && n[i] == 'E') {
        eForm = true;
        if (intDigits != 1 || n[0] == '0' || n.substr(i, 2) != "E+")
            return false;
        i += 2;
        const std::size_t start = i;
        while (i < n.size() && isDigit(n[i]))
            ++i;
        if (i - start < 2 || (i - start > 2 && n[start] == '0'))
            return false;
    }
    if (i != n.size())
        return false;

    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant == std::string::npos) // zero: written "0", unsigned
        return !negative && n == "0";
    const std::size_t significant = digits.size() - firstSignificant;
    // Plain form stops below 10^15: at most 15 integer digits.
    return significant <= 15 && (eForm || intDigits <= 15);
}

} // namespace testsupport
