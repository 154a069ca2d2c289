#pragma once

#include "core/buttons.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// Settings of one run of the command-line adding machine.
struct TTapeOptions {
    std::int32_t Decimals = 2;
    std::int32_t Width = 20;
    bool SeparatePercent = false;
    bool ItemCount = true;
    char SeparatorChar = '_';
    char DecimalPoint = '.';
    bool Display = false;
    bool Help = false;
    bool Version = false;
    // KEYS arguments joined into one sequence; HasKeys tells an empty KEYS from none (then stdin).
    std::string Keys;
    bool HasKeys = false;
};

inline constexpr std::int32_t MaxTapeWidth = 10000;

// Reads the arguments (without the program name) with the GNU conventions: option clusters, values
// attached or in the next argument, --name=value, unambiguous prefixes of long names, operands mixed
// with options, "--" ending the options, "-" an operand. LocaleSeparator is the default decimal point.
// On failure returns false with a one-line Error (no program name). --help and --version stop reading.
bool ParseTapeArguments(const std::vector<std::string>& Args, char LocaleSeparator, TTapeOptions& Options,
                        std::string& Error);

// Turns a key sequence into presses: a name in braces is a key caption or a keyboard key name, any
// other character goes through the keyboard's character map (copy, paste and unmapped characters press
// nothing). False with Error for an unknown or unclosed name; Presses is then left unchanged.
bool ParseKeySequence(std::string_view Text, char DecimalSeparator, std::vector<TCalculatorButton>& Presses,
                      std::string& Error);

// The whole program: arguments without the program name, text streams. Returns the exit status:
// 0, 1 when the output could not be written, 2 for a usage error or a refused input line.
int RunTape(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
            char LocaleSeparator = '.');

// The decimal separator of the user's LC_NUMERIC locale when it is one acceptable character, else ".".
// Sets the process's LC_NUMERIC locale back to "C" before returning.
char NumericLocaleSeparator();

// The help text printed by --help.
std::string TapeHelpText();

} // namespace numvane
