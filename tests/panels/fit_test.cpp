// How a caption fits its box, with a made-up face: at 12 points each
// character is 10 px wide and each full-width one (and "…") 20 px, lines
// are 16 px apart, and everything scales with the size.
#include "panels/fit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using panels::Kind;

// Adds up width units, one for a narrow character and two for a wide one, then scales them to the
// size in points.
double fakeWidth(std::string_view text, double points)
{
    double units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone gives the length of a UTF-8 sequence, so the text must be well
        // formed. A combining accent such as U+0301 takes two bytes and counts as one unit.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Every character from U+0800 on is wide here: 米, full-width forms, "…".
        units += length >= 3 ? 2 : 1;
        i += length;
    }
    // Multiplying before dividing keeps the sums exact: nine units at 10.5 points are 945 / 12 =
    // 78.75 px, just the box of the "exactly as wide" case.
    return units * 10 * points / 12;
}

const panels::TextMeasure kFake {fakeWidth, [](double points) { return 16 * points / 12; }};

struct Case {
    const char *name;
    const char *caption;
    // The size in points that fitting starts from; a caption too big for its box is expected at a
    // smaller one. Twelve units take 10 px a point, so in 89 px they fit at 8.5 points but not at
    // 9.
    double design;
    double width, height; // px
    bool wraps;
    double points;
    std::vector<std::string> lines;
    // True where even 6 points is too big and "…" replaces the middle. A unit is then 5 px, so 89
    // px hold 17: eight digits, two for "…", and the last seven characters.
    bool cut;
};

// The echo's room is 49 x 88 px (735 x 1320 twips), five lines at 12 pt;
// a result's box is one line, 89 px wide (1335 twips).
// clang-format off
const Case kCases[] = {
    {"short echo", "2米", 12, 49, 88, true, 12, {"2米"}, false},
    {"echo on two lines", "123.25米", 12, 49, 88, true, 12, {"123.", "25米"}, false},
    {"full-width echo on four lines", "１２３．２５米", 12, 49, 88, true, 12, {"１２", "３．", "２５", "米"}, false},
    {"sixteen digits on five lines", "1.23456789012345米", 12, 49, 88, true, 12, {"1.23", "4567", "8901", "2345", "米"}, false},
    {"echo a half point smaller", "1234567890123456789012米", 12, 49, 88, true, 11.5, {"12345", "67890", "12345", "67890", "12米"}, false},
    {"result that fits", "107dB", 12, 89, 25, false, 12, {"107dB"}, false},
    {"result exactly as wide", "12345678W", 10.5, 78.75, 25, false, 10.5, {"12345678W"}, false},
    {"result smaller, not wrapped", "333333333.3W", 12, 89, 25, false, 8.5, {"333333333.3W"}, false},
    {"from 10.5 points", "123456", 10.5, 49, 25, false, 9.5, {"123456"}, false},
    {"result cut at 6 points", "1000000000000000000000W", 12, 89, 25, false, 6, {"10000000…000000W"}, true},
    {"echo cut at 6 points", "1" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000" "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000" "米", 12, 49, 88, true, 6,
        {"100000000", "000000000", "000000000", "000000000", "000000000", "000…0000", "000000000", "000000000", "000000000", "000000000", "0000000米"}, true},
    {"Taiwan's unit on a line of its own", "1 公尺", 12, 49, 88, true, 12, {"1 ", "公尺"}, false},
    {"Taiwan's unit after digits", "123.25公尺", 12, 49, 88, true, 12, {"123.", "25", "公尺"}, false},
    {"a unit word that is all there is", "公尺", 12, 49, 88, true, 12, {"公尺"}, false},
    {"a result's unit is no echo's", "1 公尺", 12, 49, 25, false, 9.5, {"1 公尺"}, false},
    {"a mark stays with its letter", "abce\u0301", 12, 49, 88, true, 12, {"abc", "e\u0301"}, false},
};
// clang-format on

class FitCaption : public testing::TestWithParam<Case> { };

TEST_P(FitCaption, ShowsAsReckoned)
{
    const Case &c = GetParam();
    const panels::FittedCaption fitted = panels::fitCaption(c.caption, c.design, c.width, c.height, c.wraps, kFake);
    // Comparing doubles with EXPECT_EQ works here because the expected sizes are whole or half
    // points, which binary floating point holds exactly.
    EXPECT_EQ(fitted.points, c.points);
    EXPECT_EQ(fitted.lines, c.lines);
    EXPECT_EQ(fitted.cut, c.cut);
}

INSTANTIATE_TEST_SUITE_P(Cases, FitCaption, testing::ValuesIn(kCases), [](const auto &info) {
    // GoogleTest takes only letters, digits and underscores in a parameter name, so the rest is
    // replaced. Two case names that differ only in punctuation or spaces would collide.
    std::string name = info.param.name;
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

TEST(CaptionRoom, TheEchoGrowsDownToTheButtonsRow)
{
    const panels::PanelTable &decay = *panels::panelOf("SPLDecay");
    const auto control = [&](std::string_view name) -> const panels::Control & {
        for (const panels::Control &c : decay.controls)
            if (c.name == name)
                return c;
        // The lambda returns a reference into the panel's own controls, so it has nothing to
        // return for an unknown name; GoogleTest reports the exception as a failure of this test.
        throw std::runtime_error("no control");
    };
    // At 15 twips to the pixel this room is the 49 x 88 px of the echo cases above. The extra
    // parentheses below keep the commas in braces from splitting the macro's arguments.
    const panels::Twips echo = panels::captionRoom(decay, control("Label6"));
    EXPECT_EQ(
        (std::vector<int> {echo.left, echo.top, echo.width, echo.height}), (std::vector<int> {240, 2640, 735, 1320}));
    // Starts at the same top as the echo but stays one line high: 375 twips are 25 px.
    const panels::Twips result = panels::captionRoom(decay, control("Label5"));
    EXPECT_EQ((std::vector<int> {result.left, result.top, result.width, result.height}),
        (std::vector<int> {2880, 2640, 1215, 375}));
    EXPECT_TRUE(panels::captionWraps(Kind::Echo));
    EXPECT_FALSE(panels::captionWraps(Kind::Result));
}

} // namespace
