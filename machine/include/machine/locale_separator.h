// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace numvane {

// Whether Ch can be the decimal separator: one printable ASCII character that is not a blank, a digit, a sign, an
// exponent letter, a character that presses another key (* / = % @ r) or one a key sequence reserves ({ } #).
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
