// SPDX-License-Identifier: MIT
#include "decimal_digits.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace numvane {

namespace {

// The top 128 bits of a big number (little-endian 32-bit limbs, the top one not zero) and their scale; Inexact when
// the number itself is already below the value it stands for.
TPowerOfTen TopBits(const std::vector<std::uint32_t>& Number, std::size_t Size, bool Inexact) {
    const auto Bits = static_cast<int>(32 * Size) - std::countl_zero(Number[Size - 1]);
    const auto Limb = [&Number](int Index) {
        return Index >= 0 ? static_cast<std::uint64_t>(Number[static_cast<std::size_t>(Index)]) : 0U;
    };
    // Bit Low of the number becomes bit 0 of the mantissa (negative: zeros shifted in).
    const int Low = Bits - 128;
    TPowerOfTen Power;
    Power.Exponent = Low;
    TUint128 Mantissa = 0;
    const int FirstLimb = Low >= 0 ? Low / 32 : -((-Low + 31) / 32);
    for (int Index = FirstLimb + 5; Index >= FirstLimb; --Index) {
        if (Index >= 0 && static_cast<std::size_t>(Index) < Size) {
            const int Shift = Index * 32 - Low;
            if (Shift >= 0 && Shift < 128) {
                Mantissa |= static_cast<TUint128>(Limb(Index)) << static_cast<unsigned>(Shift);
            } else if (Shift < 0 && Shift > -32) {
                Mantissa |= static_cast<TUint128>(Limb(Index) >> static_cast<unsigned>(-Shift));
            }
        }
    }
    bool Rest = Inexact;
    for (int Index = 0; Index < static_cast<int>(Size) && !Rest && Index * 32 < Low; ++Index) {
        const int Below = std::min(32, Low - Index * 32);
        const std::uint64_t Mask = Below >= 32 ? 0xFFFF'FFFFU : (std::uint64_t{1} << static_cast<unsigned>(Below)) - 1U;
        Rest = (Limb(Index) & Mask) != 0;
    }
    Power.Mantissa = Mantissa;
    Power.Exact = !Rest;
    return Power;
}

// 10^0 to 10^LargestTablePower by exact multiplication, built once (10^4990 has 16,577 bits).
const std::vector<TPowerOfTen>& PositivePowers() {
    static const std::vector<TPowerOfTen> Table = [] {
        std::vector<TPowerOfTen> Result;
        Result.reserve(static_cast<std::size_t>(LargestTablePower) + 1);
        std::vector<std::uint32_t> Number{1};
        for (int K = 0; K <= LargestTablePower; ++K) {
            Result.push_back(TopBits(Number, Number.size(), false));
            std::uint64_t Carry = 0;
            for (std::uint32_t& Limb : Number) {
                const std::uint64_t Product = std::uint64_t{Limb} * 10U + Carry;
                Limb = static_cast<std::uint32_t>(Product);
                Carry = Product >> 32U;
            }
            if (Carry != 0) {
                Number.push_back(static_cast<std::uint32_t>(Carry));
            }
        }
        return Result;
    }();
    return Table;
}

// 10^-1 to 10^SmallestTablePower as floor(2^Scale / 10^K) * 2^-Scale, built once by dividing by ten again and again
// (each floor of a floor is the floor of the exact quotient). 2^-Scale times that integer falls short of 10^-K by
// less than 2^-Scale, so its top 128 bits are inexact (10^K never divides a power of two).
const std::vector<TPowerOfTen>& NegativePowers() {
    static const std::vector<TPowerOfTen> Table = [] {
        // 10^-SmallestTablePower has 16,574 bits: 2^16768 leaves more than 128 bits for the last quotient.
        constexpr int ScaleLimbs = 524;
        constexpr int Scale = 32 * ScaleLimbs;
        std::vector<TPowerOfTen> Result;
        Result.reserve(static_cast<std::size_t>(-SmallestTablePower) + 1);
        std::vector<std::uint32_t> Number(ScaleLimbs + 1, 0);
        Number[ScaleLimbs] = 1;
        std::size_t Size = Number.size();
        Result.push_back(TopBits(Number, Size, false)); // 10^0, unused
        for (int K = 1; K <= -SmallestTablePower; ++K) {
            std::uint64_t Remainder = 0;
            for (std::size_t I = Size; I-- > 0;) {
                const std::uint64_t Part = (Remainder << 32U) | Number[I];
                Number[I] = static_cast<std::uint32_t>(Part / 10U);
                Remainder = Part % 10U;
            }
            while (Number[Size - 1] == 0) {
                --Size;
            }
            TPowerOfTen Power = TopBits(Number, Size, true);
            Power.Exponent -= Scale;
            Result.push_back(Power);
        }
        return Result;
    }();
    return Table;
}

} // namespace

const TPowerOfTen& PowerOfTen(std::int64_t K) {
    return K >= 0 ? PositivePowers()[static_cast<std::size_t>(K)] : NegativePowers()[static_cast<std::size_t>(-K)];
}

TExactDecimal ExactDecimal(TUint128 Integer, int Exponent) {
    // Little-endian limbs in base 10^9.
    constexpr std::uint32_t LimbBase = 1'000'000'000;
    std::vector<std::uint32_t> Number;
    for (; Integer != 0; Integer /= LimbBase) {
        Number.push_back(static_cast<std::uint32_t>(Integer % LimbBase));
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
    const bool Positive = Exponent >= 0;
    int Left = Positive ? Exponent : -Exponent;
    const int Step = Positive ? 29 : 13; // 2^29 and 5^13 keep a limb's product in 64 bits
    const std::uint32_t StepFactor = Positive ? 1U << 29U : 1'220'703'125U; // 5^13
    for (; Left >= Step; Left -= Step) {
        MultiplyBy(StepFactor);
    }
    std::uint32_t Rest = 1;
    for (; Left > 0; --Left) {
        Rest *= Positive ? 2U : 5U;
    }
    MultiplyBy(Rest);

    TExactDecimal Result;
    std::string& Text = Result.Digits;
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
    Result.Point = static_cast<std::int64_t>(Text.size()) + (Positive ? 0 : Exponent);
    Text.erase(Text.find_last_not_of('0') + 1);
    return Result;
}

} // namespace numvane
