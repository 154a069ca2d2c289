// SPDX-License-Identifier: MIT
// The pieces of number reading that the entry's incremental reader (entry_text.cpp) shares with TextToNumber
// (number_read.cpp), so that both settle a value by the same code and agree to the bit. Private to the core.
#pragma once

#include "core/extended.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane::number_read {

// Significant digits kept for the quick conversion; longer significands are checked against their neighbour.
inline constexpr std::size_t QuickDigits = 40;
// A value whose first digit stands at 10^OverflowPower or above is beyond the range (10^4933 > 1.19E4932, the largest
// value); below 10^ZeroPower it is less than half the smallest subnormal (1.8E-4951) and reads as zero. They also
// keep every exponent we compute small.
inline constexpr std::int64_t OverflowPower = 4933;
inline constexpr std::int64_t ZeroPower = -4951;
// Exponent digits saturate here: anything this large is overflow or zero anyway.
inline constexpr std::int64_t ExponentLimit = 1'000'000'000'000'000;

enum class TConversion { Ok, Overflow };

// The digits of a number without separator, skipping leading zeros: Digits(I) for I < Count. Count leaves out
// trailing zeros: the last digit is never a zero.
struct TSignificand {
    std::string_view Integer;  // integer digits after the leading zeros
    std::string_view Fraction; // fraction digits (leading zeros dropped only when Integer is empty)
    std::size_t Count = 0;
    char operator[](std::size_t I) const { return I < Integer.size() ? Integer[I] : Fraction[I - Integer.size()]; }
};

// Value of Digits * 10^(Point - Count), the value being 0.D1D2... * 10^Point, correctly rounded (nearest, ties to
// even). Overflow when beyond the largest value; subnormals and zero are values. Point - 1 must lie in
// [ZeroPower, OverflowPower).
TConversion ConvertSignificand(const TSignificand& Digits, std::int64_t Point, TExtended& Value);

// What the leading QuickDigits significant digits of a longer significand settle, whatever digits follow them
// (the value lies in [Leading, Leading + one unit in their last place)).
struct TLeadingBounds {
    enum TKind : std::uint8_t {
        Decided,  // every continuation rounds to Value
        Overflow, // every continuation is beyond the largest value
        Between,  // a continuation rounds to Lower or to the next value up (UpperOverflows: beyond the range)
    };
    TKind Kind = Decided;
    TExtended Value;
    TExtended Lower;
    bool UpperOverflows = false;
};
// Leading holds exactly QuickDigits digits, the first not zero; the value is 0.Leading... * 10^Point.
TLeadingBounds BoundsOfLeadingDigits(const char* Leading, std::int64_t Point);

// The point halfway between Lower (a finite, non-negative value) and the next value up, as its exact
// decimal digits: 0.Digits * 10^Point, no leading or trailing zeros. A value there rounds to the one of the two
// whose last mantissa bit is even: Lower when LowerIsEven.
struct THalfway {
    std::string Digits;
    std::int64_t Point = 0;
    bool LowerIsEven = true;
};
THalfway HalfwayAbove(TExtended Lower);

} // namespace numvane::number_read
