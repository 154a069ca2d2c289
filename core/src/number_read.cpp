// SPDX-License-Identifier: MIT
// Text to number: TryTextToNumber and TextToNumber, correctly rounded to long double (nearest, ties to even).
//
// Strategy: one pass checks the text's form and finds its significant digits (leading and trailing zeros
// dropped, the digits left in place in the text) and the power of ten of the first one. The value
// Digits * 10^Power is then settled by the cheapest path that is sure to round correctly; the costly paths
// run only for long or extreme texts. Runs of digits are skipped eight bytes at a time (SWAR).
//
// Which path handles which input (Count significant digits, value 0.D1D2... * 10^Point):
//   no significant digit, or Point - 1 below -17000  zero, signed as written
//   Point - 1 at least 4933                          overflow
//   Count <= 19 and |Point - Count| <= 27            exact: one multiplication or division by an exact power
//                                                    of ten (every typed entry of ordinary length)
//   the first min(Count, 38) digits are all integer  interval: those digits times a 128-bit power of ten from
//   digits (long integers, large exponents)          PowerTable bound the value; done when both bounds round
//                                                    to the same long double, else on to the next paths
//   Count <= 40                                      from_chars of the digits
//   Count > 40                                       from_chars of the first 40 digits and of those plus one
//                                                    unit in the last place; done when both agree, else
//                                                    from_chars of every digit that can matter and a sticky 1
//   from_chars reports an underflow                  ConvertSubnormal: the exact decimal sum with 2^-16382,
//                                                    rounded by from_chars, less 2^-16382 again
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
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

namespace numvane {

namespace number_read {

namespace {

// 10^0 to 10^27, each exact in long double (5^27 < 2^64).
constexpr int ExactPowers = 27;
constexpr auto PowersOfTen = [] {
    std::array<long double, ExactPowers + 1> Powers{};
    long double Power = 1;
    for (long double& Entry : Powers) {
        Entry = Power;
        Power *= 10;
    }
    return Powers;
}();

// from_chars of Digits * 10^Power, written as "ddd...e<Power>".
TConversion ConvertPlain(std::string_view Digits, std::int64_t Power, long double& Value) {
    char Local[QuickDigits + 32];
    std::string Heap;
    char* Buffer = Local;
    if (Digits.size() + 32 > sizeof(Local)) {
        Heap.resize(Digits.size() + 32);
        Buffer = Heap.data();
    }
    char* End = std::copy(Digits.begin(), Digits.end(), Buffer);
    *End++ = 'e';
    End = std::to_chars(End, End + 24, Power).ptr;
    long double Result = 0;
    if (std::from_chars(Buffer, End, Result).ec == std::errc{}) {
        Value = Result;
        return TConversion::Ok;
    }
    // Out of range: the magnitude tells which way (the leading digit stands at 10^(Power + size - 1)).
    return Power + static_cast<std::int64_t>(Digits.size()) > 0 ? TConversion::Overflow : TConversion::Underflow;
}

// The smallest normal 2^-16382 as its exact decimal digits (it is 3.36...E-4932).
const std::string& SmallestNormalDigits() {
    static const std::string Digits = [] {
        std::string Text(ExactPrecision + 16, '\0');
        const auto Written = std::to_chars(Text.data(), Text.data() + Text.size(), LDBL_MIN,
                                           std::chars_format::scientific, ExactPrecision);
        std::string Result;
        for (const char* P = Text.data(); P != Written.ptr && *P != 'e'; ++P) {
            if (*P != '.') {
                Result.push_back(*P);
            }
        }
        return Result;
    }();
    return Digits;
}

// A subnormal result, rounded correctly. Every value below 2^-16382 plus 2^-16382 lies in the binade whose
// spacing is the subnormal spacing, so rounding the exact decimal sum and subtracting 2^-16382 again (exact)
// gives the correctly rounded subnormal, or zero.
long double ConvertSubnormal(const TSignificand& Digits, std::int64_t Point) {
    // Digit I of the sum stands at 10^(-4932 - I); the last one is far below every rounding boundary
    // (the lowest lies at 10^-16446) and takes a sticky 1 for anything nonzero further down.
    constexpr std::int64_t Top = -4932;
    constexpr std::size_t Length = 11700;
    std::string Sum(Length, 0);
    const std::string& Normal = SmallestNormalDigits();
    for (std::size_t I = 0; I < Normal.size() && I < Length; ++I) {
        Sum[I] = static_cast<char>(Normal[I] - '0');
    }
    // The value is 0.D1D2... * 10^Point: digit I stands at 10^(Point - 1 - I).
    const std::int64_t First = Top - (Point - 1);
    if (First < 0) {
        return 0; // not below the smallest normal: cannot be an underflow
    }
    bool Sticky = false;
    for (std::size_t I = 0; I < Digits.Count; ++I) {
        const std::int64_t Index = First + static_cast<std::int64_t>(I);
        const int Digit = Digits[I] - '0';
        if (Index >= static_cast<std::int64_t>(Length) - 1) {
            Sticky = Sticky || Digit != 0;
            continue;
        }
        Sum[static_cast<std::size_t>(Index)] = static_cast<char>(Sum[static_cast<std::size_t>(Index)] + Digit);
    }
    if (Sticky) {
        Sum[Length - 1] = static_cast<char>(Sum[Length - 1] + 1);
    }
    for (std::size_t I = Length - 1; I > 0; --I) {
        if (Sum[I] > 9) {
            Sum[I] = static_cast<char>(Sum[I] - 10);
            ++Sum[I - 1];
        }
    }
    for (char& Digit : Sum) {
        Digit = static_cast<char>(Digit + '0');
    }
    long double Rounded = 0;
    Sum += "e-";
    Sum += std::to_string(-Top + static_cast<std::int64_t>(Length) - 1);
    std::from_chars(Sum.data(), Sum.data() + Sum.size(), Rounded);
    return Rounded - LDBL_MIN;
}

// Long entries with a large decimal exponent (a pasted run of digits) are settled without the standard
// conversion: the leading digits times a 128-bit power of ten give an interval holding the value, and when
// both ends round to the same long double, so does the value.

// Leading digits taken as an integer: 10^38 < 2^127 leaves room for the unit added to the upper bound.
constexpr std::size_t IntervalDigits = 38;
// Largest power of ten needed: the value stays below 10^OverflowPower.
constexpr int LargestTablePower = static_cast<int>(OverflowPower);
// Exponent of the last place of LDBL_MAX, (2^64 - 1) * 2^16320.
constexpr int LargestLastPlace = 16383 - 63;

// 10^K = (Mantissa + Rest) * 2^Exponent with the top bit of Mantissa set and 0 <= Rest < 1; Exact when Rest == 0.
struct TPowerOfTen {
    TUint128 Mantissa = 0;
    int Exponent = 0;
    bool Exact = true;
};

// Built once by exact big-integer arithmetic (10^4933 has 16,388 bits).
const std::vector<TPowerOfTen>& PowerTable() {
    static const std::vector<TPowerOfTen> Table = [] {
        std::vector<TPowerOfTen> Result(static_cast<std::size_t>(LargestTablePower) + 1);
        std::vector<std::uint64_t> Number{1}; // little-endian 64-bit limbs
        for (TPowerOfTen& Entry : Result) {
            const std::size_t Top = Number.size() - 1;
            const int Bits = 64 * static_cast<int>(Top) + 64 - __builtin_clzll(Number[Top]);
            const auto Limb = [&Number](int Index) {
                return Index >= 0 && static_cast<std::size_t>(Index) < Number.size()
                           ? Number[static_cast<std::size_t>(Index)]
                           : std::uint64_t{0};
            };
            // The 128 bits below the top one, inclusive, start at bit Low (negative: shifted in zeros).
            const int Low = Bits - 128;
            Entry.Exponent = Low;
            if (Low <= 0) {
                const TUint128 Value = (static_cast<TUint128>(Limb(1)) << 64U) | Limb(0);
                Entry.Mantissa = Value << static_cast<unsigned>(-Low);
            } else {
                const int Index = Low / 64;
                const auto Shift = static_cast<unsigned>(Low % 64);
                TUint128 Value = (static_cast<TUint128>(Limb(Index + 1)) << 64U) | Limb(Index);
                Value >>= Shift;
                if (Shift != 0) {
                    Value |= static_cast<TUint128>(Limb(Index + 2)) << (128U - Shift);
                }
                Entry.Mantissa = Value;
                bool Rest = Shift != 0 && (Limb(Index) & ((std::uint64_t{1} << Shift) - 1)) != 0;
                for (int I = 0; I < Index && !Rest; ++I) {
                    Rest = Limb(I) != 0;
                }
                Entry.Exact = !Rest;
            }
            std::uint64_t Carry = 0;
            for (std::uint64_t& Part : Number) {
                const TUint128 Product = static_cast<TUint128>(Part) * 10 + Carry;
                Part = static_cast<std::uint64_t>(Product);
                Carry = static_cast<std::uint64_t>(Product >> 64U);
            }
            if (Carry != 0) {
                Number.push_back(Carry);
            }
        }
        return Result;
    }();
    return Table;
}

enum class TInterval { Ok, Overflow, Undecided };

// The value Digits * 10^(Point - Count) for Point >= IntervalDigits or so (at least 1, at most 10^4933).
TInterval ConvertByInterval(const TSignificand& Digits, std::int64_t Point, long double& Value) {
    const std::size_t Leading = std::min(Digits.Count, IntervalDigits);
    const std::int64_t Power = Point - static_cast<std::int64_t>(Leading);
    if (Power < 0 || Power > LargestTablePower) {
        return TInterval::Undecided;
    }
    TUint128 Prefix = 0;
    for (std::size_t I = 0; I < Leading; ++I) {
        Prefix = Prefix * 10 + static_cast<unsigned>(Digits[I] - '0');
    }
    // The text's last digit is never a zero, so further digits make the value exceed the prefix's.
    const bool Sticky = Digits.Count > Leading;
    const TPowerOfTen& Scale = PowerTable()[static_cast<std::size_t>(Power)];
    // Prefix * Mantissa <= value * 2^-Exponent <= (Prefix + 1) * (Mantissa + 1) = that + Prefix + Mantissa + 1.
    const TWide Lower = MultiplyWide(Prefix, Scale.Mantissa);
    const TRoundedBinary Low = RoundWide(Lower, Scale.Exponent);
    TRoundedBinary High = Low;
    if (Sticky || !Scale.Exact) {
        TWide Upper = Lower;
        AddWide(Upper, Prefix);
        AddWide(Upper, Scale.Mantissa);
        AddWide(Upper, 1);
        High = RoundWide(Upper, Scale.Exponent);
    }
    if (Low.Power > LargestLastPlace) {
        return TInterval::Overflow; // and so is everything above
    }
    if (!(Low == High)) {
        return TInterval::Undecided;
    }
    Value = std::ldexp(static_cast<long double>(Low.Mantissa), Low.Power);
    return TInterval::Ok;
}

} // namespace

TConversion ConvertSignificand(const TSignificand& Digits, std::int64_t Point, long double& Value) {
    const std::size_t Count = Digits.Count;
    // Typed entries: up to 19 digits are exact in the 64-bit mantissa and so are the powers of ten up to
    // 10^27, so one multiplication or division rounds correctly.
    if (const std::int64_t Power = Point - static_cast<std::int64_t>(Count);
        Count <= 19 && Power >= -ExactPowers && Power <= ExactPowers) {
        std::uint64_t Integer = 0;
        for (std::size_t I = 0; I < Count; ++I) {
            Integer = Integer * 10 + static_cast<std::uint64_t>(Digits[I] - '0');
        }
        const long double Scale = PowersOfTen[static_cast<std::size_t>(Power < 0 ? -Power : Power)];
        Value = Power < 0 ? static_cast<long double>(Integer) / Scale : static_cast<long double>(Integer) * Scale;
        return TConversion::Ok;
    }
    switch (ConvertByInterval(Digits, Point, Value)) {
    case TInterval::Ok:
        return TConversion::Ok;
    case TInterval::Overflow:
        return TConversion::Overflow;
    case TInterval::Undecided:
        break;
    }
    const std::size_t Quick = std::min(Count, QuickDigits);
    char Lower[QuickDigits];
    for (std::size_t I = 0; I < Quick; ++I) {
        Lower[I] = Digits[I];
    }
    const std::int64_t QuickPower = Point - static_cast<std::int64_t>(Quick);
    TConversion Result = TConversion::Ok;
    if (Count <= QuickDigits) {
        Result = ConvertPlain({Lower, Quick}, QuickPower, Value);
    } else {
        // The value lies between the leading digits and those digits plus one unit in the last place: when
        // both round to the same number, so does the value.
        char Upper[QuickDigits];
        std::copy_n(Lower, Quick, Upper);
        std::int64_t UpperPower = QuickPower;
        if (IncrementDecimal(Upper, static_cast<int>(Quick))) {
            Upper[0] = '1'; // all nines: 10^Point, written with the same number of digits
            ++UpperPower;
        }
        long double Low = 0;
        long double High = 0;
        const TConversion LowResult = ConvertPlain({Lower, Quick}, QuickPower, Low);
        const TConversion HighResult = ConvertPlain({Upper, Quick}, UpperPower, High);
        if (LowResult == TConversion::Ok && HighResult == TConversion::Ok && Low == High) {
            Value = Low;
            return TConversion::Ok;
        }
        if (LowResult == TConversion::Overflow && HighResult == TConversion::Overflow) {
            return TConversion::Overflow;
        }
        // Near a rounding boundary: every digit that can matter, then a sticky 1 for the rest.
        const std::size_t Kept = std::min(Count, static_cast<std::size_t>(ExactPrecision));
        std::string Full;
        Full.reserve(Kept + 1);
        for (std::size_t I = 0; I < Kept; ++I) {
            Full.push_back(Digits[I]);
        }
        for (std::size_t I = Kept; I < Count; ++I) {
            if (Digits[I] != '0') {
                Full.push_back('1');
                break;
            }
        }
        Result = ConvertPlain(Full, Point - static_cast<std::int64_t>(Full.size()), Value);
    }
    if (Result == TConversion::Underflow) {
        // from_chars reports underflow below the smallest normal without giving the value.
        Value = ConvertSubnormal(Digits, Point);
        return TConversion::Ok;
    }
    return Result;
}

TLeadingBounds BoundsOfLeadingDigits(const char* Leading, std::int64_t Point) {
    TLeadingBounds Bounds;
    const TSignificand Prefix{std::string_view(Leading, QuickDigits), {}, QuickDigits};
    // The interval over the first 38 digits carries a sticky unit (Count > 38), so it holds every continuation.
    long double Value = 0;
    switch (ConvertByInterval(Prefix, Point, Value)) {
    case TInterval::Ok:
        Bounds.Value = Value;
        return Bounds;
    case TInterval::Overflow:
        Bounds.Kind = TLeadingBounds::Overflow;
        return Bounds;
    case TInterval::Undecided:
        break;
    }
    // Every continuation lies between the leading digits and those plus one unit in their last place.
    char Upper[QuickDigits];
    std::copy_n(Leading, QuickDigits, Upper);
    std::int64_t UpperPoint = Point;
    if (IncrementDecimal(Upper, static_cast<int>(QuickDigits))) {
        Upper[0] = '1'; // all nines: 10^Point, written with the same number of digits
        ++UpperPoint;
    }
    constexpr auto Digits = static_cast<std::int64_t>(QuickDigits);
    long double Low = 0;
    long double High = 0;
    const TConversion LowResult = ConvertPlain({Leading, QuickDigits}, Point - Digits, Low);
    const TConversion HighResult = ConvertPlain({Upper, QuickDigits}, UpperPoint - Digits, High);
    if (LowResult == TConversion::Overflow) {
        Bounds.Kind = TLeadingBounds::Overflow;
        return Bounds;
    }
    if (LowResult == TConversion::Underflow) {
        Low = ConvertSubnormal(Prefix, Point);
    }
    if (HighResult == TConversion::Underflow) {
        High = ConvertSubnormal(TSignificand{std::string_view(Upper, QuickDigits), {}, QuickDigits}, UpperPoint);
    }
    if (HighResult != TConversion::Overflow && Low == High) {
        Bounds.Value = Low;
        return Bounds;
    }
    Bounds.Kind = TLeadingBounds::Between;
    Bounds.Lower = Low;
    Bounds.UpperOverflows = HighResult == TConversion::Overflow;
    return Bounds;
}

THalfway HalfwayAbove(long double Lower) {
    // Lower = Mantissa * 2^Exponent with the exponent of its binade's last place (that of the subnormals below
    // the smallest normal), so the next value up is (Mantissa + 1) * 2^Exponent and the halfway point
    // (2 * Mantissa + 1) * 2^(Exponent - 1).
    constexpr int SubnormalLastPlace = -16445;
    std::uint64_t Mantissa = 0;
    int Exponent = SubnormalLastPlace;
    if (Lower != 0) {
        int Binary = 0;
        (void)std::frexp(Lower, &Binary);
        Exponent = std::max(Binary - 64, SubnormalLastPlace);
        Mantissa = static_cast<std::uint64_t>(std::ldexp(Lower, -Exponent));
    }
    // Little-endian limbs in base 10^9.
    constexpr std::uint32_t LimbBase = 1'000'000'000;
    std::vector<std::uint32_t> Number;
    for (TUint128 Odd = (static_cast<TUint128>(Mantissa) << 1U) | 1U; Odd != 0; Odd /= LimbBase) {
        Number.push_back(static_cast<std::uint32_t>(Odd % LimbBase));
    }
    const auto MultiplyBy = [&Number](std::uint32_t Factor) {
        std::uint64_t Carry = 0;
        for (std::uint32_t& Limb : Number) {
            const std::uint64_t Product = static_cast<std::uint64_t>(Limb) * Factor + Carry;
            Limb = static_cast<std::uint32_t>(Product % LimbBase);
            Carry = Product / LimbBase;
        }
        for (; Carry != 0; Carry /= LimbBase) {
            Number.push_back(static_cast<std::uint32_t>(Carry % LimbBase));
        }
    };
    // Times 2^Shift for a positive power; for a negative one times 5^-Shift, the point then moving -Shift
    // places to the left (2^-k = 5^k / 10^k).
    const int Shift = Exponent - 1;
    const bool Positive = Shift >= 0;
    int Left = Positive ? Shift : -Shift;
    const int Step = Positive ? 29 : 13; // 2^29 and 5^13 keep a limb's product in 64 bits
    const std::uint32_t StepFactor = Positive ? 1U << 29U : 1220703125U; // 5^13
    for (; Left >= Step; Left -= Step) {
        MultiplyBy(StepFactor);
    }
    std::uint32_t Rest = 1;
    for (; Left > 0; --Left) {
        Rest *= Positive ? 2U : 5U;
    }
    MultiplyBy(Rest);

    THalfway Halfway;
    Halfway.LowerIsEven = (Mantissa & 1U) == 0;
    std::string& Text = Halfway.Digits;
    Text.reserve(Number.size() * 9);
    for (std::size_t I = Number.size(); I-- > 0;) {
        char Limb[16];
        const auto Written = std::to_chars(Limb, Limb + sizeof Limb, Number[I]).ptr;
        const auto Length = static_cast<std::size_t>(Written - Limb);
        if (I + 1 != Number.size()) {
            Text.append(9 - Length, '0');
        }
        Text.append(Limb, Length);
    }
    Halfway.Point = static_cast<std::int64_t>(Text.size()) + (Positive ? 0 : Shift);
    Text.erase(Text.find_last_not_of('0') + 1);
    return Halfway;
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

TReadResult ReadNumber(std::string_view Text, char Separator, long double& Value) {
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

    const long double Zero = Negative ? -0.0L : 0.0L;
    if (Digits.Count == 0 || Point - 1 < ZeroPower) {
        Value = Zero;
        return TReadResult::Ok;
    }
    if (Point - 1 >= OverflowPower) {
        return TReadResult::Overflow;
    }
    long double Magnitude = 0;
    if (ConvertSignificand(Digits, Point, Magnitude) == TConversion::Overflow) {
        return TReadResult::Overflow;
    }
    Value = Negative ? -Magnitude : Magnitude;
    return TReadResult::Ok;
}

} // namespace

bool TryTextToNumber(std::string_view Text, char Separator, long double& Value) {
    long double Result = 0;
    if (ReadNumber(Text, Separator, Result) != TReadResult::Ok) {
        return false;
    }
    Value = Result;
    return true;
}

long double TextToNumber(std::string_view Text, char Separator) {
    long double Result = 0;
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
