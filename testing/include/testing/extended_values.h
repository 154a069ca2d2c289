// SPDX-License-Identifier: MIT
// The calculator's number in tests: literals read by the calculator's own reader (12.5_x is the TExtended
// nearest 12.5, on every machine) and a printer for GoogleTest that shows the value and its bits.
#pragma once

#include "core/extended.h"
#include "core/number_text.h"

#include <charconv>
#include <ostream>
#include <string>
#include <string_view>

namespace numvane {

inline namespace extended_literals {
// The number a decimal literal stands for, correctly rounded to TExtended: 0.1_x, 1e18_x, 12_x.
inline TExtended operator""_x(const char* Text) {
    return TextToNumber(Text, '.');
}
} // namespace extended_literals

// "0.1 [3ffb:cccccccccccccccd]": the value in the general format and its sign-exponent and mantissa.
inline std::string DescribeExtended(TExtended Value) {
    const TExtendedBits Bits = Value.Bits();
    char Exponent[8];
    char Mantissa[24];
    const std::string_view ExponentText(
        Exponent, static_cast<std::size_t>(
                      std::to_chars(Exponent, Exponent + sizeof Exponent, Bits.SignExponent, 16).ptr - Exponent));
    const std::string_view MantissaText(
        Mantissa, static_cast<std::size_t>(std::to_chars(Mantissa, Mantissa + sizeof Mantissa, Bits.Mantissa, 16).ptr -
                                           Mantissa));
    return FormatDisplayNumber(Value, 0, '.') + " [" + std::string(ExponentText) + ":" + std::string(MantissaText) +
           "]";
}

// The next value towards -infinity.
inline TExtended NextDown(TExtended Value) {
    return -NextUp(-Value);
}

inline void PrintTo(const TExtended& Value, std::ostream* Out) {
    *Out << DescribeExtended(Value);
}

} // namespace numvane
