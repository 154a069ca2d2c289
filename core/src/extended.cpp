// SPDX-License-Identifier: MIT
// The software 80-bit extended arithmetic, from the IEEE rules for the x87 format: every operation finds the exact
// result (or enough of it: the leading 128 bits and whether anything nonzero follows) and rounds it once in Round.
// Built on every machine, so that the tests hold it against the x87 where there is one.
#include "core/extended.h"

#include "wide_int.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace numvane {

namespace soft {

namespace {

constexpr std::uint16_t SignMask = 0x8000U;
constexpr int ExponentMask = 0x7FFF;
constexpr int Bias = 16383;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63U;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62U;
// The x87's "indefinite": negative, quiet, no payload.
constexpr TExtendedBits DefaultNaN{IntegerBit | QuietBit, 0xFFFFU};

enum class TKind : std::uint8_t { Zero, Finite, Infinite, NaN };

// A value taken apart; for finite non-zero values Significand has its top bit set and the value is
// Significand * 2^Exponent.
struct TUnpacked {
    bool Negative = false;
    TKind Kind = TKind::Zero;
    std::uint64_t Significand = 0;
    int Exponent = 0;
};

TUnpacked Unpack(TExtendedBits Bits) {
    TUnpacked Value;
    Value.Negative = (Bits.SignExponent & SignMask) != 0;
    const int Field = Bits.SignExponent & ExponentMask;
    if (Field == ExponentMask) {
        Value.Kind = (Bits.Mantissa << 1U) == 0 ? TKind::Infinite : TKind::NaN;
        return Value;
    }
    if (Bits.Mantissa == 0) {
        return Value;
    }
    const int Shift = std::countl_zero(Bits.Mantissa);
    Value.Kind = TKind::Finite;
    Value.Significand = Bits.Mantissa << static_cast<unsigned>(Shift);
    Value.Exponent = (Field == 0 ? 1 : Field) - Bias - 63 - Shift;
    return Value;
}

constexpr std::uint16_t SignOf(bool Negative) {
    return Negative ? SignMask : 0U;
}

constexpr TExtendedBits Zero(bool Negative) {
    return {0, SignOf(Negative)};
}

constexpr TExtendedBits Infinity(bool Negative) {
    return {IntegerBit, static_cast<std::uint16_t>(SignOf(Negative) | ExponentMask)};
}

// The NaN operand (the first when both are), made quiet.
TExtendedBits PropagateNaN(TExtendedBits A, const TUnpacked& X, TExtendedBits B) {
    const TExtendedBits NaN = X.Kind == TKind::NaN ? A : B;
    return {NaN.Mantissa | QuietBit, NaN.SignExponent};
}

// The exact result of an addition or subtraction of X and Y (Y's sign already flipped for a subtraction).
TExtendedBits AddUnpacked(TExtendedBits A, TUnpacked X, TExtendedBits B, TUnpacked Y) {
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return PropagateNaN(A, X, B);
    }
    if (X.Kind == TKind::Infinite) {
        return Y.Kind == TKind::Infinite && X.Negative != Y.Negative ? DefaultNaN : Infinity(X.Negative);
    }
    if (Y.Kind == TKind::Infinite) {
        return Infinity(Y.Negative);
    }
    if (X.Kind == TKind::Zero && Y.Kind == TKind::Zero) {
        // -0 only when both are; to nearest, an exact zero sum is +0.
        return Zero(X.Negative && Y.Negative);
    }
    if (Y.Kind == TKind::Zero) {
        return A;
    }
    if (X.Kind == TKind::Zero) {
        return {B.Mantissa, static_cast<std::uint16_t>((B.SignExponent & ExponentMask) | SignOf(Y.Negative))};
    }
    if (X.Exponent < Y.Exponent || (X.Exponent == Y.Exponent && X.Significand < Y.Significand)) {
        std::swap(X, Y);
    }
    // Both in 128 bits with the larger one's top bit at 126: a carry has room, and 63 bits below the smaller one's
    // mantissa keep every bit of an aligned operand up to a distance of 63.
    const int Distance = X.Exponent - Y.Exponent;
    const TUint128 Larger = static_cast<TUint128>(X.Significand) << 63U;
    TUint128 Smaller = static_cast<TUint128>(Y.Significand) << 63U;
    bool Sticky = false;
    if (Distance >= 127) {
        Smaller = 0;
        Sticky = true;
    } else if (Distance > 0) {
        Sticky = (Smaller & ((static_cast<TUint128>(1U) << static_cast<unsigned>(Distance)) - 1U)) != 0;
        Smaller >>= static_cast<unsigned>(Distance);
    }
    TUint128 Result = 0;
    if (X.Negative == Y.Negative) {
        Result = Larger + Smaller;
    } else {
        // A lost part of the smaller operand lowers the difference by less than one unit: one unit less, and the
        // rest (below a unit, above nothing) is sticky.
        Result = Larger - Smaller - (Sticky ? 1U : 0U);
        if (Result == 0 && !Sticky) {
            return Zero(false);
        }
    }
    return Round(X.Negative, static_cast<std::uint64_t>(Result >> 64U), static_cast<std::uint64_t>(Result),
                 X.Exponent - 63, Sticky);
}

// The integer square root of High * 2^64 + Low (at least 2^126) and the remainder: Newton's iteration from above,
// which falls to the root in about six steps and stops there.
std::uint64_t IntegerSquareRoot(std::uint64_t High, std::uint64_t Low, TUint128& Remainder) {
    std::uint64_t Root = ~std::uint64_t{0};
    // Root stays at or above the root; a quotient of 2^64 or more (High not below Root) would not lower it.
    while (High < Root) {
        std::uint64_t Rest = 0;
        const std::uint64_t Quotient = DivideFull(High, Low, Root, Rest);
        const std::uint64_t Next = (Root >> 1U) + (Quotient >> 1U) + (Root & Quotient & 1U);
        if (Next >= Root) {
            break;
        }
        Root = Next;
    }
    const TProduct64 Square = MultiplyFull(Root, Root);
    Remainder =
        ((static_cast<TUint128>(High) << 64U) | Low) - ((static_cast<TUint128>(Square.High) << 64U) | Square.Low);
    return Root;
}

} // namespace

TExtendedBits Round(bool Negative, std::uint64_t High, std::uint64_t Low, int Exponent, bool Sticky) {
    if (High == 0) {
        if (Low == 0) {
            return Zero(Negative);
        }
        High = Low;
        Low = 0;
        Exponent -= 64;
    }
    if (const int Shift = std::countl_zero(High); Shift != 0) {
        const auto Left = static_cast<unsigned>(Shift);
        High = (High << Left) | (Low >> (64U - Left));
        Low <<= Left;
        Exponent -= Shift;
    }
    // Now the value is about High * 2^(Exponent + 64) with High's top bit set: its biased exponent if normal.
    int Field = Exponent + 64 + 63 + Bias;
    std::uint64_t Mantissa = High;
    bool Half = false;
    bool Rest = false;
    if (Field >= 1) {
        Half = (Low >> 63U) != 0;
        Rest = (Low << 1U) != 0 || Sticky;
    } else {
        // Subnormal: the last place is 2^-16445, Shift places above High's.
        const int Shift = 1 - Field;
        Field = 0;
        if (Shift >= 64) {
            Mantissa = 0;
            Half = Shift == 64;
            Rest = Shift > 64 || (High << 1U) != 0 || Low != 0 || Sticky;
        } else {
            const auto Right = static_cast<unsigned>(Shift);
            Mantissa = High >> Right;
            Half = ((High >> (Right - 1U)) & 1U) != 0;
            Rest = (High & ((std::uint64_t{1} << (Right - 1U)) - 1U)) != 0 || Low != 0 || Sticky;
        }
    }
    if (Half && (Rest || (Mantissa & 1U) != 0)) {
        ++Mantissa;
        if (Mantissa == 0) {
            // Carried out of the mantissa: one binade up.
            Mantissa = IntegerBit;
            ++Field;
        } else if (Field == 0 && Mantissa == IntegerBit) {
            // The largest subnormal rounded up to the smallest normal.
            Field = 1;
        }
    }
    if (Field >= ExponentMask) {
        return Infinity(Negative);
    }
    return {Mantissa, static_cast<std::uint16_t>(SignOf(Negative) | Field)};
}

TExtendedBits Add(TExtendedBits A, TExtendedBits B) {
    return AddUnpacked(A, Unpack(A), B, Unpack(B));
}

TExtendedBits Subtract(TExtendedBits A, TExtendedBits B) {
    TUnpacked Y = Unpack(B);
    Y.Negative = !Y.Negative;
    return AddUnpacked(A, Unpack(A), B, Y);
}

TExtendedBits Multiply(TExtendedBits A, TExtendedBits B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    const bool Negative = X.Negative != Y.Negative;
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return PropagateNaN(A, X, B);
    }
    if (X.Kind == TKind::Infinite || Y.Kind == TKind::Infinite) {
        return X.Kind == TKind::Zero || Y.Kind == TKind::Zero ? DefaultNaN : Infinity(Negative);
    }
    if (X.Kind == TKind::Zero || Y.Kind == TKind::Zero) {
        return Zero(Negative);
    }
    const TProduct64 Product = MultiplyFull(X.Significand, Y.Significand);
    return Round(Negative, Product.High, Product.Low, X.Exponent + Y.Exponent, false);
}

TExtendedBits Divide(TExtendedBits A, TExtendedBits B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    const bool Negative = X.Negative != Y.Negative;
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return PropagateNaN(A, X, B);
    }
    if (X.Kind == TKind::Infinite) {
        return Y.Kind == TKind::Infinite ? DefaultNaN : Infinity(Negative);
    }
    if (Y.Kind == TKind::Infinite) {
        return Zero(Negative);
    }
    if (Y.Kind == TKind::Zero) {
        return X.Kind == TKind::Zero ? DefaultNaN : Infinity(Negative);
    }
    if (X.Kind == TKind::Zero) {
        return Zero(Negative);
    }
    // Significand(X) * 2^128 / Significand(Y) in three 64-bit steps: a leading bit (the quotient reaches 2^128
    // when X's significand is the larger), then two limbs, then the remainder as the sticky part.
    const bool Leading = X.Significand >= Y.Significand;
    const std::uint64_t Rest = X.Significand - (Leading ? Y.Significand : 0U);
    std::uint64_t Rest1 = 0;
    const std::uint64_t Quotient1 = DivideFull(Rest, 0, Y.Significand, Rest1);
    std::uint64_t Rest2 = 0;
    const std::uint64_t Quotient2 = DivideFull(Rest1, 0, Y.Significand, Rest2);
    const int Exponent = X.Exponent - Y.Exponent - 128;
    if (Leading) {
        return Round(Negative, IntegerBit | (Quotient1 >> 1U), (Quotient1 << 63U) | (Quotient2 >> 1U), Exponent + 1,
                     (Quotient2 & 1U) != 0 || Rest2 != 0);
    }
    return Round(Negative, Quotient1, Quotient2, Exponent, Rest2 != 0);
}

TExtendedBits SquareRoot(TExtendedBits A) {
    const TUnpacked X = Unpack(A);
    if (X.Kind == TKind::NaN) {
        return PropagateNaN(A, X, A);
    }
    if (X.Kind == TKind::Zero) {
        return A;
    }
    if (X.Negative) {
        return DefaultNaN;
    }
    if (X.Kind == TKind::Infinite) {
        return A;
    }
    // Radicand = Significand * 2^64 or * 2^63, whichever leaves an even exponent; it lies in [2^126, 2^128), so its
    // root has 64 bits.
    const bool Odd = (X.Exponent & 1) != 0;
    const std::uint64_t High = Odd ? X.Significand >> 1U : X.Significand;
    const std::uint64_t Low = Odd ? X.Significand << 63U : 0U;
    const int Exponent = X.Exponent - (Odd ? 63 : 64);
    TUint128 Remainder = 0;
    const std::uint64_t Root = IntegerSquareRoot(High, Low, Remainder);
    // The exact root is Root plus a fraction that is never one half (the radicand is an integer): above one half
    // when the remainder exceeds Root.
    std::uint64_t Fraction = 0;
    if (Remainder > Root) {
        Fraction = IntegerBit | 1U;
    } else if (Remainder != 0) {
        Fraction = 1;
    }
    return Round(false, Root, Fraction, Exponent / 2 - 64, false);
}

bool Equal(TExtendedBits A, TExtendedBits B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN) {
        return false;
    }
    if (X.Kind == TKind::Zero && Y.Kind == TKind::Zero) {
        return true;
    }
    return A == B;
}

bool Less(TExtendedBits A, TExtendedBits B) {
    const TUnpacked X = Unpack(A);
    const TUnpacked Y = Unpack(B);
    if (X.Kind == TKind::NaN || Y.Kind == TKind::NaN || (X.Kind == TKind::Zero && Y.Kind == TKind::Zero)) {
        return false;
    }
    if (X.Negative != Y.Negative) {
        return X.Negative;
    }
    // Same sign: the layout orders magnitudes like integers (exponent field, then mantissa).
    const int FieldA = A.SignExponent & ExponentMask;
    const int FieldB = B.SignExponent & ExponentMask;
    const bool Smaller = FieldA != FieldB ? FieldA < FieldB : A.Mantissa < B.Mantissa;
    const bool Larger = FieldA != FieldB ? FieldA > FieldB : A.Mantissa > B.Mantissa;
    return X.Negative ? Larger : Smaller;
}

} // namespace soft

TExtended NextUp(TExtended Value) {
    TExtendedBits Bits = Value.Bits();
    const int Field = Bits.SignExponent & 0x7FFF;
    const bool Negative = (Bits.SignExponent & 0x8000U) != 0;
    if (Field == 0x7FFF) {
        // NaN and +infinity stay; -infinity becomes the most negative finite value.
        return Negative && (Bits.Mantissa << 1U) == 0 ? -TExtended::Max() : Value;
    }
    if (Bits.Mantissa == 0) {
        return TExtended::TrueMin();
    }
    constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63U;
    if (!Negative) {
        // One unit up in the last place: a carry out of the mantissa moves to the next binade (and from the largest
        // finite value to infinity, whose mantissa is the integer bit alone).
        if (++Bits.Mantissa == 0) {
            Bits.Mantissa = IntegerBit;
            ++Bits.SignExponent;
        } else if (Field == 0 && Bits.Mantissa == IntegerBit) {
            Bits.SignExponent = 1;
        }
        return TExtended::FromBits(Bits);
    }
    // Negative: one unit down in magnitude.
    if (Field > 0 && Bits.Mantissa == IntegerBit) {
        Bits.Mantissa = Field == 1 ? IntegerBit - 1U : ~std::uint64_t{0};
        --Bits.SignExponent;
    } else {
        --Bits.Mantissa;
    }
    return TExtended::FromBits(Bits);
}

} // namespace numvane
