// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// What a run prints.
enum class TTapeOutput : std::uint8_t {
    Tape,    // each tape line as it is printed
    Csv,     // the tape lines as CSV records after a header row
    Display, // the display text, padded, after the keys or after each input line
    Total,   // the display text without its padding, once at the end
};

// One KEYS argument: its text and its number among all the arguments (from 1, as the shell counts).
struct TKeysArgument {
    std::string Text;
    std::uint32_t Number = 0;
    friend bool operator==(const TKeysArgument&, const TKeysArgument&) = default;
};

// Settings of one run of the command-line adding machine.
struct TTapeOptions {
    std::int32_t Decimals = 2;
    std::int32_t Width = 20;
    bool SeparatePercent = false;
    bool ItemCount = true;
    char SeparatorChar = '_';
    char DecimalPoint = '.';
    // --decimal-point chose DecimalPoint (rather than the locale).
    bool DecimalPointGiven = false;
    TTapeOutput Output = TTapeOutput::Tape;
    // The list mode: one amount per line or argument, added up.
    bool Sum = false;
    bool Help = false;
    bool Version = false;
    // The KEYS arguments in order; none means standard input (an empty one still counts).
    std::vector<TKeysArgument> KeyArguments;
};

inline constexpr std::int32_t MaxTapeWidth = 10000;

// Reads the arguments (without the program name) with the GNU conventions: option clusters, values
// attached or in the next argument, --name=value, unambiguous prefixes of long names, operands mixed
// with options, "--" ending the options, "-" an operand. LocaleSeparator is the default decimal point.
// On failure returns false with a one-line Error (no program name). --help and --version stop reading.
// --display, --total and --csv exclude each other.
bool ParseTapeArguments(const std::vector<std::string>& Args, char LocaleSeparator, TTapeOptions& Options,
                        std::string& Error);

// Every option ParseTapeArguments reads, as written: "--sum", and "-s" for one with a short form.
std::vector<std::string> TapeOptionSpellings();

// Turns a key sequence into presses: a name in braces is a key caption or a keyboard key name, "#"
// starts a comment to the next line end or the end, any other character goes through the keyboard's character map
// (copy, paste and unmapped characters press nothing); in a run of digits with both "." and DecimalSeparator the last
// mark is the decimal mark and the earlier ones press nothing. False with Error for an unknown or unclosed name;
// Presses is then left unchanged.
bool ParseKeySequence(std::string_view Text, char DecimalSeparator, std::vector<TCalculatorButton>& Presses,
                      std::string& Error);

// How a run meets its surroundings.
struct TTapeEnvironment {
    // The decimal point unless --decimal-point says otherwise.
    char LocaleSeparator = '.';
    // The locale the environment names for numbers when it is not installed (LocaleSeparator is then "."), else
    // empty: a run that takes the locale's decimal point says so in one line on the error stream.
    std::string MissingLocale;
    // The output is read as it comes (a terminal or a pipe): the output of an input line is written
    // out before the program waits for more input. Otherwise it is written in large blocks.
    bool LiveOutput = false;
    // The keys of one input line are checked before the first is typed, up to this many; a longer line
    // is typed in pieces (in the list mode it is refused). A run of digits and marks longer than this
    // is decided piece by piece. It bounds the memory a line can take.
    std::size_t KeyLimit = std::size_t{1} << 18;
    // The most bytes read from the input at once.
    std::size_t ReadSize = std::size_t{1} << 16;
};

// The whole program: arguments without the program name, text streams. Returns the exit status:
// 0; 1 when the output could not be written or the input could not be read; 2 for a usage error or a
// refused input line; 3 when a key showed the error display; the lowest that applies. Each cause gets
// one line on Err.
int RunTape(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
            const TTapeEnvironment& Environment = {});

// Sets LocaleSeparator, and MissingLocale where the locale is not installed, from the locale the environment names
// for numbers, read as the window reads it (LocaleDecimalSeparator).
void ReadLocaleSeparator(TTapeEnvironment& Environment);

// The help text printed by --help; no line is wider than 80 columns.
std::string TapeHelpText();

} // namespace numvane
