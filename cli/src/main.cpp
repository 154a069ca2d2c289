// SPDX-License-Identifier: MIT
#include "cli/descriptor_output.h"
#include "cli/tape_cli.h"

#include <iostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A terminal or a pipe is read as the output comes; a file is read once it is all there.
bool OutputIsLive(int Descriptor) {
    if (::isatty(Descriptor) != 0) {
        return true;
    }
    struct stat Status {};
    return ::fstat(Descriptor, &Status) == 0 && (S_ISFIFO(Status.st_mode) || S_ISSOCK(Status.st_mode));
}

} // namespace

int main(int argc, char** argv) {
    numvane::TTapeEnvironment Environment;
    numvane::ReadLocaleSeparator(Environment);
    Environment.LiveOutput = OutputIsLive(STDOUT_FILENO);
    std::vector<std::string> Args;
    for (int I = 1; I < argc; ++I) {
        Args.emplace_back(argv[I]);
    }
    std::ios::sync_with_stdio(false);
    // Reading must not flush the output: when the output goes out is the program's own choice.
    std::cin.tie(nullptr);
    numvane::TDescriptorOutput Output(STDOUT_FILENO);
    std::ostream Out(&Output);
    return numvane::RunTape(Args, std::cin, Out, std::cerr, Environment);
}
