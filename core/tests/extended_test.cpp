// SPDX-License-Identifier: MIT
// The number type on its own: results whose bits the x87 gives, on every machine and with either kind of the type;
// and the 128-bit integer the number routines use where the compiler has none. The random comparison of the two
// kinds of the type is number_differential.
#include "core/extended.h"
#include "testing/extended_values.h"
#include "wide_int.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace numvane {
namespace {

// Takes the exponent word first, with the sign in its top bit, and hands TExtended::FromBits the
// pair in mantissa-then-exponent order. For example, FromBits(0x3FFF, 1ULL << 63U) is 1: the
// biased exponent 16383 with only the explicit integer bit set.
TExtended FromBits(std::uint16_t SignExponent, std::uint64_t Mantissa) {
    return TExtended::FromBits({Mantissa, SignExponent});
}

// Any Op other than + - * / takes the square root of A and ignores B. That is why the 'r' rows put
// 0 in B only to fill the row.
TExtended Apply(char Op, TExtended A, TExtended B) {
    switch (Op) {
    case '+':
        return A + B;
    case '-':
        return A - B;
    case '*':
        return A * B;
    case '/':
        return A / B;
    default:
        return Sqrt(A);
    }
}

// One row of the table. A Op B must give exactly the bits of Expected; when Expected is a NaN,
// only its NaN-ness is checked.
struct TArithmeticCase {
    const char* Name;
    TExtended A;
    char Op; // + - * / or r (square root of A)
    TExtended B;
    TExtended Expected;
};

// In the tie rows, FromBits(0x3FBF, 1ULL << 63U) is 2^-64, exactly half the last place of 1, whose
// last place is 2^-63. So 1 + 2^-64 lies halfway between 1 and its upper neighbour and must stay
// at the even 1. Adding the same 2^-64 to 1 + 2^-63, whose last bit is odd, must go up to 1 +
// 2^-62.
TEST(ExtendedTest, GivesTheBitsOfTheX87) {
    const TExtended One = 1;
    const TExtended Max = TExtended::Max();
    const TExtended TrueMin = TExtended::TrueMin();
    const TExtended MinNormal = TExtended::MinNormal();
    const TExtended Inf = TExtended::Infinity();
    // Among the subnormal rows, TrueMin / 2 is exactly half the smallest step, a tie between 0 and
    // TrueMin that goes to the even 0. TrueMin * 3 / 4 lies above that tie and so rounds up to
    // TrueMin.
    const std::vector<TArithmeticCase> Cases = {
        {"one third", One, '/', 3, FromBits(0x3FFD, 0xAAAAAAAAAAAAAAABULL)},
        {"two thirds", 2, '/', 3, FromBits(0x3FFE, 0xAAAAAAAAAAAAAAABULL)},
        {"a tenth", One, '/', 10, FromBits(0x3FFB, 0xCCCCCCCCCCCCCCCDULL)},
        {"root of two", 2, 'r', 0, FromBits(0x3FFF, 0xB504F333F9DE6484ULL)},
        {"root of three", 3, 'r', 0, FromBits(0x3FFF, 0xDDB3D742C265539EULL)},
        {"exact root", 144, 'r', 0, 12},
        {"0.1 + 0.2 - 0.3 cancels", 0.1_x + 0.2_x, '-', 0.3_x, 0},
        {"whole numbers", 123456789, '*', 1000, 123456789000_x},
        // Ties go to the even neighbour; a hair above goes up.
        {"tie to even stays", One, '+', FromBits(0x3FBF, 1ULL << 63U), One},
        {"tie to even goes up", FromBits(0x3FFF, 0x8000000000000001ULL), '+', FromBits(0x3FBF, 1ULL << 63U),
         FromBits(0x3FFF, 0x8000000000000002ULL)},
        {"above the tie goes up", One, '+', FromBits(0x3FBF, 0xC000000000000000ULL),
         FromBits(0x3FFF, 0x8000000000000001ULL)},
        {"far below the last place", One, '+', FromBits(0x3F00, 1ULL << 63U), One},
        {"just below one", One, '-', FromBits(0x3FBF, 1ULL << 63U), FromBits(0x3FFE, 0xFFFFFFFFFFFFFFFFULL)},
        {"difference with a lost part", One, '-', FromBits(0x3FBE, 0xC000000000000000ULL),
         FromBits(0x3FFE, 0xFFFFFFFFFFFFFFFFULL)},
        {"difference rounding back up", One, '-', FromBits(0x3FBD, 0xC000000000000000ULL), One},
        {"carry into the next binade", FromBits(0x3FFF, 0xFFFFFFFFFFFFFFFFULL), '+', FromBits(0x3FC0, 1ULL << 63U), 2},
        // The range's ends: overflow to infinity, subnormal results rounded once, underflow to zero.
        {"overflow by addition", Max, '+', Max, Inf},
        {"overflow by multiplication", Max, '*', 2, Inf},
        {"largest finite survives", Max, '*', One, Max},
        {"reciprocal of the smallest normal", One, '/', MinNormal, FromBits(0x7FFD, 1ULL << 63U)},
        {"reciprocal of a subnormal overflows", One, '/', TrueMin, Inf},
        {"largest subnormal", MinNormal, '-', TrueMin, FromBits(0, 0x7FFFFFFFFFFFFFFFULL)},
        {"subnormal back to normal", FromBits(0, 0x7FFFFFFFFFFFFFFFULL), '+', TrueMin, MinNormal},
        {"half the smallest ties to zero", TrueMin, '/', 2, 0},
        {"three quarters of the smallest rounds up", TrueMin * 3, '/', 4, TrueMin},
        {"subnormal product rounded once", MinNormal, '*', FromBits(0x3FFC, 0xA000000000000001ULL),
         FromBits(0, 0x1400000000000000ULL)},
        {"subnormal quotient", MinNormal, '/', 3, FromBits(0, 0x2AAAAAAAAAAAAAABULL)},
        {"subnormal times a large number", FromBits(0, 1ULL << 40U), '*', FromBits(0x4063, 1ULL << 63U),
         FromBits(0x004E, 1ULL << 63U)},
        {"root of a subnormal is normal", TrueMin, 'r', 0, FromBits(0x1FE0, 0xB504F333F9DE6484ULL)},
        // Signs of zeros and the special results.
        {"exact cancellation is +0", 10, '-', 10, 0},
        {"-0 plus -0 is -0", -TExtended(), '+', -TExtended(), -TExtended()},
        {"root of -0 is -0", -TExtended(), 'r', 0, -TExtended()},
        {"division by zero", 5, '/', 0, Inf},
        {"negative division by zero", -5, '/', 0, -Inf},
        {"infinity minus infinity", Inf, '-', Inf, TExtended::NaN()},
        {"zero over zero", 0, '/', 0, TExtended::NaN()},
        {"zero times infinity", 0, '*', Inf, TExtended::NaN()},
        {"root of a negative number", -4, 'r', 0, TExtended::NaN()},
        {"a finite number over infinity", 7, '/', Inf, 0},
    };
    for (const TArithmeticCase& Case : Cases) {
        // Every case shares this one test, so the trace labels each failure with the case's name.
        SCOPED_TRACE(Case.Name);
        const TExtended Result = Apply(Case.Op, Case.A, Case.B);
        // NaN payloads are not compared, only whether the result is a NaN at all.
        if (IsNaN(Case.Expected)) {
            EXPECT_TRUE(IsNaN(Result)) << DescribeExtended(Result);
        } else {
            // Bits() is compared rather than ==, so +0 and -0 are told apart and a result one unit
            // in the last place off fails.
            EXPECT_EQ(Result.Bits(), Case.Expected.Bits())
                << DescribeExtended(Result) << " instead of " << DescribeExtended(Case.Expected);
        }
    }
}

TEST(ExtendedTest, ComparesAsIEEE) {
    const TExtended NaN = TExtended::NaN();
    // +0 and -0 compare equal, and neither is less than the other.
    EXPECT_TRUE(TExtended() == -TExtended());
    EXPECT_FALSE(TExtended() < -TExtended());
    // A NaN is unequal to everything, itself included, and every ordered comparison with it is
    // false.
    EXPECT_FALSE(NaN == NaN);
    EXPECT_TRUE(NaN != NaN);
    EXPECT_FALSE(NaN < 1);
    EXPECT_FALSE(1 < NaN);
    EXPECT_FALSE(NaN >= NaN);
    // Across signs, binades and the subnormals, in ascending order.
    const std::vector<TExtended> Ascending = {-TExtended::Infinity(),
                                              -TExtended::Max(),
                                              -2,
                                              -1,
                                              -TExtended::MinNormal(),
                                              -TExtended::TrueMin(),
                                              0,
                                              TExtended::TrueMin(),
                                              FromBits(0, 0x7FFFFFFFFFFFFFFFULL),
                                              TExtended::MinNormal(),
                                              0.5_x,
                                              1,
                                              1.5_x,
                                              2,
                                              TExtended::Max(),
                                              TExtended::Infinity()};
    // The double loop checks every ordered pair against the positions in the list. The list must
    // therefore be strictly ascending with no two equal values, which is why it holds one zero
    // only: +0 and -0 at different indices would compare equal and fail the I == J check.
    for (std::size_t I = 0; I < Ascending.size(); ++I) {
        for (std::size_t J = 0; J < Ascending.size(); ++J) {
            SCOPED_TRACE(DescribeExtended(Ascending[I]) + " against " + DescribeExtended(Ascending[J]));
            EXPECT_EQ(Ascending[I] < Ascending[J], I < J);
            EXPECT_EQ(Ascending[I] == Ascending[J], I == J);
            EXPECT_EQ(Ascending[I] <= Ascending[J], I <= J);
        }
    }
}

TEST(ExtendedTest, ClassifiesAndTakesApart) {
    EXPECT_TRUE(IsNaN(TExtended::NaN()));
    EXPECT_FALSE(IsNaN(TExtended::Infinity()));
    EXPECT_TRUE(IsInf(-TExtended::Infinity()));
    EXPECT_FALSE(IsFinite(TExtended::Infinity()));
    EXPECT_TRUE(IsFinite(TExtended::Max()));
    EXPECT_TRUE(SignBit(-TExtended()));
    EXPECT_FALSE(SignBit(Abs(-2.5_x)));
    // Decompose gives an integer mantissa and an exponent with value mantissa·2^Exponent. For -2.5
    // the mantissa 0xA000000000000000 is 10·2^60, and 10·2^60·2^-62 = 2.5. The smallest subnormal
    // decomposes to 1·2^-16445.
    const TExtendedParts Parts = Decompose(-2.5_x);
    EXPECT_TRUE(Parts.Negative);
    EXPECT_EQ(Parts.Mantissa, 0xA000000000000000ULL);
    EXPECT_EQ(Parts.Exponent, -62);
    const TExtendedParts Smallest = Decompose(TExtended::TrueMin());
    EXPECT_EQ(Smallest.Mantissa, 1U);
    EXPECT_EQ(Smallest.Exponent, -16445);
    // 2^64 - 1 fills all 64 mantissa bits and takes the field 0x403E = 16383 + 63, so it converts
    // exactly, with no rounding.
    EXPECT_EQ(TExtended::FromUnsigned(~std::uint64_t{0}).Bits(), (TExtendedBits{~std::uint64_t{0}, 0x403E}));
    // For -7, 0xE000000000000000 is 7·2^61, and the field 0xC001 is the sign bit plus 16385. That
    // gives -(7·2^61)·2^(16385 - 16383 - 63) = -7.
    EXPECT_EQ(TExtended(-7).Bits(), (TExtendedBits{0xE000000000000000ULL, 0xC001}));
    EXPECT_EQ(TExtended(0).Bits(), (TExtendedBits{0, 0}));
}

// The rows bear out that RoundExtended rounds (High·2^64 + Low)·2^Exponent once, with Sticky
// standing for nonzero bits below Low. For example, "tie to even" is (2^127 + 2^63)·2^-127 = 1 +
// 2^-64, exactly halfway above 1. It rounds to 1 unless Sticky puts it just above the tie.
TEST(ExtendedTest, RoundsAnyBinaryNumber) {
    struct TCase {
        const char* Name;
        std::uint64_t High;
        std::uint64_t Low;
        int Exponent;
        bool Sticky;
        TExtended Expected;
    };
    // In "largest finite", (2^64 - 1)·2^64·2^16256 = (2^64 - 1)·2^16320, which is Max; putting a
    // half unit into Low pushes it over to infinity. In "subnormal tie to even", 3·2^-16446 is 1.5
    // TrueMin, which goes to the even 2·2^-16446, FromBits(0, 2).
    const std::vector<TCase> Cases = {
        {"exact integer", 0, 5, 0, false, 5},
        {"not normalised", 0, 1, 3, false, 8},
        {"tie to even", 1ULL << 63U, 1ULL << 63U, -127, false, 1},
        {"tie broken by the sticky part", 1ULL << 63U, 1ULL << 63U, -127, true,
         FromBits(0x3FFF, 0x8000000000000001ULL)},
        {"beyond the range", 1, 0, 16384, false, TExtended::Infinity()},
        {"largest finite", ~std::uint64_t{0}, 0, 16320 - 64, false, TExtended::Max()},
        {"rounds up to infinity", ~std::uint64_t{0}, 1ULL << 63U, 16320 - 64, false, TExtended::Infinity()},
        {"smallest subnormal", 0, 1, -16445, false, TExtended::TrueMin()},
        {"below half the smallest", 0, 1, -16447, false, 0},
        {"half the smallest ties to zero", 0, 1, -16446, false, 0},
        {"above half the smallest", 0, 1, -16446, true, TExtended::TrueMin()},
        {"subnormal tie to even", 0, 3, -16446, false, FromBits(0, 2)},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(RoundExtended(false, Case.High, Case.Low, Case.Exponent, Case.Sticky).Bits(), Case.Expected.Bits());
    }
    // A zero magnitude with the sign set gives -0. This call leaves Sticky at its default.
    EXPECT_TRUE(SignBit(RoundExtended(true, 0, 0, 0)));
}

// NextUp goes from either zero to the smallest subnormal, and from the largest subnormal across
// into the normals. It goes from just below 1 up to 1, from Max to infinity, and from -TrueMin to
// -0, and it leaves a NaN a NaN.
TEST(ExtendedTest, StepsUpOneUnit) {
    EXPECT_EQ(NextUp(0).Bits(), TExtended::TrueMin().Bits());
    EXPECT_EQ(NextUp(-TExtended()).Bits(), TExtended::TrueMin().Bits());
    EXPECT_EQ(NextUp(FromBits(0, 0x7FFFFFFFFFFFFFFFULL)).Bits(), TExtended::MinNormal().Bits());
    EXPECT_EQ(NextUp(FromBits(0x3FFE, ~std::uint64_t{0})).Bits(), TExtended(1).Bits());
    EXPECT_EQ(NextUp(TExtended::Max()).Bits(), TExtended::Infinity().Bits());
    EXPECT_EQ(NextUp(-TExtended(1)).Bits(), (-FromBits(0x3FFE, ~std::uint64_t{0})).Bits());
    EXPECT_EQ(NextUp(-TExtended::MinNormal()).Bits(), (-FromBits(0, 0x7FFFFFFFFFFFFFFFULL)).Bits());
    EXPECT_EQ(NextUp(-TExtended::TrueMin()).Bits(), (-TExtended()).Bits());
    EXPECT_EQ(NextUp(-TExtended::Infinity()).Bits(), (-TExtended::Max()).Bits());
    EXPECT_TRUE(IsNaN(NextUp(TExtended::NaN())));
}

#if defined(__SIZEOF_INT128__)
// The 128-bit integer of compilers without one (32-bit machines), held against the compiler's own.
TEST(WideIntTest, PortableIntegerMatchesTheCompilersType) {
    // A fixed seed makes a failing draw repeat on the next run.
    std::mt19937_64 Random(128);
    const auto Draw = [&Random] {
        // Full width, one half only, or small: every path of the division.
        const std::uint64_t Kind = Random() % 4;
        // Kind 0 gives a zero high half, and Kind 3 a value under 1000 in the low half only. The
        // other kinds fill both halves, with the high half shortened by a random shift, so
        // divisors of one word and of two words both occur. High is drawn even when it is then
        // discarded.
        const std::uint64_t High = Kind == 0 ? 0 : Random() >> (Random() % 64);
        const std::uint64_t Low = Kind == 3 ? Random() % 1000 : Random();
        return (static_cast<TNativeUint128>(Kind == 3 ? 0 : High) << 64U) | Low;
    };
    // Splits a native value into its two 64-bit halves to build the portable equivalent.
    const auto Portable = [](TNativeUint128 Value) {
        return TPortableUint128::FromHalves(static_cast<std::uint64_t>(Value >> 64U),
                                            static_cast<std::uint64_t>(Value));
    };
    const auto Same = [&Portable](TPortableUint128 Result, TNativeUint128 Expected) {
        return Result == Portable(Expected);
    };
    for (int I = 0; I < 200000; ++I) {
        const TNativeUint128 A = Draw();
        TNativeUint128 B = Draw();
        // A zero B is replaced by 1, so X / Y and X % Y never divide by zero.
        if (B == 0) {
            B = 1;
        }
        // The shift stays below 128, the width of both types, where shifting is defined for the
        // native type.
        const auto Shift = static_cast<unsigned>(Random() % 128);
        const TPortableUint128 X = Portable(A);
        const TPortableUint128 Y = Portable(B);
        ASSERT_TRUE(Same(X + Y, A + B));
        ASSERT_TRUE(Same(X - Y, A - B));
        ASSERT_TRUE(Same(X * Y, A * B));
        ASSERT_TRUE(Same(X / Y, A / B));
        ASSERT_TRUE(Same(X % Y, A % B));
        ASSERT_TRUE(Same(X << Shift, A << Shift));
        ASSERT_TRUE(Same(X >> Shift, A >> Shift));
        ASSERT_EQ(X < Y, A < B);
        // Both forms multiply the two low words into a full 128-bit product, returned as High and
        // Low words and compared word by word.
        const auto P = MultiplyFullPortable(static_cast<std::uint64_t>(A), static_cast<std::uint64_t>(B));
        const auto N = MultiplyFull(static_cast<std::uint64_t>(A), static_cast<std::uint64_t>(B));
        ASSERT_EQ(P.High, N.High);
        ASSERT_EQ(P.Low, N.Low);
        // Setting the low bit makes Divisor odd, so it is never zero.
        const auto Divisor = static_cast<std::uint64_t>(B) | 1U;
        // Reducing the high word modulo Divisor makes High < Divisor. That keeps the quotient of
        // High·2^64 + Low by Divisor within 64 bits.
        const std::uint64_t High = static_cast<std::uint64_t>(A >> 64U) % Divisor;
        std::uint64_t RestP = 0;
        std::uint64_t RestN = 0;
        ASSERT_EQ(DivideFullPortable(High, static_cast<std::uint64_t>(A), Divisor, RestP),
                  DivideFull(High, static_cast<std::uint64_t>(A), Divisor, RestN));
        ASSERT_EQ(RestP, RestN);
    }
}
#endif

} // namespace
} // namespace numvane
