// SPDX-License-Identifier: MIT
// Number to text: the display and tape text of a TExtended (FormatDisplayNumber) and its padding.
//
// Strategy: the exact binary value Mantissa * 2^Exponent is expanded into its leading decimal digits,
// truncated one digit past those kept; integer arithmetic then rounds them once to 18 (fixed notation) or 15
// (general format) significant digits, halves away from zero, and the fixed notation rounds that result again
// to the wanted decimals. No floating-point operation touches a digit, so the text never depends on the
// rounding mode, the C library's locale or the machine.
//
// Which path handles which value:
//   infinity, NaN (never produced by the engine)     "INF", "-INF", "NAN"
//   zero; in fixed notation anything below 2^-61     zero at the wanted decimals, no sign
//   Mantissa * 2^E with -124 <= E <= 64              FastDigits: 128-bit integer arithmetic, 19 digits per step
//   (about 4.3E-19 to 3.4E38, every everyday value)
//   everything else: huge, tiny, subnormal           SlowDigits: the value scaled by a 128-bit power of ten,
//                                                    or (within about 2^-100 of a decimal boundary) every
//                                                    digit of the exact expansion
//   fixed notation, more than 18 integer digits      exponent form
//   general format                                   fixed from 1E-4 up to 15 integer digits, else exponent form
#include "core/number_text.h"
#include "decimal_digits.h"
#include "wide_int.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace numvane {

namespace {

// Digits of the fixed notation's pre-rounding and of the general format.
constexpr int FixedSignificant = 18;
constexpr int GeneralSignificant = 15;
// Most digits we ever need from the exact expansion: the kept ones and the first dropped one.
constexpr int MaxWanted = FixedSignificant + 1;

constexpr std::uint64_t TenTo19 = 10'000'000'000'000'000'000ULL;

// A finite value split into its sign and exact binary value Mantissa * 2^Exponent.
struct TBinary {
    bool Negative = false;
    bool Finite = true;
    std::uint64_t Mantissa = 0;
    int Exponent = 0;
};

TBinary Split(TExtended Value) {
    TBinary Result;
    const TExtendedParts Parts = Decompose(Value);
    Result.Negative = Parts.Negative;
    Result.Finite = IsFinite(Value);
    Result.Mantissa = Parts.Mantissa;
    Result.Exponent = Parts.Exponent;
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
        TUint128 N = static_cast<TUint128>(Mantissa) << Exponent;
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
    const TUint128 Mask = (static_cast<TUint128>(1) << Shift) - 1;
    const std::uint64_t Integer = Shift >= 64 ? 0 : Mantissa >> Shift;
    TUint128 Rest = static_cast<TUint128>(Mantissa) & Mask;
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
            const TUint128 Product = Rest * TenTo19;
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

// Number >> Shift for 0 < Shift < 256, where the result fits 128 bits.
TUint128 ShiftRight(const TWide& Number, int Shift) {
    const auto Limb = static_cast<std::size_t>(Shift / 64);
    const auto Bits = static_cast<unsigned>(Shift % 64);
    const auto At = [&Number](std::size_t Index) { return Index < Number.size() ? Number[Index] : std::uint64_t{0}; };
    std::uint64_t Parts[2];
    for (std::size_t I = 0; I < 2; ++I) {
        Parts[I] = Bits == 0 ? At(Limb + I) : (At(Limb + I) >> Bits) | (At(Limb + I + 1) << (64U - Bits));
    }
    return (static_cast<TUint128>(Parts[1]) << 64U) | Parts[0];
}

// Leading digits for the rare values outside the integer fast range. The value times 10^-K, K chosen to leave 19
// to 22 integer digits, lies between two products with a 128-bit power of ten; when both have the same integer
// part, its digits are the value's. Else (the value lies within about 2^-100 of a decimal boundary there) every
// digit of the exact expansion.
void SlowDigits(std::uint64_t Mantissa, int Exponent, int Wanted, TDigits& Out) {
    // The value lies in [2^(Bits - 1), 2^Bits); 78913 / 2^18 is log10(2) to within 8E-7, so Decimal is the
    // value's decimal exponent or one less.
    const int Bits = Exponent + 64 - std::countl_zero(Mantissa);
    const int Decimal = ((Bits - 1) * 78913) >> 18;
    const int K = Decimal - FixedSignificant - 1;
    const TPowerOfTen& Scale = PowerOfTen(-K);
    const TWide Lower = MultiplyWide(Mantissa, Scale.Mantissa);
    TWide Upper = Lower;
    if (!Scale.Exact) {
        AddWide(Upper, Mantissa);
    }
    const int Shift = -(Exponent + Scale.Exponent);
    if (Shift > 0 && Shift < 256) {
        const TUint128 Integer = ShiftRight(Lower, Shift);
        if (Integer == ShiftRight(Upper, Shift)) {
            char Text[48];
            int Length = WriteUnsigned(static_cast<std::uint64_t>(Integer / TenTo19), Text);
            if (Length == 1 && Text[0] == '0') {
                Length = 0;
            }
            WritePadded19(static_cast<std::uint64_t>(Integer % TenTo19), Text + Length);
            Length += 19;
            int First = 0;
            while (Text[First] == '0') {
                ++First;
            }
            for (int I = 0; I < Wanted; ++I) {
                Out.Digit[static_cast<std::size_t>(I)] = First + I < Length ? Text[First + I] : '0';
            }
            Out.Point = Length - First + K;
            return;
        }
    }
    const TExactDecimal Exact = ExactDecimal(Mantissa, Exponent);
    for (int I = 0; I < Wanted; ++I) {
        const auto Index = static_cast<std::size_t>(I);
        Out.Digit[Index] = Index < Exact.Digits.size() ? Exact.Digits[Index] : '0';
    }
    Out.Point = static_cast<int>(Exact.Point);
}

// The value rounded to Significant digits, halves away from zero; trailing zeros dropped.
struct TRounded {
    std::array<char, FixedSignificant + 1> Digit{};
    int Count = 0; // 0 for zero
    int Point = 0;
};

TRounded RoundSignificant(const TBinary& Binary, int Significant) {
    TRounded Result;
    if (Binary.Mantissa == 0) {
        return Result;
    }
    TDigits Exact;
    const int Wanted = Significant + 1;
    if (!FastDigits(Binary.Mantissa, Binary.Exponent, Wanted, Exact)) {
        SlowDigits(Binary.Mantissa, Binary.Exponent, Wanted, Exact);
    }
    int Point = Exact.Point;
    auto& Digit = Exact.Digit;
    if (Digit[static_cast<std::size_t>(Significant)] >= '5' && IncrementDecimal(Digit.data(), Significant)) {
        Digit[0] = '1';
        ++Point;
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
        if (Up && IncrementDecimal(Number.Digit.data(), Count)) {
            // All nines, or nothing kept: one unit of the next higher place.
            Number.Digit[0] = '1';
            Count = 1;
            ++Number.Point;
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

std::string FormatDisplayNumber(TExtended Value, std::int32_t Decimals, char Separator) {
    const TBinary Binary = Split(Value);
    if (!Binary.Finite) {
        // Never produced by the engine; a readable text rather than garbage.
        if (Binary.Mantissa << 1U != 0) {
            return "NAN";
        }
        return Binary.Negative ? "-INF" : "INF";
    }
    char Buffer[64];
    char* End = Buffer;
    if (Decimals == 0) {
        End = WriteGeneral(RoundSignificant(Binary, GeneralSignificant), Binary.Negative, Separator, Buffer);
        return {Buffer, End};
    }
    // |Decimals| computed without negating, so that the smallest integer cannot overflow.
    const int Places = (Decimals > 18 || Decimals < -18) ? 2 : (Decimals < 0 ? -Decimals : Decimals);
    if (Binary.Mantissa == 0 || Binary.Exponent + 63 - std::countl_zero(Binary.Mantissa) < -61) {
        // Below 4.3E-19 even the 18-digit rounding stays under half of the 18th decimal: zero, no sign.
        const TRounded Zero;
        End = WriteFixed(Zero, false, Places, Separator, Buffer);
        return {Buffer, End};
    }
    const TRounded Number = RoundSignificant(Binary, FixedSignificant);
    if (Number.Point > FixedSignificant) {
        End = WriteExponentForm(Number, Binary.Negative, Separator, Buffer);
    } else {
        End = WriteFixed(Number, Binary.Negative, Places, Separator, Buffer);
    }
    return {Buffer, End};
}

std::string FitDisplayNumber(TExtended Value, std::int32_t Decimals, char Separator, std::size_t Width) {
    const std::string Full = FormatDisplayNumber(Value, Decimals, Separator);
    const TBinary Binary = Split(Value);
    if (Full.size() <= Width || !Binary.Finite) {
        return Full.size() <= Width ? Full : std::string();
    }
    char Buffer[64];
    // The exponent form with the most significant digits that fit; a rounding that carries into the next
    // power of ten only drops digits, so fewer digits never make the text longer.
    std::string Best;
    int BestDigits = 0;
    for (int Digits = Decimals == 0 ? GeneralSignificant : FixedSignificant; Digits >= 1; --Digits) {
        const TRounded Number = RoundSignificant(Binary, Digits);
        const char* End = WriteExponentForm(Number, Binary.Negative, Separator, Buffer);
        if (static_cast<std::size_t>(End - Buffer) <= Width) {
            Best.assign(Buffer, static_cast<std::size_t>(End - Buffer));
            BestDigits = Digits;
            break;
        }
    }
    // Fixed notation with fewer decimals, where the whole number part fits: it reads more easily and wins when it
    // keeps at least as many significant digits (and one at least, so that it never rounds to zero).
    const int Significant = Decimals == 0 ? GeneralSignificant : FixedSignificant;
    const TRounded Number = RoundSignificant(Binary, Significant);
    if (Number.Count > 0 && Number.Point <= Significant) {
        const int Places = Decimals == 0 ? std::max(Number.Count - Number.Point, 0)
                                         : ((Decimals > 18 || Decimals < -18) ? 2 : std::abs(Decimals));
        // More decimals than the width cannot fit (and a tiny value's would overrun the buffer).
        const int Most = std::min(Places - 1, static_cast<int>(Width));
        for (int Fewer = Most; Fewer >= 0 && Number.Point + Fewer >= std::max(BestDigits, 1); --Fewer) {
            // Rounded once, from the exact value, to the digits shown.
            const int Digits = std::min(Number.Point + Fewer, FixedSignificant);
            char* End = WriteFixed(RoundSignificant(Binary, Digits), Binary.Negative, Fewer, Separator, Buffer);
            if (Fewer == 0) {
                --End; // no separator without decimals after it
            }
            if (static_cast<std::size_t>(End - Buffer) <= Width) {
                return {Buffer, End};
            }
        }
    }
    return Best;
}

std::string ElideFront(std::string_view Text, std::size_t Width) {
    if (Text.size() <= Width) {
        return std::string(Text);
    }
    if (Width == 0) {
        return {};
    }
    const bool Sign = Text.front() == '-' && Width >= 3;
    const std::size_t Kept = Width - 1 - (Sign ? 1 : 0);
    std::string Result;
    Result.reserve(Width + ElisionMark.size());
    if (Sign) {
        Result += '-';
    }
    Result += ElisionMark;
    Result += Text.substr(Text.size() - Kept);
    return Result;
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
