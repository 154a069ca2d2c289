#include "cli/tape_cli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char Separator = numvane::LocaleDecimalSeparator();
    std::vector<std::string> Args;
    for (int i = 1; i < argc; ++i) {
        Args.emplace_back(argv[i]);
    }
    std::ios::sync_with_stdio(false);
    return numvane::RunTape(Args, std::cin, std::cout, std::cerr, Separator);
}
