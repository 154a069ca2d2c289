// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace numvane {

// What the program's own command line asks for. Only -h, --help and --version are read; every other
// argument is left to Qt (its options such as -platform NAME) or ignored.
enum class TCommandLineRequest : std::uint8_t { Run, Help, Version };

// The request of Argv[1] to Argv[Argc - 1]: the first -h, --help or --version wins, else Run. The value after
// one of Qt's options that take a value (-platform NAME, -qwindowtitle TITLE, ...) belongs to that
// option and is never a request.
TCommandLineRequest ReadCommandLine(int Argc, const char* const* Argv);

class TTranslations;

// The texts printed for --help and --version, each ending in a line feed; the help in Catalogue's language
// (English without one).
std::string HelpText(const TTranslations* Catalogue = nullptr);
std::string VersionText();

// Answers --help or --version on Out, before anything of Qt starts (so with no display and without the
// single-instance lock), in Catalogue's language. Returns the exit status, 0, or 1 with one line on Err when
// Out could not be written; nothing when the program should run.
std::optional<int> AnswerCommandLine(int Argc, const char* const* Argv, std::FILE* Out = stdout,
                                     std::FILE* Err = stderr, const TTranslations* Catalogue = nullptr);

} // namespace numvane
