#pragma once

#include "panels/table.h"

#include <windows.h>

namespace win {

// The only place that turns twips into pixels: panels::kTwipsPerInch to
// the inch, at the window's dots per inch.
int pixels(int twips, UINT dpi);
RECT pixels(const panels::Twips &at, UINT dpi);

// Windows 10 1607 and later give each window its monitor's DPI; Windows 7
// and 8.1 one DPI for the whole session. The newer functions are looked
// up when first needed, so the program starts on both.
UINT windowDpi(HWND window);
// The session's DPI, which a new window has unless its monitor's differs.
UINT systemDpi();
RECT windowRectFor(SIZE client, DWORD style, DWORD exStyle, UINT dpi);
// The system's message font (the default for fields and frames) at a DPI.
LOGFONTW messageFont(UINT dpi);

} // namespace win
