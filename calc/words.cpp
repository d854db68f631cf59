/*
 * Picks the form of Chinese from a user's language list and maps a form back to a document tag.
 * Each name is lowercased and split into subtags, so BCP 47 tags and locale names go through the
 * same tests.
 */
#include "calc/words.h"

#include <cctype>

namespace calc {
namespace {

std::string lowered(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A tag's subtags, lower case: "zh_TW.UTF-8@x" and "zh-tw" both give zh, tw.
std::vector<std::string> subtagsOf(const std::string &language)
{
    const std::string tag = lowered(language.substr(0, language.find_first_of(".@")));
    // Starting with one empty subtag keeps front() and back() valid even for an empty name.
    std::vector<std::string> subtags(1);
    for (const char c : tag) {
        if (c == '-' || c == '_')
            subtags.emplace_back();
        else
            subtags.back() += c;
    }
    return subtags;
}

bool traditionalRegion(const std::string &region) { return region == "tw" || region == "hk" || region == "mo"; }
bool hongKongRegion(const std::string &region) { return region == "hk" || region == "mo"; }

} // namespace

Form formOf(const std::vector<std::string> &languages)
{
    for (const std::string &language : languages) {
        const std::vector<std::string> subtags = subtagsOf(language);
        if (subtags.front() != "zh")
            continue;
        std::string script, region;
        // A four-letter script counts only straight after "zh"; the first region-shaped subtag
        // wins, so "zh-yue-hk" skips "yue" and takes "hk".
        for (std::size_t i = 1; i < subtags.size(); ++i) {
            const std::string &s = subtags[i];
            if (i == 1 && s.size() == 4)
                script = s;
            else if (region.empty()
                && (s.size() == 2 || (s.size() == 3 && std::isdigit(static_cast<unsigned char>(s[0])))))
                region = s;
        }
        // A script outranks the region: "zh-hans-hk" gives Simplified, and "zh-hant" alone gives
        // Taiwan.
        const bool traditional = script == "hant" || (script.empty() && traditionalRegion(region));
        if (!traditional)
            return Form::Simplified;
        return hongKongRegion(region) ? Form::HongKong : Form::Taiwan;
    }
    return Form::Simplified;
}

// data/docs.cpp erases five characters at offset 3 to get "zh-CN", so the script must stay four
// letters there.
const char *languageTagOf(Form form)
{
    switch (form) {
    case Form::Taiwan:
        return "zh-Hant-TW";
    case Form::HongKong:
        return "zh-Hant-HK";
    case Form::Simplified:
        break;
    }
    return "zh-Hans-CN";
}

} // namespace calc
