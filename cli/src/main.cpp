// SPDX-License-Identifier: MIT
#include "cli/descriptor_output.h"
#include "cli/tape_cli.h"
#include "message_text.h"

#include <array>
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

// The messages' catalogues: NUMVANE_LOCALE_DIR relative to the program's own folder, read through /proc so
// that a link to the program finds them too; the installed folder when the program's path cannot be read.
std::string LocaleFolder() {
    std::array<char, 4096> Path{};
    const ssize_t Size = ::readlink("/proc/self/exe", Path.data(), Path.size() - 1);
    if (Size <= 0) {
        return NUMVANE_INSTALLED_LOCALE_DIR;
    }
    const std::string Program(Path.data(), static_cast<std::size_t>(Size));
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
