#include "core/number_text.h"

#include "core/calc_error.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <vector>

namespace numvane {

namespace {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 80-bit extended type is required");

__extension__ typedef unsigned __int128 u128;

// Digits of the fixed notation's pre-rounding and of the general format.
constexpr int FixedSignificant = 18;
constexpr int GeneralSignificant = 15;
// Most digits we ever need from the exact expansion: the kept ones and the first dropped one.
constexpr int MaxWanted = FixedSignificant + 1;

// Enough to hold every significant digit of any finite long double: the smallest subnormal, 2^-16445,
// has 11,495 of them and a 64-bit mantissa adds at most 20.
constexpr int ExactPrecision = 11600;

constexpr std::uint64_t TenTo19 = 10'000'000'000'000'000'000ULL;

// A finite value split into its sign and exact binary value Mantissa * 2^Exponent.
struct TBinary {
    bool Negative = false;
    bool Finite = true;
    std::uint64_t Mantissa = 0;
    int Exponent = 0;
};

TBinary Decompose(long double Value) {
    // Bytes 0..7 hold the mantissa with its explicit integer bit, bytes 8..9 the sign and exponent.
    unsigned char Bytes[sizeof(long double)];
    std::memcpy(Bytes, &Value, sizeof(Value));
    TBinary Result;
    std::memcpy(&Result.Mantissa, Bytes, sizeof(Result.Mantissa));
    const unsigned SignExponent = static_cast<unsigned>(Bytes[8]) | (static_cast<unsigned>(Bytes[9]) << 8U);
    Result.Negative = (SignExponent & 0x8000U) != 0;
    const int Biased = static_cast<int>(SignExponent & 0x7FFFU);
    if (Biased == 0x7FFF) {
        Result.Finite = false;
    }
    Result.Exponent = (Biased == 0 ? 1 : Biased) - 16383 - 63;
    return Result;
}

// The first Wanted significant digits of an exact decimal expansion, truncated, as characters; Point places
// the decimal point: value = 0.D1D2... * 10^Point.
struct TDigits {
    std::array<char, MaxWanted> Digit{};
    int Point = 0;
};

int WriteUnsigned(std::uint64_t Value, char* Out) {
    char Reversed[20];
    int Count = 0;
    do {
        Reversed[Count++] = static_cast<char>('0' + Value % 10);
        Value /= 10;
    } while (Value != 0);
    for (int I = 0; I < Count; ++I) {
        Out[I] = Reversed[Count - 1 - I];
    }
    return Count;
}

// Value < 10^19 as exactly 19 digits with leading zeros, two digits per division.
void WritePadded19(std::uint64_t Value, char* Out) {
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    for (int I = 17; I >= 1; I -= 2) {
        const auto Pair = static_cast<std::size_t>(Value % 100) * 2;
        Value /= 100;
        Out[I] = Pairs[Pair];
        Out[I + 1] = Pairs[Pair + 1];
    }
    Out[0] = static_cast<char>('0' + Value);
}

// Exact leading digits for values Mantissa * 2^Exponent with -124 <= Exponent <= 64, by integer arithmetic:
// covers every value from about 4.3E-19 to 3.4E38, which is all the calculator normally shows.
bool FastDigits(std::uint64_t Mantissa, int Exponent, int Wanted, TDigits& Out) {
    if (Exponent > 64 || Exponent < -124) {
        return false;
    }
    int Count = 0;
    if (Exponent >= 0) {
        u128 N = static_cast<u128>(Mantissa) << Exponent;
        // At most 39 digits: up to two chunks of 19 below a leading part that fits 64 bits.
        char Text[40];
        std::uint64_t Low[2];
        int Chunks = 0;
        while ((N >> 64U) != 0) {
            Low[Chunks++] = static_cast<std::uint64_t>(N % TenTo19);
            N /= TenTo19;
        }
        int Length = WriteUnsigned(static_cast<std::uint64_t>(N), Text);
        for (int C = Chunks - 1; C >= 0; --C) {
            WritePadded19(Low[C], Text + Length);
            Length += 19;
        }
        Out.Point = Length;
        for (; Count < Wanted; ++Count) {
            Out.Digit[static_cast<std::size_t>(Count)] = Count < Length ? Text[Count] : '0';
        }
        return true;
    }
    const int Shift = -Exponent;
    const u128 Mask = (static_cast<u128>(1) << Shift) - 1;
    const std::uint64_t Integer = Shift >= 64 ? 0 : Mantissa >> Shift;
    u128 Rest = static_cast<u128>(Mantissa) & Mask;
    Out.Point = 0;
    if (Integer != 0) {
        char Text[20];
        const int Length = WriteUnsigned(Integer, Text);
        Out.Point = Length;
        for (; Count < Wanted && Count < Length; ++Count) {
            Out.Digit[static_cast<std::size_t>(Count)] = Text[Count];
        }
    }
    // The fraction's digits come 19 at a time while the rest is below 2^64 (Rest * 10^19 < 2^128), else one at
    // a time (Rest < 2^124 keeps Rest * 10 within 128 bits).
    while (Count < Wanted) {
        if (Rest == 0) {
            std::fill(Out.Digit.begin() + Count, Out.Digit.begin() + Wanted, '0');
            break;
        }
        if ((Rest >> 64U) == 0) {
            const u128 Product = Rest * TenTo19;
            char Text[19];
            WritePadded19(static_cast<std::uint64_t>(Product >> Shift), Text);
            Rest = Product & Mask;
            for (int I = 0; I < 19 && Count < Wanted; ++I) {
                if (Count == 0 && Text[I] == '0') {
                    --Out.Point;
                    continue;
                }
                Out.Digit[static_cast<std::size_t>(Count++)] = Text[I];
            }
            continue;
        }
        Rest *= 10;
        const auto Next = static_cast<char>('0' + static_cast<int>(Rest >> Shift));
        Rest &= Mask;
        if (Count == 0 && Next == '0') {
            --Out.Point;
            continue;
        }
        Out.Digit[static_cast<std::size_t>(Count++)] = Next;
    }
    return true;
}

// Reads "d.ddd...e[+-]x" written by to_chars into Wanted leading digits; false when every digit from Wanted
// to the end is zero (the rounding to that many digits may then have carried into the digits we keep).
bool ReadScientific(const char* Begin, const char* End, int Wanted, TDigits& Out) {
    const char* Exponent = std::find(Begin, End, 'e');
    int Index = 0;
    bool TailNonZero = false;
    for (const char* P = Begin; P != Exponent; ++P) {
        if (*P == '.') {
            continue;
        }
        if (Index < Wanted) {
            Out.Digit[static_cast<std::size_t>(Index)] = *P;
        } else if (*P != '0') {
            TailNonZero = true;
        }
        ++Index;
    }
    for (; Index < Wanted; ++Index) {
        Out.Digit[static_cast<std::size_t>(Index)] = '0';
    }
    int Power = 0;
    const char* P = Exponent + 1;
    if (P != End && *P == '+') {
        ++P;
    }
    std::from_chars(P, End, Power);
    Out.Point = Power + 1;
    return TailNonZero;
}

// Leading digits for the rare values outside the integer fast range, through to_chars (which rounds the exact
// binary value correctly): 40 digits settle the truncation unless they end in zeros only, then all of them.
void SlowDigits(long double Magnitude, int Wanted, TDigits& Out) {
    char Short[64];
    const auto Written = std::to_chars(Short, Short + sizeof(Short), Magnitude, std::chars_format::scientific, 39);
    if (Written.ec == std::errc{} && ReadScientific(Short, Written.ptr, Wanted, Out)) {
        return;
    }
    std::string Exact(ExactPrecision + 16, '\0');
    const auto Full = std::to_chars(Exact.data(), Exact.data() + Exact.size(), Magnitude, std::chars_format::scientific,
                                    ExactPrecision);
    ReadScientific(Exact.data(), Full.ptr, Wanted, Out);
}

// The value rounded to Significant digits, halves away from zero; trailing zeros dropped.
struct TRounded {
    std::array<char, FixedSignificant + 1> Digit{};
    int Count = 0; // 0 for zero
    int Point = 0;
};

TRounded RoundSignificant(const TBinary& Binary, long double Magnitude, int Significant) {
    TRounded Result;
    if (Binary.Mantissa == 0) {
        return Result;
    }
    TDigits Exact;
    const int Wanted = Significant + 1;
    if (!FastDigits(Binary.Mantissa, Binary.Exponent, Wanted, Exact)) {
        SlowDigits(Magnitude, Wanted, Exact);
    }
    int Point = Exact.Point;
    auto& Digit = Exact.Digit;
    if (Digit[static_cast<std::size_t>(Significant)] >= '5') {
        int I = Significant - 1;
        while (I >= 0 && Digit[static_cast<std::size_t>(I)] == '9') {
            Digit[static_cast<std::size_t>(I)] = '0';
            --I;
        }
        if (I >= 0) {
            ++Digit[static_cast<std::size_t>(I)];
        } else {
            Digit[0] = '1';
            ++Point;
        }
    }
    int Count = Significant;
    while (Count > 0 && Digit[static_cast<std::size_t>(Count - 1)] == '0') {
        --Count;
    }
    std::copy_n(Digit.begin(), Count, Result.Digit.begin());
    Result.Count = Count;
    Result.Point = Point;
    return Result;
}

// Sign, first digit, separator and the other digits if any, E, exponent without leading zeros.
char* WriteExponentForm(const TRounded& Number, bool Negative, char Separator, char* Out) {
    if (Negative) {
        *Out++ = '-';
    }
    *Out++ = Number.Digit[0];
    if (Number.Count > 1) {
        *Out++ = Separator;
        Out = std::copy_n(Number.Digit.begin() + 1, Number.Count - 1, Out);
    }
    *Out++ = 'E';
    int Power = Number.Point - 1;
    if (Power < 0) {
        *Out++ = '-';
        Power = -Power;
    }
    return Out + WriteUnsigned(static_cast<std::uint64_t>(Power), Out);
}

char* WriteFixed(TRounded Number, bool Negative, int Places, char Separator, char* Out) {
    // Second rounding, of the 18 digits, to Places decimals: a first dropped digit of 5 or more rounds up.
    const int Kept = Number.Point + Places;
    if (Kept < Number.Count) {
        const bool Up = Kept >= 0 && Number.Digit[static_cast<std::size_t>(Kept)] >= '5';
        int Count = std::max(Kept, 0);
        if (Up) {
            int I = Count - 1;
            while (I >= 0 && Number.Digit[static_cast<std::size_t>(I)] == '9') {
                --I;
            }
            if (I >= 0) {
                ++Number.Digit[static_cast<std::size_t>(I)];
                Count = I + 1;
            } else {
                // All nines, or nothing kept: one unit of the next higher place.
                Number.Digit[0] = '1';
                Count = 1;
                ++Number.Point;
            }
        }
        Number.Count = Count;
    }
    if (Number.Count > 0 && Negative) {
        *Out++ = '-';
    }
    const auto DigitAt = [&Number](int Index) {
        return Index >= 0 && Index < Number.Count ? Number.Digit[static_cast<std::size_t>(Index)] : '0';
    };
    if (Number.Count == 0 || Number.Point <= 0) {
        *Out++ = '0';
    } else {
        for (int I = 0; I < Number.Point; ++I) {
            *Out++ = DigitAt(I);
        }
    }
    *Out++ = Separator;
    for (int I = 0; I < Places; ++I) {
        *Out++ = Number.Count == 0 ? '0' : DigitAt(Number.Point + I);
    }
    return Out;
}

char* WriteGeneral(const TRounded& Number, bool Negative, char Separator, char* Out) {
    if (Number.Count == 0) {
        *Out++ = '0';
        return Out;
    }
    // Fixed from 0.0001 up to 15 digits before the separator, as the general format does.
    if (Number.Point > GeneralSignificant || Number.Point < -3) {
        return WriteExponentForm(Number, Negative, Separator, Out);
    }
    if (Negative) {
        *Out++ = '-';
    }
    if (Number.Point <= 0) {
        *Out++ = '0';
        *Out++ = Separator;
        Out = std::fill_n(Out, -Number.Point, '0');
        return std::copy_n(Number.Digit.begin(), Number.Count, Out);
    }
    for (int I = 0; I < Number.Point; ++I) {
        *Out++ = I < Number.Count ? Number.Digit[static_cast<std::size_t>(I)] : '0';
    }
    if (Number.Count > Number.Point) {
        *Out++ = Separator;
        Out = std::copy(Number.Digit.begin() + Number.Point, Number.Digit.begin() + Number.Count, Out);
    }
    return Out;
}

} // namespace

std::string FormatDisplayNumber(long double Value, std::int32_t Decimals, char Separator) {
    const TBinary Binary = Decompose(Value);
    if (!Binary.Finite) {
        // Never produced by the engine; a readable text rather than garbage.
        if (Binary.Mantissa << 1U != 0) {
            return "NAN";
        }
        return Binary.Negative ? "-INF" : "INF";
    }
    const long double Magnitude = Binary.Negative ? -Value : Value;
    char Buffer[64];
    char* End = Buffer;
    if (Decimals == 0) {
        End = WriteGeneral(RoundSignificant(Binary, Magnitude, GeneralSignificant), Binary.Negative, Separator, Buffer);
        return {Buffer, End};
    }
    // |Decimals| computed without negating, so that the smallest integer cannot overflow.
    const int Places = (Decimals > 18 || Decimals < -18) ? 2 : (Decimals < 0 ? -Decimals : Decimals);
    if (Magnitude < 0x1p-61L) {
        // Below 4.3E-19 even the 18-digit rounding stays under half of the 18th decimal: zero, no sign.
        const TRounded Zero;
        End = WriteFixed(Zero, false, Places, Separator, Buffer);
        return {Buffer, End};
    }
    const TRounded Number = RoundSignificant(Binary, Magnitude, FixedSignificant);
    if (Number.Point > FixedSignificant) {
        End = WriteExponentForm(Number, Binary.Negative, Separator, Buffer);
    } else {
        End = WriteFixed(Number, Binary.Negative, Places, Separator, Buffer);
    }
    return {Buffer, End};
}

namespace {

// Significant digits kept for the quick conversion; longer texts are checked against their neighbour.
constexpr std::size_t QuickDigits = 40;
// Exponent values beyond these are certain overflow (10^4933 > LDBL_MAX) or a zero (below half the
// smallest subnormal, 1.8E-4951); they also keep every exponent we compute small.
constexpr std::int64_t OverflowPower = 4933;
constexpr std::int64_t ZeroPower = -17000;

enum class TConversion { Ok, Overflow, Underflow };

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

// The digits of the entry without separator, skipping leading zeros: Digits(I) for I < Count.
struct TSignificand {
    std::string_view Integer;  // integer digits after the leading zeros
    std::string_view Fraction; // fraction digits (leading zeros dropped only when Integer is empty)
    std::size_t Count = 0;
    char operator[](std::size_t I) const { return I < Integer.size() ? Integer[I] : Fraction[I - Integer.size()]; }
};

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
    u128 Mantissa = 0;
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
                const u128 Value = (static_cast<u128>(Limb(1)) << 64U) | Limb(0);
                Entry.Mantissa = Value << static_cast<unsigned>(-Low);
            } else {
                const int Index = Low / 64;
                const auto Shift = static_cast<unsigned>(Low % 64);
                u128 Value = (static_cast<u128>(Limb(Index + 1)) << 64U) | Limb(Index);
                Value >>= Shift;
                if (Shift != 0) {
                    Value |= static_cast<u128>(Limb(Index + 2)) << (128U - Shift);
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
                const u128 Product = static_cast<u128>(Part) * 10 + Carry;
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

// A 256-bit unsigned integer, little-endian limbs.
using TWide = std::array<std::uint64_t, 4>;

TWide MultiplyWide(u128 A, u128 B) {
    const auto A0 = static_cast<std::uint64_t>(A);
    const auto A1 = static_cast<std::uint64_t>(A >> 64U);
    const auto B0 = static_cast<std::uint64_t>(B);
    const auto B1 = static_cast<std::uint64_t>(B >> 64U);
    const u128 Low = static_cast<u128>(A0) * B0;
    const u128 Cross1 = static_cast<u128>(A1) * B0;
    const u128 Cross2 = static_cast<u128>(A0) * B1;
    const u128 High = static_cast<u128>(A1) * B1;
    // Bits 64..191 collected with their carries.
    const u128 Middle = (Low >> 64U) + static_cast<std::uint64_t>(Cross1) + static_cast<std::uint64_t>(Cross2);
    const u128 Upper = High + (Cross1 >> 64U) + (Cross2 >> 64U) + (Middle >> 64U); // < 2^128: the product fits 256 bits
    return {static_cast<std::uint64_t>(Low), static_cast<std::uint64_t>(Middle), static_cast<std::uint64_t>(Upper),
            static_cast<std::uint64_t>(Upper >> 64U)};
}

void AddWide(TWide& Sum, u128 Addend) {
    u128 Carry = Addend;
    for (std::uint64_t& Limb : Sum) {
        const u128 Total = static_cast<u128>(Limb) + static_cast<std::uint64_t>(Carry);
        Limb = static_cast<std::uint64_t>(Total);
        Carry = (Carry >> 64U) + (Total >> 64U);
    }
}

// Number * 2^Exponent (Number >= 2^127) rounded to 64 bits, halves to even, as Mantissa * 2^Power with the
// top bit of Mantissa set; the exponent is unbounded, so overflow shows as Power > LargestLastPlace.
struct TRoundedBinary {
    std::uint64_t Mantissa = 0;
    int Power = 0;
    bool operator==(const TRoundedBinary&) const = default;
};

TRoundedBinary RoundWide(TWide Number, int Exponent) {
    // Normalise so that the top bit is bit 255: at most two limbs and then some bits.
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

enum class TInterval { Ok, Overflow, Undecided };

// The value Digits * 10^(Point - Count) for Point >= IntervalDigits or so (at least 1, at most 10^4933).
TInterval ConvertByInterval(const TSignificand& Digits, std::int64_t Point, long double& Value) {
    const std::size_t Leading = std::min(Digits.Count, IntervalDigits);
    const std::int64_t Power = Point - static_cast<std::int64_t>(Leading);
    if (Power < 0 || Power > LargestTablePower) {
        return TInterval::Undecided;
    }
    u128 Prefix = 0;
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

// Value of Digits * 10^(Point - Count), correctly rounded; long texts are first tried on their leading digits.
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
        std::size_t I = Quick;
        while (I > 0 && Upper[I - 1] == '9') {
            Upper[--I] = '0';
        }
        if (I > 0) {
            ++Upper[I - 1];
        } else {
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
        for (I = 0; I < Kept; ++I) {
            Full.push_back(Digits[I]);
        }
        for (I = Kept; I < Count; ++I) {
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
    // Exponent digits saturate: anything this large is overflow or zero anyway.
    constexpr std::int64_t ExponentLimit = 1'000'000'000'000'000;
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

std::string PadDisplayText(std::string_view Text, std::int32_t LineWidth) {
    const std::int64_t Blanks = static_cast<std::int64_t>(LineWidth) - static_cast<std::int64_t>(Text.size()) -
                                static_cast<std::int64_t>(BlankOperatorText.size());
    std::string Result;
    Result.reserve(Text.size() + BlankOperatorText.size() +
                   static_cast<std::size_t>(std::max<std::int64_t>(Blanks, 0)));
    if (Blanks > 0) {
        Result.append(static_cast<std::size_t>(Blanks), ' ');
    }
    Result.append(Text);
    Result.append(BlankOperatorText);
    return Result;
}

} // namespace numvane
