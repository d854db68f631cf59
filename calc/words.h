#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace calc {

// The forms of Chinese the program writes: the Simplified original, and
// the Traditional forms as Taiwan and as Hong Kong write them.
enum class Form { Simplified, Taiwan, HongKong };

// A text a user reads, in each form, each written by hand.
struct Words {
    const char *simplified;
    const char *taiwan;
    const char *hongKong;

    constexpr const char *in(Form form) const
    {
        return form == Form::Taiwan ? taiwan : form == Form::HongKong ? hongKong : simplified;
    }
    // A front end that does not choose a form shows the Simplified original.
    constexpr operator const char *() const { return simplified; }
    constexpr operator std::string_view() const { return simplified; }
};

// The form for a user's languages in their order of preference, as BCP 47
// tags ("zh-Hant-TW") or locale names ("zh_TW.UTF-8"): the first Chinese
// one decides. A script says the script; Traditional is Hong Kong's form
// in Hong Kong and Macau and Taiwan's elsewhere. Without a script the
// region decides: Taiwan, Hong Kong and Macau read Traditional, every
// other region Simplified. Languages that name no Chinese: Simplified.
Form formOf(const std::vector<std::string> &languages);

// The tag a document says its form with: "zh-Hans-CN", "zh-Hant-TW" or
// "zh-Hant-HK".
const char *languageTagOf(Form form);

} // namespace calc
