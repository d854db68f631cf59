#include "panels/fit.h"

#include "calc/calculations.h"
#include "calc/utf8.h"

#include <algorithm>
#include <cmath>

namespace panels {

Twips captionRoom(const PanelTable &table, const Control &control)
{
    Twips room = control.at;
    if (!captionWraps(control.kind))
        return room;
    for (const Control &c : table.controls)
        if (c.kind == Kind::Button && c.at.top > room.top + room.height)
            room.height = c.at.top - room.top;
    return room;
}

namespace {

constexpr std::string_view kEllipsis = "…";

// Marks that draw on the character before them stay with it.
bool attaches(char32_t c)
{
    return (c >= 0x300 && c <= 0x36F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF)
        || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D
        || (c >= 0xE0100 && c <= 0xE01EF);
}

// The text cut into the characters a line may break between.
std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> out;
    std::size_t at = 0;
    bool joined = false; // after a zero-width joiner
    while (at < text.size()) {
        char32_t c = 0;
        const std::size_t length = calc::nextCharacter(text, at, c);
        if (!out.empty() && (attaches(c) || joined)) {
            const char *start = out.back().data();
            out.back() = std::string_view(start, out.back().size() + length);
        } else {
            out.push_back(text.substr(at, length));
        }
        joined = c == 0x200D;
        at += length;
    }
    return out;
}

// The echo ends with its unit word, which a line never breaks inside:
// Taiwan's "10 公尺" wraps as "10 " and "公尺", not as "10 公" and "尺".
void keepUnitWhole(std::string_view caption, std::vector<std::string_view> &chars)
{
    const calc::Words &unit = calc::kDistanceUnitWords;
    for (const std::string_view word : {unit.simplified, unit.taiwan, unit.hongKong}) {
        if (caption.size() <= word.size() || caption.substr(caption.size() - word.size()) != word)
            continue;
        std::size_t bytes = 0;
        std::size_t first = chars.size();
        while (first > 0 && bytes < word.size())
            bytes += chars[--first].size();
        if (bytes != word.size() || first == 0)
            return;
        chars[first] = caption.substr(caption.size() - word.size());
        chars.resize(first + 1);
        return;
    }
}

struct Box {
    double width, height;
    bool wraps;
};

// The lines the characters take at this size, or none when they do not
// fit: each line as wide as the box allows, as many as its height holds.
std::vector<std::string> lay(
    const std::vector<std::string_view> &chars, double points, const Box &box, const TextMeasure &measure)
{
    if (!box.wraps) {
        std::string line;
        for (std::string_view c : chars)
            line += c;
        if (measure.width(line, points) > box.width)
            return {};
        return {line};
    }
    const double lineHeight = measure.lineHeight(points);
    const std::size_t most = std::max<std::size_t>(1, lineHeight > 0 ? std::size_t(box.height / lineHeight) : 1);
    std::vector<std::string> lines(1);
    for (std::string_view c : chars) {
        std::string longer = lines.back() + std::string(c);
        if (lines.back().empty() || measure.width(longer, points) <= box.width) {
            lines.back() = std::move(longer);
            continue;
        }
        if (lines.size() == most)
            return {};
        lines.emplace_back(c);
    }
    // A character wider than the box fits nowhere.
    for (const std::string &line : lines)
        if (measure.width(line, points) > box.width)
            return {};
    return lines;
}

// The first half of the kept characters, "…", then the second half.
std::vector<std::string_view> withoutMiddle(const std::vector<std::string_view> &chars, std::size_t kept)
{
    std::vector<std::string_view> out(chars.begin(), chars.begin() + std::ptrdiff_t((kept + 1) / 2));
    out.push_back(kEllipsis);
    out.insert(out.end(), chars.end() - std::ptrdiff_t(kept / 2), chars.end());
    return out;
}

} // namespace

FittedCaption fitCaption(
    std::string_view caption, double designPoints, double width, double height, bool wraps, const TextMeasure &measure)
{
    std::vector<std::string_view> chars = characters(caption);
    if (wraps)
        keepUnitWhole(caption, chars);
    const Box box {width, height, wraps};
    FittedCaption fitted;
    fitted.points = designPoints;
    fitted.lines = lay(chars, designPoints, box, measure);
    // Every half point below the design size, largest first.
    for (int halves = int(std::ceil(designPoints * 2)) - 1;
         fitted.lines.empty() && halves >= int(std::ceil(kSmallestCaptionPoints * 2)); --halves) {
        fitted.points = halves / 2.0;
        fitted.lines = lay(chars, fitted.points, box, measure);
    }
    if (!fitted.lines.empty())
        return fitted;

    // The most characters that fit around "…" at the smallest size.
    fitted.points = kSmallestCaptionPoints;
    fitted.cut = true;
    std::size_t low = 0;
    std::size_t high = chars.empty() ? 0 : chars.size() - 1;
    while (low < high) {
        const std::size_t kept = (low + high + 1) / 2;
        if (!lay(withoutMiddle(chars, kept), fitted.points, box, measure).empty())
            low = kept;
        else
            high = kept - 1;
    }
    fitted.lines = lay(withoutMiddle(chars, low), fitted.points, box, measure);
    if (fitted.lines.empty())
        fitted.lines = {std::string(kEllipsis)};
    return fitted;
}

} // namespace panels
