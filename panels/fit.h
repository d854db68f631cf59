#pragma once

#include "panels/table.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace panels {

// How a front end measures a caption in its face, in the front end's own
// pixels: the width of a line of UTF-8 text at a size in points, and the
// height each line takes at a size.
struct TextMeasure {
    std::function<double(std::string_view utf8, double points)> width;
    std::function<double(double points)> lineHeight;
};

// The box a result or the echo may fill, in twips: a result keeps its
// own; the echo may grow down through the free panel under it, to the top
// of the row of the panel's button.
Twips captionRoom(const PanelTable &table, const Control &control);

// Only the echo wraps: a result is one line.
inline bool captionWraps(Kind kind) { return kind == Kind::Echo; }

struct FittedCaption {
    double points = 0;
    // Top to bottom; one line unless the caption wraps.
    std::vector<std::string> lines;
    // Whether its middle has given way to "…".
    bool cut = false;
};

// How a caption shows in a box of this width and height (pixels): in its
// design size where it fits, wrapping between characters where it may
// (never inside the unit word an echo ends with);
// else at the largest half-point size down to kSmallestCaptionPoints that
// fits; else at that size with its middle replaced by "…".
FittedCaption fitCaption(
    std::string_view caption, double designPoints, double width, double height, bool wraps, const TextMeasure &measure);

} // namespace panels
