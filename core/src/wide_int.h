// SPDX-License-Identifier: MIT
// Unsigned integers wider than 64 bits for the number routines: a 128-bit type (the compiler's where it has one,
// else TPortableUint128 with the same operators) and a 256-bit product of two of them, rounded back to a 64-bit
// binary mantissa. Private to the core.
#pragma once

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>

namespace numvane {

// The 128-bit product of two 64-bit numbers.
struct TProduct64 {
    std::uint64_t High = 0;
    std::uint64_t Low = 0;
};

// A * B in 32-bit pieces, for compilers without a 128-bit type.
constexpr TProduct64 MultiplyFullPortable(std::uint64_t A, std::uint64_t B) {
    constexpr std::uint64_t Half = 0xFFFF'FFFFU;
    const std::uint64_t A0 = A & Half;
    const std::uint64_t A1 = A >> 32U;
    const std::uint64_t B0 = B & Half;
    const std::uint64_t B1 = B >> 32U;
    const std::uint64_t Low = A0 * B0;
    const std::uint64_t Cross1 = A1 * B0;
    const std::uint64_t Cross2 = A0 * B1;
    // Bits 32..95 with their carries; below 3 * 2^64 / 2^32, so no overflow.
    const std::uint64_t Middle = (Low >> 32U) + (Cross1 & Half) + (Cross2 & Half);
    return {A1 * B1 + (Cross1 >> 32U) + (Cross2 >> 32U) + (Middle >> 32U), (Middle << 32U) | (Low & Half)};
}

// (High * 2^64 + Low) / Divisor and its remainder, bit by bit, for compilers without a 128-bit type. High must be
// below Divisor, so that the quotient fits 64 bits.
constexpr std::uint64_t DivideFullPortable(std::uint64_t High, std::uint64_t Low, std::uint64_t Divisor,
                                           std::uint64_t& Remainder) {
    std::uint64_t Quotient = 0;
    for (int Bit = 0; Bit < 64; ++Bit) {
        const bool Carry = (High >> 63U) != 0;
        High = (High << 1U) | (Low >> 63U);
        Low <<= 1U;
        Quotient <<= 1U;
        if (Carry || High >= Divisor) {
            High -= Divisor;
            Quotient |= 1U;
        }
    }
    Remainder = High;
    return Quotient;
}

#if defined(__SIZEOF_INT128__)
__extension__ using TNativeUint128 = unsigned __int128;

constexpr TProduct64 MultiplyFull(std::uint64_t A, std::uint64_t B) {
    const TNativeUint128 Product = static_cast<TNativeUint128>(A) * B;
    return {static_cast<std::uint64_t>(Product >> 64U), static_cast<std::uint64_t>(Product)};
}

constexpr std::uint64_t DivideFull(std::uint64_t High, std::uint64_t Low, std::uint64_t Divisor,
                                   std::uint64_t& Remainder) {
    const TNativeUint128 Dividend = (static_cast<TNativeUint128>(High) << 64U) | Low;
    Remainder = static_cast<std::uint64_t>(Dividend % Divisor);
    return static_cast<std::uint64_t>(Dividend / Divisor);
}
#else
constexpr TProduct64 MultiplyFull(std::uint64_t A, std::uint64_t B) {
    return MultiplyFullPortable(A, B);
}

constexpr std::uint64_t DivideFull(std::uint64_t High, std::uint64_t Low, std::uint64_t Divisor,
                                   std::uint64_t& Remainder) {
    return DivideFullPortable(High, Low, Divisor, Remainder);
}
#endif

// An unsigned 128-bit integer in two 64-bit halves, with the operators of the built-in unsigned types (wrapping
// modulo 2^128; shifts by 0 to 127). Built from the portable primitives only, so that it is the same code wherever
// it runs; the tests hold it against the compiler's type.
class TPortableUint128 {
public:
    constexpr TPortableUint128() = default;
    // Implicit, as integer promotion is: mixed expressions read as they would with the built-in type.
    template <std::unsigned_integral T>
    constexpr TPortableUint128(T Value) : FLow(Value) {} // NOLINT(google-explicit-constructor)
    constexpr TPortableUint128(int Value) : FLow(static_cast<std::uint64_t>(Value)) {
        FHigh = Value < 0 ? ~std::uint64_t{0} : 0;
    }
    static constexpr TPortableUint128 FromHalves(std::uint64_t High, std::uint64_t Low) {
        TPortableUint128 Result;
        Result.FHigh = High;
        Result.FLow = Low;
        return Result;
    }

    constexpr std::uint64_t High() const { return FHigh; }
    constexpr std::uint64_t Low() const { return FLow; }

    template <std::integral T> explicit constexpr operator T() const { return static_cast<T>(FLow); }
    explicit constexpr operator bool() const { return (FHigh | FLow) != 0; }

    friend constexpr bool operator==(TPortableUint128 A, TPortableUint128 B) = default;
    friend constexpr bool operator<(TPortableUint128 A, TPortableUint128 B) {
        return A.FHigh != B.FHigh ? A.FHigh < B.FHigh : A.FLow < B.FLow;
    }
    friend constexpr bool operator>(TPortableUint128 A, TPortableUint128 B) { return B < A; }
    friend constexpr bool operator<=(TPortableUint128 A, TPortableUint128 B) { return !(B < A); }
    friend constexpr bool operator>=(TPortableUint128 A, TPortableUint128 B) { return !(A < B); }

    friend constexpr TPortableUint128 operator+(TPortableUint128 A, TPortableUint128 B) {
        const std::uint64_t Low = A.FLow + B.FLow;
        return FromHalves(A.FHigh + B.FHigh + (Low < A.FLow ? 1U : 0U), Low);
    }
    friend constexpr TPortableUint128 operator-(TPortableUint128 A, TPortableUint128 B) {
        return FromHalves(A.FHigh - B.FHigh - (A.FLow < B.FLow ? 1U : 0U), A.FLow - B.FLow);
    }
    friend constexpr TPortableUint128 operator*(TPortableUint128 A, TPortableUint128 B) {
        const TProduct64 Low = MultiplyFullPortable(A.FLow, B.FLow);
        return FromHalves(Low.High + A.FLow * B.FHigh + A.FHigh * B.FLow, Low.Low);
    }
    friend constexpr TPortableUint128 operator/(TPortableUint128 A, TPortableUint128 B) {
        TPortableUint128 Remainder;
        return Divide(A, B, Remainder);
    }
    friend constexpr TPortableUint128 operator%(TPortableUint128 A, TPortableUint128 B) {
        TPortableUint128 Remainder;
        Divide(A, B, Remainder);
        return Remainder;
    }
    friend constexpr TPortableUint128 operator&(TPortableUint128 A, TPortableUint128 B) {
        return FromHalves(A.FHigh & B.FHigh, A.FLow & B.FLow);
    }
    friend constexpr TPortableUint128 operator|(TPortableUint128 A, TPortableUint128 B) {
        return FromHalves(A.FHigh | B.FHigh, A.FLow | B.FLow);
    }
    friend constexpr TPortableUint128 operator^(TPortableUint128 A, TPortableUint128 B) {
        return FromHalves(A.FHigh ^ B.FHigh, A.FLow ^ B.FLow);
    }
    constexpr TPortableUint128 operator~() const { return FromHalves(~FHigh, ~FLow); }

    template <std::integral T> friend constexpr TPortableUint128 operator<<(TPortableUint128 A, T Shift) {
        const auto Bits = static_cast<unsigned>(Shift);
        if (Bits == 0) {
            return A;
        }
        if (Bits >= 64) {
            return FromHalves(A.FLow << (Bits - 64), 0);
        }
        return FromHalves((A.FHigh << Bits) | (A.FLow >> (64 - Bits)), A.FLow << Bits);
    }
    template <std::integral T> friend constexpr TPortableUint128 operator>>(TPortableUint128 A, T Shift) {
        const auto Bits = static_cast<unsigned>(Shift);
        if (Bits == 0) {
            return A;
        }
        if (Bits >= 64) {
            return FromHalves(0, A.FHigh >> (Bits - 64));
        }
        return FromHalves(A.FHigh >> Bits, (A.FLow >> Bits) | (A.FHigh << (64 - Bits)));
    }

    constexpr TPortableUint128& operator++() { return *this = *this + TPortableUint128(1U); }
    constexpr TPortableUint128& operator--() { return *this = *this - TPortableUint128(1U); }
    constexpr TPortableUint128& operator+=(TPortableUint128 B) { return *this = *this + B; }
    constexpr TPortableUint128& operator-=(TPortableUint128 B) { return *this = *this - B; }
    constexpr TPortableUint128& operator*=(TPortableUint128 B) { return *this = *this * B; }
    constexpr TPortableUint128& operator/=(TPortableUint128 B) { return *this = *this / B; }
    constexpr TPortableUint128& operator%=(TPortableUint128 B) { return *this = *this % B; }
    constexpr TPortableUint128& operator&=(TPortableUint128 B) { return *this = *this & B; }
    constexpr TPortableUint128& operator|=(TPortableUint128 B) { return *this = *this | B; }
    template <std::integral T> constexpr TPortableUint128& operator<<=(T Shift) { return *this = *this << Shift; }
    template <std::integral T> constexpr TPortableUint128& operator>>=(T Shift) { return *this = *this >> Shift; }

private:
    // Long division; a divisor below 2^64 (every one the number routines use) takes two steps of 64 bits.
    static constexpr TPortableUint128 Divide(TPortableUint128 A, TPortableUint128 B, TPortableUint128& Remainder) {
        if (B.FHigh == 0) {
            std::uint64_t Rest = 0;
            const std::uint64_t High = DivideFullPortable(0, A.FHigh, B.FLow, Rest);
            const std::uint64_t Low = DivideFullPortable(Rest, A.FLow, B.FLow, Rest);
            Remainder = Rest;
            return FromHalves(High, Low);
        }
        TPortableUint128 Quotient;
        TPortableUint128 Rest;
        for (int Bit = 127; Bit >= 0; --Bit) {
            Rest = (Rest << 1) | ((A >> Bit) & TPortableUint128(1U));
            Quotient = Quotient << 1;
            if (Rest >= B) {
                Rest -= B;
                Quotient |= TPortableUint128(1U);
            }
        }
        Remainder = Rest;
        return Quotient;
    }

    std::uint64_t FHigh = 0;
    std::uint64_t FLow = 0;
};

#if defined(__SIZEOF_INT128__)
using TUint128 = TNativeUint128;
#else
using TUint128 = TPortableUint128;
#endif

// Leading zero bits of a 128-bit number (128 for zero).
constexpr int CountLeadingZeros(TUint128 Value) {
    const auto High = static_cast<std::uint64_t>(Value >> 64U);
    return High != 0 ? std::countl_zero(High) : 64 + std::countl_zero(static_cast<std::uint64_t>(Value));
}

// A 256-bit unsigned integer, little-endian limbs.
using TWide = std::array<std::uint64_t, 4>;

// The full product A * B.
inline TWide MultiplyWide(TUint128 A, TUint128 B) {
    const auto A0 = static_cast<std::uint64_t>(A);
    const auto A1 = static_cast<std::uint64_t>(A >> 64U);
    const auto B0 = static_cast<std::uint64_t>(B);
    const auto B1 = static_cast<std::uint64_t>(B >> 64U);
    const TProduct64 Low = MultiplyFull(A0, B0);
    const TProduct64 Cross1 = MultiplyFull(A1, B0);
    const TProduct64 Cross2 = MultiplyFull(A0, B1);
    const TProduct64 High = MultiplyFull(A1, B1);
    // Limb 1 and the carries out of it.
    TWide Result{Low.Low, Low.High, High.Low, High.High};
    const auto AddAt = [&Result](std::size_t Index, std::uint64_t Value) {
        for (; Index < Result.size() && Value != 0; ++Index) {
            Result[Index] += Value;
            Value = Result[Index] < Value ? 1U : 0U;
        }
    };
    AddAt(1, Cross1.Low);
    AddAt(1, Cross2.Low);
    AddAt(2, Cross1.High);
    AddAt(2, Cross2.High);
    return Result;
}

// Sum += Addend; a carry out of the top limb is dropped (callers stay far below 2^256).
inline void AddWide(TWide& Sum, TUint128 Addend) {
    std::uint64_t Carry = 0;
    const std::uint64_t Parts[2] = {static_cast<std::uint64_t>(Addend), static_cast<std::uint64_t>(Addend >> 64U)};
    for (std::size_t I = 0; I < Sum.size(); ++I) {
        const std::uint64_t Part = I < 2 ? Parts[I] : 0;
        const std::uint64_t Partial = Sum[I] + Part;
        const std::uint64_t Total = Partial + Carry;
        Carry = (Partial < Part ? 1U : 0U) + (Total < Partial ? 1U : 0U);
        Sum[I] = Total;
    }
}

} // namespace numvane
