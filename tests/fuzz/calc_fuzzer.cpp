// Any bytes into the calculations: the first line names the calculation
// (a name that is none picks one by its first byte), each further line is
// one field's text. Whatever comes in, the outcome must be one of the
// calculation's own messages or well-formed result captions.
#include "calc/calculations.h"
#include "calc/number.h"
#include "support/result_form.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// The text as typed, with each line end (CR LF, CR or LF) as one space.
std::string oneLine(std::string text)
{
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.replace(at, 2, " ");
    for (char &c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    return text;
}

bool isOwnMessage(const calc::Calculation &c, const std::string &message)
{
    if (message == calc::kOutOfRangeMessage || message == calc::kNotRealMessage)
        return true;
    for (const calc::Field &f : c.fields)
        if (message == f.emptyMessage || message == f.zeroMessage || message == calc::invalidMessage(f))
            return true;
    return false;
}

// The caption read back must give the rounded value: exactly, or to the
// 15 significant digits a caption holds.
void checkReadBack(const std::string &caption, std::string_view unit, double rounded)
{
    const calc::FieldValue back = calc::readField(caption.substr(0, caption.size() - unit.size()));
    if (back.status != calc::FieldValue::Status::Ok)
        fail("caption does not read back", caption);
    if (back.value == rounded)
        return;
    if (std::fabs(back.value - rounded) <= 5e-15 * std::fabs(rounded))
        return;
    fail("caption reads back as another value", caption);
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

    // Recompute independently of run(): read, apply the formula, round.
    std::vector<double> values;
    for (const std::string &t : texts)
        values.push_back(calc::readField(t).value);
    values.resize(c.fields.size());
    const calc::Raw raw = c.formula(values);
    for (std::size_t i = 0; i < c.results.size(); ++i) {
        const std::string &caption = outcome.captions[i];
        const std::string_view unit = c.results[i].unit;
        if (!testsupport::isResultText(caption, unit))
            fail("malformed caption", caption);
        checkReadBack(caption, unit, calc::round(raw.values[i], c.results[i].places));
    }
    if (c.echoField && outcome.echo != oneLine(texts[*c.echoField]) + std::string(calc::kDistanceUnit))
        fail("the echo is not the text as typed, on one line", outcome.echo.value_or("(none)"));
    if (!c.echoField && outcome.echo)
        fail("an echo from a calculation without one", *outcome.echo);
    return 0;
}
