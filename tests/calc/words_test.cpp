// Which form of Chinese a user's languages ask for.
#include "calc/words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using calc::Form;

struct FormCase {
    // Becomes the last part of the test's name through the generator below, so it must be unique
    // in the table and hold only letters, digits or underscores.
    const char *name;
    std::vector<std::string> languages;
    Form form;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormCase. Without it a failing row would be printed as raw bytes instead of by its name.
void PrintTo(const FormCase &c, std::ostream *os) { *os << c.name; }

// A script outweighs the region: zh-Hans-HK gives Simplified though zh-HK gives HongKong, and
// zh-Hant-US gives Taiwan though zh-US gives Simplified. Rows with no Chinese language, even an
// empty list, expect Simplified.
const FormCase kFormCases[] = {
    {"Taiwan", {"zh-TW"}, Form::Taiwan},
    {"TaiwanWithScript", {"zh-Hant-TW"}, Form::Taiwan},
    {"TraditionalWithoutRegion", {"zh-Hant"}, Form::Taiwan},
    {"HongKong", {"zh-HK"}, Form::HongKong},
    {"HongKongWithScript", {"zh-Hant-HK"}, Form::HongKong},
    {"Macau", {"zh-MO"}, Form::HongKong},
    {"MainlandChina", {"zh-CN"}, Form::Simplified},
    {"Singapore", {"zh-SG"}, Form::Simplified},
    {"SimplifiedWithoutRegion", {"zh-Hans"}, Form::Simplified},
    {"SimplifiedInHongKong", {"zh-Hans-HK"}, Form::Simplified},
    {"ChineseAlone", {"zh"}, Form::Simplified},
    {"NoChinese", {"en-US", "de-DE", "ja-JP"}, Form::Simplified},
    {"NoLanguages", {}, Form::Simplified},
    {"TheCLocale", {"C"}, Form::Simplified},
    // The first Chinese one decides, wherever it stands.
    {"FirstChineseDecides", {"en-US", "zh-TW", "zh-CN"}, Form::Taiwan},
    {"SimplifiedBeforeTraditional", {"en-GB", "zh-CN", "zh-HK"}, Form::Simplified},
    {"HongKongBeforeTaiwan", {"fr", "zh-HK", "zh-TW"}, Form::HongKong},
    // Locale names as the environment gives them, in any case.
    {"LocaleName", {"zh_TW.UTF-8"}, Form::Taiwan},
    {"LocaleNameWithModifier", {"zh_HK.UTF-8@stroke"}, Form::HongKong},
    {"LowerCase", {"zh-hant-tw"}, Form::Taiwan},
    {"UpperCase", {"ZH-HK"}, Form::HongKong},
    // Not Chinese, though the letters begin so.
    {"Zulu", {"zu-ZA", "zh-TW"}, Form::Taiwan},
    {"OtherTraditionalRegion", {"zh-Hant-US"}, Form::Taiwan},
    {"OtherRegion", {"zh-US"}, Form::Simplified},
};

class FormTest : public testing::TestWithParam<FormCase> { };

TEST_P(FormTest, TheFirstChineseLanguageDecides) { EXPECT_EQ(calc::formOf(GetParam().languages), GetParam().form); }

INSTANTIATE_TEST_SUITE_P(
    Languages, FormTest, testing::ValuesIn(kFormCases), [](const auto &info) { return std::string(info.param.name); });

TEST(Form, EachFormHasItsDocumentTag)
{
    // The tags are C strings, so EXPECT_STREQ compares their characters where EXPECT_EQ would
    // compare addresses.
    EXPECT_STREQ(calc::languageTagOf(Form::Simplified), "zh-Hans-CN");
    EXPECT_STREQ(calc::languageTagOf(Form::Taiwan), "zh-Hant-TW");
    EXPECT_STREQ(calc::languageTagOf(Form::HongKong), "zh-Hant-HK");
    // And each tag asks for its own form.
    for (const Form form : {Form::Simplified, Form::Taiwan, Form::HongKong})
        EXPECT_EQ(calc::formOf({calc::languageTagOf(form)}), form);
}

TEST(Form, WordsGiveEachForm)
{
    // The initialisers stand in the order Simplified, Taiwan, Hong Kong. The last two differ in
    // their first character alone, 說 against 説, so swapping those forms still fails the test.
    constexpr calc::Words help {"说明", "說明", "説明"};
    EXPECT_STREQ(help.in(Form::Simplified), "说明");
    EXPECT_STREQ(help.in(Form::Taiwan), "說明");
    EXPECT_STREQ(help.in(Form::HongKong), "説明");
}

} // namespace
