#include "win/fonts.h"

#include "win/chinese.h"
#include "win/dpi.h"
#include "win/text.h"

#include <algorithm>
#include <vector>

namespace win {

namespace {

using panels::FontRole;

int CALLBACK found(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM answer)
{
    *reinterpret_cast<bool *>(answer) = true;
    return 0;
}

// Whether a face of this name has the character set. Asking GDI for a
// face it does not have in a Chinese character set gives the first face
// it has in that set, whatever that is, so only an installed name is
// asked for.
bool installed(const std::wstring &face, BYTE charset)
{
    LOGFONTW wanted {};
    wanted.lfCharSet = charset;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool answer = false;
    const HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, found, reinterpret_cast<LPARAM>(&answer), 0);
    ReleaseDC(nullptr, screen);
    return answer;
}

// The character sets a face is asked in, in order: the Traditional faces
// (標楷體, 新細明體) have Big5's alone, and the Simplified ones, which the
// Traditional forms fall back on, GB2312's.
std::vector<BYTE> charsetsOf(calc::Form form)
{
    if (form == calc::Form::Simplified)
        return {GB2312_CHARSET};
    return {CHINESEBIG5_CHARSET, GB2312_CHARSET};
}

Fonts::Face firstInstalled(const std::vector<const char *> &faces, const std::vector<BYTE> &charsets)
{
    for (const char *face : faces)
        for (const BYTE charset : charsets)
            if (installed(widen(face), charset))
                return {widen(face), charset};
    return {widen(faces.front()), charsets.front()};
}

} // namespace

Fonts::Fonts()
    : form_(chineseForm())
{
    // Roles that share a list of faces look it up once.
    const std::vector<BYTE> charsets = charsetsOf(form_);
    for (const panels::FontRoleName &named : panels::kFontRoles) {
        const FontRole role = named.role;
        if (role == FontRole::Default)
            continue;
        const std::vector<const char *> &faces = panels::captionFontOf(role, form_).faces;
        const panels::FontRoleName *same = std::find_if(panels::kFontRoles, &named, [&](const panels::FontRoleName &other) {
            return other.role != FontRole::Default && &panels::captionFontOf(other.role, form_).faces == &faces;
        });
        faces_[index(role)] = same != &named ? faces_[index(same->role)] : firstInstalled(faces, charsets);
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

double Fonts::points(FontRole role) const { return panels::captionFontOf(role, form_).points; }

HFONT Fonts::create(FontRole role, double points) const
{
    LOGFONTW font {};
    // Points to pixels at the window's DPI; tenths keep the half points.
    font.lfHeight = -MulDiv(int(points * 10 + 0.5), int(dpi_), 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = faces_[index(role)].charset;
    font.lfQuality = DEFAULT_QUALITY;
    faces_[index(role)].name.copy(font.lfFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

} // namespace win
