#include "win/chinese.h"

#include "win/text.h"

#include <cwchar>
#include <vector>

#include <windows.h>

namespace win {

namespace {

// The user's UI languages in their order of preference, as tags ("zh-TW");
// where Windows cannot give that list, its one UI language.
std::vector<std::string> userLanguages()
{
    std::vector<std::string> languages;
    ULONG count = 0;
    ULONG size = 0;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring names(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
            for (const wchar_t *name = names.c_str(); *name; name += std::wcslen(name) + 1)
                languages.push_back(narrow(name));
    }
    if (languages.empty()) {
        wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
        if (LCIDToLocaleName(MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT), name, LOCALE_NAME_MAX_LENGTH, 0))
            languages.push_back(narrow(name));
    }
    return languages;
}

} // namespace

calc::Form chineseForm()
{
    static const calc::Form form = calc::formOf(userLanguages());
    return form;
}

std::wstring inForm(const calc::Words &words) { return widen(words.in(chineseForm())); }

} // namespace win
