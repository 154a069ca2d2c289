// SPDX-License-Identifier: MIT
// Text to number: TryTextToNumber and TextToNumber, correctly rounded to TExtended (nearest, ties to even).
//
// Strategy: one pass checks the text's form and finds its significant digits (leading and trailing zeros
// dropped, the digits left in place in the text) and the power of ten of the first one. The value
// Digits * 10^Power is then settled by the cheapest path that is sure to round correctly; the costly path
// runs only for texts within a hair of a rounding boundary. Runs of digits are skipped eight bytes at a time
// (SWAR). No host floating type and no C library conversion is involved, so every machine reads the same bits.
//
// Which path handles which input (Count significant digits, value 0.D1D2... * 10^Point):
//   no significant digit, or Point - 1 below -4951  zero, signed as written
//   Point - 1 at least 4933                          overflow
//   Count <= 19 and |Point - Count| <= 27            exact: one multiplication or division by an exact power
//                                                    of ten (every typed entry of ordinary length)
//   otherwise                                        interval: the first min(Count, 38) digits times a 128-bit
//                                                    power of ten from PowerOfTen bound the value; done when both
//                                                    bounds round to the same number
//   bounds a unit apart (the value lies within about  halfway: the digits are compared with the exact decimal
//   2^-120 of a rounding boundary)                   digits of the boundary between the two (HalfwayAbove)
//
// The entry being typed (entry_text.cpp) is not read again per character: it keeps the form of its text and
// settles its value from the same pieces (number_read.h). Up to 40 significant digits it calls
// ConvertSignificand as ReadNumber does. Beyond, BoundsOfLeadingDigits tells from the first 40 digits alone
// either the value of every continuation (the usual case, kept while only later digits change) or the two
// neighbours the value lies between; then the digits are compared, one per character typed, with the exact
// decimal digits of the point halfway between the neighbours (HalfwayAbove). Both readers round correctly, so
// they agree to the bit.
#include "number_read.h"

#include "core/calc_error.h"
#include "core/number_text.h"
#include "decimal_digits.h"
#include "wide_int.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace numvane {

namespace number_read {

namespace {

// 10^0 to 10^27, each exact in the 64-bit mantissa (5^27 < 2^64).
constexpr int ExactPowers = 27;
const std::array<TExtended, ExactPowers + 1>& PowersOfTen() {
    static const auto Powers = [] {
        std::array<TExtended, ExactPowers + 1> Result{};
        std::uint64_t Five = 1;
        for (int K = 0; K <= ExactPowers; ++K) {
            Result[static_cast<std::size_t>(K)] = RoundExtended(false, 0, Five, K);
            Five *= 5;
        }
        return Result;
    }();
    return Powers;
}

// Leading digits taken as an integer: 10^38 < 2^127 leaves room for the unit added to the upper bound. With the
// leading digit between 10^ZeroPower and 10^OverflowPower, their power of ten lies within PowerOfTen's range.
constexpr std::size_t IntervalDigits = 38;
static_assert(ZeroPower - static_cast<std::int64_t>(IntervalDigits) >= SmallestTablePower &&
              OverflowPower <= LargestTablePower);
// Number * 2^Exponent correctly rounded, Number a 256-bit integer.
TExtended RoundWide(const TWide& Number, int Exponent) {
    std::size_t Top = Number.size();
    while (Top > 0 && Number[Top - 1] == 0) {
        --Top;
    }
    if (Top == 0) {
        return {};
    }
    if (Top == 1) {
        return RoundExtended(false, 0, Number[0], Exponent);
    }
    bool Sticky = false;
    for (std::size_t I = 0; I + 2 < Top; ++I) {
        Sticky = Sticky || Number[I] != 0;
    }
    return RoundExtended(false, Number[Top - 1], Number[Top - 2], Exponent + 64 * static_cast<int>(Top - 2), Sticky);
}

// Lower <= Digits * 10^(Point - Count) <= Upper, both rounded: the value rounds to Lower, to Upper or (when they
// differ) to one of the two. Leading digits: min(Count, 38), their power of ten within the tables.
struct TBounds {
    TExtended Lower;
    TExtended Upper;
};
TBounds BoundsOf(const TSignificand& Digits, std::int64_t Point) {
    const std::size_t Leading = std::min(Digits.Count, IntervalDigits);
    TUint128 Prefix = 0;
    for (std::size_t I = 0; I < Leading; ++I) {
        Prefix = Prefix * 10U + static_cast<unsigned>(Digits[I] - '0');
    }
    // Digits beyond the leading ones raise the value by less than one unit of the prefix.
    const bool MoreDigits = Digits.Count > Leading;
    const TPowerOfTen& Scale = PowerOfTen(Point - static_cast<std::int64_t>(Leading));
    // Prefix * Mantissa <= value * 2^-Exponent <= (Prefix + MoreDigits) * (Mantissa + !Exact).
    const TWide Lower = MultiplyWide(Prefix, Scale.Mantissa);
    TBounds Bounds;
    Bounds.Lower = RoundWide(Lower, Scale.Exponent);
    if (!MoreDigits && Scale.Exact) {
        Bounds.Upper = Bounds.Lower;
        return Bounds;
    }
    TWide Upper = Lower;
    if (MoreDigits) {
        AddWide(Upper, Scale.Mantissa);
    }
    if (!Scale.Exact) {
        AddWide(Upper, Prefix + (MoreDigits ? 1U : 0U));
    }
    Bounds.Upper = RoundWide(Upper, Scale.Exponent);
    return Bounds;
}

// The sign of 0.A * 10^PointA - 0.B * 10^PointB for digit strings without leading or trailing zeros.
template <typename TDigitsA>
int CompareDecimal(const TDigitsA& A, std::size_t CountA, std::int64_t PointA, const std::string& B,
                   std::int64_t PointB) {
    if (PointA != PointB) {
        return PointA < PointB ? -1 : 1;
    }
    const std::size_t Common = std::min(CountA, B.size());
    for (std::size_t I = 0; I < Common; ++I) {
        if (A[I] != B[I]) {
            return A[I] < B[I] ? -1 : 1;
        }
    }
    if (CountA == B.size()) {
        return 0;
    }
    return CountA < B.size() ? -1 : 1;
}

} // namespace

TConversion ConvertSignificand(const TSignificand& Digits, std::int64_t Point, TExtended& Value) {
    const std::size_t Count = Digits.Count;
    // Typed entries: up to 19 digits are exact in the 64-bit mantissa and so are the powers of ten up to
    // 10^27, so one multiplication or division rounds correctly.
    if (const std::int64_t Power = Point - static_cast<std::int64_t>(Count);
        Count <= 19 && Power >= -ExactPowers && Power <= ExactPowers) {
        std::uint64_t Integer = 0;
        for (std::size_t I = 0; I < Count; ++I) {
            Integer = Integer * 10 + static_cast<std::uint64_t>(Digits[I] - '0');
        }
        const TExtended Scale = PowersOfTen()[static_cast<std::size_t>(Power < 0 ? -Power : Power)];
        Value = Power < 0 ? TExtended::FromUnsigned(Integer) / Scale : TExtended::FromUnsigned(Integer) * Scale;
        return TConversion::Ok;
    }
    const TBounds Bounds = BoundsOf(Digits, Point);
    if (IsInf(Bounds.Lower)) {
        return TConversion::Overflow;
    }
    if (Bounds.Lower.Bits() == Bounds.Upper.Bits()) {
        Value = Bounds.Lower;
        return TConversion::Ok;
    }
    // The bounds lie less than a unit apart: the boundary between their two numbers decides.
    const THalfway Halfway = HalfwayAbove(Bounds.Lower);
    const int Side = CompareDecimal(Digits, Count, Point, Halfway.Digits, Halfway.Point);
    if (Side < 0 || (Side == 0 && Halfway.LowerIsEven)) {
        Value = Bounds.Lower;
        return TConversion::Ok;
    }
    Value = NextUp(Bounds.Lower);
    return IsInf(Value) ? TConversion::Overflow : TConversion::Ok;
}

TLeadingBounds BoundsOfLeadingDigits(const char* Leading, std::int64_t Point) {
    TLeadingBounds Result;
    // The interval over the first 38 digits carries a unit for the rest, so it holds every continuation.
    const TBounds Bounds = BoundsOf(TSignificand{std::string_view(Leading, QuickDigits), {}, QuickDigits}, Point);
    if (IsInf(Bounds.Lower)) {
        Result.Kind = TLeadingBounds::Overflow;
    } else if (Bounds.Lower.Bits() == Bounds.Upper.Bits()) {
        Result.Value = Bounds.Lower;
    } else {
        Result.Kind = TLeadingBounds::Between;
        Result.Lower = Bounds.Lower;
        Result.UpperOverflows = IsInf(Bounds.Upper);
    }
    return Result;
}

THalfway HalfwayAbove(TExtended Lower) {
    // The last boundary is kept: a text near one is usually read again and again as it is typed or edited, and the
    // expansion of a boundary near the ends of the range takes a millisecond.
    thread_local TExtendedBits LastLower{0, 0xFFFFU};
    thread_local THalfway Last;
    if (Lower.Bits() == LastLower) {
        return Last;
    }
    // Lower = Mantissa * 2^Exponent with the exponent of its binade's last place (that of the subnormals below the
    // smallest normal), so the next value up is (Mantissa + 1) * 2^Exponent and the halfway point
    // (2 * Mantissa + 1) * 2^(Exponent - 1).
    const TExtendedParts Parts = Decompose(Lower);
    TExactDecimal Exact = ExactDecimal((static_cast<TUint128>(Parts.Mantissa) << 1U) | 1U, Parts.Exponent - 1);
    Last.Digits = std::move(Exact.Digits);
    Last.Point = Exact.Point;
    Last.LowerIsEven = (Parts.Mantissa & 1U) == 0;
    LastLower = Lower.Bits();
    return Last;
}

} // namespace number_read

namespace {

using namespace number_read;

enum class TReadResult { Ok, NotANumber, Overflow };

// Nonzero unless all eight bytes lie in '0'..'9': each byte's high nibble is 3 and adding 6 leaves it there.
// A byte above 0xF9 carries into the next one, but it already fails the first test.
std::uint64_t NonDigitBits(const char* Bytes) {
    constexpr std::uint64_t Nibbles = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t Threes = 0x3030303030303030ULL;
    constexpr std::uint64_t Sixes = 0x0606060606060606ULL;
    std::uint64_t Block = 0;
    std::memcpy(&Block, Bytes, sizeof(Block));
    return ((Block & Nibbles) ^ Threes) | (((Block + Sixes) & Nibbles) ^ Threes);
}

// Index of the first non-digit at or after I. The whole entry is read again after each typed digit, so runs of
// thousands of digits are skipped 32 and then 8 at a time.
std::size_t SkipDigits(std::string_view Text, std::size_t I) {
    const std::size_t Size = Text.size();
    const char* Data = Text.data();
    while (Size - I >= 32 && (NonDigitBits(Data + I) | NonDigitBits(Data + I + 8) | NonDigitBits(Data + I + 16) |
                              NonDigitBits(Data + I + 24)) == 0) {
        I += 32;
    }
    while (Size - I >= 8 && NonDigitBits(Data + I) == 0) {
        I += 8;
    }
    while (I < Size && Text[I] >= '0' && Text[I] <= '9') {
        ++I;
    }
    return I;
}

TReadResult ReadNumber(std::string_view Text, char Separator, TExtended& Value) {
    std::size_t I = 0;
    const std::size_t Size = Text.size();
    while (I < Size && Text[I] == ' ') {
        ++I;
    }
    bool Negative = false;
    if (I < Size && (Text[I] == '-' || Text[I] == '+')) {
        Negative = Text[I] == '-';
        ++I;
    }
    const auto IsDigit = [](char C) { return C >= '0' && C <= '9'; };
    const std::size_t IntegerBegin = I;
    I = SkipDigits(Text, I);
    const std::size_t IntegerEnd = I;
    std::size_t FractionBegin = I;
    std::size_t FractionEnd = I;
    bool HasSeparator = false;
    if (I < Size && Text[I] == Separator) {
        HasSeparator = true;
        FractionBegin = ++I;
        I = SkipDigits(Text, I);
        FractionEnd = I;
    }
    if (IntegerEnd == IntegerBegin && !HasSeparator) {
        return TReadResult::NotANumber;
    }
    std::int64_t Exponent = 0;
    if (I < Size && (Text[I] == 'E' || Text[I] == 'e')) {
        ++I;
        bool ExponentNegative = false;
        if (I < Size && (Text[I] == '-' || Text[I] == '+')) {
            ExponentNegative = Text[I] == '-';
            ++I;
        }
        const std::size_t ExponentBegin = I;
        while (I < Size && IsDigit(Text[I])) {
            Exponent = std::min(Exponent * 10 + (Text[I] - '0'), ExponentLimit);
            ++I;
        }
        if (I == ExponentBegin) {
            return TReadResult::NotANumber;
        }
        if (ExponentNegative) {
            Exponent = -Exponent;
        }
    }
    while (I < Size && Text[I] == ' ') {
        ++I;
    }
    if (I != Size) {
        return TReadResult::NotANumber;
    }

    TSignificand Digits;
    std::string_view Integer = Text.substr(IntegerBegin, IntegerEnd - IntegerBegin);
    std::string_view Fraction = Text.substr(FractionBegin, FractionEnd - FractionBegin);
    // Point: the value is 0.D1D2... * 10^Point.
    std::int64_t Point = Exponent;
    const std::size_t IntegerZeros = std::min(Integer.find_first_not_of('0'), Integer.size());
    Integer.remove_prefix(IntegerZeros);
    if (Integer.empty()) {
        const std::size_t FractionZeros = std::min(Fraction.find_first_not_of('0'), Fraction.size());
        Fraction.remove_prefix(FractionZeros);
        Point -= static_cast<std::int64_t>(FractionZeros);
    } else {
        Point += static_cast<std::int64_t>(Integer.size());
    }
    // Trailing zeros carry no value.
    if (const std::size_t Last = Fraction.find_last_not_of('0'); Last == std::string_view::npos) {
        Fraction = {};
        if (const std::size_t LastInteger = Integer.find_last_not_of('0'); LastInteger != std::string_view::npos) {
            Integer = Integer.substr(0, LastInteger + 1);
        } else {
            Integer = {};
        }
    } else {
        Fraction = Fraction.substr(0, Last + 1);
    }
    Digits.Integer = Integer;
    Digits.Fraction = Fraction;
    Digits.Count = Integer.size() + Fraction.size();

    const TExtended Zero = Negative ? -TExtended() : TExtended();
    if (Digits.Count == 0 || Point - 1 < ZeroPower) {
        Value = Zero;
        return TReadResult::Ok;
    }
    if (Point - 1 >= OverflowPower) {
        return TReadResult::Overflow;
    }
    TExtended Magnitude;
    if (ConvertSignificand(Digits, Point, Magnitude) == TConversion::Overflow) {
        return TReadResult::Overflow;
    }
    Value = Negative ? -Magnitude : Magnitude;
    return TReadResult::Ok;
}

} // namespace

bool TryTextToNumber(std::string_view Text, char Separator, TExtended& Value) {
    TExtended Result;
    if (ReadNumber(Text, Separator, Result) != TReadResult::Ok) {
        return false;
    }
    Value = Result;
    return true;
}

TExtended TextToNumber(std::string_view Text, char Separator) {
    TExtended Result;
    switch (ReadNumber(Text, Separator, Result)) {
    case TReadResult::Ok:
        return Result;
    case TReadResult::Overflow:
        throw ECalcError(TCalcFailure::Overflow);
    case TReadResult::NotANumber:
        break;
    }
    throw ECalcError(TCalcFailure::NotANumber);
}

} // namespace numvane
