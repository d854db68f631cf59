/*
 * Shows a modal box with a text and one button, centred on its owner. The caller is held in a
 * message loop of the box's own, with the owner disabled, until a command or the close button sets
 * a flag. The window procedure only sets that flag; the loop's end enables the owner and destroys
 * the window. The object lives on the caller's stack and the window holds a bare pointer to it, so
 * the window must be gone before the call returns.
 */
#include "win/messagebox.h"

#include "panels/table.h"
#include "win/chinese.h"
#include "win/dpi.h"
#include "win/ids.h"
#include "win/text.h"
#include "win/windowclass.h"

#include <algorithm>
#include <string>

namespace win {

namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

// In twips, as everything else: the margins, the widest line before the
// text wraps, and the button (75 by 23 dialog pixels at 96 DPI).
constexpr int kMargin = 240;
constexpr int kGap = 240;
constexpr int kWidestText = 6000;
constexpr int kButtonWidth = 1125;
constexpr int kButtonHeight = 345;

class MessageBox {
public:
    MessageBox(HWND owner, std::wstring_view text)
        : owner_(owner)
        , text_(text)
        , dpi_(windowDpi(owner))
    {
        const LOGFONTW message = messageFont(dpi_);
        font_ = CreateFontIndirectW(&message);
    }
    // Runs after run() has destroyed the window, so the label and button no longer use the font.
    ~MessageBox() { DeleteObject(font_); }

    void run();
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void onCreate(HWND window);
    void copy() const;
    // Wakes the loop, which a sent message alone does not.
    void close()
    {
        done_ = true;
        PostMessageW(window_, WM_NULL, 0, 0);
    }

    HWND owner_;
    std::wstring text_;
    UINT dpi_;
    HFONT font_;
    HWND window_ = nullptr;
    HWND button_ = nullptr;
    // Set through close() by the window procedure, and tested by run() before it waits for each
    // message.
    bool done_ = false;
};

void MessageBox::onCreate(HWND window)
{
    // Kept here, while CreateWindowExW is still running, so run() can use the handles without its
    // return value.
    window_ = window;
    const int margin = pixels(kMargin, dpi_);
    const int buttonWidth = pixels(kButtonWidth, dpi_);
    const int buttonHeight = pixels(kButtonHeight, dpi_);

    // DT_CALCRECT draws nothing: it wraps the text within 6000 twips (400 pixels at 96 DPI), sets
    // the bottom to the height needed and narrows the right edge for a shorter text. The label's
    // own font must be selected, or the measure would not fit it.
    RECT textRect {0, 0, pixels(kWidestText, dpi_), 0};
    const HDC dc = GetDC(window);
    const HGDIOBJ old = SelectObject(dc, font_);
    DrawTextW(dc, text_.c_str(), int(text_.size()), &textRect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    // The font must not stay selected in a device context, as it could not be deleted then.
    SelectObject(dc, old);
    ReleaseDC(window, dc);

    // At 96 DPI a text of 200 by 16 pixels gives a width of 200 + 2 * 16 = 232 and a height of 16
    // + 16 + 16 + 23 + 16 = 87.
    const int width = std::max<int>(textRect.right, buttonWidth) + 2 * margin;
    const int height = margin + textRect.bottom + pixels(kGap, dpi_) + buttonHeight + margin;

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // SS_NOPREFIX matches DT_NOPREFIX above, so an ampersand is shown as it was measured.
    const HWND label = CreateWindowExW(0, L"STATIC", text_.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        margin, margin, textRect.right, textRect.bottom, window, nullptr, instance, nullptr);
    const std::wstring ok = inForm(panels::kOk);
    button_ = CreateWindowExW(0, L"BUTTON", ok.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        width - margin - buttonWidth, height - margin - buttonHeight, buttonWidth, buttonHeight, window,
        reinterpret_cast<HMENU>(IDOK), instance, nullptr);
    for (const HWND child : {label, button_})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    // Centred on the owner.
    const RECT frame = windowRectFor({width, height}, kStyle, kExStyle, dpi_);
    RECT ownerRect;
    GetWindowRect(owner_, &ownerRect);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    // An owner from 100 to 900 and a frame 300 wide give (100 + 900 - 300) / 2 = 350, leaving 250
    // on either side.
    SetWindowPos(window, nullptr, (ownerRect.left + ownerRect.right - frameWidth) / 2,
        (ownerRect.top + ownerRect.bottom - frameHeight) / 2, frameWidth, frameHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

// As the system's box copies itself on Ctrl+C: title, text and button
// between lines of dashes, each button's caption followed by three spaces.
void MessageBox::copy() const
{
    const std::wstring line = L"---------------------------\r\n";
    const std::wstring copied = line + windowText(window_) + L"\r\n" + line + text_ + L"\r\n" + line
        + windowText(button_) + L"   \r\n" + line;
    copyToClipboard(window_, copied);
}

LRESULT CALLBACK MessageBox::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        // WM_NCCREATE comes before WM_CREATE, so the pointer is there when onCreate() is needed.
        // Messages that arrive earlier take the default path below.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *box = reinterpret_cast<MessageBox *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!box)
        return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_CREATE:
        box->onCreate(window);
        return 0;
    case WM_COMMAND:
        // The button, Return (IDOK) or Escape (IDCANCEL).
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            box->close();
        return 0;
    case WM_CLOSE:
        // Not passed on: the default handling would destroy the window at once, before run() has
        // enabled the owner.
        box->close();
        return 0;
    case WM_COPY:
        box->copy();
        return 0;
    case WM_CTLCOLORSTATIC:
        // A system brush, which is not to be deleted; it gives the label the button face colour.
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MessageBox::run()
{
    const std::wstring title = widen(panels::kApplicationTitle);
    EnableWindow(owner_, FALSE);
    CreateWindowExW(kExStyle, kMessageBoxClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, owner_,
        nullptr, GetModuleHandleW(nullptr), this);
    ShowWindow(window_, SW_SHOW);
    SetFocus(button_);
    // The sound the system's box makes when it has no icon.
    MessageBeep(MB_OK);

    MSG message;
    bool quit = false;
    while (!done_) {
        // The null window filter lets messages for the thread's other windows through, so the
        // owner still repaints while disabled. Zero means WM_QUIT.
        if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        // Ctrl+C wherever the focus is in the box.
        if (message.message == WM_KEYDOWN && message.wParam == 'C' && GetKeyState(VK_CONTROL) < 0
            && GetKeyState(VK_MENU) >= 0) {
            // Reached only with Alt up, so AltGr+C, which Windows reports as Ctrl+Alt, does not
            // copy. The key press goes no further.
            SendMessageW(window_, WM_COPY, 0, 0);
            continue;
        }
        // It dispatches what it handles itself, so dispatching again here would deliver the
        // message twice.
        if (!IsDialogMessageW(window_, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // The owner is enabled first, so that it, not another program, is
    // activated when the box goes.
    EnableWindow(owner_, TRUE);
    DestroyWindow(window_);
    // This loop has taken the WM_QUIT meant for the program's main loop, so it is posted again
    // with the same exit code.
    if (quit)
        PostQuitMessage(int(message.wParam));
}

} // namespace

// Must succeed before the first showMessage(), which creates its window by this class name.
bool registerMessageBoxClass(HINSTANCE instance)
{
    WNDCLASSEXW description = windowClass(instance, MessageBox::windowProc, kMessageBoxClass);
    return RegisterClassExW(&description) != 0;
}

// Returns only when the box has closed; the text is copied, so the view need only last through the
// constructor.
void showMessage(HWND owner, std::wstring_view text)
{
    MessageBox box(owner, text);
    box.run();
}

} // namespace win
