// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include "app/complain.h"
#include "app/translations.h"
#include "numvane/version_notice.h"

#include <QCoreApplication>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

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

// "--platform" loses one dash and matches "-platform"; an argument of exactly "--" is left whole
// and matches nothing.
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

// Source as Catalogue gives it in the context of the command line's texts; English without a catalogue.
QString Translated(const TTranslations* Catalogue, const char* Source) {
    return Catalogue != nullptr ? Catalogue->Translate("numvane::TCommandLine", Source) : QString::fromUtf8(Source);
}

// The options the help lists, each with what it does, and the column the descriptions start at.
constexpr std::size_t HelpOptionWidth = 13;
// Each option is padded to HelpOptionWidth: "-h, --help" has 10 characters and gets 3 blanks,
// "--version" has 9 and gets 4.
constexpr std::pair<std::string_view, const char*> HelpOptions[] = {
    {"-h, --help", QT_TRANSLATE_NOOP("numvane::TCommandLine", "show this help and exit")},
    {"--version", QT_TRANSLATE_NOOP("numvane::TCommandLine", "show the version and exit")},
};

} // namespace

// Reads the arguments in order, from the one after the program name; the first help or version
// request wins, and a null entry counts as empty.
TCommandLineRequest ReadCommandLine(int Argc, const char* const* Argv) {
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Arg = Argv[I] == nullptr ? std::string_view() : Argv[I];
        if (Arg == "--help" || Arg == "-h") {
            return TCommandLineRequest::Help;
        }
        if (Arg == "--version") {
            return TCommandLineRequest::Version;
        }
        // Skips the value of a Qt option, so in "numvane -title --version" the "--version" is the
        // window title and the answer is Run.
        if (TakesQtValue(Arg)) {
            ++I;
        }
    }
    return TCommandLineRequest::Run;
}

// Each paragraph is translated on its own; a missing translation leaves the English text, so the
// help always has all of its parts.
std::string HelpText(const TTranslations* Catalogue) {
    const auto Tr = [Catalogue](const char* Source) { return Translated(Catalogue, Source).toStdString(); };
    std::string Text =
        Tr(QT_TRANSLATE_NOOP("numvane::TCommandLine", "Usage: numvane [-h | --help | --version]")) + "\n";
    Text += Tr(QT_TRANSLATE_NOOP("numvane::TCommandLine",
                                 "The adding-machine calculator with a printing paper tape: one small window that\n"
                                 "stays on top. Only one copy runs in a session; starting it again brings the\n"
                                 "running window to the front.\n"));
    Text += "\n" + Tr(QT_TRANSLATE_NOOP("numvane::TCommandLine", "Options:")) + "\n";
    for (const auto& [Option, Purpose] : HelpOptions) {
        Text += "  " + std::string(Option) + std::string(HelpOptionWidth - Option.size(), ' ') + Tr(Purpose) + "\n";
    }
    Text +=
        "\n" + Tr(QT_TRANSLATE_NOOP("numvane::TCommandLine",
                                    "Other arguments are ignored, except the Qt toolkit's own options such as\n"
                                    "-platform NAME. The keyboard map is in numvane(1); numvane-tape(1) is the same\n"
                                    "adding machine on a terminal.\n"));
    return Text;
}

// The program name and version on one line, then the version notice.
std::string VersionText() {
    return std::string("numvane ") + NUMVANE_VERSION + "\n" + VersionNotice;
}

// Nothing means no answer was asked for and the program should start; otherwise the exit status: 0
// when the text was written, 1 when it was not.
std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv, std::FILE* Out, std::FILE* Err,
                                     const TTranslations* Catalogue) {
    const TCommandLineRequest Request = ReadCommandLine(Argc, Argv);
    if (Request == TCommandLineRequest::Run) {
        return std::nullopt;
    }
    const std::string Text = Request == TCommandLineRequest::Help ? HelpText(Catalogue) : VersionText();
    // A full disk or a closed pipe shows only at the flush; errno then names it.
    errno = 0;
    // A short fwrite counts as a failure and skips the flush; a flush that fails counts too.
    const bool Written = std::fwrite(Text.data(), 1, Text.size(), Out) == Text.size() && std::fflush(Out) == 0;
    if (!Written) {
        // Some failures leave errno at 0; the message then says only "write error".
        const char* Why = errno != 0 ? std::strerror(errno) : "write error";
        Complain(
            Translated(Catalogue, QT_TRANSLATE_NOOP("numvane::TCommandLine", "cannot write to standard output: %1"))
                .arg(QString::fromLocal8Bit(Why))
                .toStdString(),
            Err);
        return 1;
    }
    return 0;
}

} // namespace numvane
