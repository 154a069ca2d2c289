// SPDX-License-Identifier: MIT
#pragma once

#include "core/extended.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

// A number as display and tape text. Decimals > 0 (above 18 counts as 2) or < 0: fixed notation with
// |Decimals| places after pre-rounding to 18 significant digits, halves away from zero, no "-0",
// exponent form beyond 18 integer digits. Decimals == 0: general format, 15 significant digits.
// Separator is the decimal separator to write. Never reads the C locale. Value must be finite.
std::string FormatDisplayNumber(TExtended Value, std::int32_t Decimals, char Separator);

// The number as FormatDisplayNumber writes it when that takes at most Width characters. Otherwise the value
// rounded to the most significant digits that fit: in exponent form ("1.2345678777778E37"), or in fixed
// notation with fewer decimals when that keeps at least as many digits ("1234567890123456.8"). Empty when not
// even one digit with its exponent fits. Never a text cut short, which would read as another number.
std::string FitDisplayNumber(TExtended Value, std::int32_t Decimals, char Separator, std::size_t Width);

// The mark drawn where characters of a text are hidden, in UTF-8: one column wide.
inline constexpr std::string_view ElisionMark = "\u2026";

// Text when it has at most Width characters; otherwise its newest (last) characters after ElisionMark, a leading
// "-" kept in front when there is room for it and a digit, Width columns in all (empty for Width 0).
std::string ElideFront(std::string_view Text, std::size_t Width);

// Reads blanks, optional sign, digits, at most one Separator with digits, optional exponent (E/e and
// a signed integer), blanks. At least one digit or the separator. Returns false for anything else
// and for values beyond the range of TExtended (underflow gives the rounded, possibly zero, value).
// Correctly rounded (to nearest, halves to even), whatever the length of the text.
bool TryTextToNumber(std::string_view Text, char Separator, TExtended& Value);

// As TryTextToNumber, throwing ECalcError(NotANumber) or ECalcError(Overflow) on failure.
TExtended TextToNumber(std::string_view Text, char Separator);

// The display panel's text for Text: right-aligned so that its last character stands at column
// LineWidth - 2, followed by the two blanks of the operator column; unpadded when too long.
std::string PadDisplayText(std::string_view Text, std::int32_t LineWidth);

// The error text shown in the display.
inline constexpr std::string_view ErrorText = "****** ";
// The blank operator text; its length is the operator column's width.
inline constexpr std::string_view BlankOperatorText = "  ";
// Operator text of a total line.
inline constexpr std::string_view TapeTotalSymbol = "*";

} // namespace numvane
