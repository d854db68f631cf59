/*
 * Converts twips to pixels and answers what depends on DPI: a window's own DPI, the frame around a
 * client area, the message font. Each of these last three prefers a user32 function found at run
 * time and falls back on an older call where it is missing. The lookups happen together, once, and
 * their results are kept for the rest of the run.
 */
#include "win/dpi.h"

namespace win {

namespace {

struct ForDpi {
    UINT(WINAPI *dpiForWindow)(HWND) = nullptr;
    BOOL(WINAPI *adjustWindowRect)(RECT *, DWORD, BOOL, DWORD, UINT) = nullptr;
    BOOL(WINAPI *systemParameters)(UINT, UINT, void *, UINT, UINT) = nullptr;
};

template <typename Function> void lookUp(HMODULE user32, const char *name, Function &function)
{
    // Null where user32 does not export the name, which is what the callers test before calling.
    function = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(user32, name)));
}

const ForDpi &forDpi()
{
    static const ForDpi functions = [] {
        ForDpi f;
        const HMODULE user32 = GetModuleHandleW(L"user32.dll");
        lookUp(user32, "GetDpiForWindow", f.dpiForWindow);
        lookUp(user32, "AdjustWindowRectExForDpi", f.adjustWindowRect);
        lookUp(user32, "SystemParametersInfoForDpi", f.systemParameters);
        return f;
    }();
    return functions;
}

} // namespace

UINT systemDpi()
{
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return UINT(dpi);
}

// MulDiv rounds to the nearest pixel: 1125 twips at 96 DPI are 1125 * 96 / 1440 = 75.
int pixels(int twips, UINT dpi) { return MulDiv(twips, int(dpi), panels::kTwipsPerInch); }

RECT pixels(const panels::Twips &at, UINT dpi)
{
    const int left = pixels(at.left, dpi);
    const int top = pixels(at.top, dpi);
    // Position and size are rounded separately, so boxes of equal size in twips stay equal in
    // pixels wherever they stand.
    return {left, top, left + pixels(at.width, dpi), top + pixels(at.height, dpi)};
}

UINT windowDpi(HWND window)
{
    if (forDpi().dpiForWindow)
        return forDpi().dpiForWindow(window);
    return systemDpi();
}

RECT windowRectFor(SIZE client, DWORD style, DWORD exStyle, UINT dpi)
{
    RECT rect {0, 0, client.cx, client.cy};
    if (forDpi().adjustWindowRect)
        forDpi().adjustWindowRect(&rect, style, TRUE, exStyle, dpi);
    else
        AdjustWindowRectEx(&rect, style, TRUE, exStyle);
    return rect;
}

LOGFONTW messageFont(UINT dpi)
{
    NONCLIENTMETRICSW metrics {};
    metrics.cbSize = sizeof metrics;
    if (forDpi().systemParameters) {
        forDpi().systemParameters(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
        return metrics.lfMessageFont;
    }
    // Before Windows 10 the metrics are at the session's one DPI.
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // A height of -12 at a session DPI of 96 becomes -18 at 144; the negative sign, which means
    // character height, is kept.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, int(dpi), int(systemDpi()));
    return metrics.lfMessageFont;
}

} // namespace win
