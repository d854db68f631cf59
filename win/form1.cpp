#include "win/form1.h"

#include "win/chinese.h"
#include "win/dpi.h"
#include "win/ids.h"
#include "win/messagebox.h"
#include "win/text.h"
#include "win/windowclass.h"

namespace win {

namespace {

// A fixed size with only a close button.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = 0;

} // namespace

bool Form1::registerClass(HINSTANCE instance)
{
    WNDCLASSEXW description = windowClass(instance, windowProc, kMainClass);
    description.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    description.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    return RegisterClassExW(&description) != 0;
}

HWND Form1::create(HINSTANCE instance)
{
    const std::wstring title = widen(panels::windowTitle());
    // Made with its menu bar and at its size at the session's DPI, so that
    // it is not framed or sized again before it is shown unless its
    // monitor's DPI differs: each time costs the menu bar's measuring.
    const UINT dpi = systemDpi();
    const RECT frame
        = windowRectFor({pixels(panels::kClientWidth, dpi), pixels(panels::kClientHeight, dpi)}, kStyle, kExStyle, dpi);
    return CreateWindowExW(kExStyle, kMainClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
        frame.right - frame.left, frame.bottom - frame.top, nullptr, createMenus(), instance, nullptr);
}

Form1::Form1(HWND window)
    : window_(window)
{
}

bool Form1::handleKey(HWND window, MSG &message)
{
    auto *form = reinterpret_cast<Form1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        Panel &panel = *form->shown_;
        if (panel.takesReturn(message.hwnd)) {
            panel.press();
            return true;
        }
    }
    const bool handled = IsDialogMessageW(window, &message) != 0;
    // Moving the focus with Tab, the dialog keys take the default style
    // from every button and give it back to a dialog's default button
    // alone, which a window that is no dialog has none of: the shown
    // panel's button, which Return presses, takes it back.
    if (handled && message.message == WM_KEYDOWN)
        form->shown_->keepDefaultButton();
    return handled;
}

LRESULT CALLBACK Form1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new Form1(window)));
    auto *form = reinterpret_cast<Form1 *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!form)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete form;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(message, wParam, lParam);
}

LRESULT Form1::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        onCreate();
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0 && lParam == 0)
            onCommand(LOWORD(wParam));
        return 0;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT *>(lParam));
        return 0;
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE);
        return 0;
    case WM_SETFOCUS:
        if (focus_ && IsWindow(focus_))
            SetFocus(focus_);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void Form1::onCreate()
{
    fonts_.setDpi(windowDpi(window_));
    // Panels are built when first shown, so start-up builds only this one.
    shown_ = &buildPanel(panels::startPanel());
    ShowWindow(shown_->window(), SW_SHOWNA);
    focus_ = shown_->firstField();
    fitClientArea();
}

HMENU Form1::createMenus()
{
    const HMENU bar = CreateMenu();
    for (const panels::Heading &heading : panels::menuBar()) {
        const HMENU menu = CreatePopupMenu();
        for (const panels::MenuCommand &command : heading.commands) {
            const std::wstring caption = inForm(command.caption);
            MENUITEMINFOW item {};
            item.cbSize = sizeof item;
            item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING;
            // The panel commands are one group: a dot marks the
            // shown panel's.
            item.fType = command.panel ? MFT_STRING | MFT_RADIOCHECK : MFT_STRING;
            item.wID = UINT(commandId(command.name));
            item.dwTypeData = const_cast<wchar_t *>(caption.c_str());
            InsertMenuItemW(menu, GetMenuItemCount(menu), TRUE, &item);
        }
        const std::wstring caption = inForm(heading.caption);
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(menu), caption.c_str());
    }
    return bar;
}

Panel &Form1::buildPanel(const panels::PanelTable &table)
{
    std::unique_ptr<Panel> &panel = panels_[&table];
    if (!panel)
        panel = std::make_unique<Panel>(table, window_, fonts_);
    return *panel;
}

void Form1::onCommand(WORD id)
{
    const panels::MenuCommand *command = commandOf(id);
    if (!command)
        return;
    if (!command->panel) {
        showMessage(window_, widen(panels::windowTitle()));
        return;
    }
    showPanel(*command->panel);
    const HMENU bar = GetMenu(window_);
    for (const panels::MenuCommand *other : menuCommands())
        if (other->panel)
            CheckMenuItem(bar, UINT(commandId(other->name)),
                MF_BYCOMMAND | (other == command ? MF_CHECKED : MF_UNCHECKED));
}

void Form1::showPanel(const panels::PanelTable &table)
{
    // Built, or laid out again at the last DPI change, it is already laid
    // out: doing it again on every switch costs time, and memory under
    // Wine, whose multi-line edit grows with every font, margin and text.
    Panel &chosen = buildPanel(table);
    shown_ = &chosen;
    for (const auto &[built, panel] : panels_)
        ShowWindow(panel->window(), panel.get() == &chosen ? SW_SHOWNA : SW_HIDE);
    chosen.keepDefaultButton();
    SetFocus(chosen.firstField());
}

void Form1::onActivate(bool active)
{
    // The focus leaves with the window and comes back to the same control.
    if (!active) {
        const HWND focus = GetFocus();
        if (focus && IsChild(window_, focus))
            focus_ = focus;
    } else if (focus_ && IsWindow(focus_)) {
        SetFocus(focus_);
    }
}

void Form1::onDpiChanged(UINT dpi, const RECT &suggested)
{
    fonts_.setDpi(dpi);
    for (const auto &[built, panel] : panels_)
        panel->layOut();
    SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
        suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitClientArea();
}

void Form1::fitClientArea()
{
    const UINT dpi = fonts_.dpi();
    const SIZE client {pixels(panels::kClientWidth, dpi), pixels(panels::kClientHeight, dpi)};
    const RECT frame = windowRectFor(client, kStyle, kExStyle, dpi);
    SIZE size {frame.right - frame.left, frame.bottom - frame.top};
    // Made at this size, it is not sized again.
    RECT now;
    GetWindowRect(window_, &now);
    if (now.right - now.left != size.cx || now.bottom - now.top != size.cy)
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar too wide for the window takes two lines, which the frame
    // reckoning above does not know, and the frame itself may keep the
    // metrics of the DPI the window started at.
    RECT got;
    GetClientRect(window_, &got);
    if (got.right != client.cx || got.bottom != client.cy) {
        size.cx += client.cx - got.right;
        size.cy += client.cy - got.bottom;
        SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

} // namespace win
