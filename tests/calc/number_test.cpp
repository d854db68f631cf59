#include "calc/number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

using Status = calc::FieldValue::Status;

struct ReadCase {
    const char *name;
    const char *text;
    Status status;
    double value;
};

const ReadCase kReadCases[] = {
    // Numbers as people type them.
    {"Plain", "87", Status::Ok, 87},
    {"TrailingPoint", "5.", Status::Ok, 5},
    {"LeadingPoint", ".5", Status::Ok, 0.5},
    {"PlusSign", "+5", Status::Ok, 5},
    {"MinusSign", "-5", Status::Ok, -5},
    {"Blanks", " 87 ", Status::Ok, 87},
    {"Tab", "\t87", Status::Ok, 87},
    {"Exponent", "1e2", Status::Ok, 100},
    {"UpperExponent", "1E-3", Status::Ok, 0.001},
    {"ExponentPlus", "2.5e+1", Status::Ok, 25},
    {"MinusZero", "-0", Status::Ok, 0},
    {"ZeroExponent", "0e3", Status::Ok, 0},
    {"LongDigits", "000000000000000000000000000012.50000000000000000000000", Status::Ok, 12.5},
    // Chinese input methods type full-width forms.
    {"FullWidthDigits", "８７", Status::Ok, 87},
    {"FullWidthPoint", "０．５", Status::Ok, 0.5},
    {"FullWidthSigns", "－５", Status::Ok, -5},
    {"FullWidthPlus", "＋５", Status::Ok, 5},
    {"FullWidthExponent", "１ｅ２", Status::Ok, 100},
    {"FullWidthUpperExponent", "１Ｅ２", Status::Ok, 100},
    {"IdeographicSpace",
        "\u3000"
        "87\u3000",
        Status::Ok, 87},
    {"Mixed", "8７.５", Status::Ok, 87.5},
    // What a paste brings: line ends and other Unicode blanks around it.
    {"TrailingNewline", "87\n", Status::Ok, 87},
    {"TrailingCrLf", "100\r\n", Status::Ok, 100},
    {"LeadingNewlines", "\n\n0.5", Status::Ok, 0.5},
    {"NoBreakSpaces", "\u00A087\u00A0", Status::Ok, 87},
    {"NarrowNoBreakSpace", "87\u202F", Status::Ok, 87},
    {"ThinAndEmSpaces", "\u2009\u200387\u200A", Status::Ok, 87},
    {"OghamSpace", "\u168087", Status::Ok, 87},
    {"MediumMathematicalSpace", "87\u205F", Status::Ok, 87},
    {"UnicodeMinusSign", "\u22125", Status::Ok, -5},
    {"MinusSignInExponent", "1e\u22123", Status::Ok, 0.001},
    // Too small for a double reads as zero; too large is out of range.
    {"Underflow", "1e-400", Status::Ok, 0},
    {"Subnormal", "4.9e-324", Status::Ok, 4.9e-324},
    {"Overflow", "1e400", Status::TooLarge, 0},
    {"OverflowDigits",
        "1"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000"
        "0000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000",
        Status::TooLarge, 0},
    {"NegativeOverflow", "-1e400", Status::TooLarge, 0},
    {"HugeExponent", "1e99999999999999999999", Status::TooLarge, 0},
    {"HugeNegativeExponent", "1e-99999999999999999999", Status::Ok, 0},
    // Empty.
    {"Empty", "", Status::Empty, 0},
    {"BlanksOnly", "   ", Status::Empty, 0},
    {"IdeographicBlanksOnly", "\u3000\u3000", Status::Empty, 0},
    {"NewlineOnly", "\r\n", Status::Empty, 0},
    // Not numbers.
    {"Letters", "abc", Status::Invalid, 0},
    {"TrailingLetters", "12abc", Status::Invalid, 0},
    {"Grouping", "1,000", Status::Invalid, 0},
    {"Hex", "0x10", Status::Invalid, 0},
    {"Currency", "¥5", Status::Invalid, 0},
    {"BareExponent", "1e", Status::Invalid, 0},
    {"NoMantissa", "e5", Status::Invalid, 0},
    {"PointOnly", ".", Status::Invalid, 0},
    {"SignOnly", "+", Status::Invalid, 0},
    {"Infinity", "inf", Status::Invalid, 0},
    {"NotANumber", "nan", Status::Invalid, 0},
    {"InnerBlank", "1 2", Status::Invalid, 0},
    {"TwoSigns", "--5", Status::Invalid, 0},
    {"TwoPoints", "1.2.3", Status::Invalid, 0},
    {"CommaDecimal", "1,5", Status::Invalid, 0},
    {"ExponentPoint", "1e2.5", Status::Invalid, 0},
    {"FullWidthComma", "１，５", Status::Invalid, 0},
    {"BrokenUtf8", "8\xEF\xBC", Status::Invalid, 0},
    {"Newline", "8\n7", Status::Invalid, 0},
    {"NoBreakSpaceInside", "8\u00A07", Status::Invalid, 0},
    {"CrInside", "1\r0", Status::Invalid, 0},
    {"TwoMinusSigns", "\u2212-5", Status::Invalid, 0},
    // Not blanks: zero-width space and the line separator are not Zs.
    {"ZeroWidthSpace", "87\u200B", Status::Invalid, 0},
    {"LineSeparator", "87\u2028", Status::Invalid, 0},
    {"EnDash", "\u20135", Status::Invalid, 0},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const ReadCase &c, std::ostream *os) { *os << c.name; }

class ReadFieldTest : public testing::TestWithParam<ReadCase> { };

TEST_P(ReadFieldTest, ReadsTheText)
{
    const ReadCase &c = GetParam();
    const calc::FieldValue read = calc::readField(c.text);
    EXPECT_EQ(read.status, c.status);
    if (c.status == Status::Ok) {
        EXPECT_EQ(read.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Field, ReadFieldTest, testing::ValuesIn(kReadCases), [](const auto &info) { return std::string(info.param.name); });

TEST(ReadField, NulInsideIsRefused)
{
    // A C string cannot carry the NUL, so give the view its length.
    EXPECT_EQ(calc::readField(std::string_view("1\0"
                                               "2",
                                  3))
                  .status,
        Status::Invalid);
}

TEST(ReadField, IgnoresTheProcessLocale)
{
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine";
    const calc::FieldValue point = calc::readField("1.5");
    const calc::FieldValue comma = calc::readField("1,5");
    const std::string text = calc::resultText(1.5, "W");
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(point.status, Status::Ok);
    EXPECT_EQ(point.value, 1.5);
    EXPECT_EQ(comma.status, Status::Invalid);
    EXPECT_EQ(text, "1.5W");
}

struct RoundCase {
    const char *name;
    double x;
    int places;
    double expected;
};

const RoundCase kRoundCases[] = {
    {"TieToEvenDown", 0.125, 2, 0.12},
    {"TieToEvenUp", 0.375, 2, 0.38},
    {"WholeTieDown", 12.5, 0, 12},
    {"WholeTieUp", 13.5, 0, 14},
    {"NegativeTie", -0.125, 2, -0.12},
    {"NearestBelow", 28.2842712474619, 1, 28.3},
    {"NearestAbove", -3.979400086720376, 1, -4},
    {"WholeUnchanged", 107, 1, 107},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const RoundCase &c, std::ostream *os) { *os << c.name; }

class RoundTest : public testing::TestWithParam<RoundCase> { };

TEST_P(RoundTest, RoundsToPlaces)
{
    const RoundCase &c = GetParam();
    EXPECT_EQ(calc::round(c.x, c.places), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Round, RoundTest, testing::ValuesIn(kRoundCases), [](const auto &info) { return std::string(info.param.name); });

TEST(Round, SmallNegativeRoundsToMinusZeroWhichShowsAsZero)
{
    const double rounded = calc::round(-0.04, 1);
    EXPECT_EQ(rounded, 0.0);
    EXPECT_EQ(calc::resultText(rounded, "dBV"), "0dBV");
}

struct TextCase {
    const char *name;
    double value;
    const char *unit;
    const char *expected;
};

const TextCase kTextCases[] = {
    {"Whole", 107, "dB", "107dB"},
    {"TwoPlaces", 5.22, "dBu", "5.22dBu"},
    {"LeadingZero", 0.5, "W", "0.5W"},
    {"SmallFraction", 0.01, "A", "0.01A"},
    {"Negative", -17.8, "dBu", "-17.8dBu"},
    {"MinusZero", -0.0, "dBV", "0dBV"},
    {"Zero", 0.0, "dB", "0dB"},
    {"NoGrouping", 1234567.89, "W", "1234567.89W"},
    {"FifteenDigits", 999999999999999, "W", "999999999999999W"},
    {"FifteenSignificant", 123456789012345.67, "W", "123456789012346W"},
    {"RoundsUpToE", 999999999999999.9, "W", "1E+15W"},
    {"ENotation", 1e15, "W", "1E+15W"},
    {"EMantissa", 1.5e300, "W", "1.5E+300W"},
    {"ENegative", -2.5e20, "W", "-2.5E+20W"},
    {"ELongMantissa", 1.23456789012345678e20, "V", "1.23456789012346E+20V"},
    {"Largest", 1.7976931348623157e308, "W", "1.79769313486232E+308W"},
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TextCase &c, std::ostream *os) { *os << c.name; }

class ResultTextTest : public testing::TestWithParam<TextCase> { };

TEST_P(ResultTextTest, WritesTheCaption)
{
    const TextCase &c = GetParam();
    EXPECT_EQ(calc::resultText(c.value, c.unit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(ResultText, ResultTextTest, testing::ValuesIn(kTextCases),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
