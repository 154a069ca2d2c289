#include "cli/tape_cli.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const char Separator = numvane::NumericLocaleSeparator();
    std::vector<std::string> Args;
    for (int I = 1; I < argc; ++I) {
        Args.emplace_back(argv[I]);
    }
    std::ios::sync_with_stdio(false);
    return numvane::RunTape(Args, std::cin, std::cout, std::cerr, Separator);
}
