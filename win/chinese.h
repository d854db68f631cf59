#pragma once

#include "calc/words.h"

#include <string>

namespace win {

// The form of Chinese the window speaks: the first Chinese one of the
// user's preferred UI languages decides. Read once, when first asked.
calc::Form chineseForm();

// A text of the tables in that form, as Windows takes it.
std::wstring inForm(const calc::Words &words);

} // namespace win
