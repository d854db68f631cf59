/*
 * Converts the tables' twips, numbers and font roles into values the page's CSS can take.
 */
#include "web/css.h"

#include "calc/number.h"

#include <cmath>

namespace web {

int px(int twips) { return static_cast<int>(std::lround(twips / panels::kTwipsPerPixel)); }

std::string number(double x) { return calc::resultText(x, ""); }

PageFont pageFont(panels::FontRole role, calc::Form form)
{
    using panels::FontRole;
    const panels::CaptionFont font = panels::captionFontOf(role == FontRole::Default ? FontRole::Song9 : role, form);
    std::string family;
    for (const char *face : font.pageFaces)
        family += '"' + std::string(face) + "\", ";
    // Each quoted face ends in a comma, so the unquoted serif completes the list, even with no
    // faces.
    return {family + "serif", font.points};
}

} // namespace web
