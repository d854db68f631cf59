// The answers of the web page's module, built natively: one line of JSON
// for each case of cases.txt. The page's test asks the WebAssembly build
// the same questions and must get the same bytes.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

extern "C" const char *kelvane_run(const char *command, const char *const *texts, const int *lengths, int count);

namespace {

void appendUtf8(std::string &out, unsigned code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

std::string unescape(const std::string &text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        if (c == 'n')
            out += '\n';
        else if (c == 'r')
            out += '\r';
        else if (c == 't')
            out += '\t';
        else if (c == 'u' && i + 4 < text.size()) {
            appendUtf8(out, unsigned(std::stoul(text.substr(i + 1, 4), nullptr, 16)));
            i += 4;
        } else
            out += c;
    }
    return out;
}

} // namespace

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
        std::vector<std::string> parts;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            parts.push_back(unescape(line.substr(start, tab - start)));
        parts.push_back(unescape(line.substr(start)));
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
