// SPDX-License-Identifier: MIT
// Unsigned integers wider than 64 bits for the number text routines: GCC's 128-bit type and a 256-bit product
// of two of them, rounded back to a 64-bit binary mantissa. Private to the core.
#pragma once

#include <array>
#include <cstdint>

namespace numvane {

__extension__ using TUint128 = unsigned __int128;

// A 256-bit unsigned integer, little-endian limbs.
using TWide = std::array<std::uint64_t, 4>;

// The full product A * B.
inline TWide MultiplyWide(TUint128 A, TUint128 B) {
    const auto A0 = static_cast<std::uint64_t>(A);
    const auto A1 = static_cast<std::uint64_t>(A >> 64U);
    const auto B0 = static_cast<std::uint64_t>(B);
    const auto B1 = static_cast<std::uint64_t>(B >> 64U);
    const TUint128 Low = static_cast<TUint128>(A0) * B0;
    const TUint128 Cross1 = static_cast<TUint128>(A1) * B0;
    const TUint128 Cross2 = static_cast<TUint128>(A0) * B1;
    const TUint128 High = static_cast<TUint128>(A1) * B1;
    // Bits 64..191 collected with their carries.
    const TUint128 Middle = (Low >> 64U) + static_cast<std::uint64_t>(Cross1) + static_cast<std::uint64_t>(Cross2);
    // Below 2^128: the product fits 256 bits.
    const TUint128 Upper = High + (Cross1 >> 64U) + (Cross2 >> 64U) + (Middle >> 64U);
    return {static_cast<std::uint64_t>(Low), static_cast<std::uint64_t>(Middle), static_cast<std::uint64_t>(Upper),
            static_cast<std::uint64_t>(Upper >> 64U)};
}

// Sum += Addend; a carry out of the top limb is dropped (callers stay far below 2^256).
inline void AddWide(TWide& Sum, TUint128 Addend) {
    TUint128 Carry = Addend;
    for (std::uint64_t& Limb : Sum) {
        const TUint128 Total = static_cast<TUint128>(Limb) + static_cast<std::uint64_t>(Carry);
        Limb = static_cast<std::uint64_t>(Total);
        Carry = (Carry >> 64U) + (Total >> 64U);
    }
}

// A binary value Mantissa * 2^Power with the top bit of Mantissa set.
struct TRoundedBinary {
    std::uint64_t Mantissa = 0;
    int Power = 0;
    bool operator==(const TRoundedBinary&) const = default;
};

// Number * 2^Exponent rounded to a 64-bit mantissa, halves to even. Number must not be zero. The exponent is
// unbounded: the caller compares Power with its own format's range.
inline TRoundedBinary RoundWide(TWide Number, int Exponent) {
    // Normalise so that the top bit is bit 255: whole limbs first, then the bits.
    while (Number[3] == 0) {
        Number = {0, Number[0], Number[1], Number[2]};
        Exponent -= 64;
    }
    if (const int Shift = __builtin_clzll(Number[3]); Shift != 0) {
        const auto Left = static_cast<unsigned>(Shift);
        const unsigned Right = 64U - Left;
        Number[3] = (Number[3] << Left) | (Number[2] >> Right);
        Number[2] = (Number[2] << Left) | (Number[1] >> Right);
        Number[1] = (Number[1] << Left) | (Number[0] >> Right);
        Number[0] <<= Left;
        Exponent -= Shift;
    }
    TRoundedBinary Result{Number[3], Exponent + 192};
    const bool Half = (Number[2] >> 63U) != 0;
    const bool Above = (Number[2] << 1U) != 0 || Number[1] != 0 || Number[0] != 0;
    if (Half && (Above || (Result.Mantissa & 1U) != 0)) {
        if (++Result.Mantissa == 0) {
            Result.Mantissa = std::uint64_t{1} << 63U;
            ++Result.Power;
        }
    }
    return Result;
}

} // namespace numvane
