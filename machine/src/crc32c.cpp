// SPDX-License-Identifier: MIT
#include "machine/crc32c.h"

#include <array>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace numvane {

namespace {

constexpr std::uint32_t Polynomial = 0x82F63B78U;

// Eight tables for slicing by eight bytes: table K advances a byte K places further.
using TTables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr TTables MakeTables() {
    TTables Tables{};
    for (std::uint32_t Byte = 0; Byte < 256; ++Byte) {
        std::uint32_t Crc = Byte;
        for (int Bit = 0; Bit < 8; ++Bit) {
            Crc = (Crc >> 1) ^ ((Crc & 1U) != 0 ? Polynomial : 0U);
        }
        Tables[0][Byte] = Crc;
    }
    for (std::size_t K = 1; K < 8; ++K) {
        for (std::size_t Byte = 0; Byte < 256; ++Byte) {
            const std::uint32_t Previous = Tables[K - 1][Byte];
            Tables[K][Byte] = (Previous >> 8) ^ Tables[0][Previous & 0xFFU];
        }
    }
    return Tables;
}

constexpr TTables Tables = MakeTables();

std::uint32_t SoftwareCrc(const unsigned char* Data, std::size_t Size, std::uint32_t Crc) noexcept {
    while (Size >= 8) {
        std::uint64_t Word = 0;
        std::memcpy(&Word, Data, 8);
        // Little-endian order of the bytes in Word, as the tables assume.
        Word ^= Crc;
        Crc = Tables[7][Word & 0xFFU] ^ Tables[6][(Word >> 8) & 0xFFU] ^ Tables[5][(Word >> 16) & 0xFFU] ^
              Tables[4][(Word >> 24) & 0xFFU] ^ Tables[3][(Word >> 32) & 0xFFU] ^ Tables[2][(Word >> 40) & 0xFFU] ^
              Tables[1][(Word >> 48) & 0xFFU] ^ Tables[0][Word >> 56];
        Data += 8;
        Size -= 8;
    }
    while (Size-- > 0) {
        Crc = (Crc >> 8) ^ Tables[0][(Crc ^ *Data++) & 0xFFU];
    }
    return Crc;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) std::uint32_t HardwareCrc(const unsigned char* Data, std::size_t Size,
                                                            std::uint32_t Crc) noexcept {
    std::uint64_t Wide = Crc;
    while (Size >= 8) {
        std::uint64_t Word = 0;
        std::memcpy(&Word, Data, 8);
        Wide = _mm_crc32_u64(Wide, Word);
        Data += 8;
        Size -= 8;
    }
    auto Narrow = static_cast<std::uint32_t>(Wide);
    while (Size-- > 0) {
        Narrow = _mm_crc32_u8(Narrow, *Data++);
    }
    return Narrow;
}

bool HasCrcInstruction() noexcept {
    static const bool Has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("sse4.2") != 0;
    }();
    return Has;
}
#endif

} // namespace

std::uint32_t Crc32c(std::string_view Bytes, std::uint32_t Crc) noexcept {
    const auto* Data = reinterpret_cast<const unsigned char*>(Bytes.data());
    Crc = ~Crc;
#if defined(__x86_64__)
    if (HasCrcInstruction()) {
        return ~HardwareCrc(Data, Bytes.size(), Crc);
    }
#endif
    return ~SoftwareCrc(Data, Bytes.size(), Crc);
}

std::uint32_t Crc32cPortable(std::string_view Bytes, std::uint32_t Crc) noexcept {
    return ~SoftwareCrc(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(), ~Crc);
}

} // namespace numvane
