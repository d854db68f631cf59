// Any bytes into the calculations: the first line names the calculation
// (a name that is none picks one by its first byte), each further line is
// one field's text. Whatever comes in, the outcome must be one of the
// calculation's own messages, or well-formed result captions that give
// what the fuzzer reckons on its own, to the precision shown.
#include "calc/calculations.h"
#include "calc/number.h"
#include "support/result_form.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

[[noreturn]] void fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "broken: %s: %s\n", what, detail.c_str());
    std::abort();
}

const calc::Calculation &pick(const std::string &line)
{
    if (const calc::Calculation *named = calc::findCalculation(line))
        return *named;
    const auto &all = calc::calculations();
    return all[line.empty() ? 0 : static_cast<unsigned char>(line[0]) % all.size()];
}

// The code point at text[i] and its byte length; a byte that starts no
// well-formed sequence is one character of its own.
std::size_t codePoint(const std::string &text, std::size_t i, char32_t &code)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const auto tail = [&](std::size_t n) {
        for (std::size_t k = 1; k <= n; ++k)
            if (i + k >= text.size() || (b(k) & 0xC0) != 0x80)
                return false;
        return true;
    };
    code = b(0);
    if (code < 0x80)
        return 1;
    if (b(0) >= 0xC2 && b(0) <= 0xDF && tail(1)) {
        code = (char32_t(b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        return 2;
    }
    if (b(0) >= 0xE0 && b(0) <= 0xEF && tail(2)) {
        code = (char32_t(b(0) & 0x0F) << 12) | (char32_t(b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        if (code >= 0x800)
            return 3;
    }
    if (b(0) >= 0xF0 && b(0) <= 0xF4 && tail(3)) {
        code = (char32_t(b(0) & 0x07) << 18) | (char32_t(b(1) & 0x3F) << 12) | (char32_t(b(2) & 0x3F) << 6)
            | (b(3) & 0x3F);
        if (code >= 0x10000 && code <= 0x10FFFF)
            return 4;
    }
    code = 0xFFFD;
    return 1;
}

// NUL and Unicode's format characters (category Cf).
bool invisible(char32_t c)
{
    return c == 0 || c == 0xAD || (c >= 0x600 && c <= 0x605) || c == 0x61C || c == 0x6DD || c == 0x70F || c == 0x890
        || c == 0x891 || c == 0x8E2 || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB)
        || c == 0x110BD || c == 0x110CD || (c >= 0x13430 && c <= 0x1343F) || (c >= 0x1BCA0 && c <= 0x1BCA3)
        || (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001 || (c >= 0xE0020 && c <= 0xE007F);
}

// The text as typed, on one line: the invisible characters left out as
// if never typed, then each line end (CR LF, CR or LF) and each tab as
// one space.
std::string oneLine(const std::string &text)
{
    std::string visible;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = codePoint(text, i, code);
        if (!invisible(code))
            visible += text.substr(i, length);
        i += length;
    }
    std::string out;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible.compare(i, 2, "\r\n") == 0)
            ++i;
        const char c = visible[i];
        out += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    }
    return out;
}

bool isOwnMessage(const calc::Calculation &c, const std::string &message)
{
    if (message == calc::kOutOfRange.simplified || message == calc::kNotReal.simplified)
        return true;
    for (const calc::Field &f : c.fields)
        if (message == f.emptyMessage.simplified || message == f.zeroMessage.simplified
            || message == calc::invalidMessage(f))
            return true;
    return false;
}

// What the program's double arithmetic must give: the exact result lies
// within error of value, where error bounds the rounding of every double
// operation on the way; the exact result is reckoned in long double, by
// formulas written differently from the program's.
struct Expected {
    long double value;
    long double error;
    // The range the program holds the rounded result in.
    long double lowest = -INFINITY;
    long double highest = INFINITY;
};

constexpr long double kUnit = 0x1p-53L; // relative rounding of one double operation
constexpr long double kHalfTiny = 0x1p-1075L; // absolute rounding of a subnormal result
constexpr long double kLongUnit = 0x1p-63L; // relative rounding of one long double operation
constexpr long double kLn10 = 2.302585092994045684017991454684364208L;

// The relative error bound of one double operation whose result is about x.
long double op(long double x) { return x == 0 ? INFINITY : kUnit + kHalfTiny / std::fabs(x); }

long double compose(std::initializer_list<long double> relative)
{
    long double total = 1;
    for (const long double r : relative)
        total *= 1 + r;
    return total - 1;
}

// The absolute error of a logarithm whose argument is off by relative rho.
long double logError(long double rho) { return rho < 1 ? -std::log1p(-rho) : INFINITY; }

// Whether the double a * b is exact, and the same for a / b: fma gives
// the rounding left over, which cannot underflow to zero while the
// operands and results stay above 2^-960.
bool exactProduct(double a, double b) { return std::fabs(a * b) >= 0x1p-960 && std::fma(a, b, -(a * b)) == 0; }
bool exactQuotient(double a, double b)
{
    return std::fabs(a) >= 0x1p-960 && std::fabs(a / b) >= 0x1p-960 && std::fma(a / b, b, -a) == 0;
}

using L = long double;

L decibels(L ratio) { return 20 * std::log10(ratio); }

// Where every double operation is exact (fma tells), the result is known
// exactly and rounding ties are judged strictly; it must agree with the
// long double reckoning.
std::vector<Expected> exactly(double exact, L reckoned)
{
    if (std::fabs(exact - reckoned) > 4 * kLongUnit * std::fabs(reckoned))
        fail("the exact result is not the reckoned one", std::to_string(exact));
    return {{exact, 0}};
}

// Each calculation's results, one for each caption, reckoned on their
// own; empty where the calculation has no real result. log(1) is exactly
// 0: then a level is the one typed, exactly.
std::vector<Expected> maximumSpl(const std::vector<double> &v)
{
    const L gain = 10 * std::log10(L(v[1]));
    const L level = v[0] + gain;
    // Held as a 16-bit integer before it is shown.
    const L lowest = std::numeric_limits<std::int16_t>::min(), highest = std::numeric_limits<std::int16_t>::max();
    if (v[1] == 1)
        return {{level, 0, lowest, highest}};
    return {{level,
        12 * kUnit * std::fabs(gain) + 2 * kUnit * std::fabs(level)
            + 8 * kLongUnit * (std::fabs(level) + std::fabs(gain) + std::fabs(v[0])),
        lowest, highest}};
}

std::vector<Expected> splDecay(const std::vector<double> &v)
{
    const L drop = decibels(v[1]);
    const L level = v[0] - drop;
    if (v[1] == 1)
        return {{level, 0}};
    return {{level,
        12 * kUnit * std::fabs(drop) + 2 * kUnit * std::fabs(level)
            + 8 * kLongUnit * (std::fabs(level) + std::fabs(drop) + std::fabs(v[0]))}};
}

std::vector<Expected> levels(const std::vector<double> &v)
{
    const L u = v[0];
    const L dbv = decibels(u);
    const L dbu = dbv - decibels(0.775L);
    const L dbm = dbv - 10 * std::log10(0.6L);
    const L ruleDbu = compose({kUnit, op(u / 0.775L)});
    const L ruleDbm = compose({op(u / 600), op(u * u / 600), kUnit, op(u * u / 0.6L)});
    const auto bound = [](L result, L argumentLog, L scale) {
        return 2 * (scale * argumentLog + 6 * kUnit * std::fabs(result)) + 8 * kLongUnit * (std::fabs(result) + 100);
    };
    return {{dbu, bound(dbu, logError(ruleDbu), 20 / kLn10)}, {dbv, u == 1 ? 0 : bound(dbv, 0, 0)},
        {dbm, bound(dbm, logError(ruleDbm), 10 / kLn10)}};
}

std::vector<Expected> limiterThreshold(const std::vector<double> &v)
{
    const L product = L(v[0]) * v[1], gain = v[2];
    if (product <= 0 || gain <= 0)
        return {};
    const L threshold = 10 * std::log10(product) - decibels(gain) - decibels(0.775L);
    const L vin = std::sqrt(product) / gain;
    const L rho = compose({op(product), 2 * kUnit, op(vin), kUnit, op(vin / 0.775L)});
    return {{threshold,
        2 * (20 / kLn10 * logError(rho) + 6 * kUnit * std::fabs(threshold))
            + 8 * kLongUnit * (std::fabs(threshold) + 100)}};
}

std::vector<Expected> findPower(const std::vector<double> &v)
{
    const double u = v[0], r = v[1];
    const L power = (L(u) / r) * u;
    if (exactProduct(u, u) && exactQuotient(u * u, r))
        return exactly(u * u / r, power);
    const L rho = compose({op(L(u) * u), op(power)});
    return {{power, std::fabs(power) * (2 * rho + 4 * kLongUnit)}};
}

std::vector<Expected> findVoltage(const std::vector<double> &v)
{
    if ((v[0] < 0) != (v[1] < 0))
        return {};
    const L voltage = std::sqrt(std::fabs(L(v[0]))) * std::sqrt(std::fabs(L(v[1])));
    const double product = v[0] * v[1], root = std::sqrt(product);
    if (exactProduct(v[0], v[1]) && exactProduct(root, root) && root * root == product)
        return exactly(root, voltage);
    const L rho = compose({op(L(v[0]) * v[1]), kUnit});
    return {{voltage, voltage * (2 * rho + 4 * kLongUnit)}};
}

std::vector<Expected> findCurrent(const std::vector<double> &v)
{
    const L current = L(v[0]) / v[1];
    if (exactQuotient(v[0], v[1]))
        return exactly(v[0] / v[1], current);
    return {{current, std::fabs(current) * (2 * op(current) + 2 * kLongUnit)}};
}

struct Reckoning {
    std::string_view command;
    std::vector<Expected> (*reckon)(const std::vector<double> &values);
};

const Reckoning kReckonings[] = {
    {"SPLmax", maximumSpl},
    {"SPLDecay", splDecay},
    {"dBu", levels},
    {"yu", limiterThreshold},
    {"power", findPower},
    {"v", findVoltage},
    {"I", findCurrent},
};

std::vector<Expected> reckon(std::string_view command, const std::vector<double> &values)
{
    for (const Reckoning &r : kReckonings)
        if (r.command == command)
            return r.reckon(values);
    fail("a calculation the fuzzer does not know", std::string(command));
}

// Round to the nearest integer, ties to the even one.
long double nearestEven(long double y)
{
    const long double below = std::floor(y);
    const long double fraction = y - below;
    if (fraction < 0.5L)
        return below;
    if (fraction > 0.5L)
        return below + 1;
    return std::fmod(below, 2) == 0 ? below : below + 1;
}

// The caption's number, exactly: digits, and the power of ten the last
// digit stands for.
struct Decimal {
    bool negative = false;
    std::string digits; // without leading zeros; empty for zero
    int lastPower = 0;
    int leadingPower() const { return lastPower + static_cast<int>(digits.size()) - 1; }
    long double value() const
    {
        const long double magnitude = std::stold(digits.empty() ? "0" : digits) * std::pow(10.0L, lastPower);
        return negative ? -magnitude : magnitude;
    }
};

Decimal parse(std::string_view n)
{
    Decimal d;
    d.negative = !n.empty() && n.front() == '-';
    if (d.negative)
        n.remove_prefix(1);
    const std::size_t e = n.find('E');
    const std::string_view mantissa = n.substr(0, e);
    const std::size_t point = mantissa.find('.');
    int fraction = 0;
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (i == point)
            continue;
        if (point != std::string_view::npos && i > point)
            ++fraction;
        if (!d.digits.empty() || mantissa[i] != '0')
            d.digits += mantissa[i];
    }
    d.lastPower = -fraction + (e == std::string_view::npos ? 0 : std::stoi(std::string(n.substr(e + 2))));
    return d;
}

// The caption of k / 10^places as the program must write it, for
// |k| < 10^15: plain decimal, no trailing zeros, zero unsigned.
std::string plain(long long k, int places)
{
    std::string digits = std::to_string(k < 0 ? -k : k);
    if (digits.size() <= static_cast<std::size_t>(places))
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
    std::string fraction = digits.substr(whole.size());
    fraction.erase(fraction.find_last_not_of('0') + 1);
    return (k < 0 ? "-" : "") + whole + (fraction.empty() ? "" : "." + fraction);
}

// Checks one caption against the expected result, rounded to its places
// and written with 15 significant digits.
void checkCaption(
    const std::string &caption, std::string_view unit, const Expected &expected, int places, const std::string &inputs)
{
    const std::string detail
        = caption + " for " + inputs + " (expected about " + std::to_string(static_cast<double>(expected.value)) + ")";
    if (!std::isfinite(expected.value))
        fail("a result where the reckoning has none", detail);
    const std::string number = caption.substr(0, caption.size() - unit.size());
    const calc::FieldValue back = calc::readField(number);
    if (back.status != calc::FieldValue::Status::Ok)
        fail("caption does not read back", detail);
    const Decimal shown = parse(number);
    if (std::fabs(back.value - shown.value()) > std::fabs(shown.value()) * (kUnit + 4 * kLongUnit))
        fail("caption reads back as another value", detail);

    // The program's result lies in [value - error, value + error]; scaling
    // by 10^places rounds once more unless the product is exact.
    const long double scale = std::pow(10.0L, places);
    const long double center = expected.value * scale;
    const bool exactScale
        = expected.error == 0 && exactProduct(static_cast<double>(expected.value), static_cast<double>(scale));
    const long double radius = expected.error * scale * (1 + 4 * kLongUnit)
        + (exactScale ? 0 : 2 * kUnit * std::fabs(center) + 4 * kLongUnit * std::fabs(center));
    const long double low = std::max(nearestEven(center - radius), expected.lowest * scale);
    const long double high = std::min(nearestEven(center + radius), expected.highest * scale);
    const long double limit = 1e15L;
    if (std::fabs(low) < limit && std::fabs(high) < limit) {
        // At most 15 digits: the caption is exactly k / 10^places for a
        // rounded k in range, one value but where the reckoning lies
        // within its error of a tie.
        if (!shown.digits.empty() && (shown.lastPower < -places || shown.leadingPower() + places >= 16))
            fail("caption is not the rounded result", detail);
        const long long k = shown.digits.empty() ? 0
                                                 : std::stoll(shown.digits)
                * static_cast<long long>(std::pow(10.0L, shown.lastPower + places)) * (shown.negative ? -1 : 1);
        if (k < low || k > high || caption != plain(k, places) + std::string(unit))
            fail("caption is not the rounded result", detail);
        return;
    }
    // More than 15 digits: the caption rounds the program's double, which
    // lies within a few units in its last place of the rounded result, to
    // half a unit in the caption's 15th digit.
    const long double halfDigit = 0.5L * std::pow(10.0L, shown.leadingPower() - 14);
    const long double spacing = 2 * kUnit * std::max(std::fabs(low), std::fabs(high)) / scale;
    const long double slack = halfDigit + spacing + 8 * kLongUnit * std::fabs(shown.value());
    if (shown.value() < low / scale - slack || shown.value() > high / scale + slack)
        fail("caption reads back as another value", detail);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> lines {std::string()};
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(data[i]);
    }
    const calc::Calculation &c = pick(lines.front());
    std::vector<std::string> texts(lines.begin() + 1, lines.end());
    // Lines beyond the last field belong to it, so no byte is dropped.
    while (texts.size() > c.fields.size()) {
        const std::string extra = texts.back();
        texts.pop_back();
        texts.back() += "\n" + extra;
    }

    const calc::Outcome outcome = calc::run(c, texts);
    if (outcome.refusal) {
        if (!outcome.captions.empty() || outcome.echo)
            fail("a refusal that also gives results", *outcome.refusal);
        if (!isOwnMessage(c, *outcome.refusal))
            fail("a message that is not the calculation's own", *outcome.refusal);
        return 0;
    }
    if (outcome.captions.size() != c.results.size())
        fail("wrong number of captions", std::string(c.command));

    // Reckon independently of run(): read, then the fuzzer's own formulas
    // and rounding.
    std::vector<double> values;
    std::string inputs;
    for (const std::string &t : texts) {
        values.push_back(calc::readField(t).value);
        char value[32];
        std::snprintf(value, sizeof value, "%.17g ", values.back());
        inputs += value;
    }
    values.resize(c.fields.size());
    const std::vector<Expected> expected = reckon(c.command, values);
    if (expected.size() != c.results.size())
        fail("a result where the reckoning has none", outcome.captions.front() + " for " + inputs);
    for (std::size_t i = 0; i < c.results.size(); ++i) {
        const std::string &caption = outcome.captions[i];
        const std::string_view unit = c.results[i].unit;
        if (!testsupport::isResultText(caption, unit))
            fail("malformed caption", caption);
        checkCaption(caption, unit, expected[i], c.results[i].places, inputs);
    }
    if (c.echoField && outcome.echo != oneLine(texts[*c.echoField]) + calc::kDistanceUnitWords.simplified)
        fail("the echo is not the text as typed, on one line", outcome.echo.value_or("(none)"));
    if (!c.echoField && outcome.echo)
        fail("an echo from a calculation without one", *outcome.echo);
    return 0;
}
