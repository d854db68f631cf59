#pragma once

#include <windows.h>

namespace win {

// A window class of this program: drawn on the dialog colour, with the
// arrow cursor; registered by the caller, with what else it needs.
inline WNDCLASSEXW windowClass(HINSTANCE instance, WNDPROC procedure, const wchar_t *name)
{
    WNDCLASSEXW description {};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = instance;
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    description.lpszClassName = name;
    return description;
}

} // namespace win
