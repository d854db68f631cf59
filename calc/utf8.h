#pragma once

#include <cstddef>
#include <string_view>

namespace calc {

// The character at s[i] of UTF-8 text: gives its byte length and sets its
// code point. Strict: an overlong form, a surrogate's or one past U+10FFFF,
// a lone continuation byte or a cut sequence is no character, and its
// first byte stands alone, as U+FFFD, one byte long.
std::size_t nextCharacter(std::string_view s, std::size_t i, char32_t &code);

} // namespace calc
