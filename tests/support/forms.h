#pragma once

// The form of Chinese a window test expects, and the window's cases'
// texts, written in Simplified, as the tables write them in that form.
#include "calc/calculations.h"

#include <cstdlib>
#include <string>

namespace testsupport {

// The form the test's environment says the window must speak
// (KELVANE_TEST_FORM: "zh-Hant-TW", "zh-Hant-HK"); Simplified without it.
inline calc::Form expectedForm()
{
    const char *tag = std::getenv("KELVANE_TEST_FORM");
    return tag && *tag ? calc::formOf({tag}) : calc::Form::Simplified;
}

// A refusal as the core writes it in `form`, or a result, whose number
// stays and whose echo takes the form's unit word.
inline std::string inForm(const std::string &simplified, calc::Form form)
{
    for (const calc::Calculation &c : calc::calculations())
        for (const calc::Field &f : c.fields) {
            for (const calc::Words &words : {f.emptyMessage, f.zeroMessage})
                if (simplified == words.simplified)
                    return words.in(form);
            if (simplified == calc::invalidMessage(f))
                return calc::invalidMessage(f, form);
        }
    for (const calc::Words &words : {calc::kOutOfRange, calc::kNotReal})
        if (simplified == words.simplified)
            return words.in(form);
    const std::string unit(calc::kDistanceUnitWords.simplified);
    if (simplified.size() >= unit.size() && simplified.compare(simplified.size() - unit.size(), unit.size(), unit) == 0)
        return simplified.substr(0, simplified.size() - unit.size()) + calc::kDistanceUnitWords.in(form);
    return simplified;
}

} // namespace testsupport
