// The answers of the web page's module, built natively: one line of JSON
// for each case of window_cases.txt. The page's test asks the WebAssembly
// build the same questions and must get the same bytes.
//
//   web_outcomes CASES          the answers
//   web_outcomes --check CASES  fails unless every case says what it shows
//   web_outcomes --layout       the tables, as the page gets them
//   web_outcomes --pastes PASTES the answers to paste_cases.txt's fields
//                                after each paste, for the page's test
//   web_outcomes --check-pastes PASTES
//                                fails unless each paste case's answer is
//                                the core's
//   web_outcomes --forms LANGUAGES
//                                the form's language tag for each line's
//                                languages, by calc::formOf, for the
//                                page's test to hold its own rule to
#include "calc/calculations.h"
#include "support/cases.h"
#include "support/paste_cases.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

extern "C" const char *kelvane_run(
    const char *command, const char *const *texts, const int *lengths, int count, const char *form);
extern "C" const char *kelvane_layout(const char *form);

// The native answers are the Simplified form's, as are the cases.
constexpr const char *kForm = "zh-Hans-CN";

namespace {

// What the core shows for the case, as the case writes it.
testsupport::Expected shown(const std::vector<std::string> &parts)
{
    const calc::Calculation *calculation = calc::findCalculation(parts[0]);
    if (!calculation)
        return {true, {"no calculation " + parts[0]}};
    const calc::Outcome outcome = calc::run(*calculation, std::vector<std::string>(parts.begin() + 1, parts.end()));
    if (outcome.refusal)
        return {true, {*outcome.refusal}};
    testsupport::Expected texts {false, outcome.captions};
    if (outcome.echo)
        texts.texts.push_back(*outcome.echo);
    return texts;
}

const char *answerOf(const std::string &command, const std::vector<std::string> &fields)
{
    std::vector<const char *> texts;
    std::vector<int> lengths;
    for (const std::string &field : fields) {
        texts.push_back(field.data());
        lengths.push_back(int(field.size()));
    }
    return kelvane_run(command.c_str(), texts.data(), lengths.data(), int(texts.size()), kForm);
}

int pastes(const std::string &mode, const char *path)
{
    std::ifstream in(path);
    const std::vector<testsupport::PasteCase> cases = testsupport::pasteCases(in);
    int wrong = 0;
    for (const testsupport::PasteCase &c : cases) {
        if (mode == "--pastes") {
            std::cout << answerOf(c.command, testsupport::pastedFields(c)) << '\n';
            continue;
        }
        const calc::Outcome outcome = testsupport::pastedOutcome(c);
        std::vector<std::string> shown = outcome.captions;
        if (outcome.echo && c.shows.size() > shown.size())
            shown.push_back(*outcome.echo);
        if (outcome.refusal.has_value() != c.refused || (!c.refused && shown != c.shows)) {
            ++wrong;
            std::cout << "FAIL: " << c.written << "\n  gives: " << outcome.refusal.value_or("") << '\n';
        }
    }
    if (mode == "--check-pastes")
        std::cout << cases.size() << " paste cases, " << wrong << " wrongly answered\n";
    return wrong || cases.empty() ? 1 : 0;
}

// Each line's languages, blank-separated in their order ("(none)": no
// languages), as the form's tag.
int forms(const char *path)
{
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::vector<std::string> languages;
        for (std::string language; words >> language;)
            if (language != "(none)")
                languages.push_back(language);
        std::cout << calc::languageTagOf(calc::formOf(languages)) << '\n';
        ++lines;
    }
    return lines ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc == 2 && std::string(argv[1]) == "--layout") {
        std::cout << kelvane_layout(kForm) << '\n';
        return 0;
    }
    if (mode == "--pastes" || mode == "--check-pastes")
        return pastes(mode, argv[2]);
    if (mode == "--forms")
        return forms(argv[2]);
    if (argc != 2 && mode != "--check") {
        std::cerr << "usage: web_outcomes [--check] CASES | --layout | --pastes PASTES | --check-pastes PASTES"
                     " | --forms LANGUAGES\n";
        return 2;
    }
    std::ifstream cases(argv[argc - 1]);
    std::string line;
    int wrong = 0, checked = 0;
    while (std::getline(cases, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = testsupport::caseParts(line);
        if (mode == "--check") {
            const auto expected = testsupport::caseExpected(line);
            if (!expected)
                continue;
            ++checked;
            const testsupport::Expected got = shown(parts);
            if (got.refused != expected->refused || got.texts != expected->texts) {
                ++wrong;
                std::cout << "FAIL: " << line << "\n  shows:";
                for (const std::string &text : got.texts)
                    std::cout << " [" << text << "]";
                std::cout << '\n';
            }
            continue;
        }
        std::cout << answerOf(parts[0], std::vector<std::string>(parts.begin() + 1, parts.end())) << '\n';
    }
    if (mode == "--check")
        std::cout << checked << " cases say what they show, " << wrong << " wrongly\n";
    return wrong || (mode == "--check" && checked == 0) ? 1 : 0;
}
