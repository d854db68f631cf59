// Kelvane for Windows: the same window as on Linux, from the same tables
// and the same core, with the Windows API alone.
#include "win/form1.h"
#include "win/messagebox.h"
#include "win/panel.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    // The manifest asks for common controls 6, which Windows loads with
    // the first of its controls: importing comctl32 would load it before
    // anything is shown, at a cost of a tenth of the start-up under Wine.
    if (!win::Form1::registerClass(instance) || !win::registerPanelClass(instance)
        || !win::registerMessageBoxClass(instance))
        return 1;
    const HWND window = win::Form1::create(instance);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (win::Form1::handleKey(window, message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
