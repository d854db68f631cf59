/*
 * Runs the calculations on typed text and compares the refusal, the captions and the echo with
 * tables of expected outcomes. A table is an array of Case handed to CALCULATION_TABLE, which
 * makes a parameterised suite and notes the command in tabled(); the Registry test holds that list
 * against calc::calculations(). expectOutcome() does the work for a row: it checks the Simplified
 * form against the expectation, then takes that outcome as the measure for the Taiwan and Hong
 * Kong forms. The remaining tests cover the messages, pasted text and the wording of the forms.
 */
#include "calc/calculations.h"
#include "calc/number.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A refusal goes with no captions and no echo, and the two helpers below build just these
// combinations. An absent echo is not the same as an empty one.
struct Expected {
    std::optional<std::string> refusal;
    std::vector<std::string> captions;
    std::optional<std::string> echo;
};

Expected refused(const char *message) { return {message, {}, std::nullopt}; }
Expected shows(std::vector<std::string> captions, std::optional<std::string> echo = std::nullopt)
{
    return {std::nullopt, std::move(captions), std::move(echo)};
}

// The name becomes part of the test's name, so it must be unique within its table and made of
// ASCII letters, digits and underscores; hence P100U28_28 for 28.28.
struct Case {
    const char *name;
    std::vector<std::string> fields;
    Expected expected;
};

// GoogleTest finds this overload by the argument's type and prints the name in place of the
// object's bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

// Written out here and not taken from calc, so a change of wording there makes the cases that
// expect it fail.
const char kOutOfRange[] = "计算结果超出范围，请检查输入值！";
const char kNotReal[] = "计算结果不是实数，请检查输入值！";

// Every refusal a calculation can give, in a form: field by field its
// three, then the two of the results.
std::vector<std::string> refusalsOf(const calc::Calculation &calculation, calc::Form form)
{
    // The order is the same in each form, so a position identifies a refusal whatever its
    // language. With two fields there are 3 x 2 + 2 = 8 entries: the second field's zero message
    // is at 5 and the not-real one at 7.
    std::vector<std::string> refusals;
    for (const calc::Field &f : calculation.fields)
        refusals.insert(
            refusals.end(), {f.emptyMessage.in(form), calc::invalidMessage(f, form), f.zeroMessage.in(form)});
    refusals.insert(refusals.end(), {calc::kOutOfRange.in(form), calc::kNotReal.in(form)});
    return refusals;
}

std::size_t indexOf(const std::vector<std::string> &texts, const std::string &text)
{
    // A text that is not found gives texts.size(), which the caller has to rule out before using
    // it as an index.
    return std::size_t(std::find(texts.begin(), texts.end(), text) - texts.begin());
}

// The Traditional forms give the same numbers, the same refusal in its
// own words, and the echo with the metre as the form writes it.
void expectSameInEachForm(const calc::Calculation &calculation, const Case &c, const calc::Outcome &simplified)
{
    for (const calc::Form form : {calc::Form::Taiwan, calc::Form::HongKong}) {
        SCOPED_TRACE(form == calc::Form::Taiwan ? "Taiwan" : "Hong Kong");
        const calc::Outcome outcome = calc::run(calculation, c.fields, form);
        EXPECT_EQ(outcome.captions, simplified.captions);
        // ASSERT leaves the function here, so a refusal present in one form and missing in the
        // other is not looked into further.
        ASSERT_EQ(outcome.refusal.has_value(), simplified.refusal.has_value());
        if (simplified.refusal) {
            // The Simplified text is turned into its position, and the same position in the other
            // form's list gives the words to expect.
            const std::size_t at = indexOf(refusalsOf(calculation, calc::Form::Simplified), *simplified.refusal);
            const std::vector<std::string> refusals = refusalsOf(calculation, form);
            ASSERT_LT(at, refusals.size()) << *simplified.refusal;
            EXPECT_EQ(outcome.refusal, refusals[at]);
        }
        ASSERT_EQ(outcome.echo.has_value(), simplified.echo.has_value());
        if (simplified.echo) {
            // Cuts the unit's bytes off the end to get back what was typed: "10米" is 5 bytes, 3 of
            // them the unit, so "10" is left and Taiwan's unit is added to it.
            const std::string typed = simplified.echo->substr(0, simplified.echo->size() - std::string_view(calc::kDistanceUnitWords.simplified).size());
            EXPECT_EQ(outcome.echo, typed + calc::kDistanceUnitWords.in(form));
        }
    }
}

void expectOutcome(const char *command, const Case &c)
{
    const calc::Calculation *calculation = calc::findCalculation(command);
    // Has to stop the test on failure, since the pointer is dereferenced next.
    ASSERT_NE(calculation, nullptr) << command;
    const calc::Outcome outcome = calc::run(*calculation, c.fields);
    // These are EXPECTs, so one run reports a wrong refusal, caption and echo together.
    EXPECT_EQ(outcome.refusal, c.expected.refusal);
    EXPECT_EQ(outcome.captions, c.expected.captions);
    EXPECT_EQ(outcome.echo, c.expected.echo);
    expectSameInEachForm(*calculation, c, outcome);
}

std::string caseName(const testing::TestParamInfo<Case> &info) { return info.param.name; }

// The commands that have a table of cases here.
std::vector<std::string> &tabled()
{
    // A static inside the function exists from the first call on. addTable() runs while the file's
    // constants are being initialised, when a plain global might not be constructed yet.
    static std::vector<std::string> commands;
    return commands;
}

// The result carries no information; it lets the call initialise a constant and so run before
// main().
bool addTable(const char *command)
{
    tabled().emplace_back(command);
    return true;
}

// Makes the suite, its one test, the instantiation over the table, and a constant whose
// initialiser records the command. The constant's name is pasted from the suite's, as in
// kMaximumSplTabled, so that several tables can share the file. The last line has no semicolon
// because the use supplies it.
#define CALCULATION_TABLE(Suite, command, table)                                                                       \
    class Suite : public testing::TestWithParam<Case> { };                                                             \
    TEST_P(Suite, GivesTheExpectedOutcome) { expectOutcome(command, GetParam()); }                                     \
    INSTANTIATE_TEST_SUITE_P(Cases, Suite, testing::ValuesIn(table), caseName);                                        \
    [[maybe_unused]] const bool k##Suite##Tabled = addTable(command)

const Case kMaximumSpl[] = {
    {"S87P100", {"87", "100"}, shows({"107dB"})},
    {"S87P50", {"87", "50"}, shows({"104dB"})},
    {"PowerBelowOneWatt", {"90", "0.5"}, shows({"87dB"})},
    {"NegativeSensitivity", {"-5", "1000"}, shows({"25dB"})},
    {"SmallPowerPasses", {"87", "0.001"}, shows({"57dB"})},
    {"TieGoesDownToEven", {"86.5", "1"}, shows({"86dB"})},
    {"TieGoesUpToEven", {"87.5", "1"}, shows({"88dB"})},
    {"FullWidth", {"８７", "１００"}, shows({"107dB"})},
    {"IdeographicFullStop", {"87。5", "1"}, shows({"88dB"})},
    {"Blanks",
        {" 87 ",
            "\u3000"
            "100"},
        shows({"107dB"})},
    {"BothEmpty", {"", ""}, refused("扬声器灵敏度不能为空请重新输入!")},
    {"BlanksCountAsEmpty", {"   ", "100"}, refused("扬声器灵敏度不能为空请重新输入!")},
    {"PowerEmpty", {"87", ""}, refused("扬声器功率不能为空请重新输入!")},
    {"PowerZero", {"87", "0"}, refused("扬声器功率不能为0请重新输入!")},
    {"SensitivityZeroBeforePowerEmpty", {"0", ""}, refused("扬声器灵敏度不能为0请重新输入!")},
    {"ZeroPointZero", {"0.0", "100"}, refused("扬声器灵敏度不能为0请重新输入!")},
    {"MinusZero", {"-0", "100"}, refused("扬声器灵敏度不能为0请重新输入!")},
    {"ZeroWithExponent", {"0e3", "100"}, refused("扬声器灵敏度不能为0请重新输入!")},
    {"FullWidthZero", {"87", "０"}, refused("扬声器功率不能为0请重新输入!")},
    {"SensitivityNotANumber", {"abc", ""}, refused("扬声器灵敏度不是有效数字，请重新输入！")},
    {"PowerNotANumber", {"87", "1,000"}, refused("扬声器功率不是有效数字，请重新输入！")},
    {"NegativePower", {"87", "-1"}, refused(kNotReal)},
    {"LargestLevel", {"32767.4", "1"}, shows({"32767dB"})},
    {"LevelAbove16Bits", {"32767", "10"}, refused(kOutOfRange)},
    {"LowestLevel", {"-32768", "1"}, shows({"-32768dB"})},
    {"LevelBelow16Bits", {"-32768.6", "1"}, refused(kOutOfRange)},
    {"InputTooLarge", {"1e400", "1"}, refused(kOutOfRange)},
    {"TinyPowerUnderflowsToZero", {"87", "1e-400"}, refused("扬声器功率不能为0请重新输入!")},
};
// The cases run under names such as Cases/MaximumSpl.GivesTheExpectedOutcome/S87P100.
CALCULATION_TABLE(MaximumSpl, "SPLmax", kMaximumSpl);

// Level - 20·log10(distance), to one decimal: 90 - 20·log10(90) = 50.915 shows as 50.9. The echo
// is the typed text tidied for display, not the parsed number: blanks and full-width digits stay,
// a line end or a tab becomes a space, invisible characters go. They go before line ends are
// joined, so \r, NUL, \n is one space. Strings holding a NUL are given with their length, as a
// plain literal would end there, and "1\0" stands apart from "0" so that the zero does not join
// the octal escape.
const Case kSplDecay[] = {
    {"TenMetres", {"90", "10"}, shows({"70dB"}, "10米")},
    {"TwoMetres", {"90", "2"}, shows({"84dB"}, "2米")},
    {"HalfMetre", {"100", "0.5"}, shows({"106dB"}, "0.5米")},
    {"OneMetre", {"90", "1"}, shows({"90dB"}, "1米")},
    {"DistanceEqualsLevel", {"90", "90"}, shows({"50.9dB"}, "90米")},
    // The level is not compared with the distance: no jump of 1 dB where
    // the distance crosses the level's value.
    {"DistanceAboveLevel", {"60", "100"}, shows({"20dB"}, "100米")},
    {"NegativeResult", {"30", "50"}, shows({"-4dB"}, "50米")},
    {"JustBelowLevel", {"90", "89.9"}, shows({"50.9dB"}, "89.9米")},
    {"JustAboveLevel", {"90", "90.1"}, shows({"50.9dB"}, "90.1米")},
    {"EchoKeepsTheTextAsTyped", {"90", "10 "}, shows({"70dB"}, "10 米")},
    {"EchoKeepsFullWidth", {"90", "１０"}, shows({"70dB"}, "１０米")},
    {"EchoShowsAPastedLineEndAsOneSpace", {"90", "10\r\n"}, shows({"70dB"}, "10 米")},
    {"EchoShowsEveryLineEnd", {"90", "\n10\r"}, shows({"70dB"}, " 10 米")},
    {"EchoKeepsNoBreakSpaces", {"90", "\u00A010\u00A0"}, shows({"70dB"}, "\u00A010\u00A0米")},
    {"EchoShowsATabAsOneSpace", {"90", "10\t"}, shows({"70dB"}, "10 米")},
    {"EchoShowsEveryTab", {"90", "\t\t10\t"}, shows({"70dB"}, "  10 米")},
    {"EchoDropsInvisibleCharacters", {"90", "\uFEFF1\u200B0\u200E"}, shows({"70dB"}, "10米")},
    {"EchoDropsFourByteFormatCharacters", {"90", "10\U000E0001\U000E0041"}, shows({"70dB"}, "10米")},
    {"EchoDropsNul",
        {"90",
            std::string("1\0"
                        "0",
                3)},
        shows({"70dB"}, "10米")},
    {"EchoJoinsALineEndAcrossANul", {"90", std::string("10\r\0\n", 5)}, shows({"70dB"}, "10 米")},
    {"EchoKeepsTheIdeographicFullStop", {"90", "2。5"}, shows({"82dB"}, "2。5米")},
    {"DistanceOnlyInvisible", {"90", "\u200B\u2060"}, refused("距离值不能为空，请重新输入！")},
    {"DistanceOnlyNuls", {"90", std::string(2, '\0')}, refused("距离值不能为空，请重新输入！")},
    {"BothEmpty", {"", ""}, refused("扬声器声压级不能为空，请重新输入！")},
    {"DistanceEmpty", {"90", ""}, refused("距离值不能为空，请重新输入！")},
    {"LevelZero", {"0", "10"}, refused("扬声器声压级不能为0请重新输入！")},
    {"DistanceZero", {"90", "0.0"}, refused("距离值不能为0请重新输入！")},
    {"DistanceNotANumber", {"90", "10m"}, refused("距离值不是有效数字，请重新输入！")},
    {"NegativeDistance", {"90", "-10"}, refused(kNotReal)},
    {"ResultTooLarge", {"1.7e308", "1e-300"}, refused(kOutOfRange)},
};
CALCULATION_TABLE(SplDecay, "SPLDecay", kSplDecay);

// One voltage gives three captions: 1 V is 20·log10(1 / 0.775) = 2.21 dBu, 0 dBV, and 10·log10 of
// its 1.667 mW into 600 ohms, 2.22 dBm. 0.995 V is -0.04 dBV, which must show as 0 without a minus
// sign. A single caption out of range refuses all three, as with 1e-300, whose dBV alone would be
// -6000.
const Case kLevels[] = {
    {"OneVolt", {"1"}, shows({"2.2dBu", "0dBV", "2.2dBm"})},
    {"ReferenceVoltage", {"0.775"}, shows({"0dBu", "-2.2dBV", "0dBm"})},
    {"TenthOfAVolt", {"0.1"}, shows({"-17.8dBu", "-20dBV", "-17.8dBm"})},
    {"TwoAndAHalfVolts", {"2.5"}, shows({"10.2dBu", "8dBV", "10.2dBm"})},
    {"MinusZeroShowsAsZero", {"0.995"}, shows({"2.2dBu", "0dBV", "2.2dBm"})},
    {"FourDbu", {"1.228"}, shows({"4dBu", "1.8dBV", "4dBm"})},
    {"Empty", {""}, refused("电压值不能为空，请重新输入！")},
    {"Zero", {"0.0"}, refused("电压值不能为0请重新输入！")},
    {"NotANumber", {"1V"}, refused("电压值不是有效数字，请重新输入！")},
    {"NegativeVoltage", {"-1"}, refused(kNotReal)},
    // The power into 600 ohms underflows to zero, whose logarithm is -inf.
    {"TinyVoltage", {"1e-300"}, refused(kOutOfRange)},
};
CALCULATION_TABLE(Levels, "dBu", kLevels);

// 20·log10(sqrt(power x impedance) / gain / 0.775), to two decimals: sqrt(800) / 20 = 1.414 V,
// which is 5.22 dBu. It is the sign of the product that counts, so two negative inputs give the
// same level as two positive ones, whereas a negative gain leaves the logarithm without a real
// value.
const Case kLimiterThreshold[] = {
    {"P100R8X20", {"100", "8", "20"}, shows({"5.22dBu"})},
    {"P500R8X30", {"500", "8", "30"}, shows({"8.69dBu"})},
    {"P1000R4X40", {"1000", "4", "40"}, shows({"6.19dBu"})},
    {"P200R8X1", {"200", "8", "1"}, shows({"34.26dBu"})},
    {"NegativeThreshold", {"1", "1", "10"}, shows({"-17.79dBu"})},
    {"AllEmpty", {"", "", ""}, refused("功率值不能为空")},
    {"ImpedanceEmpty", {"100", "", ""}, refused("阻抗值不能为空")},
    {"ImpedanceZero", {"100", "0", "20"}, refused("阻抗值不能为0")},
    {"GainEmpty", {"100", "8", ""}, refused("放大倍数不能为空")},
    {"GainZero", {"100", "8", "0"}, refused("放大倍数不能为0")},
    {"GainNotANumber", {"100", "8", "x20"}, refused("放大倍数不是有效数字，请重新输入！")},
    {"NegativeGain", {"100", "8", "-20"}, refused(kNotReal)},
    {"NegativeProduct", {"100", "-8", "20"}, refused(kNotReal)},
    {"BothNegative", {"-100", "-8", "20"}, shows({"5.22dBu"})},
};
CALCULATION_TABLE(LimiterThreshold, "yu", kLimiterThreshold);

// Voltage² / impedance, to one decimal: 10² / 8 = 12.5. A negative impedance is not refused, since
// -12.5 is a real number. 1e10² / 1e-5 = 1e25 shows in E notation.
const Case kFindPower[] = {
    {"U10R8", {"10", "8"}, shows({"12.5W"})},
    {"U1R3", {"1", "3"}, shows({"0.3W"})},
    {"NegativeImpedance", {"10", "-8"}, shows({"-12.5W"})},
    {"ENotation", {"1e10", "1e-5"}, shows({"1E+25W"})},
    {"ImpedanceEmpty", {"10", ""}, refused("阻抗值不能为空")},
    {"BothEmpty", {"", ""}, refused("电压值不能为空")},
    {"VoltageZero", {"0", "8"}, refused("电压值不能为0")},
    {"ImpedanceNotANumber", {"10", "0x8"}, refused("阻抗值不是有效数字，请重新输入！")},
    {"ResultTooLarge", {"1e200", "1e-200"}, refused(kOutOfRange)},
    // The result fits a double but ten times it does not.
    {"RoundingTooLarge", {"1e154", "0.01"}, refused(kOutOfRange)},
};
CALCULATION_TABLE(FindPower, "power", kFindPower);

// sqrt(power x impedance), to one decimal: sqrt(800) = 28.28 shows as 28.3. As with the limiter,
// two negative inputs cancel out, and "-0" counts as zero.
const Case kFindVoltage[] = {
    {"P100R8", {"100", "8"}, shows({"28.3V"})},
    {"P50R4", {"50", "4"}, shows({"14.1V"})},
    {"P1R1", {"1", "1"}, shows({"1V"})},
    {"PowerEmpty", {"", "8"}, refused("功率值不能为空")},
    {"ImpedanceZero", {"100", "-0"}, refused("阻抗值不能为0")},
    {"NegativeProduct", {"100", "-8"}, refused(kNotReal)},
    {"BothNegative", {"-100", "-8"}, shows({"28.3V"})},
};
CALCULATION_TABLE(FindVoltage, "v", kFindVoltage);

// Power / voltage, to two decimals. 1 / 8 = 0.125 and 3 / 8 = 0.375 are exact in binary, so they
// are true ties and go to the even digit, 0.12 and 0.38. -1 / 1000 rounds to zero and must lose
// its minus sign.
const Case kFindCurrent[] = {
    {"P100U28_28", {"100", "28.28"}, shows({"3.54A"})},
    {"P100U3", {"100", "3"}, shows({"33.33A"})},
    {"TieGoesDownToEven", {"1", "8"}, shows({"0.12A"})},
    {"TieGoesUpToEven", {"3", "8"}, shows({"0.38A"})},
    {"NegativeRoundsToZero", {"-1", "1000"}, shows({"0A"})},
    {"VoltageEmpty", {"100", ""}, refused("电压值不能为空")},
    {"PowerZero", {"0", "3"}, refused("功率值不能为0")},
};
CALCULATION_TABLE(FindCurrent, "I", kFindCurrent);

// Each calculation has its table of cases above, and each table is a
// calculation's.
TEST(Registry, EveryCalculationHasItsCases)
{
    std::vector<std::string> commands;
    for (const calc::Calculation &c : calc::calculations())
        commands.emplace_back(c.command);
    std::vector<std::string> tables = tabled();
    // Both lists are sorted because the tables need not stand in the registry's order. Comparing
    // them whole catches a calculation without a table, a table without a calculation, and a
    // command listed twice.
    std::sort(commands.begin(), commands.end());
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, commands);
    EXPECT_EQ(calc::findCalculation("ver"), nullptr);
    for (const std::string &command : commands)
        EXPECT_EQ(calc::findCalculation(command)->command, command);
}

// The name is the field's own, whatever its other messages say; and each
// field's messages speak of the field by that name.
TEST(InvalidMessage, NamesTheFieldByItsName)
{
    // The three groups are the name, the empty message and the zero message, each in Simplified,
    // Taiwan and Hong Kong wording. Neither message begins with the name, so an invalid message
    // derived from one of them would come out wrong.
    const calc::Field voltage {{"电压值", "電壓值", "電壓值"}, {"请输入电压", "請輸入電壓", "請輸入電壓"},
        {"电压不能为零", "電壓不能為零", "電壓不能為零"}};
    EXPECT_EQ(calc::invalidMessage(voltage), "电压值不是有效数字，请重新输入！");
    EXPECT_EQ(calc::invalidMessage(voltage, calc::Form::Taiwan), "電壓值不是有效數字，請重新輸入！");
    EXPECT_EQ(calc::invalidMessage(voltage, calc::Form::HongKong), "電壓值不是有效數字，請重新輸入！");
    for (const calc::Form form : {calc::Form::Simplified, calc::Form::Taiwan, calc::Form::HongKong})
        for (const calc::Calculation &c : calc::calculations())
            for (const calc::Field &f : c.fields) {
                // Compares as many bytes of each message as the name has, so the message must
                // begin with the name in the same form.
                const std::string_view name = f.name.in(form);
                EXPECT_EQ(std::string_view(f.emptyMessage.in(form)).substr(0, name.size()), name) << c.command;
                EXPECT_EQ(std::string_view(f.zeroMessage.in(form)).substr(0, name.size()), name) << c.command;
            }
}

// A paste into an empty field reads as the pasted text itself would.
struct PasteReadCase {
    const char *name;
    const char *command;
    std::vector<std::string> others; // the other fields, typed
    std::string pasted; // into the last field
    Expected expected;
};

void PrintTo(const PasteReadCase &c, std::ostream *os) { *os << c.name; }

// A line end or a tab around the number reads as a blank. Between two numbers it must not vanish,
// or 10 and 20 would be taken for 1020.
const PasteReadCase kPasteReads[] = {
    {"LineEndBefore", "SPLDecay", {"90"}, "\r\n10", shows({"70dB"}, " 10米")},
    {"TwoLines", "SPLDecay", {"90"}, "10\r\n20", refused("距离值不是有效数字，请重新输入！")},
    {"LineFeedAfter", "SPLDecay", {"90"}, "10\n", shows({"70dB"}, "10 米")},
    {"TabAfter", "SPLDecay", {"90"}, "10\t", shows({"70dB"}, "10 米")},
};

class PasteReadTest : public testing::TestWithParam<PasteReadCase> { };

TEST_P(PasteReadTest, AsThePastedText)
{
    const PasteReadCase &c = GetParam();
    std::vector<std::string> typed = c.others;
    // The pasted text goes last because it stands for the last field; in SPLDecay that is the
    // distance.
    typed.push_back(c.pasted);
    expectOutcome(c.command, {c.name, typed, c.expected});
    // The same expectation is checked again on what pastedText() makes of it, so its tidying must
    // change neither the number nor the echo.
    typed.back() = calc::pastedText(c.pasted, calc::kMaxFieldLength);
    expectOutcome(c.command, {c.name, typed, c.expected});
}

// Has its own naming function, as caseName() takes the parameters of a Case.
INSTANTIATE_TEST_SUITE_P(Paste, PasteReadTest, testing::ValuesIn(kPasteReads),
    [](const auto &info) { return std::string(info.param.name); });

// The field cut where a paste would have split a pair of UTF-16 units.
TEST(PasteRead, CutBeforeAPairReadsAsTheNumber)
{
    // 2 digits and 32764 blanks are 32766 UTF-16 units, and the last character, four bytes in
    // UTF-8, needs two more: 32768, one over the limit. A cut at exactly 32767 would keep half of
    // the pair, so the whole pair has to go.
    const std::string pasted = "87" + std::string(32764, ' ') + "\xF0\x9F\x98\x80";
    bool cut = false;
    // The blanks left at the end do not count, so the field reads as 87, and 87 + 10·log10(100) =
    // 107.
    expectOutcome("SPLmax", {"Cut", {calc::pastedText(pasted, calc::kMaxFieldLength, &cut), "100"}, shows({"107dB"})});
    EXPECT_TRUE(cut);
}

TEST(FieldCutMessage, NamesTheLongestAFieldMayBe)
{
    // Without an argument the message is in Simplified. The other two differ from each other in
    // words too, such as 字元 and 字符 for a character.
    EXPECT_EQ(calc::fieldCutMessage(), "粘贴的内容超过32767个字符，超出部分已舍去。");
    EXPECT_EQ(calc::fieldCutMessage(calc::Form::Taiwan), "貼上的內容超過32767個字元，超出部分已捨去。");
    EXPECT_EQ(calc::fieldCutMessage(calc::Form::HongKong), "粘貼的內容超過32767個字符，超出部分已捨去。");
}

} // namespace

namespace {

// The words of each form as a reader there reads them; the numbers alike.
TEST(Forms, OnlyTheWordsChange)
{
    const calc::Calculation &decay = *calc::findCalculation("SPLDecay");
    const calc::Outcome taiwan = calc::run(decay, {"90", "10"}, calc::Form::Taiwan);
    EXPECT_EQ(taiwan.captions, std::vector<std::string> {"70dB"});
    // Taiwan has its own word for the metre; Hong Kong's, below, is the same as in Simplified.
    EXPECT_EQ(taiwan.echo, "10公尺");
    EXPECT_EQ(calc::run(decay, {"90", "10"}, calc::Form::HongKong).echo, "10米");
    EXPECT_EQ(calc::run(decay, {"90", ""}, calc::Form::Taiwan).refusal, "距離值不能為空，請重新輸入！");
    EXPECT_EQ(calc::run(decay, {"90", "x"}, calc::Form::HongKong).refusal, "距離值不是有效數字，請重新輸入！");
    // sqrt(-1 x 8) is not real, so this covers a refusal that comes from the result, where the two
    // above come from a field.
    EXPECT_EQ(calc::run(*calc::findCalculation("v"), {"-1", "8"}, calc::Form::Taiwan).refusal,
        "計算結果不是實數，請檢查輸入值！");
}

} // namespace
