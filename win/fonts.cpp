#include "win/fonts.h"

#include "win/dpi.h"
#include "win/text.h"

#include <algorithm>

namespace win {

namespace {

using panels::FontRole;

int CALLBACK found(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM answer)
{
    *reinterpret_cast<bool *>(answer) = true;
    return 0;
}

// Whether a face of this name has the GB2312 character set. Asking GDI
// for a GB2312 face it does not have gives the first GB2312 face it has,
// whatever that is, so only an installed name is asked for.
bool installed(const std::wstring &face)
{
    LOGFONTW wanted {};
    wanted.lfCharSet = GB2312_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool answer = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, found, reinterpret_cast<LPARAM>(&answer), 0);
    ReleaseDC(nullptr, screen);
    return answer;
}

std::wstring firstInstalled(const std::vector<const char *> &faces)
{
    for (const char *face : faces)
        if (installed(widen(face)))
            return widen(face);
    return widen(faces.front());
}

} // namespace

Fonts::Fonts()
{
    // Roles that share a list of faces look it up once.
    for (const panels::FontRoleName &named : panels::kFontRoles) {
        const FontRole role = named.role;
        if (role == FontRole::Default)
            continue;
        const std::vector<const char *> &faces = panels::captionFontOf(role).faces;
        const panels::FontRoleName *same = std::find_if(panels::kFontRoles, &named, [&](const panels::FontRoleName &other) {
            return other.role != FontRole::Default && &panels::captionFontOf(other.role).faces == &faces;
        });
        faces_[index(role)] = same != &named ? faces_[index(same->role)] : firstInstalled(faces);
    }
}

Fonts::~Fonts() { release(); }

void Fonts::release()
{
    for (HFONT &font : fonts_) {
        if (font)
            DeleteObject(font);
        font = nullptr;
    }
}

void Fonts::setDpi(UINT dpi)
{
    release();
    dpi_ = dpi;
    for (const panels::FontRoleName &named : panels::kFontRoles) {
        const FontRole role = named.role;
        if (role == FontRole::Default) {
            const LOGFONTW message = messageFont(dpi);
            fonts_[index(role)] = CreateFontIndirectW(&message);
        } else {
            fonts_[index(role)] = create(role, points(role));
        }
    }
}

double Fonts::points(FontRole role) const { return panels::captionFontOf(role).points; }

HFONT Fonts::create(FontRole role, double points) const
{
    LOGFONTW font {};
    // Points to pixels at the window's DPI; tenths keep the half points.
    font.lfHeight = -MulDiv(int(points * 10 + 0.5), int(dpi_), 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = GB2312_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    faces_[index(role)].copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

} // namespace win
