#pragma once

#include <string_view>

#include <windows.h>

namespace win {

bool registerMessageBoxClass(HINSTANCE instance);

// A modal box titled panels::kApplicationTitle with the text and one
// button, panels::kOk in the window's form ("确定", "確定"), whatever the
// language of Windows: the system's MessageBox names its button in the
// display language. Return, Escape
// and Space close it; the owner is disabled while it is open. As the
// system's box, it beeps when it opens and Ctrl+C copies it.
void showMessage(HWND owner, std::wstring_view text);

} // namespace win
