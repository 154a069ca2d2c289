// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace numvane {

// CRC-32C (Castagnoli, reflected, as iSCSI and ext4 use it) of Bytes, continuing from Crc (0 to start).
// Crc32c("123456789") is 0xE3069283. Uses the processor's CRC instruction where there is one.
std::uint32_t Crc32c(std::string_view Bytes, std::uint32_t Crc = 0) noexcept;
// The same by tables alone, as machines without the instruction compute it.
std::uint32_t Crc32cPortable(std::string_view Bytes, std::uint32_t Crc = 0) noexcept;

} // namespace numvane
