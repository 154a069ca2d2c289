// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "app/complain.h"
#include "numvane/version_notice.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace numvane {

namespace {

// Qt's own options that take the next argument as their value. Qt also accepts each with two dashes.
constexpr std::array<std::string_view, 15> QtValueOptions = {
    "-platform",
    "-platformpluginpath",
    "-platformtheme",
    "-plugin",
    "-qwindowgeometry",
    "-geometry",
    "-qwindowtitle",
    "-title",
    "-qwindowicon",
    "-icon",
    "-session",
    "-display",
    "-name",
    "-style",
    "-stylesheet",
};

bool TakesQtValue(std::string_view Arg) {
    if (Arg.size() > 2 && Arg.substr(0, 2) == "--") {
        Arg.remove_prefix(1);
    }
    for (std::string_view Option : QtValueOptions) {
        if (Arg == Option) {
            return true;
        }
    }
    return false;
}

} // namespace

TCommandLineRequest ReadCommandLine(int Argc, const char* const* Argv) {
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I] == nullptr ? std::string_view() : Argv[I];
        if (Arg == "--help" || Arg == "-h") {
            return TCommandLineRequest::Help;
        }
        if (Arg == "--version") {
            return TCommandLineRequest::Version;
        }
        if (TakesQtValue(Arg)) {
            ++I;
        }
    }
    return TCommandLineRequest::Run;
}

std::string HelpText() {
    return R"(Usage: numvane [-h | --help | --version]
The adding-machine calculator with a printing paper tape: one small window that
stays on top. Only one copy runs in a session; starting it again brings the
running window to the front.

Options:
  -h, --help   show this help and exit
  --version    show the version and exit

Other arguments are ignored, except the Qt toolkit's own options such as
-platform NAME. The keyboard map is in numvane(1); numvane-tape(1) is the same
adding machine on a terminal.
)";
}

std::string VersionText() {
    return std::string("numvane ") + NUMVANE_VERSION + "\n" + VersionNotice;
}

std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv, std::FILE* Out, std::FILE* Err) {
    const TCommandLineRequest Request = ReadCommandLine(Argc, Argv);
    if (Request == TCommandLineRequest::Run) {
        return std::nullopt;
    }
    const std::string Text = Request == TCommandLineRequest::Help ? HelpText() : VersionText();
    // A full disk or a closed pipe shows only at the flush; errno then names it.
    errno = 0;
    const bool Written = std::fwrite(Text.data(), 1, Text.size(), Out) == Text.size() && std::fflush(Out) == 0;
    if (!Written) {
        Complain(std::string("cannot write to standard output: ") + (errno != 0 ? std::strerror(errno) : "write error"),
                 Err);
        return 1;
    }
    return 0;
}

} // namespace numvane
