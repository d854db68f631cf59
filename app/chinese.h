#pragma once

#include "calc/words.h"

#include <QString>

namespace app {

// The form of Chinese the window speaks: the first Chinese one of the
// user's UI languages as Qt reads them (LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG) decides. Read once, when first asked.
calc::Form chineseForm();

// A text of the tables in that form.
inline QString inForm(const calc::Words &words) { return QString::fromUtf8(words.in(chineseForm())); }

} // namespace app
