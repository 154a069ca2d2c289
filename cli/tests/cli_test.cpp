// SPDX-License-Identifier: MIT
#include "cli/tape_cli.h"
#include "testing/test_locale.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace numvane {
namespace {

// Result of one run. Status stays -1 when nothing filled it in: RunProgram returns it untouched if
// popen fails, and RunShell sets -1 when the shell did not exit normally.
struct TRunResult {
    int Status = -1;
    std::string Out;
    std::string Err;
};

// Runs RunTape on string streams with no process and no real locale. Input is all of standard
// input. LocaleSeparator stands for the decimal mark the locale would supply, and Environment
// carries the other knobs, such as MissingLocale, KeyLimit and ReadSize.
TRunResult RunInProcess(const std::vector<std::string>& Args, const std::string& Input = "", char LocaleSeparator = '.',
                        TTapeEnvironment Environment = {}) {
    std::istringstream In(Input);
    std::ostringstream Out;
    std::ostringstream Err;
    TRunResult Result;
    // Set after Environment is taken by value, so the LocaleSeparator argument always wins over
    // any separator already in a caller's Environment; callers that pass an environment still pass
    // the separator before it.
    Environment.LocaleSeparator = LocaleSeparator;
    // The return value is the exit status that a real run would have. The cases below use 0 for
    // success, 1 for a failed read or write, 2 for a usage error or refused keys, and 3 for an
    // error display.
    Result.Status = RunTape(Args, In, Out, Err, Environment);
    Result.Out = Out.str();
    Result.Err = Err.str();
    return Result;
}

// Padding helper: Blanks(17) + "5 +" is a 20-column tape line.
std::string Blanks(std::size_t Count) {
    return std::string(Count, ' ');
}

// The tape of 5 + 3 = at width 20, line by line.
const std::string FivePlusThreeTape =
    Blanks(17) + "5 +\n" + Blanks(17) + "3 =\n" + "002\n" + Blanks(14) + "8.00 *\n" + std::string(20, '_') + "\n";

// ---- Arguments ----

struct TArgumentCase {
    // Shown by SCOPED_TRACE, so a failing case names itself.
    const char* Name;
    std::vector<std::string> Args;
    // Whether ParseTapeArguments is expected to accept Args; when false, the remaining fields are
    // not checked.
    bool Ok;
    // Checked only when Ok.
    std::int32_t Decimals = 2;
    // With Decimals, Keys and Output, these defaults match what the "defaults" case expects from
    // an empty argument list: 2 decimals, width 20, no keys, tape output.
    std::int32_t Width = 20;
    std::string Keys{};
    TTapeOutput Output = TTapeOutput::Tape;
};

// The KEYS arguments joined, as they are typed.
std::string JoinedKeys(const TTapeOptions& Options) {
    // Concatenates with nothing in between, so {"5", "--display", "+3="} yields "5+3=" and can be
    // compared with one string.
    std::string Keys;
    for (const TKeysArgument& Argument : Options.KeyArguments) {
        Keys += Argument.Text;
    }
    return Keys;
}

TEST(TapeArgumentsTest, GnuFormsAndStrictValues) {
    // Cases use positional aggregate initialisation in the order Name, Args, Ok, Decimals, Width,
    // Keys, Output; omitted trailing fields keep the defaults. {"width_zero", {"-w0"}, true, 2, 0}
    // therefore expects 2 decimals and width 0. Together the cases pin decimals to the whole int32
    // range, width to 0..10000 inclusive, and a --total, --display or --csv pair other than a
    // repeat of the same one to a usage error.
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
        {"operands_between_options", {"5", "--display", "+3="}, true, 2, 20, "5+3=", TTapeOutput::Display},
        {"plus_sign_decimals_next_argument", {"-d", "+5"}, true, 5},
        {"plus_sign_decimals_attached", {"-d+5"}, true, 5},
        {"plus_sign_width", {"--width=+12"}, true, 2, 12},
        {"sum_short_and_total", {"-s", "--total"}, true, 2, 20, "", TTapeOutput::Total},
        {"sum_in_a_cluster", {"-sw12"}, true, 2, 12},
        {"csv", {"--csv", "5+3="}, true, 2, 20, "5+3=", TTapeOutput::Csv},
        {"same_output_twice", {"--total", "--total"}, true, 2, 20, "", TTapeOutput::Total},
        {"decimals_two_plus_signs", {"-d", "++5"}, false},
        {"decimals_plus_minus", {"--decimals=+-5"}, false},
        {"decimals_lone_plus", {"-d", "+"}, false},
        {"total_with_display", {"--total", "--display"}, false},
        {"display_with_total", {"--display", "5", "--total"}, false},
        {"csv_with_total", {"--csv", "--total"}, false},
        {"display_with_csv", {"--display", "--csv"}, false},
        {"decimal_point_comment_sign", {"--decimal-point=#"}, false},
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
        // Names the case in any failure report from this iteration.
        SCOPED_TRACE(Case.Name);
        TTapeOptions Options;
        std::string Error;
        // '.' plays the locale's decimal mark; a case can change the mark only through
        // --decimal-point.
        const bool Ok = ParseTapeArguments(Case.Args, '.', Options, Error);
        // ASSERT ends the whole test at the first case whose acceptance differs, printing the
        // parser's message.
        ASSERT_EQ(Ok, Case.Ok) << Error;
        if (Ok) {
            EXPECT_EQ(Options.Decimals, Case.Decimals);
            EXPECT_EQ(Options.Width, Case.Width);
            EXPECT_EQ(JoinedKeys(Options), Case.Keys);
            EXPECT_EQ(Options.Output, Case.Output);
        } else {
            EXPECT_FALSE(Error.empty());
            // A refusal must be a single line with no line end inside it, so the caller can print
            // it as one stderr line.
            EXPECT_EQ(Error.find('\n'), std::string::npos);
        }
    }
}

TEST(TapeArgumentsTest, CharacterOptionsAndFlags) {
    // The one Options object is parsed into three times below.
    TTapeOptions Options;
    std::string Error;
    // Separator given as a separate argument and decimal point with '=', to cover both value forms
    // for the character options.
    ASSERT_TRUE(ParseTapeArguments({"--separator", "=", "--decimal-point=,", "--separate-percent", "--no-item-count"},
                                   '.', Options, Error));
    EXPECT_EQ(Options.SeparatorChar, '=');
    EXPECT_EQ(Options.DecimalPoint, ',');
    EXPECT_TRUE(Options.SeparatePercent);
    EXPECT_FALSE(Options.ItemCount);
    EXPECT_TRUE(Options.KeyArguments.empty());
    EXPECT_FALSE(Options.Sum);

    // No --decimal-point here, so the mark comes from the locale argument ','. The lone empty
    // argument still counts as a KEYS argument.
    ASSERT_TRUE(ParseTapeArguments({""}, ',', Options, Error));
    EXPECT_EQ(Options.DecimalPoint, ',') << "the locale's separator is the default";
    EXPECT_EQ(Options.KeyArguments.size(), 1U) << "an empty KEYS argument still means no standard input";

    // --sum in the middle and -- before "3=" check that options and keys can be mixed and that
    // "--" ends options.
    ASSERT_TRUE(ParseTapeArguments({"-w", "12", "5+", "--sum", "--", "3="}, '.', Options, Error));
    EXPECT_TRUE(Options.Sum);
    // Numbers are 1-based argument positions: -w is 1, 12 is 2, "5+" is 3, --sum is 4, -- is 5,
    // "3=" is 6.
    const std::vector<TKeysArgument> Expected = {{"5+", 3}, {"3=", 6}};
    EXPECT_EQ(Options.KeyArguments, Expected) << "each KEYS argument keeps its number as the shell counts";
}

TEST(TapeArgumentsTest, ErrorsNameTheProblem) {
    TTapeOptions Options;
    std::string Error;
    // "--s" is a prefix of more than one long option. The message must name the candidates, at
    // least --separate-percent and --separator.
    EXPECT_FALSE(ParseTapeArguments({"--s"}, '.', Options, Error));
    EXPECT_NE(Error.find("--separate-percent"), std::string::npos) << Error;
    EXPECT_NE(Error.find("--separator"), std::string::npos) << Error;
    EXPECT_FALSE(ParseTapeArguments({"-w", "abc"}, '.', Options, Error));
    // A bad value is quoted in the message and the option it belongs to is named.
    EXPECT_NE(Error.find("'abc'"), std::string::npos) << Error;
    EXPECT_NE(Error.find("-w"), std::string::npos) << Error;
    // The argument carries an ESC sequence; the message may show it only in escaped form, never as
    // the raw byte.
    EXPECT_FALSE(ParseTapeArguments({"--bogus\x1b[2J"}, '.', Options, Error));
    EXPECT_EQ(Error.find('\x1b'), std::string::npos) << "control characters are shown escaped";
}

// ---- Key sequences ----

struct TKeysCase {
    const char* Name;
    std::string Text;
    // The decimal mark of the locale the sequence is read in; it decides whether a comma is a
    // decimal point or is skipped.
    char Separator;
    std::vector<TCalculatorButton> Expected;
};

TEST(KeySequenceTest, CharactersAndNames) {
    // Braced names map to buttons; {Enter}, {Esc}, {Del} and {F9} map to =, C, CE and +/-. Letters
    // other than r, blanks and a lone } give no press. In a comma locale, a run of digits holding
    // both marks takes the last kind as the decimal point and drops the other: "1.234,5" and
    // "1,234.5" both become 1234.5. A run with one kind keeps every mark as a point key. A {name}
    // ends a run, so "1.2{CE}3,4" is decided as two runs.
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
        {"comma_with_comma_separator", "1,5", ',', {cbtDigit1, cbtPoint, cbtDigit5}},
        {"comma_with_point_separator", "1,5", '.', {cbtDigit1, cbtDigit5}},
        {"comment_runs_to_the_end", "5+3 # 7=", '.', {cbtDigit5, cbtPlus, cbtDigit3}},
        {"comment_only", "#12+", '.', {}},
        {"two_marks_comma_last", "1.234,5", ',', {cbtDigit1, cbtDigit2, cbtDigit3, cbtDigit4, cbtPoint, cbtDigit5}},
        {"two_marks_point_last", "1,234.5", ',', {cbtDigit1, cbtDigit2, cbtDigit3, cbtDigit4, cbtPoint, cbtDigit5}},
        {"one_kind_of_mark_keeps_every_mark", "1.2.3", ',', {cbtDigit1, cbtPoint, cbtDigit2, cbtPoint, cbtDigit3}},
        {"runs_split_by_a_name",
         "1.2{CE}3,4",
         ',',
         {cbtDigit1, cbtPoint, cbtDigit2, cbtClearEntry, cbtDigit3, cbtPoint, cbtDigit4}},
        {"point_locale_skips_commas",
         "1,234.5",
         '.',
         {cbtDigit1, cbtDigit2, cbtDigit3, cbtDigit4, cbtPoint, cbtDigit5}},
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
        // Every sequence in the table must be accepted; only the presses differ.
        ASSERT_TRUE(ParseKeySequence(Case.Text, Case.Separator, Presses, Error)) << Error;
        EXPECT_EQ(Presses, Case.Expected);
    }
}

TEST(KeySequenceTest, BadNamesAreRefusedWhole) {
    // Pairs of case name and text; each text holds one malformed or unknown braced name.
    const std::pair<const char*, std::string> Cases[] = {
        {"wrong_case", "5{sqrt}"},
        {"empty_name", "5{}"},
        {"unclosed", "5+{Sqrt"},
        {"lone_open", "{"},
        {"nested", "{C{CE}}"},
        {"digit_name", "{5}"},
        {"comment_inside_a_name", "{Sq#rt}"},
    };
    for (const auto& [Name, Text] : Cases) {
        SCOPED_TRACE(Name);
        // Starts non-empty, so the test can tell "left as it was" from "cleared" or "partly
        // appended".
        std::vector<TCalculatorButton> Presses{cbtDigit9};
        std::string Error;
        EXPECT_FALSE(ParseKeySequence(Text, '.', Presses, Error));
        // A refused sequence neither clears the vector nor appends the presses parsed before the
        // bad name.
        EXPECT_EQ(Presses, std::vector<TCalculatorButton>{cbtDigit9}) << "nothing of a refused sequence is kept";
        EXPECT_FALSE(Error.empty());
    }
}

// ---- Running ----

struct TRunCase {
    const char* Name;
    std::vector<std::string> Args;
    // Exact expected stdout; every case must also exit 0 with empty stderr.
    std::string Expected;
};

TEST(RunTapeTest, TapeAndDisplayOutput) {
    const std::string Rule20(20, '_');
    // Tape lines are right-aligned to the width: "8.00 *" is 6 characters after 14 blanks. The
    // item count "002" stays at the left, and a rule of underscores closes each total. Display
    // lines end in two blanks, where the operator column would be: 14 + "8.00" + 2 is 20. With -w0
    // nothing is padded and the rule is empty. With -d -2, the typed 537 is shown as 5.37.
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
    // Each case runs with no standard input and the '.' locale.
    for (const TRunCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TRunResult Result = RunInProcess(Case.Args);
        EXPECT_EQ(Result.Status, 0);
        EXPECT_EQ(Result.Out, Case.Expected);
        EXPECT_EQ(Result.Err, "");
    }
}

TEST(RunTapeTest, ErrorDisplayIsShownPadded) {
    // Division by zero turns the display into the error display.
    const TRunResult Result = RunInProcess({"--display", "5/0="});
    // The error display is padded like any display: 11 blanks + "****** " + 2 blanks is 20
    // columns. The run exits 3.
    EXPECT_EQ(Result.Out, Blanks(11) + "****** " + "  \n");
    EXPECT_EQ(Result.Status, 3);
}

TEST(RunTapeTest, LocaleSeparatorIsTheDefault) {
    // In a comma locale, "1,5" is 1.5 and "1.5", having points only, is also 1.5, so the sum is
    // 3,00.
    const TRunResult Comma = RunInProcess({"--display", "1,5+1.5="}, "", ',');
    EXPECT_EQ(Comma.Out, Blanks(14) + "3,00  \n");
    // In a point locale the comma is skipped: "1,5" becomes 15, and 15 + 1.5 is 16.50.
    const TRunResult Point = RunInProcess({"--display", "1,5+1.5="}, "", '.');
    EXPECT_EQ(Point.Out, Blanks(13) + "16.50  \n") << "a comma does nothing in a point locale";
}

// A locale named by the environment but not installed: the point, and one line that says so, unless
// --decimal-point chose the mark; the run itself goes on as usual.
TEST(RunTapeTest, AMissingLocaleIsToldInOneLine) {
    // MissingLocale names a locale that was asked for but is absent. RunTape then uses '.' and
    // says so once on stderr.
    TTapeEnvironment Missing;
    Missing.MissingLocale = "de_DE.UTF-8";
    // Comma skipped under the point fallback: 15 + 1 is 16.00, and the run still exits 0.
    const TRunResult Told = RunInProcess({"--total", "1,5+1="}, "", '.', Missing);
    EXPECT_EQ(Told.Status, 0);
    EXPECT_EQ(Told.Out, "16.00\n");
    EXPECT_EQ(Told.Err, "numvane-tape: the locale 'de_DE.UTF-8' is not installed; the decimal point is \".\"\n");
    // An explicit --decimal-point=, makes the missing locale irrelevant: 1.5 + 1 is 2,50 and
    // nothing goes to stderr.
    const TRunResult Chosen = RunInProcess({"--total", "--decimal-point=,", "1,5+1="}, "", '.', Missing);
    EXPECT_EQ(Chosen.Out, "2,50\n");
    EXPECT_EQ(Chosen.Err, "");
    EXPECT_EQ(RunInProcess({"--total"}, "1,5+1=\n", '.', Missing).Err, Told.Err) << "standard input too";
    // --help prints no locale message, even though the locale is missing.
    EXPECT_EQ(RunInProcess({"--help"}, "", '.', Missing).Err, "");
}

TEST(RunTapeTest, UsageErrorsProcessNothing) {
    // Each case has a bad option, a missing value, an unknown name or an unclosed name, mixed with
    // valid keys.
    const std::vector<std::vector<std::string>> Cases = {
        {"--bogus", "5+3="}, {"5+3=", "-w"}, {"5+3=", "{Nope}"}, {"5+3={Sqrt"}, {"--width=-3", "5+3="},
    };
    for (const auto& Args : Cases) {
        SCOPED_TRACE(Args.front() + " " + Args.back());
        // Input "7=\n" is offered, yet stdout must stay empty: a usage error stops the run before
        // any keys or input are typed.
        const TRunResult Result = RunInProcess(Args, "7=\n");
        EXPECT_EQ(Result.Status, 2);
        EXPECT_EQ(Result.Out, "");
        ASSERT_FALSE(Result.Err.empty());
        // The only line end in stderr is its last character, so the message is exactly one line.
        EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << "one line: " << Result.Err;
    }
    // An unknown name is quoted, braces included, in its message.
    EXPECT_NE(RunInProcess({"5{Nope}"}).Err.find("{Nope}"), std::string::npos);
}

TEST(RunTapeTest, StandardInputLineByLine) {
    // The calculation goes on across lines; the last line needs no line end.
    EXPECT_EQ(RunInProcess({}, "5+\n3\n=").Out, FivePlusThreeTape);
    // --display prints the display after every line, blank ones included: "5+" shows 5.00, "3"
    // shows the unformatted entry 3, the empty line shows 3 again, and "=" shows 8.00.
    EXPECT_EQ(RunInProcess({"--display"}, "5+\n3\n\n=\n").Out,
              Blanks(14) + "5.00  \n" + Blanks(17) + "3  \n" + Blanks(17) + "3  \n" + Blanks(14) + "8.00  \n");
    // Empty input prints nothing at all, not even a rule.
    EXPECT_EQ(RunInProcess({}, "").Out, "");
}

TEST(RunTapeTest, BadInputLineIsRefusedAndTheRestGoesOn) {
    const TRunResult Result = RunInProcess({"--display"}, "5+\n3{Bad}9=\n3=\n");
    EXPECT_EQ(Result.Status, 2);
    EXPECT_EQ(Result.Out, Blanks(14) + "5.00  \n" + Blanks(14) + "5.00  \n" + Blanks(14) + "8.00  \n");
    // The message names the input line number and quotes the bad name.
    EXPECT_NE(Result.Err.find("line 2"), std::string::npos) << Result.Err;
    EXPECT_NE(Result.Err.find("{Bad}"), std::string::npos) << Result.Err;
}

TEST(RunTapeTest, HelpAndVersion) {
    // --help wins even after keys that would print a tape; only the help text is written.
    const TRunResult Help = RunInProcess({"5+3=", "--help"});
    EXPECT_EQ(Help.Status, 0);
    EXPECT_EQ(Help.Out, TapeHelpText());
    const TRunResult Version = RunInProcess({"--version"});
    EXPECT_EQ(Version.Status, 0);
    // Version output starts with the program name and a blank; no version text is pinned here.
    EXPECT_EQ(Version.Out.rfind("numvane-tape ", 0), 0U) << Version.Out;
}

TEST(RunTapeTest, LongRunsStayCorrect) {
    // Many totals: the blank paper runs out and lines keep coming one per append.
    std::string Input;
    // More lines than the tape keeps between two emptyings.
    for (int I = 0; I < 1000; ++I) {
        // Each line is a full calculation, so each yields its own five tape lines.
        Input += "1+1=\n";
    }
    const TRunResult Result = RunInProcess({}, Input);
    std::string Expected;
    for (int I = 0; I < 1000; ++I) {
        Expected +=
            Blanks(17) + "1 +\n" + Blanks(17) + "1 =\n002\n" + Blanks(14) + "2.00 *\n" + std::string(20, '_') + "\n";
    }
    // All 1000 blocks must come out identical and in order.
    EXPECT_EQ(Result.Out, Expected);
}

TEST(RunTapeTest, CommentsEndAtTheLineOrTheArgument) {
    // The comment "# add 7" ends with its argument, so "3=" in the next argument is typed.
    EXPECT_EQ(RunInProcess({"5+ # add 7", "3="}).Out, FivePlusThreeTape) << "an argument's end ends its comment";
    // A whole-line comment, a comment after keys, and "#" right after "=" all leave 5 + 3.
    EXPECT_EQ(RunInProcess({}, "# a sum\n5+ # 7=\n3=#\n").Out, FivePlusThreeTape);
    // A line end inside an argument ends the comment as the end of an input line does.
    EXPECT_EQ(RunInProcess({"--total", "--", "5+5 # note\n+1="}).Out, "11.00\n");
    EXPECT_EQ(RunInProcess({"--total"}, "5+5 # note\n+1=\n").Out, "11.00\n");
    // The CR sits inside the comment and is skipped with it; the LF ends the comment.
    EXPECT_EQ(RunInProcess({"5+ # add 7\r\n3="}).Out, FivePlusThreeTape)
        << "a CR before the line end is in the comment";
    // The "}" after "#" is not inside the name, because a comment cannot close a name: "{Sqrt"
    // stays unclosed and the line is refused.
    const TRunResult Unclosed = RunInProcess({}, "5+{Sqrt # }\n3=\n");
    EXPECT_EQ(Unclosed.Status, 2);
    EXPECT_NE(Unclosed.Err.find("unclosed"), std::string::npos) << Unclosed.Err;
}

// The tape of a list of amounts at width 20, total and separator included.
std::string ListTape(const std::vector<std::string>& Lines) {
    // Builds the expected tape from the printed lines, in their order.
    std::string Tape;
    for (const std::string& Line : Lines) {
        // The item count stands at the left.
        const bool Count = Line.find_first_not_of("0123456789") == std::string::npos;
        // Right-aligns every other line to 20 columns; a line of 20 or more characters gets no
        // padding.
        Tape += (Count || Line.size() >= 20 ? "" : Blanks(20 - Line.size())) + Line + "\n";
    }
    // The 20-underscore rule is always appended, so the expected tape ends with a rule even when
    // Lines is empty.
    return Tape + std::string(20, '_') + "\n";
}

struct TSumCase {
    const char* Name;
    std::string Input;
    std::string Expected;
};

TEST(RunTapeTest, SumModeAddsAListOfAmounts) {
    // --sum types each line as an amount and presses + before each following line and = at the
    // end. "-4" therefore subtracts, 10 - 4 giving 6.00. A line ending in an operator keeps it: 2
    // * 3 gives 6, and + 4 gives 10.00. Letters such as "food" press nothing. Blank and
    // comment-only lines add no keys, and input made only of them prints nothing.
    const TSumCase Cases[] = {
        {"amounts", "10\n20.5\n30\n", ListTape({"10 +", "20.5 +", "30 =", "003", "60.50 *"})},
        {"no_line_end_at_the_end", "10\n20.5\n30", ListTape({"10 +", "20.5 +", "30 =", "003", "60.50 *"})},
        {"blank_and_comment_lines_change_nothing", "10\n\n  \n# rent\n20 # food\n",
         ListTape({"10 +", "20 =", "002", "30.00 *"})},
        {"crlf_line_ends", "10\r\n20\r\n", ListTape({"10 +", "20 =", "002", "30.00 *"})},
        {"line_beginning_with_minus_subtracts", "10\n-4\n", ListTape({"10 -", "4 =", "002", "6.00 *"})},
        {"line_beginning_with_plus", "10\n +4\n", ListTape({"10 +", "4 =", "002", "14.00 *"})},
        {"line_ending_in_an_operator_is_typed_as_it_stands", "2*\n3\n4\n",
         ListTape({"2 *", "3 +", "4 =", "002", "10.00 *"})},
        {"label_before_an_amount", "food 10\ntea 5.5\n", ListTape({"10 +", "5.5 =", "002", "15.50 *"})},
        // The 5 after the total begins a new calculation, where = completes nothing and prints no total.
        {"a_total_in_the_list_starts_anew", "1\n2\n=\n5\n",
         ListTape({"1 +", "2 =", "002", "3.00 *"}) + Blanks(17) + "5 =\n"},
        {"trailing_decimal_mark_is_an_amount", "1.\n2\n", ListTape({"1. +", "2 =", "002", "3.00 *"})},
        {"nothing_but_comments_prints_nothing", "# nothing\n\n", ""},
    };
    for (const TSumCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Every case runs with --sum alone, so the output is the tape at width 20.
        const TRunResult Result = RunInProcess({"--sum"}, Case.Input);
        EXPECT_EQ(Result.Status, 0) << Result.Err;
        EXPECT_EQ(Result.Out, Case.Expected);
    }
}

TEST(RunTapeTest, SumModeTakesArgumentsAsItsLines) {
    // In sum mode, each KEYS argument is one list line; the comment after 20.5 ends with its
    // argument.
    const TRunResult Result = RunInProcess({"-s", "10", "20.5 # lunch", "30"});
    EXPECT_EQ(Result.Out, ListTape({"10 +", "20.5 +", "30 =", "003", "60.50 *"}));
    // "--" lets "-2" stand as an amount instead of an option: 10 - 2 + 3 is 11.00.
    EXPECT_EQ(RunInProcess({"-s", "--total", "--", "10", "-2", "+3"}).Out, "11.00\n");
    const TRunResult Display = RunInProcess({"-s", "--display"}, "10\n20\n");
    // --display in sum mode prints after each line and once more after the closing =, here 10,
    // then 20, then 30.00.
    EXPECT_EQ(Display.Out, Blanks(16) + "10  \n" + Blanks(16) + "20  \n" + Blanks(13) + "30.00  \n")
        << "the display after each line and after the closing =";
}

TEST(RunTapeTest, TotalPrintsTheUnpaddedDisplayOnceAtTheEnd) {
    // --total prints the final display unpadded, with no operator column. At 2 decimals, 1/8 =
    // 0.125 prints as 0.13, and -w 60 changes nothing.
    const TRunCase Cases[] = {
        {"sum", {"--total", "5+3="}, "8.00\n"},
        {"entry_as_typed", {"--total", "12.5"}, "12.5\n"},
        {"nothing_typed", {"--total", ""}, "0\n"},
        {"error", {"--total", "5/0="}, "******\n"},
        {"wide_tape_changes_nothing", {"--total", "-w", "60", "1/8="}, "0.13\n"},
    };
    for (const TRunCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(RunInProcess(Case.Args).Out, Case.Expected);
    }
    // All of standard input makes one calculation and one output line, not a line per input line.
    EXPECT_EQ(RunInProcess({"--total"}, "5+\n3=\n").Out, "8.00\n") << "one line for all of standard input";
}

TEST(RunTapeTest, CsvPrintsTheTapeWithAHeaderRow) {
    // Columns are line, amount, operator, kind. The count row has no operator; the separator row
    // has no amount and "_" as its operator.
    EXPECT_EQ(RunInProcess({"--csv", "5+3="}).Out,
              "line,amount,operator,kind\n1,5,+,entry\n2,3,=,entry\n3,002,,count\n4,8.00,*,total\n5,,_,separator\n");
    // Even with no input, the header row is written.
    EXPECT_EQ(RunInProcess({"--csv"}, "").Out, "line,amount,operator,kind\n") << "the header even for no lines";
    // In a comma locale, amounts containing the comma (1,5 and 2,50) are double-quoted so the CSV
    // fields stay intact.
    EXPECT_EQ(RunInProcess({"--csv", "-s"}, "1,5\n1\n", ',').Out,
              "line,amount,operator,kind\n1,\"1,5\",+,entry\n2,1,=,entry\n3,002,,count\n4,\"2,50\",*,total\n"
              "5,,_,separator\n")
        << "a comma amount is quoted";
}

struct TStatusCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Input;
    // The expected exit status.
    int Status;
    // Every stderr line holds one of these, in order.
    std::vector<std::string> Messages;
};

TEST(RunTapeTest, ExitStatusesWithOneLineEach) {
    // Columns count bytes of one argument or line from 1. In "5/0=7=", argument 3 after -w and 12,
    // the first = is column 4. In "2{Sqrt}/0=", the = is column 10, because "{Sqrt}" fills columns
    // 2 to 7. Only the first error display is reported. A refused line makes the status 2 even
    // when an error display was also reported, and both messages appear in order.
    const TStatusCase Cases[] = {
        {"fine", {"5+3="}, "", 0, {}},
        {"error_display_in_keys", {"-w", "12", "5/0=7="}, "", 3, {"argument 3, column 4: the key '='"}},
        {"error_display_from_input", {}, "5+\n2{Sqrt}/0=\n", 3, {"line 2, column 10: the key '='"}},
        {"only_the_first_error_display", {}, "5/0=\n{C}1/0=\n", 3, {"line 1, column 4"}},
        {"error_display_by_a_name", {}, "0{1/x}\n", 3, {"line 1, column 2: the key '{1/x}'"}},
        {"error_display_by_the_lists_plus", {"-s"}, "5/0\n3\n", 3, {"line 2: the + pressed before the line"}},
        {"error_display_by_the_lists_equals", {"-s"}, "5/0\n", 3, {"end of input: the = pressed at the end"}},
        {"error_display_by_the_argument_lists_plus", {"-s", "5/0", "3"}, "", 3, {"argument 3: the + pressed"}},
        {"refused_line_wins_over_error_display",
         {},
         "5/0=\n{Nope}\n",
         2,
         {"line 1, column 4: the key '='", "line 2, column 1: unknown key name '{Nope}'; line not typed"}},
        {"bad_name_in_keys_types_nothing", {"5/0=", "{Nope}"}, "", 2, {"argument 2, column 1: unknown key name"}},
        {"usage_error", {"--total", "--display"}, "", 2, {"--display and --total exclude each other"}},
    };
    for (const TStatusCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Every case feeds Input on standard input with the '.' locale.
        const TRunResult Result = RunInProcess(Case.Args, Case.Input);
        EXPECT_EQ(Result.Status, Case.Status);
        std::vector<std::string> Lines;
        std::istringstream Err(Result.Err);
        // Splits stderr on line ends, so each message must be exactly one line for the counts to
        // match.
        for (std::string Line; std::getline(Err, Line);) {
            Lines.push_back(Line);
        }
        ASSERT_EQ(Lines.size(), Case.Messages.size()) << Result.Err;
        for (std::size_t I = 0; I < Lines.size(); ++I) {
            // Every message starts with the program prefix.
            EXPECT_EQ(Lines[I].rfind("numvane-tape: ", 0), 0U) << Lines[I];
            EXPECT_NE(Lines[I].find(Case.Messages[I]), std::string::npos) << Lines[I];
        }
    }
}

TEST(RunTapeTest, TwoDecimalMarksInACommaLocale) {
    // Comma locale: a run with both marks takes the last one as the decimal point, so both
    // spellings give 1234.56 + 1 = 1235,56. "1.000,5+2.5" is two runs split by "+": 1000.5 + 2.5
    // is 1003,00. The arguments "1.234" and ",5" are joined into one run, 1234.5, before the marks
    // are decided.
    const TRunCase Cases[] = {
        {"comma_last", {"--total", "1.234,56+1="}, "1235,56\n"},
        {"point_last", {"--total", "1,234.56+1="}, "1235,56\n"},
        {"points_only_keep_todays_rule", {"--total", "1.5+1="}, "2,50\n"},
        {"runs_split_by_an_operator", {"--total", "1.000,5+2.5="}, "1003,00\n"},
        {"run_joined_across_arguments", {"--total", "1.234", ",5+1="}, "1235,50\n"},
    };
    for (const TRunCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(RunInProcess(Case.Args, "", ',').Out, Case.Expected);
    }
    // The same rule holds per line on standard input: 1234.56 twice is 2469,12.
    EXPECT_EQ(RunInProcess({"--total"}, "1.234,56+\n1,234.56=\n", ',').Out, "2469,12\n");
    EXPECT_EQ(RunInProcess({"--total", "-s"}, "1.234,56\n1,234.56\n", ',').Out, "2469,12\n");
    // In a point locale the comma is skipped, so "1,234.56" is 1234.56.
    EXPECT_EQ(RunInProcess({"--total", "1,234.56+1="}, "", '.').Out, "1235.56\n") << "a point locale skips commas";
}

TEST(RunTapeTest, MessagesQuoteAtMostFortyCharacters) {
    // 100,000 characters, far past the 40 a message may quote.
    const std::string Long(100000, 'a');
    const std::vector<std::pair<const char*, TRunResult>> Cases = {
        {"unclosed_name_in_input", RunInProcess({}, "5+{" + Long + "\n")},
        {"unknown_name_in_input", RunInProcess({}, "{" + Long + "}\n")},
        {"unclosed_name_in_keys", RunInProcess({"{" + Long})},
        {"unknown_option", RunInProcess({"--" + Long})},
        {"bad_option_value", RunInProcess({"--width=" + Long})},
    };
    for (const auto& [Name, Result] : Cases) {
        SCOPED_TRACE(Name);
        EXPECT_EQ(Result.Status, 2);
        // Stderr stays short however long the offending text; 200 bytes bounds the line with its
        // prefix and quote.
        EXPECT_LT(Result.Err.size(), 200U) << Result.Err;
        // The quote is cut: 38 a's, then the closing quote and "...".
        EXPECT_NE(Result.Err.find(std::string(38, 'a') + "'..."), std::string::npos) << Result.Err;
    }
}

TEST(RunTapeTest, LongLinesAreReadInPieces) {
    // Small limits stand in for the program's: a line longer than the key limit is typed in pieces.
    TTapeEnvironment Small;
    // The test lowers the key limit to 8 and the read size to 3 bytes, so a 41-character line ("1"
    // followed by twenty "+1" and "=") needs many pieces.
    Small.KeyLimit = 8;
    Small.ReadSize = 3;
    std::string Sum = "1";
    for (int I = 0; I < 20; ++I) {
        Sum += "+1";
    }
    Sum += "=\n";
    const TRunResult Whole = RunInProcess({}, Sum);
    const TRunResult Pieces = RunInProcess({}, Sum, '.', Small);
    // Typing in pieces must produce the same tape as typing the line whole.
    EXPECT_EQ(Pieces.Out, Whole.Out);
    EXPECT_EQ(Pieces.Status, 0);

    TTapeEnvironment TinyReads;
    TinyReads.ReadSize = 3;
    // Read 3 bytes at a time, the run "1.234.567,89" is still decided as one run (comma last),
    // giving 1234567.89 + 1 = 1234568,89.
    const TRunResult Marks = RunInProcess({"--total"}, "1.234.567,89+1=\n", ',', TinyReads);
    EXPECT_EQ(Marks.Out, "1234568,89\n") << "a run that spans read pieces is decided whole";

    // The eight "1+" before {Bad} fill the key limit of 8 and are typed before the name is seen.
    // {Bad} is at column 17, and the rest of the line is dropped. The next line "7=" continues the
    // sum: 8 + 7 is 15.00.
    const TRunResult BadEnd = RunInProcess({"--total"}, "1+1+1+1+1+1+1+1+{Bad}+5=\n7=\n", '.', Small);
    EXPECT_EQ(BadEnd.Status, 2);
    EXPECT_NE(BadEnd.Err.find("line 1, column 17: unknown key name '{Bad}'; the rest of the line not typed"),
              std::string::npos)
        << BadEnd.Err;
    EXPECT_EQ(BadEnd.Out, "15.00\n") << "the eight 1s before the bad name were typed, the next line goes on";

    // In a list, a line is one amount, so the 13-digit line over the 8-key limit is refused whole.
    // The total is 10 + 5 = 15.00.
    const TRunResult List = RunInProcess({"--sum", "--total"}, "10\n1234567890123\n5\n", '.', Small);
    EXPECT_EQ(List.Status, 2);
    EXPECT_NE(List.Err.find("line 2: more than 8 keys in one list line; line not typed"), std::string::npos)
        << List.Err;
    EXPECT_EQ(List.Out, "15.00\n");
}

TEST(TapeHelpTest, FitsEightyColumnsAndNamesEveryOption) {
    std::istringstream Help(TapeHelpText());
    for (std::string Line; std::getline(Help, Line);) {
        // Every help line must fit 80 columns.
        EXPECT_LE(Line.size(), 80U) << Line;
    }
    // Every option spelling the parser knows must appear somewhat in the help text.
    for (const std::string& Option : TapeOptionSpellings()) {
        EXPECT_NE(TapeHelpText().find(Option), std::string::npos) << Option;
    }
    for (const char* Syntax : {"{Sqrt}", "{Enter}", "#"}) {
        EXPECT_NE(TapeHelpText().find(Syntax), std::string::npos) << Syntax;
    }
}

// ---- The real program ----

std::string PidText() {
    // 16 characters hold any decimal process ID.
    std::array<char, 16> Buffer{};
    const auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), getpid());
    return std::string(Buffer.data(), Result.ptr);
}

TRunResult RunProgram(const std::string& Arguments, const std::string& Input = "") {
    // One file per test and process: ctest runs the tests of this program in parallel.
    const std::string ErrFile = ::testing::TempDir() + "numvane_tape_" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + PidText() +
                                ".err";
    // LC_ALL=C pins English messages and the point as the decimal mark.
    std::string Command = "LC_ALL=C ";
    if (!Input.empty()) {
        // Input is printf's format: a backslash and n in it become a line end.
        Command += "printf '" + Input + "' | ";
    }
    // NUMVANE_TAPE_PROGRAM is the built program's path. Stderr goes to the file, because popen
    // captures only stdout.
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
    // pclose returns the shell's wait status; any exit other than a normal one becomes -1.
    const int Raw = pclose(Pipe);
    Result.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    if (FILE* Err = std::fopen(ErrFile.c_str(), "r")) {
        while ((Count = std::fread(Buffer.data(), 1, Buffer.size(), Err)) > 0) {
            Result.Err.append(Buffer.data(), Count);
        }
        std::fclose(Err);
    }
    // The stderr file is removed even if it could not be opened for reading.
    std::remove(ErrFile.c_str());
    return Result;
}

TEST(TapeProgramTest, PrintsTheTapeOfASum) {
    // The shell's single quotes deliver "5+3=" as one argument.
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

std::string FileText(const std::string& Path) {
    // If the file cannot be opened, the result is the empty string.
    std::ifstream File(Path, std::ios::binary);
    std::ostringstream Text;
    Text << File.rdbuf();
    return Text.str();
}

// Runs a shell command line in which $TAPE is the program, its output and errors into files (the
// command line may redirect them itself).
TRunResult RunShell(const std::string& CommandLine) {
    // Base name for the .out and .err files, unique per test and process like RunProgram's.
    const std::string Base = ::testing::TempDir() + "numvane_tape_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + PidText();
    // TAPE is exported, so CommandLine can use $TAPE in subshells and pipelines. The braces apply
    // both redirections to the whole command line.
    const std::string Command = "LC_ALL=C TAPE='" + std::string(NUMVANE_TAPE_PROGRAM) + "'; export TAPE; { " +
                                CommandLine + "; } >" + Base + ".out 2>" + Base + ".err";
    TRunResult Result;
    // std::system returns a wait status, decoded as in RunProgram.
    const int Raw = std::system(Command.c_str());
    Result.Status = WIFEXITED(Raw) ? WEXITSTATUS(Raw) : -1;
    Result.Out = FileText(Base + ".out");
    Result.Err = FileText(Base + ".err");
    std::remove((Base + ".out").c_str());
    std::remove((Base + ".err").c_str());
    return Result;
}

// The decimal point from the C library's data for the locale the environment names, as in the window: a comma
// locale compiled into a folder of the test's own, and the same name where that folder is not searched.
TEST(TapeProgramTest, TheLocalesDecimalPointOrOneLineWhereItIsMissing) {
    // Yields a folder path, or nothing when localedef failed; only the comma half of the test
    // depends on it.
    const auto Folder = test::CompileCommaLocale(::testing::TempDir() + "numvane_locales");
    // Emptying LC_ALL and LC_NUMERIC lets LANG decide the locale. The folder named by LOCPATH does
    // not exist, so de_DE cannot be found: the comma is skipped and 15 + 1 prints as 16.00.
    const TRunResult Missing = RunShell("LC_ALL= LC_NUMERIC= LOCPATH=/nonexistent LANG=de_DE $TAPE --total '1,5+1='");
    EXPECT_EQ(Missing.Status, 0);
    EXPECT_EQ(Missing.Out, "16.00\n");
    EXPECT_EQ(Missing.Err, "numvane-tape: the locale 'de_DE' is not installed; the decimal point is \".\"\n");
    // The skip comes after the missing-locale check, so that check runs even where no locale could
    // be compiled.
    if (!Folder) {
        GTEST_SKIP() << "localedef could not compile a comma locale";
    }
    const TRunResult Comma =
        RunShell("LC_ALL= LC_NUMERIC= LOCPATH='" + Folder->string() + "' LANG=de_DE $TAPE --total '1,5+1='");
    EXPECT_EQ(Comma.Status, 0);
    EXPECT_EQ(Comma.Out, "2,50\n");
    EXPECT_EQ(Comma.Err, "");
}

TEST(TapeProgramTest, WritesItsMessagesInTheUsersLanguage) {
    // LANGUAGE picks the catalogue in any locale but C, and C.UTF-8 is built into the C library: the test
    // needs no German or French locale installed.
    const struct {
        const char* Language;
        const char* Option;
        const char* Line;
    } Cases[] = {
        {"de", "numvane-tape: unbekannte Option '--bogus' (siehe --help)\n",
         "numvane-tape: Zeile 2, Spalte 1: unbekannter Tastenname '{x}'; Zeile nicht eingegeben\n"},
        {"fr", "numvane-tape: option '--bogus' inconnue (voir --help)\n",
         "numvane-tape: ligne 2, colonne 1: nom de touche '{x}' inconnu\u00a0; ligne non saisie\n"},
        // No catalogue: the English source.
        {"ja", "numvane-tape: unknown option '--bogus' (see --help)\n",
         "numvane-tape: line 2, column 1: unknown key name '{x}'; line not typed\n"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Language);
        const std::string Environment =
            std::string("LC_ALL=C.UTF-8 LANGUAGE=") + Case.Language + "; export LC_ALL LANGUAGE; ";
        EXPECT_EQ(RunShell(Environment + "$TAPE --bogus").Err, Case.Option);
        const TRunResult Listed = RunShell(Environment + "printf '5+3=\\n{x}\\n' | $TAPE");
        EXPECT_EQ(Listed.Status, 2);
        EXPECT_EQ(Listed.Err, Case.Line);
    }
    // The C locale is English whatever LANGUAGE says.
    EXPECT_EQ(RunShell("LC_ALL=C LANGUAGE=de; export LC_ALL LANGUAGE; $TAPE --bogus").Err,
              "numvane-tape: unknown option '--bogus' (see --help)\n");
}

TEST(TapeProgramTest, OutputThatCannotBeWrittenExitsOneWithOneLine) {
    const std::pair<const char*, const char*> Cases[] = {
        {"help", "$TAPE --help >/dev/full"},
        {"version", "$TAPE --version >/dev/full"},
        {"keys", "$TAPE '5+3=' >/dev/full"},
        {"input", "printf '5+3=\\n' | $TAPE >/dev/full"},
        {"total", "printf '10\\n20\\n' | $TAPE --sum --total >/dev/full"},
    };
    for (const auto& [Name, CommandLine] : Cases) {
        SCOPED_TRACE(Name);
        const TRunResult Result = RunShell(CommandLine);
        EXPECT_EQ(Result.Status, 1);
        // The system's own error text follows the program prefix, and that is the whole of stderr.
        EXPECT_EQ(Result.Err, "numvane-tape: cannot write the output: No space left on device\n");
    }
}

TEST(TapeProgramTest, InputThatCannotBeReadExitsOneWithOneLine) {
    const std::pair<const char*, const char*> Cases[] = {
        {"directory", "$TAPE --sum --total </"},
        {"closed", "$TAPE --sum --total <&-"},
    };
    for (const auto& [Name, CommandLine] : Cases) {
        SCOPED_TRACE(Name);
        const TRunResult Result = RunShell(CommandLine);
        EXPECT_EQ(Result.Status, 1);
        // A failed read is not end of input: no total is printed, so stdout stays empty.
        EXPECT_EQ(Result.Out, "") << "a failed read is not the end of the input: no total";
        EXPECT_EQ(Result.Err.rfind("numvane-tape: cannot read the input: ", 0), 0U) << Result.Err;
        EXPECT_EQ(Result.Err.find('\n'), Result.Err.size() - 1) << Result.Err;
    }
}

// An entry past the range takes no more memory however many digits follow it: 6,000 nines and then 40 MB of
// digit lines run in a few megabytes (all of them used to be kept).
TEST(TapeProgramTest, DigitsPastTheRangeTakeNoMemory) {
#if defined(NUMVANE_SANITIZED)
    // Sanitizer runtimes raise the resident size, so the bound below would not hold.
    GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
    const TRunResult Result =
        RunShell("{ printf '9%.0s' $(seq 6000); echo; yes 1234567890 | head -c 40M; } | $TAPE --total");
    EXPECT_EQ(Result.Status, 3);
    EXPECT_EQ(Result.Out, "******\n");
    rusage Usage{};
    // RUSAGE_CHILDREN reports the largest peak among all waited-for children of this test process,
    // so earlier children count against the bound too.
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &Usage), 0);
    // ru_maxrss is in kilobytes here, so the bound is 24 MiB.
    EXPECT_LT(Usage.ru_maxrss, 24 * 1024) << "peak resident kilobytes of the largest child";
}

TEST(TapeProgramTest, ErrorDisplayExitsThree) {
    const TRunResult Result = RunShell("printf '5+\\n3/0=\\n' | $TAPE --total");
    EXPECT_EQ(Result.Status, 3);
    EXPECT_EQ(Result.Out, "******\n");
    EXPECT_EQ(Result.Err, "numvane-tape: line 2, column 4: the key '=' showed the error display\n");
}

// Reads one line from Descriptor, waiting at most a generous while so that a fault fails instead of hanging.
std::string ReadLineFrom(int Descriptor) {
    // Returns what was read up to and including the first line end. It returns the empty string at
    // end of file, and a partial line if 60 seconds pass with nothing to read.
    std::string Line;
    char Ch = 0;
    pollfd Poll{Descriptor, POLLIN, 0};
    // One byte at a time, so nothing after the line end is consumed from the pipe.
    while (poll(&Poll, 1, 60000) == 1 && read(Descriptor, &Ch, 1) == 1) {
        Line.push_back(Ch);
        if (Ch == '\n') {
            break;
        }
    }
    return Line;
}

TEST(TapeProgramTest, APipeGetsEachLinesOutputBeforeTheNextLineIsSent) {
    int ToProgram[2];
    int FromProgram[2];
    ASSERT_EQ(pipe(ToProgram), 0);
    ASSERT_EQ(pipe(FromProgram), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // The child's stdin is the test's write pipe and its stdout the test's read pipe. All four
        // original ends are then closed, so only the parent's ends keep the pipes open.
        dup2(ToProgram[0], STDIN_FILENO);
        dup2(FromProgram[1], STDOUT_FILENO);
        close(ToProgram[0]);
        close(ToProgram[1]);
        close(FromProgram[0]);
        close(FromProgram[1]);
        execl(NUMVANE_TAPE_PROGRAM, NUMVANE_TAPE_PROGRAM, "--display", static_cast<char*>(nullptr));
        // Reached only if execl failed; _exit skips the test framework's atexit work in the forked
        // copy.
        _exit(127);
    }
    // The parent drops the child's ends. Then closing ToProgram[1] gives the program end of file,
    // and the program's exit gives the parent end of file.
    close(ToProgram[0]);
    close(FromProgram[1]);
    // The program is answered line by line, as a coprocess would talk to it.
    ASSERT_EQ(write(ToProgram[1], "5+3=\n", 5), 5);
    // The line must arrive before the next one is sent, or the read waits out its 60 seconds and
    // the test fails.
    EXPECT_EQ(ReadLineFrom(FromProgram[0]), Blanks(14) + "8.00  \n");
    ASSERT_EQ(write(ToProgram[1], "*2=\n", 4), 4);
    // The calculation goes on from 8: "*2=" gives 16.00.
    EXPECT_EQ(ReadLineFrom(FromProgram[0]), Blanks(13) + "16.00  \n");
    close(ToProgram[1]);
    // The program exits after end of input without writing more, so the read sees end of file.
    EXPECT_EQ(ReadLineFrom(FromProgram[0]), "") << "the end of the input ends the output";
    close(FromProgram[0]);
    int Raw = 0;
    ASSERT_EQ(waitpid(Child, &Raw, 0), Child);
    // A normal exit with status 0.
    EXPECT_TRUE(WIFEXITED(Raw) && WEXITSTATUS(Raw) == 0);
}

// Whether Child sits in a read of its standard input (the first two fields of /proc/PID/syscall: the
// number of read and descriptor 0); nullopt when the system does not tell.
std::optional<bool> WaitsOnInput(pid_t Child) {
    // The file holds the current system call number and then its arguments in hex; it exists only
    // on systems that provide it.
    std::ifstream Syscall("/proc/" + std::to_string(Child) + "/syscall");
    std::string Number;
    std::string Descriptor;
    // No number means the file or the field is missing, and the caller treats that as "cannot
    // tell".
    if (!(Syscall >> Number)) {
        return std::nullopt;
    }
    Syscall >> Descriptor;
    return Number == "0" && Descriptor == "0x0";
}

TEST(TapeProgramTest, AFileGetsTheOutputInBlocksNotLineByLine) {
    const std::string Path = ::testing::TempDir() + "numvane_tape_file_" + PidText() + ".out";
    // O_CLOEXEC closes File in the child at exec; the copy made by dup2 onto stdout stays open
    // through it.
    const int File = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(File, 0);
    int ToProgram[2];
    ASSERT_EQ(pipe(ToProgram), 0);
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        dup2(ToProgram[0], STDIN_FILENO);
        dup2(File, STDOUT_FILENO);
        // Closing the child's write end lets the parent's close later deliver end of file. The
        // read end stays open in the child as its stdin.
        close(ToProgram[1]);
        execl(NUMVANE_TAPE_PROGRAM, NUMVANE_TAPE_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    // From here on, only the child writes to the file.
    close(File);
    ASSERT_EQ(write(ToProgram[1], "5+3=\n", 5), 5);
    // Wait, within a generous bound, until the program took the line and waits for the next one.
    bool Waiting = false;
    // Up to 60,000 polls 1 ms apart. The loop stops once the pipe holds no unread bytes and the
    // child is in a read on descriptor 0.
    for (int Round = 0; Round < 60000 && !Waiting; ++Round) {
        int Unread = 0;
        // FIONREAD gives the bytes still in the pipe; 0 means the program has taken the whole
        // line.
        ioctl(ToProgram[0], FIONREAD, &Unread);
        const std::optional<bool> InRead = WaitsOnInput(Child);
        if (!InRead) {
            // Without /proc information Waiting stays false, and the test skips after cleanup.
            break;
        }
        Waiting = Unread == 0 && *InRead;
        if (!Waiting) {
            usleep(1000);
        }
    }
    // Taken while the program is blocked after a complete line; with block buffering to a file,
    // nothing may be there yet.
    const std::string Before = FileText(Path);
    // Closing the write end gives the program end of file, so it flushes and exits.
    close(ToProgram[0]);
    close(ToProgram[1]);
    int Raw = 0;
    ASSERT_EQ(waitpid(Child, &Raw, 0), Child);
    const std::string After = FileText(Path);
    std::remove(Path.c_str());
    // The skip comes after the child is reaped and the file removed, so nothing is left behind.
    if (!Waiting) {
        GTEST_SKIP() << "the system does not show what the program waits on";
    }
    EXPECT_EQ(Before, "") << "nothing written while the program waits for more input";
    EXPECT_EQ(After, FivePlusThreeTape) << "all of it at the end";
    EXPECT_TRUE(WIFEXITED(Raw) && WEXITSTATUS(Raw) == 0);
}

} // namespace
} // namespace numvane
