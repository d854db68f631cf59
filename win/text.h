#pragma once

#include <string>
#include <string_view>

#include <windows.h>

namespace win {

// The tables and the core speak UTF-8, Windows UTF-16: the only place
// that converts between them.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

std::wstring windowText(HWND window);
// Puts the text on the clipboard as Unicode text, and takes it from there.
void copyToClipboard(HWND owner, const std::wstring &text);
std::wstring clipboardText(HWND owner);

} // namespace win
