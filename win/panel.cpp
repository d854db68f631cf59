#include "win/panel.h"

#include "calc/calculations.h"
#include "calc/number.h"
#include "panels/fit.h"
#include "win/chinese.h"
#include "win/dpi.h"
#include "win/fonts.h"
#include "win/ids.h"
#include "win/messagebox.h"
#include "win/text.h"
#include "win/windowclass.h"

#include <algorithm>
#include <map>

#include <commctrl.h>

namespace win {

namespace {

using panels::Control;
using panels::Kind;

// A tooltip breaks its lines at spaces alone, and a caption cut short has
// none: it is broken here, between any two characters as the echo wraps,
// into lines of at most `width` pixels in the tooltip's font.
std::wstring tipLines(HWND tooltip, const std::wstring &caption, int width)
{
    const HDC dc = GetDC(tooltip);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(tooltip, WM_GETFONT, 0, 0));
    const HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    std::wstring lines;
    for (std::size_t at = 0; at < caption.size();) {
        int fit = 0;
        SIZE size {};
        GetTextExtentExPointW(dc, caption.c_str() + at, int(caption.size() - at), width, &fit, nullptr, &size);
        std::size_t end = at + std::size_t(std::max(fit, 1));
        // Nor between the two halves of a character beyond the BMP.
        if (end < caption.size() && IS_LOW_SURROGATE(caption[end])) {
            if (end - 1 > at)
                --end;
            else
                ++end;
        }
        lines += caption.substr(at, end - at);
        if (end < caption.size())
            lines += L"\r\n";
        at = end;
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(tooltip, dc);
    return lines;
}

HWND createControl(const Control &control, std::size_t index, HWND parent, const RECT &at)
{
    const wchar_t *windowClass = L"STATIC";
    DWORD style = WS_CHILD | WS_VISIBLE;
    DWORD exStyle = 0;
    switch (control.kind) {
    case Kind::Label:
        // The two-line captions wrap as designed.
        style |= SS_LEFT | SS_NOPREFIX;
        break;
    case Kind::Field:
        windowClass = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case Kind::Echo:
        // It wraps onto further lines before it shrinks.
        windowClass = L"EDIT";
        style = (style & ~WS_VISIBLE) | ES_READONLY | ES_MULTILINE;
        break;
    case Kind::Result:
        // Read-only, borderless and out of the Tab order: it reads as a
        // label and can be selected and copied.
        windowClass = L"EDIT";
        style |= ES_READONLY | ES_AUTOHSCROLL;
        break;
    case Kind::Button:
        // The panel's one button is what Return presses, so it is drawn
        // as the default button.
        windowClass = L"BUTTON";
        style |= WS_TABSTOP | BS_DEFPUSHBUTTON;
        break;
    }
    const std::wstring caption = control.kind == Kind::Result ? std::wstring() : inForm(control.caption);
    return CreateWindowExW(exStyle, windowClass, caption.c_str(), style, at.left, at.top, at.right - at.left,
        at.bottom - at.top, parent, reinterpret_cast<HMENU>(INT_PTR(controlId(index))), GetModuleHandleW(nullptr),
        nullptr);
}

} // namespace

bool registerPanelClass(HINSTANCE instance)
{
    WNDCLASSEXW description = windowClass(instance, Panel::windowProc, kPanelClass);
    return RegisterClassExW(&description) != 0;
}

Panel::Panel(const panels::PanelTable &table, HWND parent, const Fonts &fonts)
    : table_(table)
    , calculation_(*table.calculation)
    , fonts_(fonts)
{
    // Each window is made where layOut would put it, in its font: the
    // results are empty, so there is nothing to fit, and moving and
    // refonting every control again is start-up time spent for nothing.
    const UINT dpi = fonts_.dpi();
    const RECT place = pixels(panels::kPanelPlace, dpi);
    const int width = place.right - place.left;
    const int height = place.bottom - place.top;
    const std::wstring caption = inForm(table.caption);
    // Tab and the dialog keys go on into the panel's controls.
    window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, caption.c_str(), WS_CHILD, place.left, place.top, width,
        height, parent, reinterpret_cast<HMENU>(INT_PTR(panelId(table))), GetModuleHandleW(nullptr), this);
    frame_ = CreateWindowExW(0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 0, width, height,
        window_, reinterpret_cast<HMENU>(INT_PTR(kFrameId)), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(panels::FontRole::Default)), FALSE);

    for (std::size_t i = 0; i < table.controls.size(); ++i) {
        const Control &control = table.controls[i];
        // A screen reader names an edit by the static text made last before
        // it, hidden or not: where the caption shown would not tell this
        // one apart, a hidden one carries the name every front end gives.
        if (const std::string name = panels::accessibleName(table, control, chineseForm()); !name.empty())
            CreateWindowExW(0, L"STATIC", widen(name).c_str(), WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, window_,
                reinterpret_cast<HMENU>(INT_PTR(kAccessibleNameId)), GetModuleHandleW(nullptr), nullptr);
        const HWND child = createControl(control, i, window_, pixels(control.at, dpi));
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(control.font)), FALSE);
        controls_.push_back(child);
        switch (control.kind) {
        case Kind::Field:
            SendMessageW(child, EM_SETLIMITTEXT, calc::kMaxFieldLength, 0);
            SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            editProc_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fieldProc)));
            fields_.push_back(child);
            if (table.resetsResult && std::string_view(table.resetsResult) == control.name)
                resetting_ = child;
            break;
        case Kind::Result:
            // Measured against its whole box, as setFont leaves it.
            SendMessageW(child, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
            [[fallthrough]];
        case Kind::Echo:
            (control.kind == Kind::Result ? results_ : echo_).push_back({child, &control, ""});
            SetWindowLongPtrW(child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
            editProc_ = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(resultProc)));
            break;
        case Kind::Button:
            button_ = child;
            break;
        case Kind::Label:
            break;
        }
    }
}

Panel::~Panel()
{
    for (Result &result : results_)
        if (result.fitted)
            DeleteObject(result.fitted);
    for (Result &echo : echo_)
        if (echo.fitted)
            DeleteObject(echo.fitted);
}

void Panel::layOut()
{
    const UINT dpi = fonts_.dpi();
    const RECT place = pixels(panels::kPanelPlace, dpi);
    SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
    MoveWindow(frame_, 0, 0, place.right - place.left, place.bottom - place.top, FALSE);
    SendMessageW(frame_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(panels::FontRole::Default)), FALSE);
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control &control = table_.controls[i];
        const RECT at = pixels(control.at, dpi);
        MoveWindow(controls_[i], at.left, at.top, at.right - at.left, at.bottom - at.top, FALSE);
        SendMessageW(controls_[i], WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.font(control.font)), FALSE);
    }
    for (Result &result : results_)
        fit(result);
    for (Result &echo : echo_)
        fit(echo);
    InvalidateRect(window_, nullptr, TRUE);
}

bool Panel::takesReturn(HWND control) const
{
    return control == button_ || std::find(fields_.begin(), fields_.end(), control) != fields_.end();
}

// As the button's click, without taking the focus from the field.
void Panel::press() { calculate(); }

void Panel::keepDefaultButton()
{
    if (!(SendMessageW(button_, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
        SendMessageW(button_, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

void Panel::onCommand(WORD code, HWND control)
{
    if (control == button_ && code == BN_CLICKED)
        calculate();
    else if (control == resetting_ && code == EN_CHANGE)
        setCaption(results_.front(), calc::resultText(0, calculation_.results.front().unit));
}

// By the rule every front end follows: the single-line field would keep
// only the first line, and cut a character beyond U+FFFF in two.
void Panel::paste(HWND field)
{
    const std::wstring pasted = clipboardText(field);
    if (pasted.empty())
        return;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::size_t kept = std::size_t(GetWindowTextLengthW(field)) - (end - start);
    const std::size_t limit = std::size_t(SendMessageW(field, EM_GETLIMITTEXT, 0, 0));
    bool cut = false;
    const std::wstring text = widen(calc::pastedText(narrow(pasted), limit > kept ? limit - kept : 0, &cut));
    SendMessageW(field, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    if (cut)
        showMessage(GetAncestor(window_, GA_ROOT), widen(calc::fieldCutMessage(chineseForm())));
}

void Panel::calculate()
{
    std::vector<std::string> texts;
    texts.reserve(fields_.size());
    for (const HWND field : fields_)
        texts.push_back(narrow(windowText(field)));

    const calc::Outcome outcome = calc::run(calculation_, texts, chineseForm());
    if (outcome.refusal) {
        showMessage(GetAncestor(window_, GA_ROOT), widen(*outcome.refusal));
        return;
    }
    for (std::size_t i = 0; i < results_.size(); ++i)
        setCaption(results_[i], outcome.captions[i]);
    if (!echo_.empty() && outcome.echo) {
        setCaption(echo_.front(), *outcome.echo);
        ShowWindow(echo_.front().window, SW_SHOWNA);
    }
}

void Panel::setCaption(Result &result, const std::string &caption)
{
    // The same caption again, as each edit of a resetting field gives,
    // is already fitted and shown.
    if (caption == result.caption)
        return;
    result.caption = caption;
    fit(result);
}

// Fitted to its box by the rule every front end follows (panels/fit.h),
// measured in GDI: a copy of any part of a cut caption then gives the
// whole caption.
void Panel::fit(Result &result)
{
    const Control &control = *result.control;
    const UINT dpi = fonts_.dpi();
    const RECT box = pixels(control.at, dpi);
    if (result.caption.empty()) {
        // Nothing to measure; the hidden echo keeps its design caption
        // until the first result.
        if (control.kind == Kind::Echo)
            return;
        setFont(result, nullptr);
        SetWindowTextW(result.window, L"");
        setTooltip(result, false);
        return;
    }
    const RECT room = pixels(panels::captionRoom(table_, control), dpi);
    const double designPoints = fonts_.points(control.font);

    // One font per size tried, the one chosen kept.
    std::map<double, HFONT> sizes;
    const HDC dc = GetDC(result.window);
    const auto fontAt = [&](double points) {
        if (points == designPoints)
            return fonts_.font(control.font);
        HFONT &font = sizes[points];
        if (!font)
            font = fonts_.create(control.font, points);
        return font;
    };
    panels::TextMeasure measure;
    measure.width = [&](std::string_view text, double points) {
        const HGDIOBJ old = SelectObject(dc, fontAt(points));
        const std::wstring wide = widen(text);
        SIZE size {};
        GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
        SelectObject(dc, old);
        return double(size.cx);
    };
    // An edit control sets its lines the font's height apart.
    measure.lineHeight = [&](double points) {
        const HGDIOBJ old = SelectObject(dc, fontAt(points));
        TEXTMETRICW metrics {};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        return double(metrics.tmHeight);
    };
    const panels::FittedCaption fitted = panels::fitCaption(result.caption, designPoints, room.right - room.left,
        room.bottom - room.top, panels::captionWraps(control.kind), measure);
    const int lineHeight = int(measure.lineHeight(fitted.points));
    ReleaseDC(result.window, dc);

    HFONT chosen = nullptr;
    for (const auto &[points, font] : sizes) {
        if (points == fitted.points)
            chosen = font;
        else
            DeleteObject(font);
    }
    std::wstring shown;
    for (const std::string &line : fitted.lines)
        shown += (shown.empty() ? L"" : L"\r\n") + widen(line);

    setFont(result, chosen);
    if (panels::captionWraps(control.kind)) {
        // The echo grows down by the lines it takes.
        const int height
            = std::clamp(int(fitted.lines.size()) * lineHeight, int(box.bottom - box.top), int(room.bottom - room.top));
        MoveWindow(result.window, box.left, box.top, box.right - box.left, height, TRUE);
    }
    SetWindowTextW(result.window, shown.c_str());
    result.cut = fitted.cut;
    setTooltip(result, fitted.cut);
}

void Panel::setTooltip(const Result &result, bool cut)
{
    if (!cut && !tooltip_)
        return;
    if (!tooltip_) {
        // The manifest's common controls provide the class; Windows loads
        // them with the first control.
        tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, GetModuleHandleW(nullptr),
            nullptr);
        if (!tooltip_)
            return;
    }
    TTTOOLINFOW tool {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(result.window);
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (cut) {
        // On one line the whole caption can be wider than the screen: it
        // wraps at the panel's width, never wider than the work area.
        MONITORINFO monitor {};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor);
        RECT panel;
        GetWindowRect(window_, &panel);
        const int width = int(std::min(panel.right - panel.left, monitor.rcWork.right - monitor.rcWork.left));
        SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, width);
        std::wstring text = tipLines(tooltip_, widen(result.caption), width);
        tool.lpszText = text.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

// The design font, or a fitted one that the result then owns.
void Panel::setFont(Result &result, HFONT fitted)
{
    SendMessageW(result.window, WM_SETFONT,
        reinterpret_cast<WPARAM>(fitted ? fitted : fonts_.font(result.control->font)), FALSE);
    // A new font brings the field's default margins back; a result is
    // measured against its whole box.
    SendMessageW(result.window, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
    if (result.fitted)
        DeleteObject(result.fitted);
    result.fitted = fitted;
}

const Panel::Result *Panel::resultOf(HWND window) const
{
    for (const std::vector<Result> *list : {&results_, &echo_})
        for (const Result &result : *list)
            if (result.window == window)
                return &result;
    return nullptr;
}

// A field with one change: pasting (Ctrl+V, Shift+Insert and the context
// menu's 粘贴 all send WM_PASTE). A key typed into a full field the
// system refuses as it does in any field, and nothing is said.
LRESULT CALLBACK Panel::fieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto *panel = reinterpret_cast<Panel *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_PASTE) {
        panel->paste(window);
        return 0;
    }
    return CallWindowProcW(panel->editProc_, window, message, wParam, lParam);
}

// A result field with one change: copying.
LRESULT CALLBACK Panel::resultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto *panel = reinterpret_cast<const Panel *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_COPY) {
        // A part of a number cut short is no use elsewhere: copy it whole.
        // A part of a wrapped one is copied without its line breaks.
        const Result *result = panel->resultOf(window);
        DWORD start = 0;
        DWORD end = 0;
        SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        const std::wstring shown = windowText(window);
        if (result && start < end && shown != widen(result->caption)) {
            std::wstring part = shown.substr(start, end - start);
            if (result->cut)
                part = widen(result->caption);
            part.erase(std::remove_if(part.begin(), part.end(), [](wchar_t c) { return c == L'\r' || c == L'\n'; }),
                part.end());
            copyToClipboard(window, part);
            return 0;
        }
    }
    return CallWindowProcW(panel->editProc_, window, message, wParam, lParam);
}

LRESULT CALLBACK Panel::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *create = reinterpret_cast<CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *panel = reinterpret_cast<Panel *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_COMMAND:
        if (panel && lParam)
            panel->onCommand(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_CTLCOLORSTATIC:
        // Labels and the read-only results on the dialog colour.
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace win
