// Reads windows from another process as a Windows screen reader does:
//
//   reader panels               every panel's controls through MSAA, each
//                               checked for the name and value it must have
//   reader pages ANSWER [DIR]   the installer's or uninstaller's pages, each
//                               printed as "page: " and its texts, every
//                               message box as "box: " and its text and
//                               answered ANSWER (yes, no or ok), Next (or
//                               Install, Uninstall, Close) pressed on each;
//                               with DIR, DIR is typed on the folder page,
//                               and Cancel pressed if the page is still
//                               there after its boxes
//   reader first-page           waits for the installer's first page to be
//                               ready, and prints it
//
// The window must speak the form KELVANE_TEST_FORM names (Simplified
// without it).
#include "calc/calculations.h"
#include "panels/table.h"
#include "support/forms.h"
#include "win/ids.h"
#include "win/text.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <windows.h>

#include <oleacc.h>

namespace {

using win::narrow;
using win::widen;

// Defined here: mingw's IID_IAccessible resolves to an import stub, and
// every query with it then fails with E_NOINTERFACE.
const IID kIAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

int failures = 0;

const calc::Form windowForm = testsupport::expectedForm();
std::wstring inForm(const calc::Words &words) { return widen(words.in(windowForm)); }

void check(bool ok, const std::string &what, const std::wstring &got = L"", const std::wstring &expected = L"")
{
    if (ok)
        return;
    ++failures;
    std::printf("FAIL: %s: got \"%s\", expected \"%s\"\n", what.c_str(), narrow(got).c_str(), narrow(expected).c_str());
}

std::wstring text(HWND window)
{
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring out(std::size_t(length) + 1, L'\0');
    out.resize(std::size_t(SendMessageW(window, WM_GETTEXT, WPARAM(out.size()), reinterpret_cast<LPARAM>(out.data()))));
    return out;
}

std::wstring className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

template <typename Condition> bool waitFor(Condition condition, int seconds = 60)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Sleep(20);
    }
    return true;
}

// --- panels ---

struct Heard {
    std::wstring name, value;
    long role = 0, state = 0;
};

std::wstring taken(BSTR text)
{
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

Heard hear(HWND control)
{
    Heard heard;
    IAccessible *object = nullptr;
    const HRESULT result
        = AccessibleObjectFromWindow(control, DWORD(OBJID_CLIENT), kIAccessible, reinterpret_cast<void **>(&object));
    if (FAILED(result) || !object) {
        std::printf("FAIL: AccessibleObjectFromWindow: 0x%08lx\n", static_cast<unsigned long>(result));
        ++failures;
        return heard;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK)
        heard.name = taken(name);
    BSTR value = nullptr;
    if (object->get_accValue(self, &value) == S_OK)
        heard.value = taken(value);
    VARIANT role;
    VariantInit(&role);
    if (object->get_accRole(self, &role) == S_OK && role.vt == VT_I4)
        heard.role = role.lVal;
    VARIANT state;
    VariantInit(&state);
    if (object->get_accState(self, &state) == S_OK && state.vt == VT_I4)
        heard.state = state.lVal;
    object->Release();
    return heard;
}

// The levels as the page names them, written out here rather than taken
// from the rule that makes them.
struct Expected {
    const char *control;
    calc::Words name;
};
const Expected kToldApart[] = {
    {"Label7", {"电平值 dBu", "電平值 dBu", "電平值 dBu"}},
    {"Label8", {"电平值 dBV", "電平值 dBV", "電平值 dBV"}},
    {"Label9", {"电平值 dBm", "電平值 dBm", "電平值 dBm"}},
    {"Label6", {"距离", "距離", "距離"}},
};

int readPanels()
{
    HWND form = nullptr;
    if (!waitFor([&] { return (form = FindWindowW(win::kMainClass, nullptr)) != nullptr; }))
        return std::printf("FAIL: no window\n"), 1;
    SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
    CoInitialize(nullptr);
    for (const panels::PanelTable &table : panels::panelTables()) {
        SendMessageW(form, WM_COMMAND, WPARAM(win::commandId(table.command)), 0);
        const HWND panel = GetDlgItem(form, win::panelId(table));
        // Every field typed, then the button pressed, as a user would.
        std::vector<std::string> typed;
        for (std::size_t i = 0; i < table.controls.size(); ++i)
            if (table.controls[i].kind == panels::Kind::Field) {
                typed.push_back(std::to_string(typed.size() + 2));
                SendMessageW(GetDlgItem(panel, win::controlId(i)), WM_SETTEXT, 0,
                    reinterpret_cast<LPARAM>(widen(typed.back()).c_str()));
            }
        const calc::Outcome outcome = calc::run(*table.calculation, typed, windowForm);
        std::size_t result = 0;
        for (std::size_t i = 0; i < table.controls.size(); ++i)
            if (table.controls[i].kind == panels::Kind::Button)
                SendMessageW(GetDlgItem(panel, win::controlId(i)), BM_CLICK, 0, 0);
        for (std::size_t i = 0; i < table.controls.size(); ++i) {
            const panels::Control &control = table.controls[i];
            const Heard heard = hear(GetDlgItem(panel, win::controlId(i)));
            const std::string what = std::string(table.name) + "'s " + control.name;
            const panels::Control *caption = panels::captionOf(table, control);
            std::wstring name = caption ? inForm(caption->caption) : L"";
            for (const Expected &expected : kToldApart)
                if (std::string_view(expected.control) == control.name)
                    name = inForm(expected.name);
            std::printf("%s: %s (role %ld) \"%s\" = \"%s\"\n", table.name, control.name, heard.role,
                narrow(heard.name).c_str(), narrow(heard.value).c_str());
            // Wine knows the roles of edits only; a label or a button is
            // checked by its name.
            switch (control.kind) {
            case panels::Kind::Label:
                check(heard.name == inForm(control.caption), what + "'s name", heard.name, inForm(control.caption));
                break;
            case panels::Kind::Field:
                check(heard.role == ROLE_SYSTEM_TEXT && !(heard.state & STATE_SYSTEM_READONLY),
                    what + " is an editable text");
                check(heard.name == name, what + " is named by its caption", heard.name, name);
                break;
            case panels::Kind::Result: {
                check(heard.role == ROLE_SYSTEM_TEXT && (heard.state & STATE_SYSTEM_READONLY),
                    what + " is a read-only text");
                check(heard.name == name, what + "'s name", heard.name, name);
                const std::wstring value = widen(outcome.captions.at(result++));
                check(heard.value == value, what + "'s value", heard.value, value);
                break;
            }
            case panels::Kind::Echo:
                check(heard.name == name, what + "'s name", heard.name, name);
                check(heard.value == widen(outcome.echo.value_or("")), what + "'s value", heard.value,
                    widen(outcome.echo.value_or("")));
                break;
            case panels::Kind::Button:
                check(heard.name == inForm(control.caption), what + " is named by its caption", heard.name,
                    inForm(control.caption));
                break;
            }
        }
    }
    CoUninitialize();
    std::printf(failures ? "%d failures\n" : "every control is heard as it reads\n", failures);
    return failures ? 1 : 0;
}

// --- pages ---

// The texts of a window and its visible children, in their order.
void collect(HWND window, std::wstring &out)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const std::wstring shown = text(child);
        // Not an icon's resource number (U+FFFF and the number).
        if (!shown.empty() && shown.front() != L'\xffff')
            out += L" | " + shown;
        collect(child, out);
    }
}

// NSIS's windows are dialogs titled with the program's name; a message box
// is one without a page in it.
struct Found {
    HWND wizard = nullptr, page = nullptr, box = nullptr;
};

BOOL CALLBACK findNsis(HWND window, LPARAM found)
{
    auto &windows = *reinterpret_cast<Found *>(found);
    if (!IsWindowVisible(window) || className(window) != L"#32770" || text(window).rfind(L"Kelvane", 0) != 0)
        return TRUE;
    const HWND page = FindWindowExW(window, nullptr, L"#32770", nullptr);
    if (page) {
        windows.wizard = window;
        windows.page = page;
    } else {
        windows.box = window;
    }
    return TRUE;
}

Found findWindows()
{
    Found found;
    EnumWindows(findNsis, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A button pressed as a click would, without waiting for what it starts
// (a message box waits for this program's next move).
void press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

int readPages(const std::string &answer, const std::wstring &folder)
{
    const int answerId = answer == "yes" ? IDYES : answer == "no" ? IDNO : IDOK;
    bool typed = false;
    HWND lastPage = nullptr;
    std::wstring lastTexts;
    bool seen = false;
    for (;;) {
        Found found;
        // The program has ended once no window of it shows for a while.
        if (!waitFor(
                [&] {
                    found = findWindows();
                    return found.wizard || found.box;
                },
                seen ? 3 : 60))
            return 0;
        seen = true;
        if (found.box) {
            std::wstring texts;
            collect(found.box, texts);
            std::printf("box: %s%s\n", narrow(text(found.box)).c_str(), narrow(texts).c_str());
            std::fflush(stdout);
            press(found.box, GetDlgItem(found.box, answerId) ? answerId : IDOK);
            waitFor([&] { return !IsWindow(found.box) || !IsWindowVisible(found.box); });
            continue;
        }
        const HWND next = GetDlgItem(found.wizard, IDOK);
        // A page is read once it is ready for the next step.
        if (!IsWindowEnabled(next)) {
            Sleep(50);
            continue;
        }
        std::wstring texts;
        collect(found.wizard, texts);
        if (found.page != lastPage || texts != lastTexts) {
            std::printf("page: %s%s\n", narrow(text(found.wizard)).c_str(), narrow(texts).c_str());
            std::fflush(stdout);
            lastPage = found.page;
            lastTexts = texts;
        }
        const HWND folderField = GetDlgItem(found.page, 1019);
        if (folderField && typed) {
            // Still on the folder page after a box: the folder was refused.
            press(found.wizard, IDCANCEL);
        } else if (folderField && !folder.empty()) {
            SendMessageW(folderField, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
            typed = true;
            press(found.wizard, IDOK);
            // Until a box answers or the next page shows.
            waitFor(
                [&] {
                    const Found now = findWindows();
                    return now.box || now.page != found.page;
                },
                10);
            continue;
        } else {
            press(found.wizard, IDOK);
        }
        Sleep(200);
    }
}

int readFirstPage()
{
    Found found;
    if (!waitFor([&] {
            found = findWindows();
            return found.wizard && IsWindowEnabled(GetDlgItem(found.wizard, IDOK));
        }))
        return std::printf("FAIL: no page\n"), 1;
    // Drawn, as the program has handled everything before this.
    SendMessageTimeoutW(found.wizard, WM_NULL, 0, 0, SMTO_NORMAL, 60000, nullptr);
    RedrawWindow(found.wizard, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::wstring texts;
    collect(found.wizard, texts);
    std::printf("page: %s%s\n", narrow(text(found.wizard)).c_str(), narrow(texts).c_str());
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    _setmode(_fileno(stdout), _O_BINARY);
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "panels")
        return readPanels();
    if (mode == "first-page")
        return readFirstPage();
    if (mode == "pages" && (argc == 3 || argc == 4)) {
        int count = 0;
        wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
        return readPages(argv[2], count == 4 ? std::wstring(wide[3]) : std::wstring());
    }
    std::fprintf(stderr, "usage: reader panels | reader pages yes|no|ok [FOLDER] | reader first-page\n");
    return 2;
}
