#pragma once

#include "panels/table.h"

#include <array>
#include <iterator>
#include <string>

#include <windows.h>

namespace win {

// The window's fonts at its DPI: the caption fonts of the tables, in the
// faces of the window's form of Chinese, and the system's message font for
// the rest. The only place that knows GDI's
// fonts.
class Fonts {
public:
    Fonts();
    ~Fonts();
    Fonts(const Fonts &) = delete;
    Fonts &operator=(const Fonts &) = delete;

    // Makes every font again at this DPI.
    void setDpi(UINT dpi);
    UINT dpi() const { return dpi_; }

    HFONT font(panels::FontRole role) const { return fonts_[index(role)]; }
    // The role's face at another size, for a caption fitted to its box;
    // the caller deletes it.
    HFONT create(panels::FontRole role, double points) const;
    double points(panels::FontRole role) const;

    // A face as asked for: its name and the character set it has.
    struct Face {
        std::wstring name;
        BYTE charset = DEFAULT_CHARSET;
    };

private:
    static std::size_t index(panels::FontRole role) { return std::size_t(role); }
    static constexpr std::size_t kRoles = std::size(panels::kFontRoles);
    void release();

    calc::Form form_;
    std::array<Face, kRoles> faces_;
    std::array<HFONT, kRoles> fonts_ {};
    UINT dpi_ = 96;
};

} // namespace win
