// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace numvane {

// The exponent letters of a number text: a decimal separator cannot be one.
inline constexpr std::string_view ExponentLetters = "Ee";
// What a key sequence of numvane-tape reserves (a key's name in braces, a comment): nor one of these.
inline constexpr std::string_view SequenceSyntax = "{}#";

// Whether Ch can be the decimal separator: one printable ASCII character that is not a blank, an exponent letter,
// one of SequenceSyntax, or a character that the character map makes press another key than the point (digits
// and signs among them).
bool IsAcceptableDecimalSeparator(char Ch);

// The decimal separator of the user's locale, as both programs take it.
struct TLocaleSeparator {
    // "." when the locale gives none, or a text that IsAcceptableDecimalSeparator refuses.
    char Separator = '.';
    // The locale the environment names for numbers: LC_ALL, else LC_NUMERIC, else LANG; "C" when none is set.
    std::string LocaleName = "C";
    // The C library has no data for LocaleName (the locale is not installed), so Separator is ".".
    bool Missing = false;
};

// From the C library's numeric data for the locale the environment names (read on each call, never through the
// process's global locale, which this leaves alone). One source for the window and the command line.
TLocaleSeparator LocaleDecimalSeparator();

} // namespace numvane
