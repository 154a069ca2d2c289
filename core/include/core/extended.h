// SPDX-License-Identifier: MIT
// TExtended, the calculator's number: the 80-bit extended type (64-bit mantissa with an explicit integer bit,
// 15-bit exponent, subnormals, rounding to nearest even) on every machine. On x86 it is the native long double;
// elsewhere, or with NUMVANE_SOFTWARE_EXTENDED, the same arithmetic in integer code (soft::Add and the rest), which
// gives the same bits for the same operands. Nothing else of the calculator may use a host floating type.
#pragma once

#include <cstdint>

#if !defined(NUMVANE_SOFTWARE_EXTENDED) && (defined(__x86_64__) || defined(__i386__))
#define NUMVANE_NATIVE_EXTENDED 1
#include <cmath>
#include <cstring>
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, "x86's long double is the x87 80-bit extended type");
#endif

namespace numvane {

// The x87 memory layout of a value: the mantissa with its integer bit (bit 63), and the sign (bit 15) above the
// biased exponent (0: zero and subnormals, 0x7FFF: infinities and NaNs).
struct TExtendedBits {
    std::uint64_t Mantissa = 0;
    std::uint16_t SignExponent = 0;
    friend constexpr bool operator==(TExtendedBits A, TExtendedBits B) = default;
};

// The x87's arithmetic in integer code, on the layout above: results correctly rounded to nearest even, subnormal
// results rounded once at their own precision, overflow to infinity, an invalid operation (0/0, inf - inf, 0 * inf,
// the square root of a negative number) the default NaN, a NaN operand a quiet NaN.
namespace soft {
TExtendedBits Add(TExtendedBits A, TExtendedBits B);
TExtendedBits Subtract(TExtendedBits A, TExtendedBits B);
TExtendedBits Multiply(TExtendedBits A, TExtendedBits B);
TExtendedBits Divide(TExtendedBits A, TExtendedBits B);
TExtendedBits SquareRoot(TExtendedBits A);
// IEEE comparisons: a NaN is unordered, -0 equals 0.
bool Equal(TExtendedBits A, TExtendedBits B);
bool Less(TExtendedBits A, TExtendedBits B);
// (High * 2^64 + Low) * 2^Exponent, plus a positive amount below Low's last bit when Sticky, rounded to nearest
// even: every correctly rounded result of the type comes from here. High and Low need not be normalised; both
// zero (with Sticky false) gives a zero.
TExtendedBits Round(bool Negative, std::uint64_t High, std::uint64_t Low, int Exponent, bool Sticky);
// An exact integer.
constexpr TExtendedBits FromUnsigned(bool Negative, std::uint64_t Magnitude) {
    const std::uint16_t Sign = Negative ? 0x8000U : 0U;
    if (Magnitude == 0) {
        return {0, Sign};
    }
    int Shift = 0;
    while ((Magnitude << Shift) >> 63U == 0) {
        ++Shift;
    }
    return {Magnitude << Shift, static_cast<std::uint16_t>(Sign | (16383 + 63 - Shift))};
}
} // namespace soft

class TExtended {
public:
    // Positive zero.
    constexpr TExtended() = default;
    // Exact.
    constexpr TExtended(int Value) // NOLINT(google-explicit-constructor): integers convert as they would to a float
#if defined(NUMVANE_NATIVE_EXTENDED)
        : FValue(Value){}
#else
        : FBits(soft::FromUnsigned(Value < 0, Value < 0 ? 0U - static_cast<std::uint64_t>(Value)
                                                        : static_cast<std::uint64_t>(Value))) {
    }
#endif
          // A host float would carry the host's rounding into the calculator.
          TExtended(float) = delete;
    TExtended(double) = delete;
    TExtended(long double) = delete;

    // Exact.
    static constexpr TExtended FromUnsigned(std::uint64_t Value) {
        TExtended Result;
#if defined(NUMVANE_NATIVE_EXTENDED)
        Result.FValue = static_cast<long double>(Value);
#else
        Result.FBits = soft::FromUnsigned(false, Value);
#endif
        return Result;
    }
    static TExtended FromBits(TExtendedBits Bits) {
#if defined(NUMVANE_NATIVE_EXTENDED)
        // Not std::bit_cast: the type has padding bytes.
        long double Value = 0;
        std::memcpy(&Value, &Bits.Mantissa, sizeof(Bits.Mantissa));
        std::memcpy(reinterpret_cast<unsigned char*>(&Value) + sizeof(Bits.Mantissa), &Bits.SignExponent,
                    sizeof(Bits.SignExponent));
        return Native(Value);
#else
        TExtended Result;
        Result.FBits = Bits;
        return Result;
#endif
    }
    TExtendedBits Bits() const {
#if defined(NUMVANE_NATIVE_EXTENDED)
        TExtendedBits Bits;
        std::memcpy(&Bits.Mantissa, &FValue, sizeof(Bits.Mantissa));
        std::memcpy(&Bits.SignExponent, reinterpret_cast<const unsigned char*>(&FValue) + sizeof(Bits.Mantissa),
                    sizeof(Bits.SignExponent));
        return Bits;
#else
        return FBits;
#endif
    }

    static TExtended Infinity() {
        return FromBits({std::uint64_t{1} << 63U, 0x7FFFU});
    }
    // The default NaN, as an invalid operation gives it.
    static TExtended NaN() {
        return FromBits({std::uint64_t{3} << 62U, 0xFFFFU});
    }
    // The largest finite value, (2^64 - 1) * 2^16320 (about 1.19E4932).
    static TExtended Max() {
        return FromBits({~std::uint64_t{0}, 0x7FFEU});
    }
    // The smallest normal value, 2^-16382 (about 3.36E-4932).
    static TExtended MinNormal() {
        return FromBits({std::uint64_t{1} << 63U, 1U});
    }
    // The smallest subnormal value, 2^-16445 (about 3.65E-4951).
    static TExtended TrueMin() {
        return FromBits({1U, 0U});
    }

#if defined(NUMVANE_NATIVE_EXTENDED)
    friend TExtended operator+(TExtended A, TExtended B) {
        return Native(A.FValue + B.FValue);
    }
    friend TExtended operator-(TExtended A, TExtended B) {
        return Native(A.FValue - B.FValue);
    }
    friend TExtended operator*(TExtended A, TExtended B) {
        return Native(A.FValue * B.FValue);
    }
    friend TExtended operator/(TExtended A, TExtended B) {
        return Native(A.FValue / B.FValue);
    }
    TExtended operator-() const {
        return Native(-FValue);
    }
    friend bool operator==(TExtended A, TExtended B) {
        return A.FValue == B.FValue;
    }
    friend bool operator<(TExtended A, TExtended B) {
        return A.FValue < B.FValue;
    }
    friend TExtended Sqrt(TExtended A) {
        return Native(std::sqrt(A.FValue));
    }
#else
    friend TExtended operator+(TExtended A, TExtended B) {
        return FromBits(soft::Add(A.FBits, B.FBits));
    }
    friend TExtended operator-(TExtended A, TExtended B) {
        return FromBits(soft::Subtract(A.FBits, B.FBits));
    }
    friend TExtended operator*(TExtended A, TExtended B) {
        return FromBits(soft::Multiply(A.FBits, B.FBits));
    }
    friend TExtended operator/(TExtended A, TExtended B) {
        return FromBits(soft::Divide(A.FBits, B.FBits));
    }
    TExtended operator-() const {
        return FromBits({FBits.Mantissa, static_cast<std::uint16_t>(FBits.SignExponent ^ 0x8000U)});
    }
    friend bool operator==(TExtended A, TExtended B) {
        return soft::Equal(A.FBits, B.FBits);
    }
    friend bool operator<(TExtended A, TExtended B) {
        return soft::Less(A.FBits, B.FBits);
    }
    friend TExtended Sqrt(TExtended A) {
        return FromBits(soft::SquareRoot(A.FBits));
    }
#endif
    friend bool operator!=(TExtended A, TExtended B) {
        return !(A == B);
    }
    friend bool operator>(TExtended A, TExtended B) {
        return B < A;
    }
    friend bool operator<=(TExtended A, TExtended B) {
        return A < B || A == B;
    }
    friend bool operator>=(TExtended A, TExtended B) {
        return B < A || A == B;
    }

private:
#if defined(NUMVANE_NATIVE_EXTENDED)
    static TExtended Native(long double Value) {
        TExtended Result;
        Result.FValue = Value;
        return Result;
    }
    long double FValue = 0;
#else
    TExtendedBits FBits;
#endif
};

// Classification, on the bits, the same for both kinds of the type.
inline bool IsNaN(TExtended Value) {
    const TExtendedBits Bits = Value.Bits();
    return (Bits.SignExponent & 0x7FFFU) == 0x7FFFU && (Bits.Mantissa << 1U) != 0;
}
inline bool IsInf(TExtended Value) {
    const TExtendedBits Bits = Value.Bits();
    return (Bits.SignExponent & 0x7FFFU) == 0x7FFFU && (Bits.Mantissa << 1U) == 0;
}
inline bool IsFinite(TExtended Value) {
    return (Value.Bits().SignExponent & 0x7FFFU) != 0x7FFFU;
}
// The sign bit, so also for -0 and NaNs.
inline bool SignBit(TExtended Value) {
    return (Value.Bits().SignExponent & 0x8000U) != 0;
}
inline TExtended Abs(TExtended Value) {
    const TExtendedBits Bits = Value.Bits();
    return TExtended::FromBits({Bits.Mantissa, static_cast<std::uint16_t>(Bits.SignExponent & 0x7FFFU)});
}

// A finite value as sign, mantissa and exponent: the value is Mantissa * 2^Exponent, Mantissa as stored (its top bit
// set for normal values, below 2^63 for subnormals, 0 for zeros).
struct TExtendedParts {
    bool Negative = false;
    std::uint64_t Mantissa = 0;
    int Exponent = 0;
};
inline TExtendedParts Decompose(TExtended Value) {
    const TExtendedBits Bits = Value.Bits();
    const int Biased = Bits.SignExponent & 0x7FFF;
    return {(Bits.SignExponent & 0x8000U) != 0, Bits.Mantissa, (Biased == 0 ? 1 : Biased) - 16383 - 63};
}

// (High * 2^64 + Low) * 2^Exponent rounded to nearest even (to infinity beyond the range), with a positive amount
// below Low's last bit when Sticky: the one rounding that reading a number needs.
inline TExtended RoundExtended(bool Negative, std::uint64_t High, std::uint64_t Low, int Exponent,
                               bool Sticky = false) {
    return TExtended::FromBits(soft::Round(Negative, High, Low, Exponent, Sticky));
}

// The next value towards +infinity (the smallest subnormal after a zero); NaN and +infinity stay.
TExtended NextUp(TExtended Value);

} // namespace numvane
