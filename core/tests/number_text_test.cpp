// SPDX-License-Identifier: MIT
#include "core/calc_error.h"
#include "core/number_text.h"
#include "testing/extended_values.h"
#include "wide_int.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace numvane {
namespace {

// ---------------------------------------------------------------------------------------------------------------
// An independent reference: the exact decimal expansion of a number by big-integer arithmetic
// (Mantissa * 2^Exponent as Mantissa * 5^-Exponent / 10^-Exponent), then integer rounding with halves away
// from zero; and the exact points halfway between neighbouring numbers, which settle every correct rounding.

using u128 = TUint128;

// Little-endian limbs in base 10^9.
using TBig = std::vector<std::uint32_t>;
constexpr std::uint32_t LimbBase = 1'000'000'000;

// Multiplies a base-10^9 number in place by Factor. Each limb is below 10^9 and every factor used
// in this file is below 2^32, so Limb * Factor + Carry stays under 2^64 (at most about 4.3 *
// 10^18). The carry left after the last limb can need more than one new limb, hence the loop
// rather than a single push_back.
void MultiplySmall(TBig& Number, std::uint32_t Factor) {
    std::uint64_t Carry = 0;
    for (std::uint32_t& Limb : Number) {
        const std::uint64_t Product = static_cast<std::uint64_t>(Limb) * Factor + Carry;
        Limb = static_cast<std::uint32_t>(Product % LimbBase);
        Carry = Product / LimbBase;
    }
    while (Carry != 0) {
        Number.push_back(static_cast<std::uint32_t>(Carry % LimbBase));
        Carry /= LimbBase;
    }
}

// Adds Other into Sum limb by limb and grows Sum as needed. Two limbs below 10^9 plus a carry of
// at most 1 stay under 2 * 10^9 + 1, so 32-bit arithmetic is enough. The loop keeps going while a
// carry remains, even past the end of both numbers.
void Add(TBig& Sum, const TBig& Other) {
    std::uint32_t Carry = 0;
    for (std::size_t I = 0; I < std::max(Sum.size(), Other.size()) || Carry != 0; ++I) {
        if (I == Sum.size()) {
            Sum.push_back(0);
        }
        const std::uint32_t Value = Sum[I] + Carry + (I < Other.size() ? Other[I] : 0);
        Sum[I] = Value % LimbBase;
        Carry = Value / LimbBase;
    }
}

// Powers of 2 and 5, each extended from the largest smaller one already known.
class TPowers {
public:
    // Returns Base^Power for Base 2 or 5. A cached power is returned at once. Otherwise the work
    // starts from the largest cached power below Power, or from 1, multiplies by whole blocks of
    // Step factors and then by single ones. Example: 2^30 from an empty cache is 1 * 2^29 * 2. The
    // result is stored, and the returned reference stays valid later because std::map does not
    // move its elements when others are inserted.
    const TBig& Of(std::uint32_t Base, int Power) {
        auto& Known = Base == 2 ? FTwo : FFive;
        if (const auto Found = Known.find(Power); Found != Known.end()) {
            return Found->second;
        }
        auto Below = Known.upper_bound(Power);
        int Have = 0;
        TBig Value{1};
        if (Below != Known.begin()) {
            --Below;
            Have = Below->first;
            Value = Below->second;
        }
        const int Step = Base == 2 ? 29 : 13; // 2^29 and 5^13 fit a limb product
        const std::uint32_t Big = Base == 2 ? (1U << 29U) : 1'220'703'125U;
        while (Power - Have >= Step) {
            MultiplySmall(Value, Big);
            Have += Step;
        }
        while (Have < Power) {
            MultiplySmall(Value, Base);
            ++Have;
        }
        return Known.emplace(Power, std::move(Value)).first->second;
    }

private:
    // Computed powers keyed by exponent, one map per base.
    std::map<int, TBig> FTwo;
    std::map<int, TBig> FFive;
};

// One cache shared by every test in the file. It only grows, so later exact expansions reuse and
// extend the powers that earlier ones built.
TPowers Powers;

// Exact decimal arithmetic on digit strings: value = Digits * 10^Power.
struct TDecimalText {
    // Most significant digit first, possibly with leading zeros; the value is Digits read as an
    // integer times 10^Power.
    std::string Digits;
    int Power = 0;
};

// Mantissa * 2^Exponent exactly.
TDecimalText ExactDecimalOf(std::uint64_t Mantissa, int Exponent) {
    // For a negative exponent, Mantissa * 2^Exponent equals Mantissa * 5^-Exponent * 10^Exponent,
    // so only powers of 2 and 5 are ever needed and the decimal point moves by Exponent. Example:
    // 3 * 2^-2 = 3 * 25 * 10^-2 = 0.75.
    const TBig& Power = Exponent >= 0 ? Powers.Of(2, Exponent) : Powers.Of(5, -Exponent);
    TBig High = Power;
    // MultiplySmall takes 32-bit factors, so the 64-bit mantissa is split: the high half is
    // multiplied in and then shifted up by 2^32 as two factors of 2^16, and the low half's product
    // is added.
    MultiplySmall(High, static_cast<std::uint32_t>(Mantissa >> 32U));
    MultiplySmall(High, 1U << 16U);
    MultiplySmall(High, 1U << 16U);
    TBig Low = Power;
    MultiplySmall(Low, static_cast<std::uint32_t>(Mantissa & 0xFFFF'FFFFU));
    Add(High, Low);
    TDecimalText Result;
    // Limbs are written from the most significant one. Every limb except the top one is padded to
    // nine digits, so a limb holding 5 below the top writes "000000005".
    for (std::size_t I = High.size(); I-- > 0;) {
        std::string Limb = std::to_string(High[I]);
        if (I + 1 != High.size()) {
            Limb.insert(0, 9 - Limb.size(), '0');
        }
        Result.Digits += Limb;
    }
    // A positive exponent gives an integer, so the digits already stand at power 0.
    Result.Power = Exponent >= 0 ? 0 : Exponent;
    return Result;
}

TDecimalText ExactDecimal(TExtended Value) {
    // Only the mantissa and the binary exponent from Decompose are used, so the expansion is of
    // the magnitude; the sign is handled by the callers.
    const TExtendedParts Parts = Decompose(Value);
    return ExactDecimalOf(Parts.Mantissa, Parts.Exponent);
}

// The first 20 digits of the exact expansion (truncated) and the place of the point: 0.Lead... * 10^Point.
struct TExact {
    // Stays true only when the value equals zero; Lead and Point are then left empty and 0.
    bool Zero = true;
    bool Negative = false;
    // Once set, always exactly 20 digits, the first one nonzero.
    std::string Lead;
    int Point = 0;
};

TExact ExactExpansion(TExtended Value) {
    TExact Result;
    // The sign is read before the zero test, so negative zero keeps it; ReferenceFormat then
    // decides whether a sign is shown.
    Result.Negative = SignBit(Value);
    if (Value == 0) {
        return Result;
    }
    Result.Zero = false;
    const TDecimalText Exact = ExactDecimal(Value);
    // Example: 0.125 expands to Digits "125" with Power -3, so First is 0, Lead is "125" padded
    // with zeros to 20 digits and Point is 3 - 3 = 0, meaning 0.125 * 10^0. The value 8 gives Lead
    // "800..." and Point 1.
    const std::size_t First = Exact.Digits.find_first_not_of('0');
    Result.Lead = Exact.Digits.substr(First, 20);
    Result.Lead.append(20 - Result.Lead.size(), '0');
    Result.Point = static_cast<int>(Exact.Digits.size() - First) + Exact.Power;
    return Result;
}

std::string U128Text(u128 Value) {
    // 40 characters hold the 39 digits of the largest 128-bit value; the do-while makes zero write
    // "0".
    char Reversed[40];
    int Count = 0;
    do {
        Reversed[Count++] = static_cast<char>('0' + static_cast<int>(Value % 10));
        Value /= 10;
    } while (Value != 0);
    std::string Text(static_cast<std::size_t>(Count), '0');
    std::reverse_copy(Reversed, Reversed + Count, Text.begin());
    return Text;
}

u128 PowerOfTen(int Power) {
    // 10^Power by repeated multiplication; a Power of zero or below gives 1, and the result fits
    // 128 bits up to 10^38.
    u128 Result = 1;
    for (int I = 0; I < Power; ++I) {
        Result *= 10;
    }
    return Result;
}

// Significant digits as an integer, halves away from zero: Value ~ Digits * 10^(Point - Significant).
struct TRoundedReference {
    // The rounded digits as one integer, below 10^Significant after any carry has been folded in.
    std::uint64_t Digits = 0;
    int Point = 0;
};

// Takes the first Significant digits of Lead as an integer and adds one when the next digit is 5
// or more. Lead is the truncated exact expansion, so that digit alone tells whether the rest is at
// least half a unit, which gives halves away from zero. Significant must be at most 19 so the
// deciding digit lies inside Lead; the callers use 15 and 18. When the increment turns all nines
// into 10^Significant, the integer is divided by ten and the point moves up one: fifteen nines
// followed by a 5 become 10^14 with Point one higher.
TRoundedReference RoundReference(const TExact& Exact, int Significant) {
    TRoundedReference Result{0, Exact.Point};
    for (int I = 0; I < Significant; ++I) {
        Result.Digits = Result.Digits * 10 + static_cast<std::uint64_t>(Exact.Lead[static_cast<std::size_t>(I)] - '0');
    }
    if (Exact.Lead[static_cast<std::size_t>(Significant)] >= '5') {
        ++Result.Digits;
        if (Result.Digits == static_cast<std::uint64_t>(PowerOfTen(Significant))) {
            Result.Digits /= 10;
            ++Result.Point;
        }
    }
    return Result;
}

// Writes d[.ddd]E[-]n. Trailing zeros are dropped first (the digits are nonzero, so at least one
// digit stays), the separator appears only when digits follow the first one, and the exponent is
// Point - 1. Example: Digits 150000000000000000 with Point 21 give "1.5E20".
std::string ReferenceExponentForm(const TRoundedReference& Number, bool Negative, char Separator) {
    std::string Digits = U128Text(Number.Digits);
    Digits.erase(Digits.find_last_not_of('0') + 1);
    std::string Text = Negative ? "-" : "";
    Text += Digits[0];
    if (Digits.size() > 1) {
        Text += Separator;
        Text.append(Digits, 1);
    }
    Text += 'E';
    if (Number.Point - 1 < 0) {
        Text += '-';
    }
    return Text + U128Text(static_cast<u128>(std::abs(Number.Point - 1)));
}

std::string ReferenceFormat(const TExact& Exact, int Decimals, char Separator) {
    // Decimals 0 selects the general form: 15 significant digits, exponent form when the decimal
    // exponent is below -4 or at least 15, trailing zeros and a bare separator removed, and zero
    // of either sign shown as "0".
    if (Decimals == 0) {
        if (Exact.Zero) {
            return "0";
        }
        const TRoundedReference Number = RoundReference(Exact, 15);
        const int Power = Number.Point - 1;
        if (Power < -4 || Power >= 15) {
            return ReferenceExponentForm(Number, Exact.Negative, Separator);
        }
        const std::string Digits = std::to_string(Number.Digits);
        // With Point at or below zero the text is "0", the separator, -Point zeros and the digits:
        // 0.0001 has Digits 100000000000000 and Point -3, giving "0.000100000000000000" before
        // trimming. Otherwise the first Point digits form the integer part; Point is at most 15
        // here, so the split stays inside the 15 digits.
        std::string Text = Number.Point <= 0 ? "0" + std::string(1, Separator) +
                                                   std::string(static_cast<std::size_t>(-Number.Point), '0') + Digits
                                             : Digits.substr(0, static_cast<std::size_t>(Number.Point)) + Separator +
                                                   Digits.substr(static_cast<std::size_t>(Number.Point));
        // Trimming stops at the separator, so zeros of the integer part stay: 8 goes from
        // "8.00000000000000" to "8." and then to "8".
        Text.erase(Text.find_last_not_of('0') + 1);
        if (Text.back() == Separator) {
            Text.pop_back();
        }
        return (Exact.Negative ? "-" : "") + Text;
    }
    // Any other count uses its absolute value as the places, and counts outside -18..18 fall back
    // to 2. The range test comes first, so std::abs is never given INT32_MIN.
    const int Places = Decimals > 18 || Decimals < -18 ? 2 : std::abs(Decimals);
    u128 Scaled = 0; // the result times 10^Places
    if (!Exact.Zero) {
        // The value is rounded to 18 significant digits first and only then to Places decimals, so
        // a binary value just below a decimal half at the 18th digit already counts as that half.
        // A value whose rounding reaches 10^18 or more switches to exponent form.
        const TRoundedReference Number = RoundReference(Exact, 18);
        if (Number.Point > 18) {
            return ReferenceExponentForm(Number, Exact.Negative, Separator);
        }
        // Scaled = Digits * 10^(Point - 18 + Places), so Dropped is how many of the 18 digits lie
        // beyond the shown decimals. Example: 0.125 with 2 places has Digits 125000000000000000,
        // Point 0 and Dropped 16; dividing by 10^16 gives 12 with remainder 5 * 10^15, twice which
        // equals the unit, so Scaled becomes 13.
        const int Dropped = 18 - Number.Point - Places;
        if (Dropped <= 0) {
            Scaled = static_cast<u128>(Number.Digits) * PowerOfTen(-Dropped);
        } else if (Dropped < 20) {
            const u128 Unit = PowerOfTen(Dropped);
            Scaled = Number.Digits / Unit;
            if (2 * (Number.Digits % Unit) >= Unit) {
                ++Scaled;
            }
        }
    }
    std::string Digits = U128Text(Scaled);
    // At least one digit must stand before the separator: Scaled 13 with 2 places becomes "013"
    // and then "0.13".
    if (Digits.size() < static_cast<std::size_t>(Places) + 1) {
        Digits.insert(0, static_cast<std::size_t>(Places) + 1 - Digits.size(), '0');
    }
    Digits.insert(Digits.size() - static_cast<std::size_t>(Places), 1, Separator);
    // The minus goes only on a nonzero result, so -0.004 and negative zero both show as "0.00".
    return (Exact.Negative && Scaled != 0 ? "-" : "") + Digits;
}

std::string HexText(TExtended Value) {
    // The reading tests compare values through this text rather than with ==, and failure messages
    // show it.
    return DescribeExtended(Value);
}

TExtended Parse(const std::string& Text) {
    // Reads with '.' as the separator; a refused text throws ECalcError, as the refusal test
    // checks for TextToNumber.
    return TextToNumber(Text, '.');
}

// Mantissa * 2^Exponent, rounded if it must be.
TExtended Times2To(std::uint64_t Mantissa, int Exponent) {
    return RoundExtended(false, 0, Mantissa, Exponent);
}

// Compares the formatter with the reference for every value and count of decimals; reports the first few.
void ExpectMatchesReference(const std::vector<TExtended>& Values, const std::vector<int>& DecimalsList,
                            char Separator = '.') {
    // Every mismatch is counted but only the first ten are reported; the increment runs only after
    // a mismatch because && stops early, and the closing EXPECT_EQ gives the total.
    int Failures = 0;
    for (const TExtended Value : Values) {
        const TExact Exact = ExactExpansion(Value);
        for (const int Decimals : DecimalsList) {
            const std::string Expected = ReferenceFormat(Exact, Decimals, Separator);
            const std::string Actual = FormatDisplayNumber(Value, Decimals, Separator);
            if (Expected != Actual && ++Failures <= 10) {
                ADD_FAILURE() << "value " << HexText(Value) << " decimals " << Decimals << ": expected " << Expected
                              << ", got " << Actual;
            }
        }
    }
    EXPECT_EQ(Failures, 0) << "of " << Values.size() << " values";
}

// The general form, the usual 2 places, 5 places, a negative count shown as 3 places, and the
// largest count, 18.
const std::vector<int> SampleDecimals{0, 2, 5, -3, 18};

// Sample sizes fit the sanitizer build's time; NUMVANE_EXTENDED_CHECKS=N multiplies them for a long run.
int SampleScale() {
    // Computed once per run. std::from_chars leaves Value at 1 when the text does not start with a
    // number or is out of range, and std::max turns zero or a negative count into 1.
    static const int Scale = [] {
        const char* Text = std::getenv("NUMVANE_EXTENDED_CHECKS");
        int Value = 1;
        if (Text != nullptr) {
            std::from_chars(Text, Text + std::strlen(Text), Value);
        }
        return std::max(Value, 1);
    }();
    return Scale;
}

// ---------------------------------------------------------------------------------------------------------------

struct TFormatCase {
    // Only shown by SCOPED_TRACE to tell the cases apart.
    const char* Name;
    TExtended Value;
    std::int32_t Decimals;
    char Separator;
    const char* Expected;
};

TEST(FormatDisplayNumberTest, ShowsTheDocumentedForms) {
    // Worked case, "19 digits keep 18": 1000000000000000005 fits the 64-bit mantissa exactly; its
    // 18 leading digits 100000000000000000 are followed by a 5, so they round up to
    // 100000000000000001, and with 19 integer digits the result takes exponent form,
    // 1.00000000000000001E18.
    const TFormatCase Cases[] = {
        {"eight", 8, 2, '.', "8.00"},
        {"one third", 1.0_x / 3, 2, '.', "0.33"},
        {"two thirds", 2.0_x / 3, 2, '.', "0.67"},
        {"negative", -2.5_x, 2, '.', "-2.50"},
        {"rounds decimals", 1234567.891_x, 2, '.', "1234567.89"},
        {"small negative has no sign", -0.001_x, 2, '.', "0.00"},
        {"negative zero", -0.0_x, 2, '.', "0.00"},
        {"negative rounding to zero", -0.004_x, 2, '.', "0.00"},
        {"half rounds away", 0.125_x, 2, '.', "0.13"},
        {"negative half rounds away", -0.125_x, 2, '.', "-0.13"},
        {"binary just below 1.005 pre-rounds to a half", 1.005_x, 2, '.', "1.01"},
        {"binary just below 2.675 pre-rounds to a half", 2.675_x, 2, '.', "2.68"},
        {"carry into a new digit", 0.995_x, 2, '.', "1.00"},
        {"ten to the 17 stays fixed", 1e17_x, 2, '.', "100000000000000000.00"},
        {"ten to the 18 in exponent form", 1e18_x, 2, '.', "1E18"},
        {"exponent form with digits", 1.5e20_x, 2, '.', "1.5E20"},
        {"18 nines and a half round up to 1E18", 999999999999999999.5_x, 2, '.', "1E18"},
        {"half at the 19th digit rounds away", 123456789012345678.5_x, 2, '.', "123456789012345679.00"},
        {"19 digits keep 18", 1000000000000000005.0_x, 2, '.', "1.00000000000000001E18"},
        {"largest value", TExtended::Max(), 2, '.', "1.18973149535723177E4932"},
        {"largest negative value", -TExtended::Max(), 2, '.', "-1.18973149535723177E4932"},
        {"smallest subnormal", TExtended::TrueMin(), 2, '.', "0.00"},
        {"many decimals", 123456789.123456789_x, 5, '.', "123456789.12346"},
        {"18 decimals", 1.0_x / 3, 18, '.', "0.333333333333333333"},
        {"18 decimals rounded up", 2.0_x / 3, 18, '.', "0.666666666666666667"},
        {"18th decimal from a half", 5e-19_x, 18, '.', "0.000000000000000001"},
        {"18th decimal negative", -5e-19_x, 18, '.', "-0.000000000000000001"},
        {"below the 18th decimal", 4e-19_x, 18, '.', "0.000000000000000000"},
        {"negative decimals as positive", 8, -2, '.', "8.00"},
        {"negative decimals round", 0.125_x, -2, '.', "0.13"},
        {"above 18 counts as 2", 8, 25, '.', "8.00"},
        {"19 counts as 2", 1.0_x / 3, 19, '.', "0.33"},
        {"below -18 counts as 2", 1.0_x / 3, -19, '.', "0.33"},
        {"smallest integer counts as 2", 1.0_x / 3, INT32_MIN, '.', "0.33"},
        {"largest integer counts as 2", 1.0_x / 3, INT32_MAX, '.', "0.33"},
        {"comma separator", 1234.5_x, 2, ',', "1234,50"},
        {"comma in exponent form", -1.5e20_x, 2, ',', "-1,5E20"},
        {"general eight", 8, 0, '.', "8"},
        {"general one third", 1.0_x / 3, 0, '.', "0.333333333333333"},
        {"general drops trailing zeros", 2.50_x, 0, '.', "2.5"},
        {"general ten thousandth", 0.0001_x, 0, '.', "0.0001"},
        {"general hundred thousandth", 0.00001_x, 0, '.', "1E-5"},
        {"general negative exponent", 0.000015_x, 0, '.', "1.5E-5"},
        {"general negative value", -0.000015_x, 0, '.', "-1.5E-5"},
        {"general ten to the 15", 1e15_x, 0, '.', "1E15"},
        {"general 15 nines", 999999999999999.0_x, 0, '.', "999999999999999"},
        {"general rounds to 1E15", 999999999999999.5_x, 0, '.', "1E15"},
        {"general half away at the 16th digit", 123456789012344.5_x, 0, '.', "123456789012345"},
        {"general rounds up to 0.0001", 0.00009999999999999999_x, 0, '.', "0.0001"},
        {"general ten to the 20", 1e20_x, 0, '.', "1E20"},
        {"general zero", 0, 0, '.', "0"},
        {"general negative zero", -0.0_x, 0, '.', "0"},
        {"general comma", -1234.25_x, 0, ',', "-1234,25"},
        {"general comma exponent", 1.5e-7_x, 0, ',', "1,5E-7"},
        {"general largest", TExtended::Max(), 0, '.', "1.18973149535723E4932"},
        {"general smallest subnormal", TExtended::TrueMin(), 0, '.', "3.64519953188247E-4951"},
        {"general smallest normal", TExtended::MinNormal(), 0, '.', "3.36210314311209E-4932"},
        {"short exact expansion above 2^128", 549755813888e27_x, 0, '.', "5.49755813888E38"},
        {"short exact expansion fixed", 549755813888e27_x, 2, '.', "5.49755813888E38"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(FormatDisplayNumber(Case.Value, Case.Decimals, Case.Separator), Case.Expected);
    }
}

TEST(FormatDisplayNumberTest, NonFiniteValuesGiveReadableText) {
    // Infinities and NaN bypass all the rounding; only infinity shows a sign.
    EXPECT_EQ(FormatDisplayNumber(TExtended::Infinity(), 2, '.'), "INF");
    EXPECT_EQ(FormatDisplayNumber(-TExtended::Infinity(), 0, '.'), "-INF");
    EXPECT_EQ(FormatDisplayNumber(TExtended::NaN(), 2, '.'), "NAN");
}

TEST(FormatDisplayNumberTest, MatchesExactReferenceOnRandomValues) {
    // A fixed seed makes a failing value come back on every run.
    std::mt19937_64 Random(20240611);
    std::vector<TExtended> Values;
    // Decimal-looking values: a few digits, scaled, as typed or computed.
    std::uniform_int_distribution<int> DigitCount(1, 20);
    std::uniform_int_distribution<int> Power(-24, 24);
    for (int I = 0; I < 14'000 * SampleScale(); ++I) {
        std::string Text;
        const int Count = DigitCount(Random);
        for (int D = 0; D < Count; ++D) {
            Text += static_cast<char>('0' + Random() % 10);
        }
        // The exponent is lowered by half the digit count to keep the values near 10^Power: 20
        // digits with Power 24 get e14, so they stay below 10^34.
        const TExtended Value = Parse(Text + "e" + std::to_string(Power(Random) - Count / 2));
        Values.push_back(Random() % 2 == 0 ? Value : -Value);
    }
    // Quotients of small integers.
    for (int I = 0; I < 6'000 * SampleScale(); ++I) {
        // The numerator is below 2,000,000 and the denominator runs from 1 to 999, never zero.
        const TExtended Numerator = TExtended::FromUnsigned(Random() % 2'000'000);
        const TExtended Denominator = TExtended::FromUnsigned(Random() % 999 + 1);
        Values.push_back(Numerator / Denominator);
    }
    // Random bit patterns over the magnitudes the calculator shows and a little beyond (2^-135 to 2^135).
    std::uniform_int_distribution<int> BinaryPower(-135 - 63, 135 - 63);
    for (int I = 0; I < 20'000 * SampleScale(); ++I) {
        // Setting the top bit makes all 64 mantissa bits significant.
        const std::uint64_t Mantissa = Random() | (1ULL << 63U);
        const TExtended Value = Times2To(Mantissa, BinaryPower(Random));
        Values.push_back(Random() % 2 == 0 ? Value : -Value);
    }
    ExpectMatchesReference(Values, SampleDecimals);
}

TEST(FormatDisplayNumberTest, MatchesExactReferenceAcrossTheWholeRange) {
    std::mt19937_64 Random(7);
    // The listed exponents add both ends of the range and points near them to the uniform draws.
    std::vector<int> Exponents{-16445, -16444, -16400, -16383, -16382, -16381, 16383, 16382, 16300};
    std::uniform_int_distribution<int> Exponent(-16445, 16383);
    for (int I = 0; I < 30 * SampleScale(); ++I) {
        Exponents.push_back(Exponent(Random));
    }
    // Ascending, so that every power of 2 and 5 grows from the previous one.
    std::sort(Exponents.begin(), Exponents.end());
    std::vector<TExtended> Values;
    for (const int Power : Exponents) {
        for (int I = 0; I < 40; ++I) {
            std::uint64_t Mantissa = Random();
            // Above -16445 the top bit is set and 63 is subtracted, which puts the value in
            // [2^Power, 2^(Power+1)); at -16445 the mantissa counts steps of 2^-16445 directly.
            if (Power > -16445) {
                Mantissa |= 1ULL << 63U;
            } else {
                Mantissa >>= Random() % 64; // subnormals of every size
            }
            Values.push_back(Times2To(Mantissa, Power - (Power > -16445 ? 63 : 0)));
        }
    }
    // The extreme values are added outright so they are checked on every run.
    Values.push_back(TExtended::Max());
    Values.push_back(TExtended::MinNormal());
    Values.push_back(TExtended::TrueMin());
    ExpectMatchesReference(Values, SampleDecimals);
}

// Values next to the places where a rounding decision changes.
std::vector<TExtended> WithNeighbours(const std::vector<TExtended>& Centres, int Steps) {
    // Each centre is followed by Steps pairs of its next-up and next-down neighbours, 1 + 2 *
    // Steps values per centre.
    std::vector<TExtended> Values;
    for (const TExtended Centre : Centres) {
        TExtended Up = Centre;
        TExtended Down = Centre;
        Values.push_back(Centre);
        for (int I = 0; I < Steps; ++I) {
            Up = NextUp(Up);
            Down = NextDown(Down);
            Values.push_back(Up);
            Values.push_back(Down);
        }
    }
    return Values;
}

TEST(FormatDisplayNumberTest, MatchesExactReferenceOnRoundingBoundaries) {
    std::mt19937_64 Random(99);
    std::vector<TExtended> Centres;
    // Exact binary halves: an odd multiple of 2^-(q+1) ends in a 5 at decimal q+1.
    for (const int Places : {1, 2, 3, 5, 18}) {
        for (int I = 0; I < 150 * SampleScale(); ++I) {
            // Example: Places 2 uses odd multiples of 1/8, such as 5/8 = 0.625, whose 5 at the
            // third decimal makes the rounding to two decimals a tie. Shifting by up to 59 bits
            // spreads the magnitudes, and the | 1 keeps the multiple odd and nonzero.
            const std::uint64_t Odd = (Random() >> (Random() % 60)) | 1U;
            Centres.push_back(Times2To(Odd, -(Places + 1)));
            Centres.push_back(-Times2To(Odd, -(Places + 1)));
        }
    }
    // Decimal halves, as close as binary gets, at the 15th, 18th and 19th digit and at a few decimals.
    for (int I = 0; I < 150 * SampleScale(); ++I) {
        for (const int Digits : {2, 3, 6, 14, 15, 17, 18, 19}) {
            std::string Text;
            for (int D = 0; D < Digits; ++D) {
                Text += static_cast<char>('0' + Random() % 10);
            }
            // Digits random digits and then a 5 put the tie at digit Digits + 1 of the text; the
            // exponent keeps the magnitude at most about 10^20 and mostly above 10^-19.
            Text += "5e" + std::to_string(static_cast<int>(Random() % 40) - 20 - Digits);
            Centres.push_back(Parse(Text));
        }
    }
    // Powers of ten and runs of nines: the switches between fixed and exponent forms and digit carries.
    for (int Power = -25; Power <= 40; ++Power) {
        const std::string Exponent = "e" + std::to_string(Power);
        // Each mantissa is used for every Power from -25 to 40. "9.999999999999999995" rounds up
        // to 10 at 18 digits while the one ending in 4 does not, and the 16-digit pair does the
        // same for the 15 digits of the general form.
        for (const char* Mantissa : {"1", "9.99999999999999999", "9.999999999999999995", "9.999999999999999994",
                                     "9.99999999999999", "9.999999999999995", "9.999999999999994", "5", "4.99999"}) {
            Centres.push_back(Parse(Mantissa + Exponent));
        }
    }
    // The fast integer range ends at 2^-61 and 2^128.
    for (const int Power : {-62, -61, -60, 127, 128, 129}) {
        Centres.push_back(Times2To(1, Power));
    }
    // Three neighbours each way for the usual counts; then one each way with a comma and the
    // counts 1, 3, 17, -18 (shown as 18) and 25 (falling back to 2).
    ExpectMatchesReference(WithNeighbours(Centres, 3), SampleDecimals);
    ExpectMatchesReference(WithNeighbours(Centres, 1), {1, 3, 17, -18, 25}, ',');
}

// Formatted texts read back as the same number (the entry takes the shown result).
TEST(FormatDisplayNumberTest, FormattedTextsReadBackToTheSameText) {
    std::mt19937_64 Random(3);
    std::uniform_int_distribution<int> BinaryPower(-100, 100);
    for (int I = 0; I < 5'000 * SampleScale(); ++I) {
        // Mantissas below 2^64 with exponents -163..37 give values below 2^101.
        const TExtended Value = Times2To(Random(), BinaryPower(Random) - 63);
        for (const int Decimals : {0, 2, 18}) {
            const std::string Text = FormatDisplayNumber(Value, Decimals, ',');
            TExtended Back = 0;
            // The shown text is rounded, so the check is that reading and formatting again gives
            // the same text, not the same value.
            ASSERT_TRUE(TryTextToNumber(Text, ',', Back)) << Text;
            ASSERT_EQ(FormatDisplayNumber(Back, Decimals, ','), Text);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

struct TAcceptedCase {
    const char* Name;
    const char* Text;
    char Separator;
    TExtended Expected;
};

// The expected values are built from exact integers by at most one correctly rounded operation, so that the reader
// is not its own reference.
TEST(TextToNumberTest, ReadsTheEntryForms) {
    // 10^19 still fits 64 bits, so 1.5E20 can be built as 15 * 10^19 with a single rounded
    // product.
    const TExtended TenTo19 = TExtended::FromUnsigned(10'000'000'000'000'000'000ULL);
    const TAcceptedCase Cases[] = {
        {"integer", "12", '.', 12},
        {"trailing separator", "12.", '.', 12},
        {"leading separator", ".5", '.', TExtended(1) / 2},
        {"lone separator", ".", '.', 0},
        {"sign and separator", "-.", '.', -TExtended()},
        {"negative", "-2.5", '.', TExtended(-5) / 2},
        {"plus sign", "+3", '.', 3},
        {"blanks around", "   5.25  ", '.', TExtended(21) / 4},
        {"exponent", "1E5", '.', 100000},
        {"lower-case exponent", "1e5", '.', 100000},
        {"signed exponent", "-12.5e-3", '.', TExtended(-125) / 10000},
        {"plus exponent", "1.5E+20", '.', TExtended(15) * TenTo19},
        {"separator then exponent", "3.E2", '.', 300},
        {"leading zeros", "000123.4500", '.', TExtended(12345) / 100},
        {"a tenth", "0.1", '.', TExtended(1) / 10},
        {"comma separator", "1234,5", ',', TExtended(2469) / 2},
        {"comma separator exponent", "-1,5E-7", ',', TExtended(-15) / 100000000},
        {"display text read back", "              8.00  ", '.', 8},
        {"long exponent digits", "1e0000000000000000000000000000005", '.', 100000},
        {"huge negative exponent", "1e-99999999999999999999999999", '.', 0},
        {"zero with huge exponent", "0e99999999999999999999999999", '.', 0},
        {"largest value", "1.18973149535723176502e4932", '.', TExtended::Max()},
        {"rounds down to the largest", "1.189731495357231765050e4932", '.', TExtended::Max()},
        {"smallest normal", "3.36210314311209350626e-4932", '.', TExtended::MinNormal()},
        {"subnormal", "3.6e-4951", '.', TExtended::TrueMin()},
        {"below half the smallest subnormal", "1.8e-4951", '.', 0},
        {"above half the smallest subnormal", "1.9e-4951", '.', TExtended::TrueMin()},
        {"20 digits", "12345678901234567890", '.', TExtended::FromUnsigned(12345678901234567890ULL)},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Preset to a value no case expects, so an answer that was never written shows up.
        TExtended Value = -777;
        ASSERT_TRUE(TryTextToNumber(Case.Text, Case.Separator, Value));
        // Both the non-throwing and the throwing reader are checked against the same expected
        // text.
        EXPECT_EQ(HexText(Value), HexText(Case.Expected));
        EXPECT_EQ(HexText(TextToNumber(Case.Text, Case.Separator)), HexText(Case.Expected));
    }
}

TEST(TextToNumberTest, UnderflowKeepsTheSign) {
    // -1e-5000 underflows to zero but keeps the sign bit; == 0 holds for negative zero too, so the
    // sign needs its own SignBit check.
    EXPECT_TRUE(SignBit(TextToNumber("-1e-5000", '.')));
    EXPECT_EQ(TextToNumber("-1e-5000", '.'), 0);
    EXPECT_EQ(TextToNumber("-3.6e-4951", '.'), -TExtended::TrueMin());
}

struct TRefusedCase {
    const char* Name;
    const char* Text;
    char Separator;
    TCalcFailure Failure;
};

TEST(TextToNumberTest, RefusesEverythingElse) {
    const TRefusedCase Cases[] = {
        {"empty", "", '.', TCalcFailure::NotANumber},
        {"blanks only", "   ", '.', TCalcFailure::NotANumber},
        {"lone minus", "-", '.', TCalcFailure::NotANumber},
        {"lone plus", "+", '.', TCalcFailure::NotANumber},
        {"two separators", "1.5.", '.', TCalcFailure::NotANumber},
        {"other separator", "1.5", ',', TCalcFailure::NotANumber},
        {"comma with point separator", "1,5", '.', TCalcFailure::NotANumber},
        {"exponent without digits", "1e", '.', TCalcFailure::NotANumber},
        {"exponent sign without digits", "1E-", '.', TCalcFailure::NotANumber},
        {"exponent alone", "E5", '.', TCalcFailure::NotANumber},
        {"blank after sign", "- 5", '.', TCalcFailure::NotANumber},
        {"blank inside", "1 2", '.', TCalcFailure::NotANumber},
        {"two signs", "--5", '.', TCalcFailure::NotANumber},
        {"hexadecimal", "0x10", '.', TCalcFailure::NotANumber},
        {"infinity", "inf", '.', TCalcFailure::NotANumber},
        {"not a number", "nan", '.', TCalcFailure::NotANumber},
        {"error text", "****** ", '.', TCalcFailure::NotANumber},
        {"trailing letter", "12a", '.', TCalcFailure::NotANumber},
        {"tab", "\t5", '.', TCalcFailure::NotANumber},
        {"decimal exponent", "1e2.5", '.', TCalcFailure::NotANumber},
        {"beyond the largest", "1.18973149535723176506e4932", '.', TCalcFailure::Overflow},
        {"far beyond", "1e5000", '.', TCalcFailure::Overflow},
        {"negative overflow", "-1e4933", '.', TCalcFailure::Overflow},
        {"huge exponent", "1e99999999999999999999999999", '.', TCalcFailure::Overflow},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Preset so the check below can see whether a refused text wrote anything.
        TExtended Value = -777;
        EXPECT_FALSE(TryTextToNumber(Case.Text, Case.Separator, Value));
        EXPECT_EQ(Value, -777) << "a refused text leaves the value alone";
        // The failure kind comes from the thrown ECalcError; no throw at all is recorded as "no
        // failure", and any other exception type escapes the test.
        try {
            TextToNumber(Case.Text, Case.Separator);
            ADD_FAILURE() << "no failure";
        } catch (const ECalcError& Error) {
            EXPECT_EQ(Error.Failure(), Case.Failure);
        }
    }
    // The string_view's length counts: an embedded nul is a character that does not belong.
    TExtended Value = 0;
    EXPECT_FALSE(TryTextToNumber(std::string_view("1\0", 2), '.', Value));
}

// Runs of digits are checked several bytes at a time: a foreign byte is found at every place in a long run,
// including bytes just outside '0'..'9' and ones whose arithmetic could carry into the next byte.
TEST(TextToNumberTest, FindsAForeignByteAnywhereInALongRun) {
    // 77 digits, so each foreign byte is tried at 77 places.
    const std::string Run = "12345678901234567890123456789012345678901234567890123456789012345678901234567";
    for (const char Foreign : {'/', ':', ' ', '.', 'a', '\x00', '\x7F', '\xF9', '\xFA', '\xFF', '\xB0'}) {
        for (std::size_t Place = 0; Place < Run.size(); ++Place) {
            std::string Entry = Run;
            Entry[Place] = Foreign;
            SCOPED_TRACE(testing::Message()
                         << "byte " << static_cast<int>(static_cast<unsigned char>(Foreign)) << " at " << Place);
            TExtended Value = 0;
            // The separator is ',', so '.' counts as foreign here as well.
            const bool Read = TryTextToNumber(Entry, ',', Value);
            // A leading blank is allowed, and so is a trailing one.
            const bool Allowed = Foreign == ' ' && (Place == 0 || Place + 1 == Run.size());
            EXPECT_EQ(Read, Allowed);
        }
    }
    TExtended Value = 0;
    // Two runs joined by the separator must give the same number as Parse reading them with '.'.
    EXPECT_TRUE(TryTextToNumber(Run + "," + Run, ',', Value));
    EXPECT_EQ(Value, Parse(Run + "." + Run));
}

TDecimalText Sum(TDecimalText A, TDecimalText B) {
    // Both numbers are brought to the smaller power by appending zeros and padded at the front to
    // one digit more than the longer one, which leaves room for a last carry; the digits are then
    // added from the right. Example: 1.5 ({"15", -1}) plus 2 ({"2", 0}) adds "015" and "020" to
    // "035" at power -1, i.e. 3.5.
    const int Power = std::min(A.Power, B.Power);
    A.Digits.append(static_cast<std::size_t>(A.Power - Power), '0');
    B.Digits.append(static_cast<std::size_t>(B.Power - Power), '0');
    const std::size_t Length = std::max(A.Digits.size(), B.Digits.size()) + 1;
    A.Digits.insert(0, Length - A.Digits.size(), '0');
    B.Digits.insert(0, Length - B.Digits.size(), '0');
    std::string Result(Length, '0');
    int Carry = 0;
    for (std::size_t I = Length; I-- > 0;) {
        const int Digit = (A.Digits[I] - '0') + (B.Digits[I] - '0') + Carry;
        Result[I] = static_cast<char>('0' + Digit % 10);
        Carry = Digit / 10;
    }
    return {Result, Power};
}

// Halving is multiplying by 5 and moving the point.
TDecimalText Half(const TDecimalText& Number) {
    // x / 2 = 5x / 10: each digit times 5 plus the carry from its right, one digit longer with the
    // last carry in front, and Power lowered by one. Example: {"7", 0} becomes "35" at power -1,
    // i.e. 3.5.
    const std::size_t Length = Number.Digits.size();
    std::string Result(Length + 1, '0');
    int Carry = 0;
    for (std::size_t I = Length; I-- > 0;) {
        const int Digit = (Number.Digits[I] - '0') * 5 + Carry;
        Result[I + 1] = static_cast<char>('0' + Digit % 10);
        Carry = Digit / 10;
    }
    Result[0] = static_cast<char>('0' + Carry);
    return {Result, Number.Power - 1};
}

// Just below Number: its last nonzero digit lowered by one, then many nines.
TDecimalText JustBelow(TDecimalText Number) {
    // Needs at least one nonzero digit. Example: {"1200", 0}: the 2 becomes a 1, the two trailing
    // zeros become Power 2, and the 50 nines bring the power to -48, giving 1199.999... = 1200 -
    // 10^-48.
    const std::size_t Last = Number.Digits.find_last_not_of('0');
    --Number.Digits[Last];
    Number.Power += static_cast<int>(Number.Digits.size() - Last - 1);
    Number.Digits.resize(Last + 1);
    Number.Digits.append(50, '9');
    Number.Power -= 50;
    return Number;
}

std::string Text(const TDecimalText& Number, const std::string& Extra = "") {
    // Extra is appended after the digits and the exponent lowered by its length, so the value
    // grows by Extra in units below the last digit: {"35", -1} with "01" becomes "3501e-3", i.e.
    // 3.501.
    return Number.Digits + Extra + "e" + std::to_string(Number.Power - static_cast<int>(Extra.size()));
}

// The point halfway between two neighbours, A below B.
TDecimalText Midpoint(TExtended A, TExtended B) {
    // The exact sum of both expansions, halved; no rounding anywhere.
    return Half(Sum(ExactDecimal(A), ExactDecimal(B)));
}

// Half a unit past the largest value: from here on a text is beyond the range (the tie goes to the even
// neighbour, 2^16384, which the type cannot hold).
const TDecimalText& OverflowThreshold() {
    // Computed once: the largest value plus 2^16384, halved.
    static const TDecimalText Threshold = Half(Sum(ExactDecimal(TExtended::Max()), ExactDecimalOf(1, 16384)));
    return Threshold;
}

// A decimal number 0.Digits * 10^Point without leading or trailing zeros; no digits for zero.
struct TNormalDecimal {
    std::string Digits;
    // The number of digits before the decimal point; 64 bits so any Power plus digit count fits.
    std::int64_t Point = 0;
};

// Example: {"0012300", -3} is 12.3; the digits become "123" and Point 7 - 2 - 3 = 2, i.e. 0.123 *
// 10^2. All zeros give no digits, which stands for zero.
TNormalDecimal Normal(const TDecimalText& Number) {
    TNormalDecimal Result;
    const std::size_t First = Number.Digits.find_first_not_of('0');
    if (First == std::string::npos) {
        return Result;
    }
    const std::size_t Last = Number.Digits.find_last_not_of('0');
    Result.Digits = Number.Digits.substr(First, Last - First + 1);
    Result.Point = static_cast<std::int64_t>(Number.Digits.size() - First) + Number.Power;
    return Result;
}

// The magnitude of a well-formed text "[-]digits[.digits][e[-]digits]" with the separator '.'.
TNormalDecimal MagnitudeOf(const std::string& Text) {
    TDecimalText Number;
    // Text must not be empty. The sign is skipped, each digit after '.' lowers the power by one,
    // and the exponent is read with std::stoi, so it must fit an int.
    std::size_t I = Text[0] == '-' || Text[0] == '+' ? 1 : 0;
    bool Fraction = false;
    for (; I < Text.size() && Text[I] != 'e' && Text[I] != 'E'; ++I) {
        if (Text[I] == '.') {
            Fraction = true;
        } else {
            Number.Digits += Text[I];
            Number.Power -= Fraction ? 1 : 0;
        }
    }
    if (I < Text.size()) {
        Number.Power += std::stoi(Text.substr(I + 1));
    }
    return Normal(Number);
}

// Zero (no digits) is below every other value, and otherwise the larger Point wins. With equal
// Points plain string order is right because neither string has trailing zeros: the prefix "12"
// (0.12) sorts below "123" (0.123).
int Compare(const TNormalDecimal& A, const TNormalDecimal& B) {
    if (A.Digits.empty() || B.Digits.empty()) {
        return A.Digits.empty() ? (B.Digits.empty() ? 0 : -1) : 1;
    }
    if (A.Point != B.Point) {
        return A.Point < B.Point ? -1 : 1;
    }
    const int Order = A.Digits.compare(B.Digits);
    return Order < 0 ? -1 : (Order > 0 ? 1 : 0);
}

bool EvenMantissa(TExtended Value) {
    // Tests the lowest mantissa bit from Decompose.
    return (Decompose(Value).Mantissa & 1U) == 0;
}

// Whether the reader's answer for Text is the text correctly rounded, to nearest with ties to even: Read false
// (beyond the range) only from the overflow threshold on, else Value no farther from the text than half a unit
// either way, and exactly half a unit only when its mantissa is even. Exact arithmetic throughout, so it holds on
// every machine.
testing::AssertionResult RoundsCorrectly(const std::string& Text, bool Read, TExtended Value) {
    const TNormalDecimal Wanted = MagnitudeOf(Text);
    // Worked out before the refusal test because both the refused case and the largest value use
    // it.
    const int ToThreshold = Compare(Wanted, Normal(OverflowThreshold()));
    if (!Read) {
        if (ToThreshold >= 0) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << Text.substr(0, 60) << ": refused below the overflow threshold";
    }
    const TExtended Magnitude = Abs(Value);
    const bool Even = EvenMantissa(Magnitude);
    const int ToAbove =
        Magnitude == TExtended::Max() ? ToThreshold : Compare(Wanted, Normal(Midpoint(Magnitude, NextUp(Magnitude))));
    const int ToBelow = Magnitude == 0 ? 1 : Compare(Wanted, Normal(Midpoint(NextDown(Magnitude), Magnitude)));
    // Both midpoint tests must pass, a tie counting only for an even mantissa, and the sign bit
    // must match a leading '-'.
    if ((ToAbove < 0 || (ToAbove == 0 && Even)) && (ToBelow > 0 || (ToBelow == 0 && Even)) &&
        SignBit(Value) == (Text[0] == '-')) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << Text.substr(0, 60) << "... (" << Text.size() << " characters) read as "
                                       << HexText(Value);
}

// Reads every text and checks each answer; reports the first few wrong ones.
void ExpectCorrectlyRounded(const std::vector<std::string>& Texts) {
    int Failures = 0;
    for (const std::string& Entry : Texts) {
        // Only looked at by RoundsCorrectly when the text was read.
        TExtended Value;
        const bool Read = TryTextToNumber(Entry, '.', Value);
        if (const auto Result = RoundsCorrectly(Entry, Read, Value); !Result && ++Failures <= 10) {
            ADD_FAILURE() << Result.message();
        }
    }
    EXPECT_EQ(Failures, 0) << "of " << Texts.size() << " texts";
}

TEST(TextToNumberTest, RoundsExactMidpointsToEvenAndNeighboursToNearest) {
    std::mt19937_64 Random(11);
    // Hand-picked lower neighbours at both ends of the range, near the normal border and at a few
    // ordinary magnitudes.
    std::vector<TExtended> Lower{TExtended::TrueMin(),
                                 Times2To(1, -16400),
                                 NextDown(TExtended::MinNormal()),
                                 TExtended::MinNormal(),
                                 1,
                                 0.1_x,
                                 1e18_x,
                                 1e-300_x,
                                 1e300_x,
                                 NextDown(TExtended::Max())};
    std::uniform_int_distribution<int> Power(-16440, 16300);
    for (int I = 0; I < 15 * SampleScale(); ++I) {
        Lower.push_back(Times2To(Random() | (1ULL << 63U), Power(Random)));
        // The C++ remainder keeps the sign, so Power % 200 runs from -199 to 199 and the values
        // lie between 2^-199 and 2^200.
        Lower.push_back(Times2To(Random() | (1ULL << 63U), Power(Random) % 200 - 63));
    }
    for (int I = 0; I < 10; ++I) {
        Lower.push_back(Times2To(Random() >> (Random() % 64), -16445)); // subnormal
    }
    for (const TExtended Low : Lower) {
        const TExtended High = NextUp(Low);
        SCOPED_TRACE(HexText(Low));
        const TDecimalText Exact = ExactDecimal(Low);
        const TDecimalText Middle = Midpoint(Low, High);
        // Four checks per pair: the exact expansion of Low reads back as Low, the midpoint goes to
        // the neighbour with the even mantissa, a unit 21 places below the midpoint's last digit
        // tips it to High, and 10^-50 below it stays at Low.
        EXPECT_EQ(HexText(TextToNumber(Text(Exact), '.')), HexText(Low));
        EXPECT_EQ(HexText(TextToNumber(Text(Middle), '.')), HexText(EvenMantissa(Low) ? Low : High));
        EXPECT_EQ(HexText(TextToNumber(Text(Middle, "000000000000000000001"), '.')), HexText(High));
        EXPECT_EQ(HexText(TextToNumber(Text(JustBelow(Middle)), '.')), HexText(Low));
    }
    // Half a unit past the largest value rounds to even, which lies beyond the range; just below stays.
    EXPECT_EQ(HexText(TextToNumber(Text(JustBelow(OverflowThreshold())), '.')), HexText(TExtended::Max()));
    // The threshold itself is a tie whose even side is out of range, so it must be refused.
    EXPECT_THROW(TextToNumber(Text(OverflowThreshold()), '.'), ECalcError);
    // Half the smallest subnormal rounds to even, zero; a little more gives the smallest subnormal.
    const TDecimalText Smallest = Half(ExactDecimal(TExtended::TrueMin()));
    EXPECT_EQ(TextToNumber(Text(Smallest), '.'), 0);
    EXPECT_EQ(TextToNumber(Text(Smallest, "0001"), '.'), TExtended::TrueMin());
}

TEST(TextToNumberTest, ShortTextsRoundCorrectly) {
    std::mt19937_64 Random(17);
    std::vector<std::string> Texts;
    for (int I = 0; I < 20'000 * SampleScale(); ++I) {
        // Up to 21 digits, the point anywhere, exponents around the range of exact powers of ten.
        std::string Digits;
        // 1 to 21 digits; the point can go at either end, so both "123." and ".123" occur, with
        // exponents from -40 to 39.
        const int Count = 1 + static_cast<int>(Random() % 21);
        for (int D = 0; D < Count; ++D) {
            Digits += static_cast<char>('0' + Random() % 10);
        }
        const auto Point = static_cast<std::size_t>(Random() % static_cast<std::uint64_t>(Count + 1));
        Texts.push_back(Digits.substr(0, Point) + "." + Digits.substr(Point) + "e" +
                        std::to_string(static_cast<int>(Random() % 80) - 40));
    }
    ExpectCorrectlyRounded(Texts);
}

TEST(TextToNumberTest, LongDigitStringsRoundCorrectly) {
    std::mt19937_64 Random(5);
    std::vector<std::string> Texts;
    for (int I = 0; I < 1'000 * SampleScale(); ++I) {
        std::string Digits;
        // 30 to 149 digits. Style 0 is all random; style 1 has 20 random digits and then nines;
        // style 2 has 20 random digits, then zeros and a final 1, so its tail is never all zero.
        const int Count = 30 + static_cast<int>(Random() % 120);
        // Runs of nines and zeros put the value near rounding boundaries.
        const int Style = static_cast<int>(Random() % 3);
        for (int D = 0; D < Count; ++D) {
            const char Digit = static_cast<char>('0' + Random() % 10);
            Digits += Style == 0 || D < 20 ? Digit : (Style == 1 ? '9' : '0');
        }
        if (Style == 2) {
            Digits.back() = '1';
        }
        // Lowering the exponent by the digit count keeps every value below 10^4499 and mostly
        // above 10^-4500.
        Texts.push_back(Digits + "e" + std::to_string(static_cast<int>(Random() % 9'000) - 4'500 - Count));
    }
    ExpectCorrectlyRounded(Texts);
}

// Long entries far above 1 are settled from their leading digits where that is certain; near a rounding
// boundary or the overflow limit the digits beyond those decide, so such texts are built on purpose.
TEST(TextToNumberTest, LongEntriesFarAboveOneRoundCorrectly) {
    std::mt19937_64 Random(23);
    std::vector<std::string> Texts;
    // The first digit is never 0, so a text's length is its count of integer digits.
    const auto RandomDigits = [&Random](std::size_t Count) {
        std::string Digits(Count, '0');
        for (char& Digit : Digits) {
            Digit = static_cast<char>('0' + Random() % 10);
        }
        Digits[0] = static_cast<char>('1' + Random() % 9);
        return Digits;
    };
    Texts.reserve(std::size_t{600} * static_cast<std::size_t>(SampleScale()));
    for (int I = 0; I < 300 * SampleScale(); ++I) {
        // 41 to 4940 digits; the longest lie past the range, and RoundsCorrectly then expects a
        // refusal.
        Texts.push_back(RandomDigits(static_cast<std::size_t>(41 + Random() % 4'900)));
    }
    // At the overflow limit: 4,933 digits overflow from 1.18973...E4932 on.
    for (int I = 0; I < 100 * SampleScale(); ++I) {
        // 4932 or 4933 digits; every other text starts with 118973, so its 4933-digit form lands
        // near the largest value.
        std::string Digits = RandomDigits(static_cast<std::size_t>(4'932 + Random() % 2));
        if (I % 2 == 0) {
            Digits.replace(0, 6, "118973");
        }
        Texts.push_back(Digits);
    }
    // Few digits with a large exponent: the power of ten alone carries the value.
    for (int I = 0; I < 200 * SampleScale(); ++I) {
        // 20 to 40 digits with an exponent from 0 to 4889.
        Texts.push_back(RandomDigits(static_cast<std::size_t>(20 + Random() % 21)) + "e" +
                        std::to_string(Random() % 4'890));
    }
    // Midpoints between neighbours, and values a unit of the 30th to 45th digit beside them.
    std::vector<TExtended> Lower{NextDown(TExtended::Max()), Times2To(1, 128), 1e4000_x};
    // With the top bit set, exponents 64..16320 give values from 2^127 up to just under 2^16384.
    std::uniform_int_distribution<int> Power(64, 16'320);
    for (int I = 0; I < 40 * SampleScale(); ++I) {
        Lower.push_back(Times2To(Random() | (1ULL << 63U), Power(Random)));
    }
    std::vector<TDecimalText> Middles;
    Middles.reserve(Lower.size() + 1);
    for (const TExtended Low : Lower) {
        Middles.push_back(Midpoint(Low, NextUp(Low)));
    }
    Middles.push_back(OverflowThreshold());
    for (TDecimalText Middle : Middles) {
        // Leading zeros are removed so that Place counts significant digits.
        Middle.Digits.erase(0, std::min(Middle.Digits.find_first_not_of('0'), Middle.Digits.size()));
        Texts.push_back(Text(Middle));
        for (const std::size_t Place : {30U, 36U, 37U, 38U, 39U, 40U, 45U}) {
            if (Place >= Middle.Digits.size()) {
                continue;
            }
            // One unit of the Place-th digit: its power is Middle.Power plus the count of digits
            // to the right of that place. Each place adds the midpoint plus that unit, a value
            // just below the midpoint's first Place digits, and those digits alone, which are at
            // or below the midpoint.
            TDecimalText Unit{"1", Middle.Power + static_cast<int>(Middle.Digits.size() - Place)};
            Texts.push_back(Text(Sum(Middle, Unit)));
            Texts.push_back(Text(JustBelow(TDecimalText{Middle.Digits.substr(0, Place), Unit.Power})));
            Texts.push_back(Middle.Digits.substr(0, Place) + "e" + std::to_string(Unit.Power));
        }
    }
    ExpectCorrectlyRounded(Texts);
}

TEST(TextToNumberTest, ReadsVeryLongTexts) {
    // 30,000 threes must give the same value as one divided by three.
    const std::string Thirds = "0." + std::string(30'000, '3');
    EXPECT_TRUE(RoundsCorrectly(Thirds, true, TextToNumber(Thirds, '.')));
    EXPECT_EQ(TextToNumber(Thirds, '.'), TExtended(1) / 3);
    EXPECT_EQ(TextToNumber(std::string(30'000, '0') + "1", '.'), 1);
    // The 30,000 zeros and the exponent -30000 cancel, as do the 30,000 leading zeros and e30001
    // in the next line.
    EXPECT_EQ(TextToNumber("1" + std::string(30'000, '0') + "e-30000", '.'), 1);
    EXPECT_EQ(TextToNumber("0." + std::string(30'000, '0') + "1e30001", '.'), 1);
    const std::string Nines(4'000, '9');
    EXPECT_TRUE(RoundsCorrectly(Nines, true, TextToNumber(Nines, '.')));
    // 10^4932 is inside the range; one more zero makes 10^4933, which is past the largest value,
    // as are 20,000 sevens.
    const std::string Long = "1" + std::string(4'932, '0');
    EXPECT_TRUE(RoundsCorrectly(Long, true, TextToNumber(Long, '.')));
    EXPECT_THROW(TextToNumber(Long + "0", '.'), ECalcError);
    EXPECT_THROW(TextToNumber(std::string(20'000, '7'), '.'), ECalcError);
    // 0.000...0001 far below the smallest subnormal reads as zero.
    EXPECT_EQ(TextToNumber("0." + std::string(20'000, '0') + "1", '.'), 0);
}

// ---------------------------------------------------------------------------------------------------------------

struct TPadCase {
    const char* Name;
    const char* Text;
    std::int32_t Width;
    std::string Expected;
};

TEST(PadDisplayTextTest, RightAlignsBeforeTheOperatorColumn) {
    // The cases right-align the text in Width columns and add two blanks; a longer text, or a
    // width of zero or less, gives the text and the two blanks, with nothing cut.
    const TPadCase Cases[] = {
        {"result", "8.00", 20, std::string(14, ' ') + "8.00  "},
        {"error text", "****** ", 20, std::string(11, ' ') + "****** " + "  "},
        {"reset zero", "0", 20, std::string(17, ' ') + "0  "},
        {"exactly fits", "123456789012345678", 20, "123456789012345678  "},
        {"one too long", "1234567890123456789", 20, "1234567890123456789  "},
        {"much too long", "1.18973149535723177E4932", 20, "1.18973149535723177E4932  "},
        {"empty", "", 20, std::string(20, ' ')},
        {"zero width", "5", 0, "5  "},
        {"negative width", "5", -7, "5  "},
        {"smallest width", "5", INT32_MIN, "5  "},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(PadDisplayText(Case.Text, Case.Width), Case.Expected);
    }
}

// A number too wide for its columns is rounded to the most significant digits that fit, never cut: in exponent form,
// or in fixed notation with fewer decimals where that keeps at least as many digits.
TEST(FitDisplayNumberTest, RoundsToTheDigitsThatFit) {
    struct TFitCase {
        const char* Name;
        TExtended Value;
        std::int32_t Decimals;
        std::size_t Width;
        std::string Expected;
    };
    // A single rounded product, so the exact digits of the value are not the digits of either
    // factor.
    const TExtended Product = 123456789012345678901234567890.0_x * 99999999.0_x;
    // Worked case, fewer_decimals_win: with 2 decimals the text needs 19 places, but one decimal
    // gives "1234567890123456.8" in 18 with 17 digits; in 16 places no decimals keep 16 digits,
    // more than any exponent form would.
    const TFitCase Cases[] = {
        {"fits_whole", 8, 2, 4, "8.00"},
        {"product_whole", Product, 2, 22, "1.23456787777777789E37"},
        {"product_in_sixteen", Product, 2, 16, "1.23456787778E37"},
        {"one_digit_left", Product, 2, 5, "1E37"},
        {"nothing_fits", Product, 2, 3, ""},
        {"fewer_decimals_win", 1234567890123456.78_x, 2, 18, "1234567890123456.8"},
        {"no_decimals_no_separator", 1234567890123456.78_x, 2, 16, "1234567890123457"},
        {"integer_part_too_wide", 1234567890123456.78_x, 2, 15, "1.2345678901E15"},
        {"negative", -1234567890123456.78_x, 2, 18, "-1234567890123457"},
        {"rounding_carries_into_the_exponent", 9999999999999999.99_x, 2, 17, "1E16"},
        {"general_fraction", 1.0_x / 3, 0, 10, "0.33333333"},
        {"half_rounds_away_from_zero", -1.5_x, 0, 3, "-2"},
        {"tiny", 1.18973149535723176502E-4932_x, 0, 10, "1.19E-4932"},
        {"huge_negative", -1.18973149535723176502E4932_x, 2, 11, "-1.19E4932"},
    };
    for (const TFitCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const std::string Fitted = FitDisplayNumber(Case.Value, Case.Decimals, '.', Case.Width);
        EXPECT_EQ(Fitted, Case.Expected);
        // Whatever the case, the fitted text never passes the width.
        EXPECT_LE(Fitted.size(), Case.Width);
    }
    EXPECT_EQ(FitDisplayNumber(1234567890123456.78_x, 2, ',', 18), "1234567890123456,8") << "the separator passed in";
}

// Whatever the value and the width, the fitted text reads back as the value to within half a unit of its last digit.
TEST(FitDisplayNumberTest, ReadsBackAsTheValueRounded) {
    std::mt19937_64 Random(5);
    for (int I = 0; I < 20'000; ++I) {
        const std::uint64_t Mantissa = Random() | (1ULL << 63U);
        // With the top bit set, exponents -263..136 give magnitudes from 2^-200 to 2^200.
        const int Exponent2 = static_cast<int>(Random() % 400) - 263;
        const TExtended Value = RoundExtended(Random() % 2 != 0, 0, Mantissa, Exponent2); // exact
        const auto Decimals = static_cast<std::int32_t>(Random() % 4);
        const std::size_t Width = 4 + Random() % 20;
        const std::string Fitted = FitDisplayNumber(Value, Decimals, '.', Width);
        SCOPED_TRACE(FormatDisplayNumber(Value, 0, '.') + " with " + std::to_string(Decimals) + " decimals: " + Fitted +
                     " in " + std::to_string(Width));
        ASSERT_LE(Fitted.size(), Width);
        if (Fitted.empty()) {
            continue; // only where not even one digit and the exponent fit
        }
        TExtended Read;
        ASSERT_TRUE(TryTextToNumber(Fitted, '.', Read)) << Fitted;
        // The last shown digit's place: the exponent form's or the fixed form's.
        const std::size_t E = Fitted.find('E');
        const std::string Mantissa10 = Fitted.substr(0, E);
        const std::size_t Point = Mantissa10.find('.');
        const int Decimals10 = Point == std::string::npos ? 0 : static_cast<int>(Mantissa10.size() - Point - 1);
        const int Exponent = E == std::string::npos ? 0 : std::stoi(Fitted.substr(E + 1));
        const TExtended Unit = TextToNumber("1E" + std::to_string(Exponent - Decimals10), '.');
        // The fixed notation rounds to 18 significant digits first: half a unit of the 18th digit more.
        EXPECT_LE(Abs(Read - Value), Unit * 0.5000001_x + Abs(Value) * 1E-17_x) << Fitted;
    }
}

TEST(ElideFrontTest, KeepsTheNewestCharactersBehindAMark) {
    const std::string Mark(ElisionMark);
    struct TElideCase {
        const char* Name;
        std::string Text;
        std::size_t Width;
        std::string Expected;
    };
    // The cases keep the last characters with the mark in front, the mark taking one place of
    // Width; a leading minus is kept in front of the mark when the width leaves room for it and at
    // least one character after it, as "-" plus mark plus "456" in 5.
    const TElideCase Cases[] = {
        {"fits", "12345", 5, "12345"},
        {"one_too_many", "123456", 5, Mark + "3456"},
        {"sign_kept", "-123456", 5, "-" + Mark + "456"},
        {"no_room_for_the_sign", "-123456", 2, Mark + "6"},
        {"mark_alone", "123456", 1, Mark},
        {"nothing", "123456", 0, ""},
    };
    for (const TElideCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(ElideFront(Case.Text, Case.Width), Case.Expected);
    }
}

} // namespace
} // namespace numvane
