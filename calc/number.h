#pragma once

#include <cstddef>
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
// input methods type them, the ideographic full stop U+3002 as the point
// and the minus sign U+2212 as "-". NUL and the Unicode format characters
// (zero-width space, byte-order mark, direction marks ...) are dropped
// wherever they stand: they show nothing. The process locale plays no
// part. A value that underflows reads as zero.
FieldValue readField(std::string_view text);

// The text without the characters readField drops as invisible.
std::string withoutInvisible(std::string_view text);

// The longest a field's text may be, in UTF-16 code units as the Qt
// window's fields count (a character beyond U+FFFF counts two), so every
// front end holds the same texts.
inline constexpr std::size_t kMaxFieldLength = 32767;

// The text with each line end (CR LF, CR or LF) one space: a field and
// the echo are one line each.
std::string lineEndsAsSpaces(std::string_view text);

// What a paste or a drop of `pasted` puts into a field that has room for
// `room` more units (kMaxFieldLength less what the field keeps beside the
// selection it replaces), in every front end alike. A field is one line:
// each line end (CR LF, CR or LF) becomes one space, which reads and
// echoes as the line end itself would. Then what does not fit is cut,
// never inside a character, so a pair of UTF-16 units stays whole or goes;
// *cut, if given, tells whether anything was cut. A byte that starts no
// UTF-8 sequence counts as one unit, as its U+FFFD would.
std::string pastedText(std::string_view pasted, std::size_t room, bool *cut = nullptr);

// Multiplies x by 10^places, rounds to the nearest integer with ties to
// even and divides again: 0.125 at two places gives 0.12.
double round(double x, int places);

// The label caption for an already rounded value: plain decimal with at
// most 15 significant digits and no trailing zeros, zero always unsigned,
// E notation from 10^15 on (1E+25); then the unit, with no space. The
// process locale plays no part.
std::string resultText(double rounded, std::string_view unit);

} // namespace calc
