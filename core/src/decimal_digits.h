// SPDX-License-Identifier: MIT
// Helpers shared by number formatting and number reading, which both work on strings of decimal digits.
// Private to the core.
#pragma once

#include <limits>

namespace numvane {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 80-bit extended type is required");

// Enough to hold every significant digit of any finite long double: the smallest subnormal, 2^-16445,
// has 11,495 of them and a 64-bit mantissa adds at most 20.
inline constexpr int ExactPrecision = 11600;

// Adds one unit in the last place of Digit[0..Count) (characters '0' to '9'); true when the carry ran out of
// the first digit, which leaves every digit '0' (the caller then writes the "1" of the next higher place).
// Count 0 carries out at once.
inline bool IncrementDecimal(char* Digit, int Count) {
    int Index = Count - 1;
    while (Index >= 0 && Digit[Index] == '9') {
        Digit[Index] = '0';
        --Index;
    }
    if (Index < 0) {
        return true;
    }
    ++Digit[Index];
    return false;
}

} // namespace numvane
