// The checker that the fuzzer and the window's random test judge captions by.
#include "support/result_form.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char *caption;
    const char *unit;
    bool wellFormed;
};

void PrintTo(const FormCase &c, std::ostream *os) { *os << c.caption; }

// Refused are a minus sign on zero, a closing zero after the point, a missing digit on either side
// of the point and a small e. Plain numbers end at 15 digits and the E form takes over there, so
// 1E+5 is too small for it, and 10E+20 has one digit too many before its E.
const FormCase kForms[] = {
    {"107dB", "dB", true},
    {"-17.8dBu", "dBu", true},
    {"0.12A", "A", true},
    {"0dBV", "dBV", true},
    {"1E+25W", "W", true},
    {"1.5E+300W", "W", true},
    {"999999999999999W", "W", true},
    {"-0dBV", "dBV", false},
    {"-0.0dBV", "dBV", false},
    {"1.50W", "W", false},
    {"1.W", "W", false},
    {".5W", "W", false},
    {"07W", "W", false},
    {"1e+25W", "W", false},
    {"1E25W", "W", false},
    {"1E+5W", "W", false},
    {"10E+20W", "W", false},
    {"1000000000000000W", "W", false},
    {"1.23456789012345678E+20W", "W", false},
    {"nanW", "W", false},
    {"infdB", "dB", false},
    {"12.5V", "W", false},
    {"12.5", "W", false},
    {"W", "W", false},
    {"1 W", "W", false},
    {"1,000W", "W", false},
};

class ResultFormTest : public testing::TestWithParam<FormCase> { };

TEST_P(ResultFormTest, JudgesTheCaption)
{
    EXPECT_EQ(testsupport::isResultText(GetParam().caption, GetParam().unit), GetParam().wellFormed);
}

// Without a name function the cases are numbered; captions hold characters that test names may
// not.
INSTANTIATE_TEST_SUITE_P(Forms, ResultFormTest, testing::ValuesIn(kForms));

} // namespace
