// SPDX-License-Identifier: MIT
#pragma once

#include "core/set.h"

#include <cstdint>

namespace numvane {

enum TCalculatorOption : std::uint8_t {
    coShowItemCount,       // bit value 1
    coShowMemoryButtons,   // 2
    coShowClearTapeButton, // 4
    coShowTape,            // 8
    coShowSeparatePercent, // 16
};

// Kept in one byte: the bit values above are the stored form.
using TCalculatorOptions = TSet<TCalculatorOption, std::uint8_t>;

inline constexpr TCalculatorOptions DefaultCalculatorOptions{coShowItemCount, coShowMemoryButtons};

} // namespace numvane
