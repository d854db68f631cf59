// The answers of the web page's module, built natively: one line of JSON
// for each case of cases.txt. The page's test asks the WebAssembly build
// the same questions and must get the same bytes.
#include "support/cases.h"

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern "C" const char *kelvane_run(const char *command, const char *const *texts, const int *lengths, int count);

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: web_outcomes CASES\n";
        return 2;
    }
    std::ifstream cases(argv[1]);
    std::string line;
    while (std::getline(cases, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> parts = testsupport::caseParts(line);
        std::vector<const char *> texts;
        std::vector<int> lengths;
        for (std::size_t i = 1; i < parts.size(); ++i) {
            texts.push_back(parts[i].data());
            lengths.push_back(int(parts[i].size()));
        }
        std::cout << kelvane_run(parts[0].c_str(), texts.data(), lengths.data(), int(texts.size())) << '\n';
    }
    return 0;
}
