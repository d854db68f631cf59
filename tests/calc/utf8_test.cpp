// The one UTF-8 reader, strict: what is no character is one byte of U+FFFD.
#include "calc/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Utf8Case {
    const char *name;
    std::string text;
    std::size_t length;
    char32_t code;
};

void PrintTo(const Utf8Case &c, std::ostream *os) { *os << c.name; }

// A bad sequence takes one byte, so reading resumes at the next one and the 7 after \xE7 is not
// swallowed. Without the strict check the overlong forms of three and four bytes would both decode
// to '7', and \xED\xA0\x80 to the surrogate U+D800.
const Utf8Case kCases[] = {
    {"Ascii", "7", 1, U'7'},
    {"TwoBytes", "\xC2\xA0", 2, 0xA0},
    {"ThreeBytes", "米", 3, 0x7C73},
    {"FourBytes", "😀", 4, 0x1F600},
    {"LargestCharacter", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
    {"OverlongTwo", "\xC0\x80", 1, 0xFFFD},
    {"OverlongThree", "\xE0\x80\xB7", 1, 0xFFFD},
    {"OverlongFour", "\xF0\x80\x80\xB7", 1, 0xFFFD},
    {"Surrogate", "\xED\xA0\x80", 1, 0xFFFD},
    {"PastTheLast", "\xF4\x90\x80\x80", 1, 0xFFFD},
    {"LoneContinuation", "\x80", 1, 0xFFFD},
    {"CutShort", "\xE7\xB1", 1, 0xFFFD},
    {"NotAContinuation", "\xE7" "7", 1, 0xFFFD},
};

class Utf8Test : public testing::TestWithParam<Utf8Case> { };

TEST_P(Utf8Test, ReadsOneCharacter)
{
    const Utf8Case &c = GetParam();
    // No row expects zero, so nextCharacter must store a code, for bad bytes too.
    char32_t code = 0;
    EXPECT_EQ(calc::nextCharacter(c.text, 0, code), c.length);
    EXPECT_EQ(code, c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Utf8, Utf8Test, testing::ValuesIn(kCases), [](const auto &info) { return std::string(info.param.name); });

} // namespace
