// Loaded into Kelvane's process by the driver (SetWindowsHookEx), where it
// answers what another process cannot read under Wine: the menu's items
// with their check marks, the control with the keyboard focus, each
// control's font, the tooltips' texts and the sounds it made. The
// question is a posted message, so when it is answered every message
// posted before it has been handled.
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

#include <commctrl.h>

namespace {

// Each MessageBeep the program made since the hook came in, by its type.
std::vector<UINT> beeps;
decltype(&MessageBeep) systemBeep = nullptr;

BOOL WINAPI recordBeep(UINT type)
{
    beeps.push_back(type);
    return systemBeep(type);
}

// The program calls MessageBeep through its import table: the entry is
// pointed at recordBeep.
void hookBeeps()
{
    systemBeep = reinterpret_cast<decltype(&MessageBeep)>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "MessageBeep")));
    auto *const base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto *module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress); module->Name;
         ++module) {
        if (_stricmp(reinterpret_cast<const char *>(base + module->Name), "user32.dll") != 0)
            continue;
        for (auto *entry = reinterpret_cast<IMAGE_THUNK_DATA *>(base + module->FirstThunk); entry->u1.Function;
             ++entry) {
            if (entry->u1.Function != reinterpret_cast<ULONG_PTR>(systemBeep))
                continue;
            DWORD access = 0;
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, PAGE_READWRITE, &access);
            entry->u1.Function = reinterpret_cast<ULONG_PTR>(&recordBeep);
            VirtualProtect(&entry->u1.Function, sizeof entry->u1.Function, access, &access);
        }
    }
}

void appendItems(std::wstring &out, HMENU menu, int depth)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        wchar_t caption[256] = {};
        MENUITEMINFOW item {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU | MIIM_ID;
        item.dwTypeData = caption;
        item.cch = 255;
        GetMenuItemInfoW(menu, UINT(i), TRUE, &item);
        out += depth == 0 ? L"heading\t" : L"command\t";
        out += caption;
        out += L'\t' + std::to_wstring(item.wID);
        out += (item.fType & MFT_RADIOCHECK) ? L"\tradio" : L"\tplain";
        out += (item.fState & MFS_CHECKED) ? L"\tchecked\n" : L"\tunchecked\n";
        if (item.hSubMenu)
            appendItems(out, item.hSubMenu, depth + 1);
    }
}

// Each control's font: "font PANEL CONTROL FACE HEIGHT CHARSET".
BOOL CALLBACK appendFont(HWND control, LPARAM out)
{
    LOGFONTW font {};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (!handle || !GetObjectW(handle, sizeof font, &font))
        return TRUE;
    auto &answer = *reinterpret_cast<std::wstring *>(out);
    answer += L"font\t" + std::to_wstring(GetDlgCtrlID(GetParent(control))) + L'\t'
        + std::to_wstring(GetDlgCtrlID(control)) + L'\t' + font.lfFaceName + L'\t' + std::to_wstring(font.lfHeight)
        + L'\t' + std::to_wstring(font.lfCharSet) + L'\n';
    return TRUE;
}

// Each tooltip's tools: "tip CONTROL TEXT", a line break in the text as
// "\\r\\n".
BOOL CALLBACK appendTips(HWND window, LPARAM out)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != TOOLTIPS_CLASSW)
        return TRUE;
    auto &answer = *reinterpret_cast<std::wstring *>(out);
    const auto count = SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
        wchar_t text[512] = {};
        TTTOOLINFOW tool {};
        tool.cbSize = sizeof tool;
        tool.lpszText = text;
        if (!SendMessageW(window, TTM_ENUMTOOLSW, WPARAM(i), reinterpret_cast<LPARAM>(&tool)))
            continue;
        const HWND control = (tool.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.uId) : nullptr;
        std::wstring escaped;
        for (const wchar_t *c = text; *c; ++c)
            escaped += *c == L'\r' ? L"\\r" : *c == L'\n' ? L"\\n" : std::wstring(1, *c);
        answer += L"tip\t" + std::to_wstring(control ? GetDlgCtrlID(control) : 0) + L'\t' + escaped + L'\n';
    }
    return TRUE;
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK stateHook(int code, WPARAM removed, LPARAM lParam)
{
    static const UINT question = RegisterWindowMessageW(L"KelvaneTestState");
    auto *message = reinterpret_cast<MSG *>(lParam);
    if (code == HC_ACTION && removed == PM_REMOVE && message->message == question) {
        static const bool hooked = (hookBeeps(), true);
        (void)hooked;
        std::wstring answer;
        const HWND focus = GetFocus();
        answer += L"focus\t" + std::to_wstring(focus ? GetDlgCtrlID(focus) : 0) + L'\t'
            + std::to_wstring(focus && GetParent(focus) ? GetDlgCtrlID(GetParent(focus)) : 0) + L'\n';
        appendItems(answer, GetMenu(message->hwnd), 0);
        EnumChildWindows(message->hwnd, appendFont, reinterpret_cast<LPARAM>(&answer));
        EnumThreadWindows(GetCurrentThreadId(), appendTips, reinterpret_cast<LPARAM>(&answer));
        for (const UINT type : beeps)
            answer += L"beep\t" + std::to_wstring(type) + L'\n';
        COPYDATASTRUCT data {0, DWORD((answer.size() + 1) * sizeof(wchar_t)), answer.data()};
        SendMessageW(reinterpret_cast<HWND>(message->wParam), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
        message->message = WM_NULL;
    }
    return CallNextHookEx(nullptr, code, removed, lParam);
}
