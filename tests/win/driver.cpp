// Drives Kelvane's window from another process with window messages, as a
// test tool or a screen reader would, and reads what the user reads.
//
//   driver cases < cases.txt   answers every case as web_outcomes does
//   driver state WIDTHxHEIGHT < paste_cases.txt
//                              start state, geometry, menu, switching, keys, pastes
//   driver box LANGID          the message box and the About box
//   driver example             the first worked example, typed and answered
//   driver memory              memory through many panel switches
//   driver languages TAG       the user's preferred UI languages, the
//                              first of them TAG
//   driver in-form < outcomes.txt
//                              the native core's answers as the window
//                              must show them in its form
//   driver wait | close        waits for the window; closes it
//
// The window must speak the form KELVANE_TEST_FORM names (Simplified
// without it), as the prefix's language asks for.
//
// What another process cannot read under Wine (the menu's check marks, the
// focus) comes from statehook.dll, loaded into Kelvane's process.
#include "calc/calculations.h"
#include "panels/table.h"
#include "support/cases.h"
#include "support/forms.h"
#include "support/paste_cases.h"
#include "web/json.h"
#include "win/ids.h"
#include "win/text.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <io.h>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

namespace {

using win::narrow;
using win::widen;

// Failed checks so far. A plain int is enough: pressAndAnswer runs the callbacks that call check
// on the calling thread, and its second thread only sends the press. The state, box and memory
// runs turn a nonzero count into exit status 1.
int failures = 0;

// The form the window must speak, and a text of the tables in it.
const calc::Form windowForm = testsupport::expectedForm();
std::wstring inForm(const calc::Words &words) { return widen(words.in(windowForm)); }
// A result or refusal the core writes in Simplified, as the window shows it.
std::wstring shown(const std::string &simplified) { return widen(testsupport::inForm(simplified, windowForm)); }
// A distance echoed with its unit.
std::wstring metres(const std::wstring &distance) { return distance + inForm(calc::kDistanceUnitWords); }

// Written out here rather than taken from the tables under test: the
// faces the captions must be in, as the prefix has them (wine.sh), in
// the character set of the form, and the message box's button.
const calc::Words kKaiFace {"楷体_GB2312", "標楷體", "標楷體"};
const calc::Words kSongFace {"宋体", "新細明體", "新細明體"};
const BYTE kCharset = windowForm == calc::Form::Simplified ? GB2312_CHARSET : CHINESEBIG5_CHARSET;
const calc::Words kOkWords {"确定", "確定", "確定"};
const calc::Words kFirstCommand {"最大声压级", "最大聲壓級", "最大聲壓級"};

// Prints one line for a check and, on failure, counts it and returns, so the run goes on and
// reports later failures too.
void check(bool ok, const std::string &what, const std::wstring &got = L"", const std::wstring &expected = L"")
{
    if (ok) {
        std::printf("ok: %s\n", what.c_str());
        return;
    }
    ++failures;
    std::printf("FAIL: %s", what.c_str());
    // With both texts empty the caller had none to show, so the name stands alone. One empty text
    // is still printed beside the other: got "" against expected "87dB" is what the reader needs.
    if (!got.empty() || !expected.empty())
        std::printf(": got \"%s\", expected \"%s\"", narrow(got).c_str(), narrow(expected).c_str());
    std::printf("\n");
}

// Compares exactly, unit by unit, and hands both texts to check for the failure line. The
// description comes last here, but second in check.
void checkText(const std::wstring &got, const std::wstring &expected, const std::string &what)
{
    check(got == expected, what, got, expected);
}

// For conditions without which nothing further can be asked. std::exit does not unwind the stack,
// so pressAndAnswer may call this while its second thread is still blocked in a press. Being
// noreturn, it also lets at() end without a return value.
[[noreturn]] void giveUp(const char *why)
{
    std::printf("FAIL: %s\n", why);
    std::fflush(stdout);
    std::exit(1);
}

// A panel's place among the tables, by its command.
std::size_t at(std::string_view command)
{
    // The index found here is what Window's methods and the check functions take as their panel
    // argument. A command missing from the tables ends the run instead of giving an index past the
    // end.
    const auto &tables = panels::panelTables();
    for (std::size_t i = 0; i < tables.size(); ++i)
        if (tables[i].command == command)
            return i;
    giveUp("a command without a panel");
}

// Waits for what the program does in its own time, such as opening a
// window; a minute without it means it never will.
template <typename Condition> bool waitFor(Condition condition)
{
    // The steady clock is used so that a change of the system time neither cuts the minute short
    // nor stretches it.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The condition is tried before the clock is read, so one that already holds costs no sleep.
    // It may run many times, and callers use that: some store the window they find from inside it,
    // and state() handles its messages there.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(2);
    }
    return true;
}

// Reads by message because GetWindowTextW does not fetch a control's text from another process.
// Windows copies the buffer of WM_GETTEXT across the process boundary.
std::wstring text(HWND window)
{
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    // WM_GETTEXT counts the ending null in the buffer size but not in its result. For "87dB" the
    // length is 4, the buffer 5 units, and the result 4, to which the string is then cut. That cut
    // also matters when the reported length was larger than the text.
    std::wstring out(std::size_t(length) + 1, L'\0');
    out.resize(std::size_t(SendMessageW(window, WM_GETTEXT, WPARAM(out.size()), reinterpret_cast<LPARAM>(out.data()))));
    return out;
}

// A wrapped echo's text as one line: the window breaks its lines with
// CR LF; a line end the user typed shows as a space.
std::wstring unwrapped(std::wstring text)
{
    // Each pass removes two units, so the loop ends: "12\r\n3米" becomes "123米". A lone CR or LF
    // stays, and so still shows up in a comparison.
    for (std::size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;)
        text.erase(at, 2);
    return text;
}

// Windows copies the text of WM_SETTEXT into the other process, so a pointer into this one works.
// The call returns once the control has taken the text, and checkKeys counts on the program
// treating it as an edit.
void setText(HWND window, const std::wstring &value)
{
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value.c_str()));
}

// A failed call leaves the zeroed buffer, giving an empty name that matches no class. A name
// longer than 63 units would be cut, but the ones compared here, such as tooltips_class32, are far
// shorter.
std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

// What statehook.dll answers from inside the program.
struct MenuItem {
    // A caption on the menu bar itself. The commands under it are the entries that follow, up to
    // the next heading.
    bool heading;
    std::wstring caption;
    int id;
    // Belongs to a group of which one is marked. checkMenu expects it of the panel commands and
    // not of the About command.
    bool radio;
    bool checked;
};
struct Font {
    int panel;
    int control;
    std::wstring face;
    int height;
    int charset;
};
// One answer of the hook, taken apart by Window::state. It is a snapshot: after any further action
// it has to be asked for again.
struct State {
    // The focused control's id. It is derived from the control's index within its panel alone, so
    // focusParent, the panel's id, is needed to tell which panel is meant.
    int focus = 0;
    int focusParent = 0;
    std::vector<MenuItem> menu;
    std::vector<Font> fonts;
    std::vector<std::pair<int, std::wstring>> tips; // control, text
    std::vector<UINT> beeps; // each MessageBeep's type, since the hook came in
    // Takes table indexes and looks for the matching ids. The pointer leads into this State's own
    // fonts.
    const Font *fontOf(std::size_t panel, std::size_t control) const
    {
        for (const Font &font : fonts)
            if (font.panel == win::panelId(panels::panelTables()[panel]) && font.control == win::controlId(control))
                return &font;
        // The hook reported no font for that control. Callers test for this before reading the
        // height, and count it as a failure.
        return nullptr;
    }
    // The ids of the marked commands in menu order. Comparing the whole list with one id proves
    // both that this command is marked and that no other is.
    std::vector<int> checked() const
    {
        std::vector<int> ids;
        for (const MenuItem &item : menu)
            if (item.checked)
                ids.push_back(item.id);
        return ids;
    }
};

// The program's main window as seen from here. It holds a handle and a thread id but owns neither,
// so destroying it closes nothing. Panels and controls are looked up afresh by id at each call,
// not remembered, and the table indexes that callers use are turned into ids here.
class Window {
public:
    Window()
    {
        // Finds the window by its class, whatever its title, and stores the handle from inside the
        // condition. This makes constructing a Window wait for a program that is still starting.
        if (!waitFor([this] { return (form_ = FindWindowW(win::kMainClass, nullptr)) != nullptr; }))
            giveUp("no window");
        // Needed later for setting the hook, asking for the focus and listing the thread's
        // tooltips.
        thread_ = GetWindowThreadProcessId(form_, nullptr);
        // Every question waits until the program has handled what came before.
        SendMessageTimeoutW(form_, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
    }

    HWND form() const { return form_; }
    DWORD thread() const { return thread_; }
    // Null when no such child window exists. checkSwitching allows for that and counts a missing
    // panel as hidden.
    HWND panel(std::size_t index) const { return GetDlgItem(form_, win::panelId(panels::panelTables()[index])); }
    HWND control(std::size_t panelIndex, std::size_t index) const
    {
        // GetDlgItem searches direct children only, so the way to a control leads through its
        // panel. Asking the main window for it would not find it.
        return GetDlgItem(panel(panelIndex), win::controlId(index));
    }
    // Finds a control by its name in the table, labels and buttons as well as fields. A name that
    // is not there gives null, whereas at() ends the run for an unknown command.
    HWND named(std::size_t panelIndex, const char *name) const
    {
        const auto &controls = panels::panelTables()[panelIndex].controls;
        for (std::size_t i = 0; i < controls.size(); ++i)
            if (std::string_view(controls[i].name) == name)
                return control(panelIndex, i);
        return nullptr;
    }

    // A menu choice arrives as WM_COMMAND with the command's id and a zero lParam, and this sends
    // the same. Being sent and not posted, it returns after the program has handled it, so the new
    // panel can be examined at once. A command that opens a box would block here and has to go
    // through pressAndAnswer.
    void choose(const std::string_view command) const
    {
        SendMessageW(form_, WM_COMMAND, WPARAM(commandId(command)), 0);
    }
    static int commandId(std::string_view command) { return win::commandId(command); }

    State state() const;

private:
    HWND form_ = nullptr;
    DWORD thread_ = 0;
};

// Window procedure of the hidden receiver. The data of WM_COPYDATA is valid only during the
// message, so the text is copied into the string whose address the window carries. The copy runs
// up to the ending null, which the sender must include.
LRESULT CALLBACK receiverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPYDATA) {
        auto *data = reinterpret_cast<const COPYDATASTRUCT *>(lParam);
        auto *answer = reinterpret_cast<std::wstring *>(GetWindowLongPtrW(window, GWLP_USERDATA));
        *answer = static_cast<const wchar_t *>(data->lpData);
        return TRUE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

State Window::state() const
{
    static const HMODULE hook = LoadLibraryW(L"statehook.dll");
    static const auto proc = reinterpret_cast<HOOKPROC>(reinterpret_cast<void *>(GetProcAddress(hook, "stateHook")));
    static const HHOOK installed = proc ? SetWindowsHookExW(WH_GETMESSAGE, proc, hook, thread_) : nullptr;
    static std::wstring answer;
    static const HWND receiver = [] {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = receiverProc;
        windowClass.lpszClassName = L"KelvaneTestReceiver";
        RegisterClassW(&windowClass);
        const HWND window = CreateWindowW(
            L"KelvaneTestReceiver", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&answer));
        return window;
    }();
    if (!installed)
        giveUp("statehook.dll not hooked in");
    static const UINT question = RegisterWindowMessageW(L"KelvaneTestState");
    answer.clear();
    PostMessageW(form_, question, reinterpret_cast<WPARAM>(receiver), 0);
    if (!waitFor([] {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageW(&message);
            return !answer.empty();
        }))
        giveUp("no answer from statehook.dll");

    State state;
    std::wistringstream lines(answer);
    std::wstring line;
    while (std::getline(lines, line)) {
        std::vector<std::wstring> parts;
        std::wistringstream fields(line);
        for (std::wstring part; std::getline(fields, part, L'\t');)
            parts.push_back(part);
        if (parts[0] == L"focus") {
            state.focus = std::stoi(parts[1]);
            state.focusParent = std::stoi(parts[2]);
        } else if (parts[0] == L"beep" && parts.size() == 2) {
            state.beeps.push_back(UINT(std::stoul(parts[1])));
        } else if (parts[0] == L"tip" && parts.size() == 3) {
            std::wstring tip = parts[2];
            for (std::size_t at; (at = tip.find(L"\\r\\n")) != std::wstring::npos;)
                tip.replace(at, 4, L"\r\n");
            state.tips.emplace_back(std::stoi(parts[1]), tip);
        } else if (parts[0] == L"font" && parts.size() == 6) {
            state.fonts.push_back(
                {std::stoi(parts[1]), std::stoi(parts[2]), parts[3], std::stoi(parts[4]), std::stoi(parts[5])});
        } else if (parts.size() == 5) {
            state.menu.push_back(
                {parts[0] == L"heading", parts[1], std::stoi(parts[2]), parts[3] == L"radio", parts[4] == L"checked"});
        }
    }
    return state;
}

// A message box as the user sees it.
struct Box {
    std::wstring title;
    std::vector<std::wstring> texts;
    std::vector<std::wstring> buttons;
    // The last button found. With a single button, which runBox checks for, it is the one that
    // should hold the focus.
    HWND button = nullptr;
};

// Goes through the box's direct children. Whatever is not a Button counts as a text, a picture
// too, so runBox's test for exactly one text also rules out an icon.
Box readBox(HWND box)
{
    Box read;
    read.title = text(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (className(child) == L"Button") {
            read.buttons.push_back(text(child));
            read.button = child;
        } else {
            read.texts.push_back(text(child));
        }
    }
    return read;
}

// Presses a button, or chooses a menu command, that may open a message
// box: the press returns only once the box is closed, so it is made from a
// second thread. `inBox` sees the box open and closes it.
template <typename InBox> bool pressAndAnswer(const std::function<void()> &press, InBox inBox)
{
    // Set by the second thread and read by this one, hence atomic. It stays in scope until the
    // join below.
    std::atomic<bool> done {false};
    std::thread presser([&] {
        press();
        done = true;
    });
    HWND box = nullptr;
    // Whichever comes first ends the wait. A press that returned leaves the handle null and the
    // function gives false; a box found gives true. Valid input in runCases takes the first way, a
    // refusal the second.
    if (!waitFor([&] { return done || (box = FindWindowW(win::kMessageBoxClass, nullptr)) != nullptr; }))
        giveUp("neither an answer nor a box");
    if (box) {
        // Comes back once the box's thread handles messages, so the box is up before it is read.
        // The timeout keeps a hung program from holding this up for good.
        SendMessageTimeoutW(box, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
        inBox(box);
        // The callback has to close the box itself, or at least start that. Both signs are awaited
        // because the press returns only after the box's message loop has ended. A second box
        // opened by the same press would keep it from returning and end the run here.
        if (!waitFor([&] { return done && !IsWindow(box); }))
            giveUp("the box did not close");
    }
    presser.join();
    return box != nullptr;
}

// Sends what pressing the OK button would. It is posted and returns at once; pressAndAnswer waits
// for the box to go.
void closeBox(HWND box) { PostMessageW(box, WM_COMMAND, IDOK, 0); }

// A key typed into the control that has the focus in the program's thread.
void typeKey(DWORD thread, WORD key)
{
    // The target is looked up for each key, since the key before may have moved the focus. Two
    // keys posted in a row without a state() between them can therefore both go to the same
    // control.
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    // The lParam of a key message: the repeat count 1 in the low bits and the scan code from bit
    // 16. Tab has scan code 0x0F, so its press carries 0x000F0001. The release adds bits 30 and
    // 31, giving 0xC00F0001.
    const LPARAM scan = LPARAM(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
    // Posted so that it passes through the program's message loop, where dialog keys such as Tab
    // and Return are interpreted. Sent straight to the control, it would skip that step. Its
    // effect comes later, so callers ask state() before looking.
    PostMessageW(info.hwndFocus, WM_KEYDOWN, key, scan | 1);
    if (key == VK_SPACE)
        PostMessageW(info.hwndFocus, WM_CHAR, L' ', scan | 1);
    PostMessageW(info.hwndFocus, WM_KEYUP, key, scan | 1 | (LPARAM(3) << 30));
}

// GetFocus knows only the caller's own message queue, so the other thread is asked through
// GetGUIThreadInfo. A message box run by that thread is covered as well, which runBox uses.
HWND focusOf(DWORD thread)
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(thread, &info);
    return info.hwndFocus;
}

// --- cases ---

int runCases()
{
    // Plays the cases through the real window: choose the panel, fill it, press its button and
    // write what shows as one line of JSON. Nothing is judged here, so the status is 0 whatever
    // the answers are; comparing them is left to the caller.
    const Window window;
    const auto &tables = panels::panelTables();
    std::string line;
    while (std::getline(std::cin, line)) {
        // Drops the CR of a line that ended in CR LF, which would otherwise join the last field's
        // text. A CR that a case intends is written as an escape and is not touched.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = testsupport::caseParts(line);

        std::size_t index = 0;
        while (index < tables.size() && tables[index].calculation->command != parts[0])
            ++index;
        if (index == tables.size()) {
            // A command without a panel still gets a line, so the answers stay in step with the
            // cases.
            std::cout << "{}\n";
            continue;
        }
        window.choose(parts[0]);
        const auto &controls = tables[index].controls;
        // Starts at 1 because the first part is the command.
        std::size_t field = 1;
        HWND button = nullptr;
        std::vector<HWND> results;
        HWND echo = nullptr;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const HWND control = window.control(index, i);
            switch (controls[i].kind) {
            case panels::Kind::Field:
                // Texts go to the fields in table order. A field without a text is emptied, since
                // panels keep their inputs and an earlier case's text would otherwise take part: a
                // case with one text on a panel of two fields sets the second to "".
                setText(control, field < parts.size() ? widen(parts[field]) : L"");
                ++field;
                break;
            case panels::Kind::Result:
                results.push_back(control);
                break;
            case panels::Kind::Echo:
                echo = control;
                break;
            case panels::Kind::Button:
                button = control;
                break;
            case panels::Kind::Label:
                break;
            }
        }
        std::string answer = "{";
        // The callback runs on this thread before the call returns, so it can add the refusal to
        // the same string.
        const bool refused = pressAndAnswer([button] { SendMessageW(button, BM_CLICK, 0, 0); },
            [&](HWND box) {
                const Box read = readBox(box);
                answer += "\"refusal\":";
                web::quote(answer, read.texts.empty() ? "" : narrow(read.texts.front()));
                closeBox(box);
            });
        // After a refusal the labels still hold the result of an earlier case, so they are read
        // only when no box came.
        if (!refused) {
            answer += "\"captions\":[";
            for (std::size_t i = 0; i < results.size(); ++i) {
                if (i)
                    answer += ',';
                web::quote(answer, narrow(text(results[i])));
            }
            answer += ']';
            // A hidden echo means there is none to report. Its line breaks belong to the window's
            // layout, not to the answer, and are taken out.
            if (echo && IsWindowVisible(echo)) {
                answer += ",\"echo\":";
                web::quote(answer, narrow(unwrapped(text(echo))));
            }
        }
        answer += '}';
        std::cout << answer << '\n';
    }
    std::cout.flush();
    return 0;
}

// --- state ---

void checkGeometry(const Window &window, std::size_t index, UINT dpi)
{
    const auto &table = panels::panelTables()[index];
    const auto px = [dpi](int twips) { return MulDiv(twips, int(dpi), 1440); };
    RECT panel;
    GetWindowRect(window.panel(index), &panel);
    MapWindowPoints(HWND_DESKTOP, window.form(), reinterpret_cast<POINT *>(&panel), 2);
    const auto &place = panels::kPanelPlace;
    check(panel.left == px(place.left) && panel.top == px(place.top) && panel.right - panel.left == px(place.width)
            && panel.bottom - panel.top == px(place.height),
        std::string(table.name) + " at its twips");
    bool all = true;
    for (std::size_t i = 0; i < table.controls.size(); ++i) {
        const auto &at = table.controls[i].at;
        RECT r;
        GetWindowRect(window.control(index, i), &r);
        MapWindowPoints(HWND_DESKTOP, window.panel(index), reinterpret_cast<POINT *>(&r), 2);
        const bool ok = r.left == px(at.left) && r.top == px(at.top) && r.right - r.left == px(at.width)
            && r.bottom - r.top == px(at.height);
        if (!ok)
            std::printf("  %s is at %ld,%ld %ldx%ld\n", table.controls[i].name, r.left, r.top, r.right - r.left,
                r.bottom - r.top);
        all = all && ok;
    }
    check(all, std::string(table.name) + "'s controls at their twips");

    // Each caption in its face at its size, in pixels at the DPI; each
    // field right after the label that names it, and as long as elsewhere.
    const State state = window.state();
    bool fonts = true;
    bool named = true;
    bool lengths = true;
    for (std::size_t i = 0; i < table.controls.size(); ++i) {
        const panels::Control &control = table.controls[i];
        const Font *font = state.fontOf(index, i);
        if (control.font != panels::FontRole::Default && control.kind != panels::Kind::Echo) {
            const bool kai = control.font == panels::FontRole::Kai12 || control.font == panels::FontRole::Kai105;
            const int tenths = control.font == panels::FontRole::Kai105 ? 105 : 120;
            const bool ok = font && font->face == inForm(kai ? kKaiFace : kSongFace)
                && font->height == -MulDiv(tenths, int(dpi), 720) && font->charset == kCharset;
            if (!ok)
                std::printf("  %s's font is %s %d in character set %d\n", control.name,
                    font ? narrow(font->face).c_str() : "none", font ? font->height : 0, font ? font->charset : 0);
            fonts = fonts && ok;
        }
        if (control.kind == panels::Kind::Field || control.kind == panels::Kind::Result) {
            const panels::Control *caption = panels::captionOf(table, control);
            HWND before = GetWindow(window.control(index, i), GW_HWNDPREV);
            // Or after the hidden label that tells it apart, right after that.
            if (const std::string name = panels::accessibleName(table, control, windowForm); !name.empty()) {
                named = named && GetDlgCtrlID(before) == win::kAccessibleNameId && !IsWindowVisible(before)
                    && className(before) == L"Static" && text(before) == widen(name);
                before = GetWindow(before, GW_HWNDPREV);
            }
            named = named && caption && before == window.named(index, caption->name) && className(before) == L"Static"
                && text(before) == inForm(caption->caption);
        }
        if (control.kind == panels::Kind::Field)
            lengths = lengths && SendMessageW(window.control(index, i), EM_GETLIMITTEXT, 0, 0) == 32767;
    }
    check(fonts, std::string(table.name) + "'s captions in their faces and sizes");
    check(named, std::string(table.name) + "'s fields and results each right after the label naming it");
    check(lengths, std::string(table.name) + "'s fields take 32767 characters");
}

// Despite its name it finds labels and buttons as well as fields. An unknown name gives 0, the
// same as the first control, so a misspelt name here is not reported.
std::size_t fieldIndex(std::size_t panel, const char *name)
{
    const auto &controls = panels::panelTables()[panel].controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (std::string_view(controls[i].name) == name)
            return i;
    return 0;
}

bool focused(const State &state, std::size_t panel, const char *name)
{
    return state.focusParent == win::panelId(panels::panelTables()[panel])
        && state.focus == win::controlId(fieldIndex(panel, name));
}

// --- pastes ---

// A field's text short enough to print: a long one by its length and ends.
std::wstring brief(const std::wstring &text)
{
    // Keeps a failure line readable. "87" followed by 32764 blanks prints as "32766 units: ", the
    // first eight units, "…" and the last eight.
    if (text.size() <= 40)
        return text;
    return std::to_wstring(text.size()) + L" units: " + text.substr(0, 8) + L"…" + text.substr(text.size() - 8);
}

// Presses the panel's button and checks its result, or its refusal, and
// the echo where it has one.
void checkAnswer(const Window &window, std::size_t panel, const std::wstring &answer,
    const std::optional<std::wstring> &echo, const std::string &what)
{
    HWND button = nullptr;
    HWND result = nullptr;
    HWND echoed = nullptr;
    const auto &controls = panels::panelTables()[panel].controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].kind == panels::Kind::Button)
            button = window.control(panel, i);
        else if (controls[i].kind == panels::Kind::Result && !result)
            result = window.control(panel, i);
        else if (controls[i].kind == panels::Kind::Echo)
            echoed = window.control(panel, i);
    }
    std::wstring refusal;
    pressAndAnswer([&] { SendMessageW(button, BM_CLICK, 0, 0); },
        [&](HWND box) {
            const Box read = readBox(box);
            refusal = read.texts.empty() ? L"?" : read.texts.front();
            closeBox(box);
        });
    checkText(refusal.empty() ? text(result) : refusal, answer, what + ": the answer");
    if (refusal.empty() && echoed && echo)
        checkText(unwrapped(text(echoed)), *echo, what + ": the echo");
}

// A paste is cut where it no longer fits, never inside a character, and
// said once; a key typed into a full field is simply not taken; a paste's
// line ends read as in every front end. Every paste case that comes by
// Ctrl+V (the character it types, which the field turns into WM_PASTE) or
// by the context menu's 粘贴 (WM_PASTE itself); a window takes no drop by
// messages.
void checkPastes(const Window &window, const std::vector<testsupport::PasteCase> &cases)
{
    const std::wstring cutMessage = widen(calc::fieldCutMessage(windowForm));
    int done = 0;
    for (const testsupport::PasteCase &c : cases) {
        if (c.how == "drop")
            continue;
        window.choose(c.command.c_str());
        const std::size_t panel = at(c.command.c_str());
        const HWND field = window.named(panel, c.field.c_str());
        setText(window.named(panel, c.other.c_str()), widen(c.otherText));
        setText(field, widen(c.before));
        SendMessageW(field, EM_SETSEL, 0, -1);
        const std::wstring given = widen(c.pasted);
        win::copyToClipboard(nullptr, given);
        if (win::clipboardText(nullptr) != given)
            giveUp("the clipboard is not to be had");
        int boxes = 0;
        Box told;
        pressAndAnswer(
            [&] {
                if (c.how == "ctrl+v")
                    SendMessageW(field, WM_CHAR, 0x16, 1);
                else
                    SendMessageW(field, WM_PASTE, 0, 0);
            },
            [&](HWND box) {
                ++boxes;
                told = readBox(box);
                closeBox(box);
            });
        const std::string name = "a paste of " + c.written;
        check(boxes == (c.told ? 1 : 0), name + (c.told ? ": said once" : ": nothing said"));
        if (c.told)
            checkText(told.texts.empty() ? L"" : told.texts.front(), cutMessage, name + ": the message");
        const std::wstring kept = text(field);
        check(kept == widen(c.kept), name + ": what the field keeps", brief(kept), brief(widen(c.kept)));
        const std::vector<std::string> answer = testsupport::pastedAnswer(c);
        checkAnswer(window, panel, shown(answer.at(0)),
            answer.size() > 1 ? std::optional<std::wstring>(shown(answer[1])) : std::nullopt, name);
        ++done;
    }
    check(done > 0, "the paste cases pasted");

    // A key typed into a full field is not taken, and nothing is said.
    window.choose("SPLDecay");
    const HWND level = window.named(at("SPLDecay"), "Text3");
    setText(window.named(at("SPLDecay"), "Text4"), L"10");
    const std::wstring full = L"90" + std::wstring(32765, L' ');
    setText(level, full);
    SendMessageW(level, EM_SETSEL, 2, 2);
    int boxes = 0;
    pressAndAnswer([&] { SendMessageW(level, WM_CHAR, L'5', 1); },
        [&](HWND box) {
            ++boxes;
            closeBox(box);
        });
    check(boxes == 0, "a key typed into a full field says nothing");
    check(text(level) == full, "a key typed into a full field is not taken");
    checkAnswer(window, at("SPLDecay"), L"70dB", metres(L"10"), "a full field after a key");
}

// The panel's one button is its default push button, drawn as such, as
// Return in any field presses it.
void checkDefaultButton(const Window &window, std::size_t index, const std::string &when)
{
    const auto &table = panels::panelTables()[index];
    HWND button = nullptr;
    for (std::size_t i = 0; i < table.controls.size(); ++i)
        if (table.controls[i].kind == panels::Kind::Button)
            button = window.control(index, i);
    // Two separate signs: the style decides how the button is drawn, and the dialog code tells the
    // dialog handling which button Return presses. The type is compared under its mask, as the
    // button types are values and not single bits.
    const LONG style = GetWindowLongW(button, GWL_STYLE);
    const LRESULT code = SendMessageW(button, WM_GETDLGCODE, 0, 0);
    check(button && (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && (code & DLGC_DEFPUSHBUTTON),
        std::string(table.name) + "'s button is the default push button" + when);
}

// Called for each top-level window of the thread, since a tooltip is not a child of the panel.
// Stops at the first visible one by returning FALSE, and leaves the caller's handle null if there
// is none.
BOOL CALLBACK findShownTip(HWND window, LPARAM found)
{
    if (className(window) == L"tooltips_class32" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// With the mouse resting on a caption cut short, its tooltip shows, and
// wraps within the work area of the screen, however long the caption.
void checkTipOnScreen(const Window &window, HWND control, const std::string &what)
{
    RECT at;
    GetWindowRect(control, &at);
    SetCursorPos((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    // This message takes coordinates within the control, hence half its width and height and not
    // the screen point used above.
    PostMessageW(control, WM_MOUSEMOVE, 0, MAKELPARAM((at.right - at.left) / 2, (at.bottom - at.top) / 2));
    HWND tip = nullptr;
    // Tooltips appear after a delay, so the windows are listed again every 20 ms. A tooltip that
    // does not come within ten seconds is a failed check, not the end of the run as with most
    // other waits.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!tip && std::chrono::steady_clock::now() < end) {
        EnumThreadWindows(window.thread(), findShownTip, reinterpret_cast<LPARAM>(&tip));
        Sleep(20);
    }
    check(tip != nullptr, what + " shows its tooltip under the mouse");
    if (!tip)
        return;
    RECT shown;
    GetWindowRect(tip, &shown);
    MONITORINFO monitor {};
    monitor.cbSize = sizeof monitor;
    // The monitor nearest the control, and of it the work area, which leaves out the taskbar.
    GetMonitorInfoW(MonitorFromWindow(control, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT &work = monitor.rcWork;
    std::printf("  the tooltip is at %ld,%ld %ldx%ld in a work area of %ldx%ld\n", shown.left, shown.top,
        shown.right - shown.left, shown.bottom - shown.top, work.right - work.left, work.bottom - work.top);
    check(shown.left >= work.left && shown.top >= work.top && shown.right <= work.right && shown.bottom <= work.bottom,
        what + "'s tooltip wraps within the work area");
    // Takes the mouse away and hides the tooltip, so that neither is left over the window for the
    // checks that follow.
    SetCursorPos(0, 0);
    SendMessageW(tip, TTM_POP, 0, 0);
}

// The window at start: its frame, its client area at its DPI, the first
// panel alone, empty, with the focus in its first field. Gives the DPI.
UINT checkStart(const Window &window, const std::string &expectedClient)
{
    const HWND form = window.form();
    const auto &tables = panels::panelTables();
    checkText(text(form), widen(panels::windowTitle()), "the title");
    const LONG style = GetWindowLongW(form, GWL_STYLE);
    check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU), "a title bar with a close button");
    check(!(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), "no resizing, minimize or maximize");

    RECT client;
    GetClientRect(form, &client);
    const std::wstring size = std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom);
    checkText(size, widen(expectedClient), "the client area in pixels");
    // At the program's DPI, which its client width gives back.
    const UINT dpi = UINT(MulDiv(client.right, 1440, panels::kClientWidth) + 1) / 48 * 48;

    State state = window.state();
    check(focused(state, at("SPLmax"), "Text1(0)"), "the focus starts in Text1(0)");
    check(state.checked().empty(), "no command is marked at start");
    check(IsWindowVisible(window.panel(at("SPLmax"))), "Frame1 is shown at start");
    bool othersHidden = true;
    for (std::size_t i = 1; i < tables.size(); ++i)
        othersHidden = othersHidden && !IsWindowVisible(window.panel(i));
    check(othersHidden, "no other panel is shown at start");
    checkText(text(window.named(at("SPLmax"), "Text1(0)")) + text(window.named(at("SPLmax"), "Text2"))
            + text(window.named(at("SPLmax"), "Label4")),
        L"", "fields and result empty at start");
    checkGeometry(window, at("SPLmax"), dpi);

    return dpi;
}

// The menu, as the tables give it.
void checkMenu(const Window &window)
{
    const State state = window.state();
    std::size_t item = 0;
    bool menuOk = true;
    for (const panels::Heading &heading : panels::menuBar()) {
        menuOk = menuOk && item < state.menu.size() && state.menu[item].heading
            && state.menu[item].caption == inForm(heading.caption);
        ++item;
        for (const panels::MenuCommand &command : heading.commands) {
            const bool panelCommand = command.name != panels::kAboutCommand;
            menuOk = menuOk && item < state.menu.size() && !state.menu[item].heading
                && state.menu[item].caption == inForm(command.caption) && state.menu[item].radio == panelCommand
                && state.menu[item].id == Window::commandId(command.name);
            ++item;
        }
    }
    check(menuOk && item == state.menu.size(), "the menu bar's headings and commands, panel commands as a group");
    checkText(state.menu.size() > 1 ? state.menu[1].caption : L"", inForm(kFirstCommand), "the first command");
}

// Each panel command shows its panel alone, marked alone, at its twips.
void checkSwitching(const Window &window, UINT dpi)
{
    const auto &tables = panels::panelTables();
    State state;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        window.choose(tables[i].calculation->command);
        state = window.state();
        bool alone = true;
        for (std::size_t j = 0; j < tables.size(); ++j)
            alone = alone && (j == i) == bool(window.panel(j) && IsWindowVisible(window.panel(j)));
        check(alone, std::string(tables[i].calculation->command) + " shows " + tables[i].name + " alone");
        check(state.checked() == std::vector<int> {Window::commandId(tables[i].calculation->command)},
            std::string(tables[i].calculation->command) + " alone is marked");
        checkText(text(window.panel(i)), inForm(tables[i].caption), std::string(tables[i].name) + "'s caption");
        check(state.focusParent == win::panelId(panels::panelTables()[i]),
            std::string(tables[i].name) + " takes the focus");
        checkGeometry(window, i, dpi);
        checkDefaultButton(window, i, "");
        if (tables[i].calculation->command == "SPLDecay")
            check(!IsWindowVisible(window.named(i, "Label6")), "Label6 hidden until the first result");
    }
    window.choose("v");
    window.choose("v");
    check(
        window.state().checked() == std::vector<int> {Window::commandId("v")} && IsWindowVisible(window.panel(at("v"))),
        "choosing the marked command again changes nothing");
}

// The About box changes neither panel nor mark.
void checkAbout(const Window &window)
{
    const HWND form = window.form();
    Box about;
    pressAndAnswer([&] { SendMessageW(form, WM_COMMAND, WPARAM(Window::commandId("ver")), 0); },
        [&](HWND box) {
            about = readBox(box);
            closeBox(box);
        });
    checkText(about.title, L"Kelvane", "the About box's title");
    checkText(about.texts.empty() ? L"" : about.texts.front(), widen(panels::windowTitle()), "the About box's text");
    check(
        IsWindowVisible(window.panel(at("v"))) && window.state().checked() == std::vector<int> {Window::commandId("v")},
        "after About, Frame6 is still shown and v marked");
}

// Inputs and results stay through a switch; the echo shows.
void checkKeptThroughSwitch(const Window &window)
{
    window.choose("SPLDecay");
    setText(window.named(at("SPLDecay"), "Text3"), L"90");
    setText(window.named(at("SPLDecay"), "Text4"), L"10");
    SendMessageW(window.named(at("SPLDecay"), "Command2"), BM_CLICK, 0, 0);
    window.choose("power");
    window.choose("SPLDecay");
    checkText(text(window.named(at("SPLDecay"), "Text3")) + L"|" + text(window.named(at("SPLDecay"), "Text4")) + L"|"
            + text(window.named(at("SPLDecay"), "Label5")),
        L"90|10|70dB", "Frame3 keeps its inputs and result through a switch");
    check(IsWindowVisible(window.named(at("SPLDecay"), "Label6")), "Label6 shows after the first result");
    checkText(text(window.named(at("SPLDecay"), "Label6")), metres(L"10"), "the echo");
}

// Frame1: Tab order, Return, the power field's reset.
void checkKeys(const Window &window)
{
    window.choose("SPLmax");
    const DWORD thread = window.thread();
    check(focused(window.state(), at("SPLmax"), "Text1(0)"), "Text1(0) focused");
    const char *tabOrder[] = {"Text2", "Command1", "Text1(0)"};
    for (const char *next : tabOrder) {
        typeKey(thread, VK_TAB);
        check(focused(window.state(), at("SPLmax"), next), std::string("Tab moves to ") + next);
    }
    checkDefaultButton(window, at("SPLmax"), " after the focus was on it and left");
    setText(window.named(at("SPLmax"), "Text1(0)"), L"90");
    setText(window.named(at("SPLmax"), "Text2"), L"0.5");
    typeKey(thread, VK_RETURN);
    window.state();
    checkText(text(window.named(at("SPLmax"), "Label4")), L"87dB", "Return in a field presses 计算");
    setText(window.named(at("SPLmax"), "Text2"), L"100");
    checkText(text(window.named(at("SPLmax"), "Label4")), L"0dB", "an edit of the power field resets the result");
    typeKey(thread, VK_TAB);
    typeKey(thread, VK_TAB);
    check(focused(window.state(), at("SPLmax"), "Command1"), "Command1 focused");
    typeKey(thread, VK_RETURN);
    window.state();
    checkText(text(window.named(at("SPLmax"), "Label4")), L"110dB", "Return on the focused button presses it");
}

// A result too wide for its box is set smaller; an echo too wide even at
// the smallest size loses its middle, and copies whole.
void checkFitting(const Window &window, UINT dpi)
{
    const int smallest = -MulDiv(60, int(dpi), 720);
    window.choose("power");
    setText(window.named(at("power"), "Text6"), L"11111111");
    setText(window.named(at("power"), "Text7"), L"1");
    SendMessageW(window.named(at("power"), "Command4"), BM_CLICK, 0, 0);
    checkText(text(window.named(at("power"), "Label10")), L"123456787654321W", "a long result is shown whole");
    {
        const Font *font = window.state().fontOf(at("power"), fieldIndex(at("power"), "Label10"));
        check(font && font->height > -MulDiv(120, int(dpi), 720) && font->height <= smallest,
            "a long result is set smaller, not below 6 points");
    }
    window.choose("SPLDecay");
    // The echo wraps onto further lines at its design size before it
    // shrinks, and copies without the breaks it was given.
    const int design = -MulDiv(120, int(dpi), 720);
    for (const std::wstring typed : {L"１２３．２５", L"123.25", L"1.23456789012345"}) {
        setText(window.named(at("SPLDecay"), "Text3"), L"90");
        setText(window.named(at("SPLDecay"), "Text4"), typed);
        SendMessageW(window.named(at("SPLDecay"), "Command2"), BM_CLICK, 0, 0);
        const std::wstring shown = text(window.named(at("SPLDecay"), "Label6"));
        check(shown.find(L"\r\n") != std::wstring::npos && unwrapped(shown) == metres(typed),
            "an echo too wide for one line wraps whole", shown, metres(typed));
        const Font *font = window.state().fontOf(at("SPLDecay"), fieldIndex(at("SPLDecay"), "Label6"));
        check(font && font->height == design, "a wrapped echo keeps its design size");
        RECT box;
        GetWindowRect(window.named(at("SPLDecay"), "Label6"), &box);
        check(box.bottom - box.top > MulDiv(375, int(dpi), 1440), "a wrapped echo grows downward");
    }
    SendMessageW(window.named(at("SPLDecay"), "Label6"), EM_SETSEL, 0, WPARAM(-1));
    SendMessageW(window.named(at("SPLDecay"), "Label6"), WM_COPY, 0, 0);
    checkText(win::clipboardText(nullptr), metres(L"1.23456789012345"), "a wrapped echo copies without line breaks");

    // Too long for its room even at 6 points: its middle gives way to "…".
    const std::wstring typed = L"1" + std::wstring(300, L'0');
    setText(window.named(at("SPLDecay"), "Text4"), typed);
    SendMessageW(window.named(at("SPLDecay"), "Command2"), BM_CLICK, 0, 0);
    const std::wstring echo = unwrapped(text(window.named(at("SPLDecay"), "Label6")));
    const std::wstring end = metres(L"000");
    check(echo.find(L"\u2026") != std::wstring::npos && echo.rfind(L"1000", 0) == 0 && echo.size() > end.size()
            && echo.substr(echo.size() - end.size()) == end,
        "an echo too long at 6 points loses its middle to \u2026", echo, metres(L"1000…000"));
    {
        const State cut = window.state();
        const Font *font = cut.fontOf(at("SPLDecay"), fieldIndex(at("SPLDecay"), "Label6"));
        check(font && font->height == smallest, "the cut echo is at 6 points");
        const std::vector<std::pair<int, std::wstring>> tips {
            {win::controlId(fieldIndex(at("SPLDecay"), "Label6")), metres(typed)}};
        auto shownTips = cut.tips;
        for (auto &tip : shownTips)
            tip.second = unwrapped(tip.second);
        check(shownTips == tips, "the cut echo alone has a tooltip, the whole caption");
        check(!cut.tips.empty() && cut.tips.front().second.find(L"\r\n") != std::wstring::npos,
            "the cut echo's tooltip is broken into lines");
    }
    checkTipOnScreen(window, window.named(at("SPLDecay"), "Label6"), "the cut echo");
    SendMessageW(window.named(at("SPLDecay"), "Label6"), EM_SETSEL, 2, 5);
    SendMessageW(window.named(at("SPLDecay"), "Label6"), WM_COPY, 0, 0);
    const std::wstring copied = win::clipboardText(nullptr);
    checkText(copied, metres(typed), "any part of a cut echo copies whole");
    setText(window.named(at("SPLDecay"), "Text4"), L"10");
    SendMessageW(window.named(at("SPLDecay"), "Command2"), BM_CLICK, 0, 0);
    checkText(text(window.named(at("SPLDecay"), "Label6")), metres(L"10"), "an echo that fits is shown whole");
    check(window.state().tips.empty(), "and has no tooltip");
    window.choose("SPLmax");
}

// Moved to a monitor at 150 %: Windows suggests a rectangle and the window
// lays itself out again at the new DPI, and back.
void checkDpiChange(const Window &window)
{
    const HWND form = window.form();
    RECT client;
    RECT frame;
    GetWindowRect(form, &frame);
    const RECT suggested {frame.left, frame.top, frame.left + (frame.right - frame.left) * 3 / 2,
        frame.top + (frame.bottom - frame.top) * 3 / 2};
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetClientRect(form, &client);
    checkText(std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom), L"500x509",
        "after a change to 144 DPI, the client area");
    checkGeometry(window, at("SPLmax"), 144);
    SendMessageW(form, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&frame));
    GetClientRect(form, &client);
    checkText(std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom), L"333x339", "and back at 96 DPI");
}

// A refusal changes nothing.
void checkRefusal(const Window &window)
{
    setText(window.named(at("SPLmax"), "Text1(0)"), L"");
    Box refusal;
    pressAndAnswer([&] { SendMessageW(window.named(at("SPLmax"), "Command1"), BM_CLICK, 0, 0); },
        [&](HWND box) {
            refusal = readBox(box);
            closeBox(box);
        });
    checkText(refusal.texts.empty() ? L"" : refusal.texts.front(),
        inForm(calc::findCalculation("SPLmax")->fields.at(0).emptyMessage), "the first empty field is refused");
    checkText(text(window.named(at("SPLmax"), "Text1(0)")) + L"|" + text(window.named(at("SPLmax"), "Text2")) + L"|"
            + text(window.named(at("SPLmax"), "Label4")),
        L"|100|110dB", "a refusal changes nothing");
}

int runState(const std::string &expectedClient)
{
    const std::vector<testsupport::PasteCase> pastes = testsupport::pasteCases(std::cin);
    const Window window;
    const UINT dpi = checkStart(window, expectedClient);
    checkMenu(window);
    checkSwitching(window, dpi);
    checkAbout(window);
    checkKeptThroughSwitch(window);
    checkKeys(window);
    checkFitting(window, dpi);
    if (dpi == 96)
        checkDpiChange(window);
    checkRefusal(window);
    checkPastes(window, pastes);
    return failures ? 1 : 0;
}

// --- box ---

// Ctrl+C as the keyboard types it, to the active window: a posted key
// would leave Ctrl up in the program's key state.
void typeCtrlC()
{
    // Control down, C down, C up, Control up: the first two entries press and the last two
    // release. SendInput puts them into the input stream as one series, and they go to whichever
    // window is active, which is why checkOpening checks that first.
    INPUT keys[4] {};
    const WORD codes[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.wScan = WORD(MapVirtualKeyW(codes[i], MAPVK_VK_TO_VSC));
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    SendInput(4, keys, sizeof(INPUT));
}

// What a box opening does beyond showing itself, as the system's box: it
// beeps once, the default sound, and Ctrl+C copies its title, text and
// button in the system's form.
void checkOpening(
    const Window &window, HWND box, std::size_t beepsBefore, const std::wstring &text, const std::string &what)
{
    const std::vector<UINT> beeps = window.state().beeps;
    check(beeps.size() == beepsBefore + 1 && beeps.back() == MB_OK, what + " beeps once, MessageBeep(MB_OK)");

    check(GetForegroundWindow() == box, what + " is the active window");
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
    const DWORD emptied = GetClipboardSequenceNumber();
    typeCtrlC();
    // Watched without opening the clipboard, which would make the
    // program's copy fail if it came at the same moment.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (
        (GetClipboardSequenceNumber() == emptied || GetOpenClipboardWindow()) && std::chrono::steady_clock::now() < end)
        Sleep(20);
    const std::wstring line = L"---------------------------\r\n";
    checkText(win::clipboardText(nullptr),
        line + L"Kelvane\r\n" + line + text + L"\r\n" + line + inForm(kOkWords) + L"   \r\n" + line,
        "Ctrl+C in " + what + " copies it as the system's box does");
    check(IsWindow(box), what + " stays open after Ctrl+C");
}

int runBox(const std::string &language)
{
    // The prefix speaks the language the test asked for: the box's button
    // reads the same in every one.
    const LANGID expected = LANGID(std::stoul(language, nullptr, 16));
    check(GetUserDefaultUILanguage() == expected, "the prefix's language is " + language);
    const Window window;
    const HWND form = window.form();
    const DWORD thread = window.thread();
    const HWND button = window.named(at("SPLmax"), "Command1");
    std::size_t beeps = window.state().beeps.size(); // and the hook is in before the first box
    const struct {
        const char *name;
        WORD key;
    } keys[] = {{"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"Space", VK_SPACE}};
    for (const auto &key : keys) {
        Box shown;
        bool ownerDisabled = false;
        bool buttonFocused = false;
        const bool opened = pressAndAnswer([&] { SendMessageW(button, BM_CLICK, 0, 0); },
            [&](HWND box) {
                shown = readBox(box);
                ownerDisabled = !IsWindowEnabled(form);
                buttonFocused = focusOf(thread) == shown.button;
                checkOpening(window, box, beeps++, inForm(calc::findCalculation("SPLmax")->fields.at(0).emptyMessage),
                    std::string("the refusal's box (closed with ") + key.name + ")");
                typeKey(thread, key.key);
            });
        const std::string with = std::string(" (closed with ") + key.name + ")";
        check(opened, "a refusal opens a box" + with);
        checkText(shown.title, L"Kelvane", "the box's title" + with);
        checkText(shown.texts.size() == 1 ? shown.texts.front() : L"",
            inForm(calc::findCalculation("SPLmax")->fields.at(0).emptyMessage), "the box's one text" + with);
        checkText(shown.buttons.size() == 1 ? shown.buttons.front() : L"", inForm(kOkWords), "one button, 确定" + with);
        check(buttonFocused, "确定 has the focus" + with);
        check(ownerDisabled, "the window is disabled while the box is open" + with);
        check(IsWindowEnabled(form), "the window is enabled again" + with);
    }
    Box about;
    pressAndAnswer([&] { SendMessageW(form, WM_COMMAND, WPARAM(Window::commandId("ver")), 0); },
        [&](HWND box) {
            about = readBox(box);
            checkOpening(window, box, beeps, widen(panels::windowTitle()), "the About box");
            typeKey(thread, VK_RETURN);
        });
    checkText(about.title + L"|" + (about.texts.empty() ? L"" : about.texts.front()) + L"|"
            + (about.buttons.size() == 1 ? about.buttons.front() : L""),
        L"Kelvane|" + widen(panels::windowTitle()) + L"|" + inForm(kOkWords), "the About box");
    return failures ? 1 : 0;
}

// --- memory ---

// The program's resident memory as Windows gives it (the working set);
// under Wine the wineserver reads it from /proc/PID/status (VmRSS).
double residentMegabytes(HANDLE process)
{
    // The structure's size has to be filled in before the call.
    PROCESS_MEMORY_COUNTERS counters {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        giveUp("no memory counters for the program");
    // In millions of bytes, so the limit of 1.0 in runMemory is a million bytes.
    return double(counters.WorkingSetSize) / 1e6;
}

// Switching panels back and forth with the echo shown, wrapped or cut,
// leaves the program's memory where it was: a shown panel is laid out
// again only when something changed.
int runMemory()
{
    const Window window;
    DWORD id = 0;
    GetWindowThreadProcessId(window.form(), &id);
    // The limited right is enough for reading the memory counters.
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        giveUp("the program's process cannot be opened");
    // With growth limited to a million bytes, this many switches allow less than 200 bytes each on
    // average, so even a small leak per switch shows.
    constexpr int kSwitches = 5000;
    const struct {
        const char *name;
        std::wstring distance;
        const wchar_t *shows; // what the echo then has in it
    } cases[] = {
        {"a wrapped echo", L"1.23456789012345", L"\r\n"},
        {"a cut echo", L"1" + std::wstring(300, L'0'), L"\u2026"},
    };
    for (const auto &c : cases) {
        window.choose("SPLDecay");
        setText(window.named(at("SPLDecay"), "Text3"), L"90");
        setText(window.named(at("SPLDecay"), "Text4"), c.distance);
        SendMessageW(window.named(at("SPLDecay"), "Command2"), BM_CLICK, 0, 0);
        const HWND echo = window.named(at("SPLDecay"), "Label6");
        // Without a wrapped or cut echo on the panel the measurement would say nothing about that
        // case.
        check(
            IsWindowVisible(echo) && text(echo).find(c.shows) != std::wstring::npos, std::string(c.name) + " is shown");
        // The first switches build the other panel and fill Wine's caches.
        for (int i = 0; i < 100; ++i)
            window.choose(i % 2 ? "SPLDecay" : "SPLmax");
        // Both loops have an even count and end on an odd number, that is on SPLDecay, so the two
        // measurements are taken with the same panel showing.
        const double before = residentMegabytes(process);
        for (int i = 0; i < kSwitches; ++i)
            window.choose(i % 2 ? "SPLDecay" : "SPLmax");
        const double after = residentMegabytes(process);
        std::printf("  %s: %.1f MB before, %.1f MB after %d switches\n", c.name, before, after, kSwitches);
        // Only growth counts; memory that shrank passes.
        check(after - before < 1.0,
            std::to_string(kSwitches) + " panel switches with " + c.name + " grow the memory by under 1 MB");
    }
    CloseHandle(process);
    return failures ? 1 : 0;
}

// --- the form ---

// An answer of the native core's, one line of JSON, with each of its
// strings as the window shows it in its form: the numbers stay, the
// refusals and the echo's unit take the form's words.
std::string answerInForm(const std::string &line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] != '"') {
            out += line[i++];
            continue;
        }
        std::string string;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                string += line[i];
            } else if (line[++i] == 'u' && i + 4 < line.size()) {
                testsupport::appendUtf8(string, unsigned(std::stoul(line.substr(i + 1, 4), nullptr, 16)));
                i += 4;
            } else {
                string += line[i];
            }
        }
        ++i;
        web::quote(out, testsupport::inForm(string, windowForm));
    }
    return out;
}

int runInForm()
{
    for (std::string line; std::getline(std::cin, line);)
        std::cout << answerInForm(line) << '\n';
    std::cout.flush();
    return 0;
}

// What the window reads its form from: the user's preferred UI languages,
// the first as the prefix's language gives it.
int runLanguages(const std::string &first)
{
    ULONG count = 0;
    ULONG size = 0;
    std::vector<std::string> languages;
    if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) && size > 0) {
        std::wstring names(size, L'\0');
        if (GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size))
            for (const wchar_t *name = names.c_str(); *name; name += wcslen(name) + 1)
                languages.push_back(narrow(name));
    }
    std::string listed;
    for (const std::string &language : languages)
        listed += " " + language;
    std::printf("the user's preferred UI languages:%s\n", listed.c_str());
    check(!languages.empty() && languages.front() == first, "the first of them is " + first);
    check(calc::formOf(languages) == windowForm, "they ask for the form the test expects");
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    _setmode(_fileno(stdout), _O_BINARY);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "cases")
        return runCases();
    if (mode == "state" && argc == 3)
        return runState(argv[2]);
    if (mode == "box" && argc == 3)
        return runBox(argv[2]);
    if (mode == "memory")
        return runMemory();
    if (mode == "in-form")
        return runInForm();
    if (mode == "languages" && argc == 3)
        return runLanguages(argv[2]);
    if (mode == "example") {
        // The first worked example, for the picture.
        const Window window;
        setText(window.named(at("SPLmax"), "Text1(0)"), L"87");
        setText(window.named(at("SPLmax"), "Text2"), L"100");
        SendMessageW(window.named(at("SPLmax"), "Command1"), BM_CLICK, 0, 0);
        SendMessageW(window.named(at("SPLmax"), "Text2"), EM_SETSEL, 3, 3);
        return text(window.named(at("SPLmax"), "Label4")) == L"107dB" ? 0 : 1;
    }
    if (mode == "wait") {
        const Window window;
        return 0;
    }
    if (mode == "close") {
        const Window window;
        PostMessageW(window.form(), WM_CLOSE, 0, 0);
        return 0;
    }
    std::fprintf(
        stderr, "usage: driver cases|state WIDTHxHEIGHT|box LANGID|example|memory|languages TAG|in-form|wait|close\n");
    return 2;
}
