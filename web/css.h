#pragma once

// The tables in the page's CSS terms, for the page's HTML and for the
// module that hands the page the same fonts and boxes to fit captions to.
#include "panels/table.h"

#include <string>

namespace web {

// The page's one twip rule: panels::kTwipsPerPixel make one CSS pixel.
int px(int twips);

// A CSS number, written the way captions are, so that no locale turns the
// point into a comma.
std::string number(double x);

// A role's font: its faces in the page's order of choice, then a generic
// family, as CSS names them; and its size in points. The default font, the
// system's, is the menu bar's. The faces are the form's.
struct PageFont {
    std::string family;
    double points;
};
PageFont pageFont(panels::FontRole role, calc::Form form = calc::Form::Simplified);

} // namespace web
