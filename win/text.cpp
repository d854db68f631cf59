/*
 * Converts strings between UTF-8 and UTF-16, and moves UTF-16 text out of windows and through the
 * clipboard. Each conversion asks the system twice, first for the size, then for the text. If the
 * clipboard can't be opened, copying does nothing and reading gives an empty string.
 */
#include "win/text.h"

#include <algorithm>

namespace win {

std::wstring widen(std::string_view text)
{
    // The system call fails on a length of zero.
    if (text.empty())
        return {};
    // Given an explicit length, it counts no terminator: the two bytes of "é" give 1.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
    return wide;
}

std::string narrow(std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring windowText(HWND window)
{
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    // Drops the terminator's place, and follows the count really copied.
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return text;
}

void copyToClipboard(HWND owner, const std::wstring &text)
{
    if (!OpenClipboard(owner))
        return;
    EmptyClipboard();
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    if (const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t *>(GlobalLock(memory)));
        GlobalUnlock(memory);
        // Once this succeeds the system owns the memory, so it is freed only on failure.
        if (!SetClipboardData(CF_UNICODETEXT, memory))
            GlobalFree(memory);
    }
    CloseClipboard();
}

std::wstring clipboardText(HWND owner)
{
    std::wstring text;
    if (!OpenClipboard(owner))
        return text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto *units = static_cast<const wchar_t *>(GlobalLock(data))) {
            // Copied before unlocking, as the clipboard owns the data.
            text = units;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

} // namespace win
