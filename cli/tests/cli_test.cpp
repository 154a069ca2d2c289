#include "cli/tape_cli.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace numvane {
namespace {

struct TRunResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

TRunResult RunInProcess(const std::vector<std::string>& Args, const std::string& Input = "",
                        char LocaleSeparator = '.') {
    std::istringstream In(Input);
    std::ostringstream Out;
    std::ostringstream Err;
    TRunResult Result;
    Result.Status = RunTape(Args, In, Out, Err, LocaleSeparator);
    Result.Out = Out.str();
    Result.Err = Err.str();
    return Result;
}

std::string Blanks(std::size_t Count) {
    return std::string(Count, ' ');
}

// The tape of 5 + 3 = at width 20, line by line.
const std::string FivePlusThreeTape =
    Blanks(17) + "5 +\n" + Blanks(17) + "3 =\n" + "002\n" + Blanks(14) + "8.00 *\n" + std::string(20, '_') + "\n";

// ---- Arguments ----

struct TArgumentCase {
    const char* Name;
    std::vector<std::string> Args;
    bool Ok;
    // Checked only when Ok.
    std::int32_t Decimals = 2;
    std::int32_t Width = 20;
    std::string Keys{};
    bool Display = false;
};

TEST(TapeArgumentsTest, GnuFormsAndStrictValues) {
    const TArgumentCase Cases[] = {
        {"defaults", {}, true},
        {"long_with_blank", {"--width", "12"}, true, 2, 12},
        {"long_with_equals", {"--width=12"}, true, 2, 12},
        {"short_with_blank", {"-w", "12"}, true, 2, 12},
        {"short_attached", {"-w12"}, true, 2, 12},
        {"unique_prefix", {"--wid=12"}, true, 2, 12},
        {"negative_decimals_attached", {"-d-2"}, true, -2},
        {"negative_decimals_next_argument", {"--decimals", "-2"}, true, -2},
        {"smallest_decimals", {"--decimals=-2147483648"}, true, INT32_MIN},
        {"largest_decimals", {"-d", "2147483647"}, true, INT32_MAX},
        {"width_zero", {"-w0"}, true, 2, 0},
        {"width_largest", {"-w10000"}, true, 2, 10000},
        {"last_value_wins", {"-w5", "-w7"}, true, 2, 7},
        {"operands_between_options", {"5", "--display", "+3="}, true, 2, 20, "5+3=", true},
        {"lone_dash_is_keys", {"5", "-", "3", "="}, true, 2, 20, "5-3="},
        {"double_dash_ends_options", {"--", "-5=", "--display"}, true, 2, 20, "-5=--display"},
        {"decimals_overflow", {"--decimals=2147483648"}, false},
        {"decimals_underflow", {"-d", "-2147483649"}, false},
        {"decimals_not_integer", {"-d", "1.5"}, false},
        {"decimals_exponent", {"-d", "1e3"}, false},
        {"decimals_leading_blank", {"--decimals= 5"}, false},
        {"decimals_trailing_garbage", {"-d5x"}, false},
        {"decimals_empty", {"--decimals="}, false},
        {"decimals_missing", {"--decimals"}, false},
        {"short_value_missing", {"-w"}, false},
        {"width_negative", {"--width=-1"}, false},
        {"width_too_large", {"--width=10001"}, false},
        {"width_huge", {"--width=99999999999999999999"}, false},
        {"separator_two_chars", {"--separator=ab"}, false},
        {"separator_empty", {"--separator="}, false},
        {"separator_non_ascii", {"--separator=\xC3\xA9"}, false},
        {"separator_control", {"--separator=\t"}, false},
        {"decimal_point_digit", {"--decimal-point=5"}, false},
        {"decimal_point_plus", {"--decimal-point=+"}, false},
        {"decimal_point_exponent_letter", {"--decimal-point=E"}, false},
        {"ambiguous_prefix", {"--s=x"}, false},
        {"unknown_long", {"--bogus"}, false},
        {"unknown_short", {"-x"}, false},
        {"number_looks_like_option", {"-5="}, false},
        {"flag_with_value", {"--display=yes"}, false},
    };
    for (const TArgumentCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTapeOptions Options;
        std::string Error;
        const bool Ok = ParseTapeArguments(Case.Args, '.', Options, Error);
        ASSERT_EQ(Ok, Case.Ok) << Error;
        if (Ok) {
            EXPECT_EQ(Options.Decimals, Case.Decimals);
            EXPECT_EQ(Options.Width, Case.Width);
            EXPECT_EQ(Options.Keys, Case.Keys);
            EXPECT_EQ(Options.Display, Case.Display);
        } else {
            EXPECT_FALSE(Error.empty());
            EXPECT_EQ(Error.find('\n'), std::string::npos);
        }
    }
}

TEST(TapeArgumentsTest, CharacterOptionsAndFlags) {
    TTapeOptions Options;
    std::string Error;
    ASSERT_TRUE(ParseTapeArguments({"--separator", "=", "--decimal-point=,", "--separate-percent", "--no-item-count"},
                                   '.', Options, Error));
    EXPECT_EQ(Options.SeparatorChar, '=');
    EXPECT_EQ(Options.DecimalPoint, ',');
    EXPECT_TRUE(Options.SeparatePercent);
    EXPECT_FALSE(Options.ItemCount);
    EXPECT_FALSE(Options.HasKeys);

    ASSERT_TRUE(ParseTapeArguments({""}, ',', Options, Error));
    EXPECT_EQ(Options.DecimalPoint, ',') << "the locale's separator is the default";
    EXPECT_TRUE(Options.HasKeys) << "an empty KEYS argument still means no standard input";
}

TEST(TapeArgumentsTest, ErrorsNameTheProblem) {
    TTapeOptions Options;
    std::string Error;
    EXPECT_FALSE(ParseTapeArguments({"--s"}, '.', Options, Error));
    EXPECT_NE(Error.find("--separate-percent"), std::string::npos) << Error;
    EXPECT_NE(Error.find("--separator"), std::string::npos) << Error;
    EXPECT_FALSE(ParseTapeArguments({"-w", "abc"}, '.', Options, Error));
    EXPECT_NE(Error.find("'abc'"), std::string::npos) << Error;
    EXPECT_NE(Error.find("-w"), std::string::npos) << Error;
    EXPECT_FALSE(ParseTapeArguments({"--bogus\x1b[2J"}, '.', Options, Error));
    EXPECT_EQ(Error.find('\x1b'), std::string::npos) << "control characters are shown escaped";
}

// ---- Key sequences ----

struct TKeysCase {
    const char* Name;
    std::string Text;
    char Separator;
    std::vector<TCalculatorButton> Expected;
};

TEST(KeySequenceTest, CharactersAndNames) {
    const TKeysCase Cases[] = {
        {"plain_sum", "12+3=", '.', {cbtDigit1, cbtDigit2, cbtPlus, cbtDigit3, cbtEquals}},
        {"captions",
         "{CT}{Back}{CE}{C}{MC}{MR}{MS}{M+}{M-}{Sqrt}{1/x}{+/-}",
         '.',
         {cbtClearTape, cbtBackspace, cbtClearEntry, cbtClearAll, cbtMemoryClear, cbtMemoryRecall, cbtMemoryStore,
          cbtMemoryPlus, cbtMemoryMinus, cbtSquareRoot, cbtReciprocal, cbtPlusMinus}},
        {"keyboard_keys", "{Enter}{Esc}{Del}{F9}", '.', {cbtEquals, cbtClearAll, cbtClearEntry, cbtPlusMinus}},
        {"blanks_letters_and_lone_brace_do_nothing", " a R } x", '.', {}},
        {"sqrt_and_reciprocal_characters", "@r", '.', {cbtSquareRoot, cbtReciprocal}},
        {"control_characters_as_on_the_keyboard",
         "\x1b\b\x0c\x12\x10\x13\x14",
         '.',
         {cbtClearAll, cbtBackspace, cbtMemoryClear, cbtMemoryRecall, cbtMemoryPlus, cbtMemoryMinus, cbtClearTape}},
        {"copy_paste_and_enter_characters_do_nothing", "\x03\x16\r\n", '.', {}},
        {"comma_with_comma_separator", "1,5.", ',', {cbtDigit1, cbtPoint, cbtDigit5, cbtPoint}},
        {"comma_with_point_separator", "1,5", '.', {cbtDigit1, cbtDigit5}},
        {"utf8_bytes_do_nothing",
         "\xC2\xB7"
         "1",
         '.',
         {cbtDigit1}},
    };
    for (const TKeysCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        std::vector<TCalculatorButton> Presses;
        std::string Error;
        ASSERT_TRUE(ParseKeySequence(Case.Text, Case.Separator, Presses, Error)) << Error;
        EXPECT_EQ(Presses, Case.Expected);
    }
}

TEST(KeySequenceTest, BadNamesAreRefusedWhole) {
    const std::pair<const char*, std::string> Cases[] = {
        {"wrong_case", "5{sqrt}"}, {"empty_name", "5{}"}, {"unclosed", "5+{Sqrt"},
        {"lone_open", "{"},        {"nested", "{C{CE}}"}, {"digit_name", "{5}"},
    };
    for (const auto& [Name, Text] : Cases) {
        SCOPED_TRACE(Name);
        std::vector<TCalculatorButton> Presses{cbtDigit9};
        std::string Error;
        EXPECT_FALSE(ParseKeySequence(Text, '.', Presses, Error));
        EXPECT_EQ(Presses, std::vector<TCalculatorButton>{cbtDigit9}) << "nothing of a refused sequence is kept";
        EXPECT_FALSE(Error.empty());
    }
}

// ---- Running ----

struct TRunCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Expected;
};

TEST(RunTapeTest, TapeAndDisplayOutput) {
    const std::string Rule20(20, '_');
    const TRunCase Cases[] = {
        {"five_plus_three_tape", {"5+3="}, FivePlusThreeTape},
        {"keys_joined_across_arguments", {"5+", "3", "="}, FivePlusThreeTape},
        {"blanks_do_nothing", {"5 + 3 ="}, FivePlusThreeTape},
        {"names_for_keyboard_keys", {"5+3{Enter}"}, FivePlusThreeTape},
        {"clear_tape_prints_nothing", {"5+3={CT}"}, FivePlusThreeTape},
        {"second_equals_prints_nothing", {"5+3=="}, FivePlusThreeTape},
        {"display_after_sum", {"--display", "5+3="}, Blanks(14) + "8.00  \n"},
        {"display_after_reset_is_unformatted_zero", {"--display", ""}, Blanks(17) + "0  \n"},
        {"display_shows_the_entry_as_typed", {"--display", "12.5"}, Blanks(14) + "12.5  \n"},
        {"error_display", {"--display", "5/0="}, Blanks(11) + "****** " + "  \n"},
        {"narrow_tape",
         {"-w", "12", "5+3="},
         Blanks(9) + "5 +\n" + Blanks(9) + "3 =\n002\n" + Blanks(6) + "8.00 *\n" + std::string(12, '_') + "\n"},
        {"width_zero_unpadded", {"-w0", "5+3="}, "5 +\n3 =\n002\n8.00 *\n\n"},
        {"no_item_count",
         {"--no-item-count", "5+3="},
         Blanks(17) + "5 +\n" + Blanks(17) + "3 =\n" + Blanks(14) + "8.00 *\n" + Rule20 + "\n"},
        {"separator_character", {"--separator=-", "--", "5+{Esc}"}, Blanks(17) + "5 +\n" + std::string(20, '-') + "\n"},
        {"percent_completes_the_sum",
         {"200+10%="},
         Blanks(15) + "200 +\n" + Blanks(16) + "10 %\n" + Blanks(12) + "220.00 =\n"},
        {"separate_percent",
         {"--separate-percent", "200+10%="},
         Blanks(15) + "200 +\n" + Blanks(16) + "10 %\n" + Blanks(13) + "20.00 =\n001\n" + Blanks(12) + "220.00 *\n" +
             Rule20 + "\n"},
        {"decimals_zero", {"-d0", "--display", "1/3="}, " 0.333333333333333  \n"},
        {"fixed_point_entry", {"-d", "-2", "--display", "537"}, Blanks(14) + "5.37  \n"},
        {"decimal_point_option", {"--decimal-point=,", "--display", "1,5+1.5="}, Blanks(14) + "3,00  \n"},
        {"sequence_starting_with_minus", {"--display", "--", "-5="}, Blanks(13) + "-5.00  \n"},
        {"memory_keys", {"--display", "8-3{M+}={C}{MR}"}, Blanks(14) + "3.00  \n"},
    };
    for (const TRunCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TRunResult Result = RunInProcess(Case.Args);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Case.Expected);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(RunTapeTest, LocaleSeparatorIsTheDefault) {
    const TRunResult Comma = RunInProcess({"--display", "1,5+1.5="}, "", ',');
    EXPECT_EQ(Comma.Out, Blanks(14) + "3,00  \n");
    const TRunResult Point = RunInProcess({"--display", "1,5+1.5="}, "", '.');
    EXPECT_EQ(Point.Out, Blanks(13) + "16.50  \n") << "a comma does nothing in a point locale";
}

TEST(RunTapeTest, UsageErrorsProcessNothing) {
    const std::vector<std::vector<std::string>> Cases = {
        {"--bogus", "5+3="}, {"5+3=", "-w"}, {"5+3=", "{Nope}"}, {"5+3={Sqrt"}, {"--width=-3", "5+3="},
    };
    for (const auto& Args : Cases) {
        SCOPED_TRACE(Args.front() + " " + Args.back());
        const TRunResult Result = RunInProcess(Args, "7=\n");
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Out, "");
        ASSERT_FALSE(Result.Err.empty());
        EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line: " << Result.Err;
    }
    EXPECT_NE(RunInProcess({"5{Nope}"}).Err.find("{Nope}"), std::string::npos);
}

TEST(RunTapeTest, StandardInputLineByLine) {
    // The calculation goes on across lines; the last line needs no line end.
    EXPECT_EQ(RunInProcess({}, "5+\n3\n=").Out, FivePlusThreeTape);
    EXPECT_EQ(RunInProcess({"--display"}, "5+\n3\n\n=\n").Out,
              Blanks(14) + "5.00  \n" + Blanks(17) + "3  \n" + Blanks(17) + "3  \n" + Blanks(14) + "8.00  \n");
    EXPECT_EQ(RunInProcess({}, "").Out, "");
}

TEST(RunTapeTest, BadInputLineIsRefusedAndTheRestGoesOn) {
    const TRunResult Result = RunInProcess({"--display"}, "5+\n3{Bad}9=\n3=\n");
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Out, Blanks(14) + "5.00  \n" + Blanks(14) + "5.00  \n" + Blanks(14) + "8.00  \n");
    EXPECT_NE(Result.Err.find("line 2"), std::string::npos) << Result.Err;
    EXPECT_NE(Result.Err.find("{Bad}"), std::string::npos) << Result.Err;
}

TEST(RunTapeTest, HelpAndVersion) {
    const TRunResult Help = RunInProcess({"5+3=", "--help"});
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Out, TapeHelpText());
    const TRunResult Version = RunInProcess({"--version"});
    EXPECT_EQ(Version.Status, 0);
    EXPECT_EQ(Version.Out.rfind("numvane-tape ", 0), 0U) << Version.Out;
}

TEST(RunTapeTest, LongRunsStayCorrect) {
    // Many totals: the blank paper runs out and lines keep coming one per append.
    std::string Input;
    for (int I = 0; I < 200; ++I) {
        Input += "1+1=\n";
    }
    const TRunResult Result = RunInProcess({}, Input);
    std::string Expected;
    for (int I = 0; I < 200; ++I) {
        Expected +=
            Blanks(17) + "1 +\n" + Blanks(17) + "1 =\n002\n" + Blanks(14) + "2.00 *\n" + std::string(20, '_') + "\n";
    }
    EXPECT_EQ(Result.Out, Expected);
}

// ---- The real program ----

std::string PidText() {
    std::array<char, 16> Buffer{};
    const auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), getpid());
    return std::string(Buffer.data(), Result.ptr);
}

TRunResult RunProgram(const std::string& Arguments, const std::string& Input = "") {
    // One file per test and process: ctest runs the tests of this program in parallel.
    const std::string ErrFile = ::testing::TempDir() + "numvane_tape_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + PidText() +
                                ".err";
    std::string Command = "LC_ALL=C ";
    if (!Input.empty()) {
        // Input is printf's format: a backslash and n in it become a line end.
        Command += "printf '" + Input + "' | ";
    }
    Command += std::string(NUMVANE_TAPE_PROGRAM) + " " + Arguments + " 2>" + ErrFile;
    TRunResult Result;
    FILE* Pipe = popen(Command.c_str(), "r");
    if (Pipe == nullptr) {
        return Result;
    }
    std::array<char, 256> Buffer{};
    std::size_t Count = 0;
    while ((Count = std::fread(Buffer.data(), 1, Buffer.size(), Pipe)) > 0) {
        Result.Out.append(Buffer.data(), Count);
    }
    const int Raw = pclose(Pipe);
    Result.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    if (FILE* Err = std::fopen(ErrFile.c_str(), "r")) {
        while ((Count = std::fread(Buffer.data(), 1, Buffer.size(), Err)) > 0) {
            Result.Err.append(Buffer.data(), Count);
        }
        std::fclose(Err);
    }
    std::remove(ErrFile.c_str());
    return Result;
}

TEST(TapeProgramTest, PrintsTheTapeOfASum) {
    const TRunResult Result = RunProgram("'5+3='");
    EXPECT_EQ(Result.Status, 0);
    EXPECT_EQ(Result.Out, FivePlusThreeTape);
    EXPECT_EQ(Result.Err, "");
}

TEST(TapeProgramTest, ReadsStandardInputAndReportsBadLines) {
    const TRunResult Result = RunProgram("--display", "5+3=\\n{x}\\n");
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Out, Blanks(14) + "8.00  \n" + Blanks(14) + "8.00  \n");
    EXPECT_NE(Result.Err.find("line 2"), std::string::npos) << Result.Err;
}

TEST(TapeProgramTest, UnknownOptionExitsTwoWithNothingOnStdout) {
    const TRunResult Result = RunProgram("--bogus '5+3='");
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Out, "");
    EXPECT_NE(Result.Err.find("--bogus"), std::string::npos) << Result.Err;
}

} // namespace
} // namespace numvane
