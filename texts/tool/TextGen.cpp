// Build-time tool: quarn_textgen OUTPUT.cpp INPUT.txt...
// Compiles the text files into the program's text table; any fault stops the
// build with the file and line of each one.
#include "TextTable.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarn_textgen OUTPUT.cpp INPUT.txt...\n");
        return 2;
    }
    std::vector<textgen::TextEntry> entries;
    std::vector<std::string> errors;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            errors.push_back(std::string(argv[i]) + ": cannot be read");
            continue;
        }
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        textgen::ParseTextFile(argv[i], content, entries, errors);
    }
    textgen::SortAndCheckIds(entries, errors);
    if (!errors.empty()) {
        for (const std::string& error : errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string source = textgen::GenerateTableSource(entries);

    // Rewrite the output only when it changes, so that nothing is rebuilt
    // for a comment edit.
    std::ifstream old(argv[1], std::ios::binary);
    if (old) {
        const std::string previous((std::istreambuf_iterator<char>(old)), std::istreambuf_iterator<char>());
        if (previous == source)
            return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << source;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[1]);
        return 1;
    }
    return 0;
}
