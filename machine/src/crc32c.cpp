// SPDX-License-Identifier: MIT
#include "machine/crc32c.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <nmmintrin.h>
#endif

namespace numvane {

namespace {

// The CRC-32C polynomial in bit-reversed form, so every table step shifts right and takes a byte's
// low bit first, the same order as the SSE4.2 crc32 instruction; the table path and the hardware
// path must give equal results.
constexpr std::uint32_t Polynomial = 0x82F63B78U;

// Eight tables for slicing by eight bytes: table K advances a byte K places further.
using TTables = std::array<std::array<std::uint32_t, 256>, 8>;

// Table 0 is the byte-at-a-time table, eight shift-and-xor steps per byte value. Table K is table
// K-1 advanced by one more byte, so Tables[K][b] is the effect of byte b with K zero bytes after
// it.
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

// Built at compile time, so no call ever waits on building it.
constexpr TTables Tables = MakeTables();

std::uint32_t SoftwareCrc(const unsigned char* Data, std::size_t Size, std::uint32_t Crc) noexcept {
    while (Size >= 8) {
        std::uint64_t Word = 0;
        std::memcpy(&Word, Data, 8);
        // The tables take the bytes in little-endian order, whatever the machine's.
        if constexpr (std::endian::native == std::endian::big) {
            Word = __builtin_bswap64(Word);
        }
        // The running CRC is folded into the word's low four bytes. Each byte then takes the table
        // for the number of bytes after it in the word: byte 0 has seven after it, so it uses
        // Tables[7].
        Word ^= Crc;
        const auto Byte = [Word](unsigned Index) { return static_cast<std::size_t>((Word >> (8U * Index)) & 0xFFU); };
        Crc = Tables[7][Byte(0)] ^ Tables[6][Byte(1)] ^ Tables[5][Byte(2)] ^ Tables[4][Byte(3)] ^ Tables[3][Byte(4)] ^
              Tables[2][Byte(5)] ^ Tables[1][Byte(6)] ^ Tables[0][Byte(7)];
        Data += 8;
        Size -= 8;
    }
    // Fewer than eight bytes are left, so they go one at a time through table 0.
    while (Size-- > 0) {
        Crc = (Crc >> 8) ^ Tables[0][(Crc ^ *Data++) & 0xFFU];
    }
    return Crc;
}

#if defined(__x86_64__)
__attribute__((target("sse4.2"))) std::uint32_t HardwareCrc(const unsigned char* Data, std::size_t Size,
                                                            std::uint32_t Crc) noexcept {
    // The 64-bit instruction keeps the CRC in a 64-bit register with its upper half zero, so
    // narrowing it afterwards loses nothing.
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
    // A static local, so CPU detection runs only on the first call.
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
    // The register holds the complement of the result. Inverting on entry and on exit lets a
    // caller pass an earlier result as Crc to go on over more bytes, or pass 0 to start.
    Crc = ~Crc;
#if defined(__x86_64__)
    if (HasCrcInstruction()) {
        return ~HardwareCrc(Data, Bytes.size(), Crc);
    }
#endif
    return ~SoftwareCrc(Data, Bytes.size(), Crc);
}

// Gives the same value as Crc32c, but always by the table path, whatever the processor.
std::uint32_t Crc32cPortable(std::string_view Bytes, std::uint32_t Crc) noexcept {
    return ~SoftwareCrc(reinterpret_cast<const unsigned char*>(Bytes.data()), Bytes.size(), ~Crc);
}

} // namespace numvane
