// Kelvane for Windows: the same window as on Linux, from the same tables
// and the same core, with the Windows API alone.
#include "win/form1.h"
#include "win/messagebox.h"
#include "win/panel.h"

#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show)
{
    INITCOMMONCONTROLSEX controls {sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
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
