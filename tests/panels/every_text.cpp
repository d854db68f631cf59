// Prints every text a user reads, one a line: where it stands, then its
// Simplified, Taiwan and Hong Kong forms, separated by tabs. The texts
// made of parts (a refusal that names its field, the paste message) as
// the user reads them.
#include "calc/calculations.h"
#include "panels/table.h"
#include "web/notices.h"

#include <cstdio>
#include <string>

namespace {

using calc::Form;

void print(const std::string &where, const std::string &simplified, const std::string &taiwan,
    const std::string &hongKong)
{
    std::printf("%s\t%s\t%s\t%s\n", where.c_str(), simplified.c_str(), taiwan.c_str(), hongKong.c_str());
}

// Hands the three forms to the overload above, in its column order. Each becomes a std::string on
// the way, so a form that has no text must be an empty string and not a null pointer.
void print(const std::string &where, const calc::Words &words)
{
    print(where, words.simplified, words.taiwan, words.hongKong);
}

} // namespace

int main()
{
    print("out of range", calc::kOutOfRange);
    print("not real", calc::kNotReal);
    print("distance unit", calc::kDistanceUnitWords);
    // A message made of parts is no Words value, so it is built once for each form and goes
    // straight to the string overload.
    print("paste cut", calc::fieldCutMessage(Form::Simplified), calc::fieldCutMessage(Form::Taiwan),
        calc::fieldCutMessage(Form::HongKong));
    for (const calc::Calculation &c : calc::calculations())
        for (const calc::Field &f : c.fields) {
            // The label uses the Simplified field name whichever column is read, so the rows of
            // one field share a prefix.
            const std::string where = std::string(c.command) + " " + f.name.simplified;
            print(where + " name", f.name);
            print(where + " empty", f.emptyMessage);
            print(where + " zero", f.zeroMessage);
            print(where + " invalid", calc::invalidMessage(f, Form::Simplified), calc::invalidMessage(f, Form::Taiwan),
                calc::invalidMessage(f, Form::HongKong));
        }
    for (const panels::PanelTable &t : panels::panelTables()) {
        print(std::string(t.name) + " caption", t.caption);
        print(std::string(t.name) + " description", t.description.chinese);
        for (const panels::Control &c : t.controls) {
            // Looks at the first character: an empty caption starts with the terminating NUL and
            // gets no row. The Simplified form decides for all three.
            if (*c.caption.simplified)
                print(std::string(t.name) + " " + c.name, c.caption);
            // The call without a form fills the Simplified column, and its being empty drops the
            // row for the other two forms as well.
            if (const std::string name = panels::accessibleName(t, c); !name.empty())
                print(std::string(t.name) + " " + c.name + " accessible name", name,
                    panels::accessibleName(t, c, Form::Taiwan), panels::accessibleName(t, c, Form::HongKong));
        }
    }
    for (const panels::Heading &h : panels::menuBar()) {
        print(std::string("menu ") + h.name, h.caption);
        for (const panels::MenuCommand &c : h.commands)
            print("menu " + std::string(h.name) + " " + std::string(c.name), c.caption);
    }
    print("ok", panels::kOk);
    print("page description", web::kDescription);
    print("page without its module", web::kModuleMissing);
    print("page without WebAssembly", web::kNoWebAssembly);
}
