// SPDX-License-Identifier: MIT
// Helpers shared by number formatting and number reading, which both work on strings of decimal digits.
// Private to the core.
#pragma once

#include "wide_int.h"

#include <cstdint>
#include <string>

namespace numvane {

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

// 10^K = (Mantissa + Rest) * 2^Exponent with the top bit of Mantissa set and 0 <= Rest < 1; Exact when Rest == 0.
struct TPowerOfTen {
    TUint128 Mantissa = 0;
    int Exponent = 0;
    bool Exact = true;
};

// The range of PowerOfTen: every power of ten that reading or writing a number of the extended range needs
// (its smallest subnormal is 3.6E-4951, its largest value 1.2E4932, and up to 38 digits are taken at a time).
inline constexpr int SmallestTablePower = -4989;
inline constexpr int LargestTablePower = 4990;

// 10^K for SmallestTablePower <= K <= LargestTablePower, to 128 bits. The table of each sign is built on its first
// use, in a few milliseconds, by exact big-integer arithmetic.
const TPowerOfTen& PowerOfTen(std::int64_t K);

// A decimal number 0.Digits * 10^Point: Digits without leading or trailing zeros.
struct TExactDecimal {
    std::string Digits;
    std::int64_t Point = 0;
};

// Every digit of Integer * 2^Exponent (Integer not zero), by exact arithmetic in base 10^9: times 2^Exponent, or for
// a negative exponent times 5^-Exponent with the point moved -Exponent places (2^-k = 5^k / 10^k). The smallest
// subnormal, 2^-16445, has 11,495 significant digits; its expansion takes about a millisecond.
TExactDecimal ExactDecimal(TUint128 Integer, int Exponent);

} // namespace numvane
