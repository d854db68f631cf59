#pragma once

#include "panels/table.h"

#include <string>
#include <vector>

#include <windows.h>

namespace calc {
struct Calculation;
}

namespace win {

class Fonts;

bool registerPanelClass(HINSTANCE instance);

// A calculator panel built from its table and bound to its calculation: a
// window holding a frame and the table's controls, each created in table
// order, so that Tab follows the table and each field comes right after
// the label that names it for screen readers.
class Panel {
public:
    Panel(const panels::PanelTable &table, HWND parent, const Fonts &fonts);
    ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    HWND window() const { return window_; }
    HWND firstField() const { return fields_.front(); }
    // Puts every control at its twips and in its font at the fonts' DPI.
    void layOut();
    // Whether Return in this control presses the panel's button: in a
    // field, and on the button itself.
    bool takesReturn(HWND control) const;
    void press();
    // Draws the button as the default one again, after the dialog keys
    // have taken that from it.
    void keepDefaultButton();

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // A result, or the echo: a read-only field without a border, so that
    // it can be selected and copied, fitted to its box.
    struct Result {
        HWND window;
        const panels::Control *control;
        // As the core gives it, in UTF-8: made UTF-16 only to be drawn.
        std::string caption;
        HFONT fitted = nullptr;
        // Its middle given way to "…".
        bool cut = false;
    };

    void onCommand(WORD code, HWND control);
    // A paste into the field, as every front end takes one.
    void paste(HWND field);
    void calculate();
    void setCaption(Result &result, const std::string &caption);
    void fit(Result &result);
    void setFont(Result &result, HFONT fitted);
    // The whole caption as the tooltip of a result cut short, else none.
    void setTooltip(const Result &result, bool cut);
    static LRESULT CALLBACK fieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK resultProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    const Result *resultOf(HWND window) const;

    const panels::PanelTable &table_;
    const calc::Calculation &calculation_;
    const Fonts &fonts_;
    HWND window_ = nullptr;
    HWND frame_ = nullptr;
    HWND button_ = nullptr;
    HWND resetting_ = nullptr;
    HWND tooltip_ = nullptr; // made with the first caption cut short
    WNDPROC editProc_ = nullptr; // the system's, under each field's and result's
    std::vector<HWND> controls_; // in table order
    std::vector<HWND> fields_;
    std::vector<Result> results_;
    std::vector<Result> echo_; // none or one
};

} // namespace win
