// The smallest Win32 window of the same kind, for comparison: one menu
// bar, one group box, a few labels, two fields and a button, with Chinese
// captions in the default font, built as kelvane.exe is.
#include <windows.h>

namespace {

// Only destruction is handled here: the posted WM_QUIT makes GetMessageW return 0 and ends the
// loop in wWinMain. Menu and button commands fall through to DefWindowProcW, so choosing them does
// nothing.
LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void child(HWND parent, const wchar_t *windowClass, const wchar_t *text, DWORD style, int x, int y, int w, int h)
{
    // The first letter alone picks the sunken edge, so the edit class must be passed as "EDIT", in
    // capitals.
    const HWND control = CreateWindowExW(windowClass[0] == L'E' ? WS_EX_CLIENTEDGE : 0, windowClass, text,
        WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    // The stock font belongs to the system and needs no deletion. FALSE skips a redraw, as the
    // parent is not shown yet.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"Reference";
    RegisterClassExW(&windowClass);

    const HMENU bar = CreateMenu();
    const HMENU calculate = CreatePopupMenu();
    AppendMenuW(calculate, MF_STRING, 1, L"退出");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(calculate), L"计算");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"帮助");

    RECT frame {0, 0, 333, 339};
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // Grows the 333 by 339 client area by caption, borders and, through TRUE, one menu row. Left
    // and top turn negative, hence the subtractions below.
    AdjustWindowRectEx(&frame, style, TRUE, 0);
    // The window takes over the menu bar and destroys it, submenus included, with itself.
    const HWND window = CreateWindowExW(0, L"Reference", L"Reference", style, CW_USEDEFAULT, CW_USEDEFAULT,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, bar, instance, nullptr);
    child(window, L"BUTTON", L"计算器", BS_GROUPBOX, 8, 8, 305, 313);
    child(window, L"STATIC", L"第一个数值：", SS_LEFT, 20, 40, 150, 25);
    child(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 190, 40, 81, 25);
    child(window, L"STATIC", L"第二个数值：", SS_LEFT, 20, 100, 150, 25);
    child(window, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, 190, 100, 81, 25);
    child(window, L"STATIC", L"结果：", SS_LEFT, 20, 170, 150, 25);
    child(window, L"BUTTON", L"计算", WS_TABSTOP | BS_PUSHBUTTON, 190, 260, 89, 33);
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    // GetMessageW returns -1 on failure, which a plain truth test would take for a message.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Moves the focus between WS_TABSTOP controls on Tab. A message it has processed must not
        // be dispatched again.
        if (IsDialogMessageW(window, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
