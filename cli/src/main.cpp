// SPDX-License-Identifier: MIT
#include "cli/descriptor_output.h"
#include "cli/tape_cli.h"
#include "message_text.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <sys/stat.h>
#include <system_error>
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

// The messages' catalogues: NUMVANE_LOCALE_DIR relative to the program's own folder, read through /proc so
// that a link to the program finds them too; the installed folder when the program's path cannot be read.
std::string LocaleFolder() {
    // std::filesystem reads the link inside the C++ library: a readlink call of our own that the compiler
    // proves safe stays unfortified, and the package's hardening check counts it against the program.
    std::error_code Error;
    const std::string Program = std::filesystem::read_symlink("/proc/self/exe", Error).string();
    if (Error || Program.empty()) {
        return NUMVANE_INSTALLED_LOCALE_DIR;
    }
    return Program.substr(0, Program.rfind('/') + 1) + NUMVANE_LOCALE_DIR;
}

} // namespace

int main(int argc, char** argv) {
    numvane::UseUserLanguage(LocaleFolder().c_str());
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
