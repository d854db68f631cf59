// The answers of the web page's module, built natively: one line of JSON
// for each case of window_cases.txt. The page's test asks the WebAssembly
// build the same questions and must get the same bytes.
//
//   web_outcomes CASES          the answers
//   web_outcomes --check CASES  fails unless every case says what it shows
//   web_outcomes --layout       the tables, as the page gets them
#include "calc/calculations.h"
#include "support/cases.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern "C" const char *kelvane_run(const char *command, const char *const *texts, const int *lengths, int count);
extern "C" const char *kelvane_layout();

namespace {

// What the core shows for the case, as the case writes it.
testsupport::Expected shown(const std::vector<std::string> &parts)
{
    const calc::Calculation *calculation = calc::findCalculation(parts[0]);
    if (!calculation)
        return {true, {"no calculation " + parts[0]}};
    const calc::Outcome outcome
        = calc::run(*calculation, std::vector<std::string>(parts.begin() + 1, parts.end()));
    if (outcome.refusal)
        return {true, {*outcome.refusal}};
    testsupport::Expected texts {false, outcome.captions};
    if (outcome.echo)
        texts.texts.push_back(*outcome.echo);
    return texts;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (argc == 2 && std::string(argv[1]) == "--layout") {
        std::cout << kelvane_layout() << '\n';
        return 0;
    }
    if (argc != 2 && mode != "--check") {
        std::cerr << "usage: web_outcomes [--check] CASES | web_outcomes --layout\n";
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
        std::vector<const char *> texts;
        std::vector<int> lengths;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            texts.push_back(parts[i].data());
            lengths.push_back(int(parts[i].size()));
        }
        std::cout << kelvane_run(parts[0].c_str(), texts.data(), lengths.data(), int(texts.size())) << '\n';
    }
    if (mode == "--check")
        std::cout << checked << " cases say what they show, " << wrong << " wrongly\n";
    return wrong || (mode == "--check" && checked == 0) ? 1 : 0;
}
