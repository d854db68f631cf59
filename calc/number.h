#pragma once

#include <string>
#include <string_view>

namespace calc {

// What reading one field's text gives.
struct FieldValue {
    enum class Status { Ok, Empty, Invalid, TooLarge };
    Status status = Status::Empty;
    double value = 0.0;
};

// Reads a field as a decimal number: optional blanks, an optional sign,
// digits with an optional point, an optional exponent, optional blanks.
// Blanks are spaces, tabs, line ends and the Unicode space separators, so
// a paste from a spreadsheet or a terminal reads as typed. Full-width
// digits, signs, point and e/E read as their ASCII forms, since Chinese
// input methods type them, and the minus sign U+2212 as "-". The process
// locale plays no part. A value that underflows reads as zero.
FieldValue readField(std::string_view text);

// Multiplies x by 10^places, rounds to the nearest integer with ties to
// even and divides again: 0.125 at two places gives 0.12.
double round(double x, int places);

// The label caption for an already rounded value: plain decimal with at
// most 15 significant digits and no trailing zeros, zero always unsigned,
// E notation from 10^15 on (1E+25); then the unit, with no space.
std::string resultText(double rounded, std::string_view unit);

} // namespace calc
