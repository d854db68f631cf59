/*
 * Checks the way from typed or pasted text to a number and from a number back to a caption. Tables
 * of cases drive readField, round, resultText and pastedText, each through its own parameterised
 * suite. Two tests go further: one repeats reading and writing under foreign locales, the other
 * compares captions of random doubles with fromPrintf, a second writer built on the C library.
 * That comparison needs the C locale, so the locale test has to put back what it changes.
 */
#include "calc/calculations.h"
#include "calc/number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

using namespace std::literals;
using Status = calc::FieldValue::Status;

struct ReadCase {
    const char *name;
    // A view carries its length, so the sv literals keep a NUL inside the text; a view made from a
    // plain literal would end at the first NUL.
    std::string_view text;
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
    // A Chinese keyboard types the ideographic full stop for the point.
    {"IdeographicFullStop", "87。5", Status::Ok, 87.5},
    {"IdeographicFullStopFirst", "。5", Status::Ok, 0.5},
    {"IdeographicFullStopLast", "5。", Status::Ok, 5},
    {"IdeographicFullStopFullWidth", "０。５", Status::Ok, 0.5},
    {"IdeographicFullStopExponent", "2。5e1", Status::Ok, 25},
    {"IdeographicFullStopOnly", "。", Status::Invalid, 0},
    {"TwoIdeographicFullStops", "1。2。3", Status::Invalid, 0},
    {"IdeographicFullStopAndPoint", "1。2.3", Status::Invalid, 0},
    {"IdeographicComma", "1、5", Status::Invalid, 0},
    // Invisible characters a paste brings are dropped wherever they stand.
    {"ZeroWidthSpaceInside", "1\u200B2", Status::Ok, 12},
    {"ByteOrderMarkFirst", "\uFEFF12", Status::Ok, 12},
    {"DirectionMarks", "\u200E1\u200F2\u200E", Status::Ok, 12},
    {"SoftHyphen", "1\u00AD2", Status::Ok, 12},
    {"ArabicLetterMark", "12\u061C", Status::Ok, 12},
    {"BidiEmbedding", "\u202A-1.5\u202C", Status::Ok, -1.5},
    {"WordJoinerInExponent", "1e\u20602", Status::Ok, 100},
    {"BidiIsolates", "\u2066\u206F12\u2069", Status::Ok, 12},
    {"InterlinearAnnotation", "\uFFF91\uFFFB2", Status::Ok, 12},
    {"KaithiNumberSign", "\U000110BD12", Status::Ok, 12},
    {"MusicalFormatting", "1\U0001D1732\U0001D17A", Status::Ok, 12},
    {"LanguageTag", "\U000E00011\U000E00202\U000E007F", Status::Ok, 12},
    {"NulInside",
        "1\0"
        "2"sv,
        Status::Ok, 12},
    {"NulAround",
        "\0"
        "87\0"sv,
        Status::Ok, 87},
    {"InvisibleBesideBlanks", " \u200B12\uFEFF ", Status::Ok, 12},
    {"InvisibleDoesNotJoinAroundABlank", "1 \u200B2", Status::Invalid, 0},
    {"InvisibleAfterLetter", "1a\u200B", Status::Invalid, 0},
    // Four-byte characters that are not invisible stay refused.
    {"FourByteLetter", "12\U0001D400", Status::Invalid, 0},
    {"TagBeyondRange", "12\U000E0080", Status::Invalid, 0},
    {"BrokenFourBytes", "12\xF0\x9F\x98", Status::Invalid, 0},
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
    {"NulsOnly", "\0\0\0"sv, Status::Empty, 0},
    {"FormatCharactersOnly", "\u200B\uFEFF\u200E\U000E0001", Status::Empty, 0},
    {"InvisibleAndBlanksOnly", " \u200B\u3000\0"sv, Status::Empty, 0},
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
    // The zero-width space is dropped as invisible; the line separator is
    // neither a blank nor invisible.
    {"ZeroWidthSpace", "87\u200B", Status::Ok, 87},
    {"LineSeparator", "87\u2028", Status::Invalid, 0},
    {"ParagraphSeparator", "87\u2029", Status::Invalid, 0},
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
        // The comparison is exact, so reading must give the same double as the compiler does for
        // the literal, down to 4.9e-324. It cannot see the sign of zero: "-0" passes as either
        // zero. Rows with another status leave the value unchecked.
        EXPECT_EQ(read.value, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Field, ReadFieldTest, testing::ValuesIn(kReadCases), [](const auto &info) { return std::string(info.param.name); });

// Locales whose decimal mark is a comma, and one whose mark takes two
// bytes in UTF-8 (U+066B).
class LocaleTest : public testing::TestWithParam<const char *> { };

// The locale belongs to the whole process, so the results are all taken first and the old locale
// is restored before anything is checked.
TEST_P(LocaleTest, ReadsAndWritesNumbersTheSame)
{
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale changes nothing, so skipping here needs no restore.
    if (!std::setlocale(LC_ALL, GetParam()))
        GTEST_SKIP() << GetParam() << " is not generated on this machine (scripts/setup generates it)";
    const calc::FieldValue point = calc::readField("1.5");
    const calc::FieldValue comma = calc::readField("1,5");
    const calc::FieldValue arabic = calc::readField("1\u066B5");
    const std::string text = calc::resultText(1.5, "W");
    // Long enough for a thousands separator to show up if the locale's grouping were applied.
    const std::string digits = calc::resultText(-1234567.89, "W");
    const std::string eForm = calc::resultText(1.5e300, "W");
    const calc::Outcome voltage = calc::run(*calc::findCalculation("v"), {"100", "8"});
    const calc::Outcome levels = calc::run(*calc::findCalculation("dBu"), {"0.1"});
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(point.status, Status::Ok);
    EXPECT_EQ(point.value, 1.5);
    EXPECT_EQ(comma.status, Status::Invalid);
    EXPECT_EQ(arabic.status, Status::Invalid);
    EXPECT_EQ(text, "1.5W");
    EXPECT_EQ(digits, "-1234567.89W");
    EXPECT_EQ(eForm, "1.5E+300W");
    EXPECT_EQ(voltage.captions, std::vector<std::string> {"28.3V"});
    EXPECT_EQ(levels.captions, (std::vector<std::string> {"-17.8dBu", "-20dBV", "-17.8dBm"}));
}

// Cutting to five characters leaves "de_DE" and "ps_AF"; the point and the hyphen of the full
// names are not allowed in test names.
INSTANTIATE_TEST_SUITE_P(Locales, LocaleTest, testing::Values("de_DE.UTF-8", "ps_AF.UTF-8"),
    [](const auto &info) { return std::string(info.param).substr(0, 5); });

struct RoundCase {
    const char *name;
    double x;
    int places;
    double expected;
};

// 0.125, 0.375, 12.5 and 13.5 are exact in binary and so true ties, which go to the even
// neighbour. The expected values are compared exactly: 0.125 must become the very double that the
// literal 0.12 stands for, not one close to it.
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
    // Minus zero equals zero, so this line accepts either sign; the caption below is what shows
    // that no "-" gets through.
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
    {"SixteenthDigitTieToEvenDown", 1000000000000005, "W", "1E+15W"},
    {"SixteenthDigitTieToEvenUp", 1000000000000015, "W", "1.00000000000002E+15W"},
    {"SixteenthDigitAboveTie", 1000000000000006, "W", "1.00000000000001E+15W"},
    {"BinaryValueJustBelowTie", 0.1234567890123445, "W", "0.123456789012344W"},
    {"SmallMagnitude", 0.00001, "A", "0.00001A"},
    {"NineRoundsUp", 9.9999999999999995, "V", "10V"},
    {"LongCaption", 1.00000009090004504543232e23, "dB", "1.00000009090005E+23dB"},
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

TEST(ResultText, WritesTheSmallestDoubleInFull)
{
    // The first significant digit stands at the 324th decimal place, hence 323 zeros after the
    // point and then the fifteen digits.
    EXPECT_EQ(calc::resultText(4.9406564584124654e-324, "W"), "0." + std::string(323, '0') + "494065645841247W");
}

// The caption written from the C library's exactly rounded %.14e in the
// C locale.
std::string fromPrintf(double x)
{
    char buf[40];
    // Without a sign the layout is fixed: a digit at 0, the point at 1, fourteen digits from 2,
    // the "e" at 16 and the signed exponent from 17. 28.25 is written as 2.82500000000000e+01,
    // giving the digits 282500000000000 and the exponent 1.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
    int exponent = std::atoi(buf + 17);
    // Needs a nonzero x. For zero nothing but '0' is found, npos + 1 wraps to 0 and the whole
    // string is erased.
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string out = x < 0 ? "-" : "";
    // The exponent has at least two digits here, so to_string needs no padding: 1.5e300 has the
    // digits "15" and becomes 1.5E+300.
    if (exponent >= 15)
        return out + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E+"
            + std::to_string(exponent);
    // 0.01 has the exponent -2, so one zero goes between the point and the digit.
    if (exponent < 0)
        return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    // Restores zeros trimmed above that belong to the whole part: 100 has the digit "1" and whole
    // = 3, so two are added.
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    // 28.25 has the digits "2825" and whole = 2, so the point goes after "28".
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

TEST(ResultText, AgreesWithPrintfOnRandomDoubles)
{
    // snprintf writes the locale's decimal mark, and one of two bytes would shift the fixed
    // offsets in fromPrintf.
    ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Differs from run to run; the trace below prints it with a failure, so that the same numbers
    // can be produced again.
    const auto seed = std::random_device {}();
    std::mt19937_64 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not random values, spread the numbers over the whole range of exponents, so
        // both very small and very large doubles turn up.
        const std::uint64_t bits = random();
        double x = 0;
        std::memcpy(&x, &bits, sizeof x);
        // fromPrintf cannot write these: infinities and NaN print no digits, and zero loses all of
        // its digits.
        if (!std::isfinite(x) || x == 0)
            continue;
        ASSERT_EQ(calc::resultText(x, ""), fromPrintf(x)) << x;
    }
}

struct ClipCase {
    const char *name;
    std::string text;
    std::string expected;
    bool cut;
};

void PrintTo(const ClipCase &c, std::ostream *os) { *os << c.name; }

std::string times(std::size_t n, std::string_view piece)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Length counts UTF-16 units, not bytes: "米" has three bytes but counts one, "😀" has four and
// counts two. After 32765 ones the face just fits; after 32766 it would need unit 32768, so it is
// left out whole. A broken byte counts one and is kept as it is.
const ClipCase kClipCases[] = {
    {"Short", "87", "87", false},
    {"Empty", "", "", false},
    {"ExactlyTheMaximum", times(32767, "1"), times(32767, "1"), false},
    {"OneTooMany", times(32768, "1"), times(32767, "1"), true},
    {"ThreeByteCharactersCountOne", times(32767, "米"), times(32767, "米"), false},
    {"ThreeByteCutWhole", times(32767, "米") + "1", times(32767, "米"), true},
    {"FourByteCountsTwo", times(32765, "1") + "😀", times(32765, "1") + "😀", false},
    {"FourByteNotSplit", times(32766, "1") + "😀", times(32766, "1"), true},
    {"BrokenByteCountsOne", times(32766, "1") + "\xFF" + "2", times(32766, "1") + "\xFF", true},
};

class ClipFieldTest : public testing::TestWithParam<ClipCase> { };

// A paste into an empty field, of text with no line ends.
TEST_P(ClipFieldTest, CutsAtTheMaximum)
{
    const ClipCase &c = GetParam();
    // Starts as the opposite of the expected value, so the test fails if pastedText leaves the
    // flag unwritten, also when nothing is cut.
    bool cut = !c.cut;
    EXPECT_EQ(calc::pastedText(c.text, calc::kMaxFieldLength, &cut), c.expected);
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(calc::pastedText(c.text, calc::kMaxFieldLength), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Clip, ClipFieldTest, testing::ValuesIn(kClipCases), [](const auto &info) { return std::string(info.param.name); });

TEST(ClipField, MaximumIsQtsDefault) { EXPECT_EQ(calc::kMaxFieldLength, 32767u); }

struct PasteCase {
    const char *name;
    std::string pasted;
    // UTF-16 units still free in the field; expected must fit into it.
    std::size_t room;
    std::string expected;
    bool cut;
};

void PrintTo(const PasteCase &c, std::ostream *os) { *os << c.name; }

// Has to stay above kPasteCases: objects in one source file are initialised in the order of their
// definitions, and the table copies this string.
const std::string kFace = "\xF0\x9F\x98\x80"; // U+1F600, two UTF-16 units

// Room is counted after line ends have been folded: "1\r\n2" becomes "1 2", three units, and fits
// a room of 3. "\n\r\n\r" is three line ends, since \r directly followed by \n counts once. With
// no room, an empty paste is not a cut, but a single character is.
const PasteCase kPasteCases[] = {
    // A character beyond U+FFFF goes whole or not at all.
    {"PairAfterTheLastUnit", "87" + std::string(32764, ' ') + kFace, 32767, "87" + std::string(32764, ' '), true},
    {"PairInTheLastTwoUnits", "87" + std::string(32763, ' ') + kFace, 32767, "87" + std::string(32763, ' ') + kFace,
        false},
    {"PairIntoOneUnit", kFace, 1, "", true},
    {"PairIntoTwoUnits", kFace + kFace, 2, kFace, true},
    {"ThreeByteCharacterIsOneUnit", "米米", 1, "米", true},
    {"NoRoomLeft", "5", 0, "", true},
    {"NothingPasted", "", 0, "", false},
    // A field is one line: each line end is one blank.
    {"WindowsLineEndFirst", "\r\n10", 32767, " 10", false},
    {"TwoLines", "10\r\n20", 32767, "10 20", false},
    {"LineFeedAtTheEnd", "10\n", 32767, "10 ", false},
    {"CarriageReturnAlone", "10\r20", 32767, "10 20", false},
    {"EmptyLines", "\n\r\n\r", 32767, "   ", false},
    {"TabStays", "10\t", 32767, "10\t", false},
    {"CrLfTakesOneUnit", "1\r\n2", 3, "1 2", false},
    {"CutAfterALineEnd", "1\r\n2", 2, "1 ", true},
};

class PastedTextTest : public testing::TestWithParam<PasteCase> { };

TEST_P(PastedTextTest, IsOneLineCutAtACharacter)
{
    const PasteCase &c = GetParam();
    bool cut = !c.cut;
    EXPECT_EQ(calc::pastedText(c.pasted, c.room, &cut), c.expected);
    EXPECT_EQ(cut, c.cut);
    EXPECT_EQ(calc::pastedText(c.pasted, c.room), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Paste, PastedTextTest, testing::ValuesIn(kPasteCases),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
