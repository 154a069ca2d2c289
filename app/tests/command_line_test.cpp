// SPDX-License-Identifier: MIT
#include "app/command_line.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace numvane {
namespace {

// TArgv builds an argument array the way a program receives it. Element zero is the program's own
// name, so the given words start at index one and Argc counts the name too. For example,
// TArgv{"--help"} gives Argc 2 and Argv()[1] "--help".
struct TArgv {
    std::vector<const char*> Items;
    TArgv(std::initializer_list<const char*> Args) : Items{"numvane"} { Items.insert(Items.end(), Args); }
    int Argc() const { return static_cast<int>(Items.size()); }
    const char* const* Argv() const { return Items.data(); }
};

// ReadAll rewinds first, because the code under test leaves the position at the end of what it
// wrote. It then reads in 256-byte chunks until fread returns 0, so a file nobody wrote to gives
// an empty string.
std::string ReadAll(std::FILE* File) {
    std::rewind(File);
    std::string Text;
    char Buffer[256];
    std::size_t Count = 0;
    while ((Count = std::fread(Buffer, 1, sizeof Buffer, File)) > 0) {
        Text.append(Buffer, Count);
    }
    return Text;
}

// The table pins the rules of ReadCommandLine. Only the exact spellings --help, -h and --version
// count, and the first one seen decides. A Qt option that takes a value, such as -platform,
// swallows the next word, so a --help there is its value and the result is Run. A value joined
// with '=' swallows nothing, and a flag such as -reverse takes no value.
TEST(CommandLineTest, ReadsOnlyHelpAndVersionAndLeavesQtItsValues) {
    using enum TCommandLineRequest;
    const struct {
        const char* Name;
        TArgv Args;
        TCommandLineRequest Expected;
    } Cases[] = {
        {"nothing", {}, Run},
        {"help", {"--help"}, Help},
        {"short help", {"-h"}, Help},
        {"version", {"--version"}, Version},
        {"first of the two wins", {"--version", "--help"}, Version},
        {"after ignored words", {"5+3=", "-x", "--help"}, Help},
        {"other spellings are ignored", {"-H", "-v", "--Help", "--help=1", "-help", "--versio"}, Run},
        {"after a Qt option and its value", {"-platform", "offscreen", "--version"}, Version},
        {"a Qt option's value", {"-qwindowtitle", "--help"}, Run},
        {"a Qt option with two dashes", {"--platform", "--version"}, Run},
        {"a Qt option's value written with =", {"-style=--help", "--help"}, Help},
        {"a Qt option at the end", {"-platform"}, Run},
        {"a Qt flag takes no value", {"-reverse", "--help"}, Help},
    };
    // Every case shares one EXPECT line, so SCOPED_TRACE adds the case's name to any failure.
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ReadCommandLine(Case.Args.Argc(), Case.Args.Argv()), Case.Expected);
    }
}

TEST(CommandLineTest, PrintsTheAnswerAndExitsZero) {
    std::FILE* Out = std::tmpfile();
    std::FILE* Err = std::tmpfile();
    ASSERT_NE(Out, nullptr);
    ASSERT_NE(Err, nullptr);
    const TArgv Version{"--version"};
    EXPECT_EQ(AnswerCommandLine(Version.Argc(), Version.Argv(), Out, Err), 0);
    EXPECT_EQ(ReadAll(Out), VersionText());
    // rfind starting at 0 returns 0 only when the text begins with "numvane ", so this is a prefix
    // test.
    EXPECT_EQ(VersionText().rfind("numvane ", 0), 0U) << VersionText();
    // GNU style: the copyright and the licence follow the version.
    EXPECT_NE(VersionText().find("\nCopyright (C) 2026 The Numvane developers\nLicense MIT"), std::string::npos)
        << VersionText();
    // A successful answer writes nothing to the error stream.
    EXPECT_EQ(ReadAll(Err), "");
    std::fclose(Out);
    std::fclose(Err);

    const TArgv Run{"-platform", "offscreen", "anything"};
    // Null streams are passed here, so a normal run must be answered with an empty optional and
    // nothing written.
    EXPECT_FALSE(AnswerCommandLine(Run.Argc(), Run.Argv(), nullptr, nullptr).has_value());
}

// Each line runs from Start to the next newline and must be at most 80 characters. The text ends
// with '\n' (checked above), so find never returns npos inside the loop and End - Start is always
// a real line length.
TEST(CommandLineTest, HelpFitsEightyColumns) {
    const std::string Text = HelpText();
    ASSERT_FALSE(Text.empty());
    EXPECT_EQ(Text.back(), '\n');
    std::size_t Start = 0;
    while (Start < Text.size()) {
        const std::size_t End = Text.find('\n', Start);
        EXPECT_LE(End - Start, 80U) << Text.substr(Start, End - Start);
        Start = End + 1;
    }
}

// /dev/full opens but fails every write, which makes the output stream fail. The answer must be
// status 1 and one message line on Err that names the program. Where the device does not exist,
// the test is skipped.
TEST(CommandLineTest, AFullDiskIsReportedWithStatusOne) {
    std::FILE* Full = std::fopen("/dev/full", "w");
    if (Full == nullptr) {
        GTEST_SKIP() << "no /dev/full here";
    }
    std::FILE* Err = std::tmpfile();
    ASSERT_NE(Err, nullptr);
    const TArgv Help{"--help"};
    EXPECT_EQ(AnswerCommandLine(Help.Argc(), Help.Argv(), Full, Err), 1);
    const std::string Message = ReadAll(Err);
    EXPECT_EQ(Message.rfind("numvane: cannot write to standard output: ", 0), 0U) << Message;
    // The only newline is the last character, so the message is exactly one line.
    EXPECT_EQ(Message.find('\n'), Message.size() - 1) << Message;
    std::fclose(Full);
    std::fclose(Err);
}

} // namespace
} // namespace numvane
