// SPDX-License-Identifier: MIT
#pragma once

#include "platform/font.h"

#include <cstdint>
#include <string_view>

namespace numvane {

struct TTextExtent {
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    friend constexpr bool operator==(TTextExtent, TTextExtent) = default;
};

// Line height of Font (ascent plus descent, the text metrics' height).
std::int32_t LineHeight(const TFont& Font);
// Width (advance) and line height of Text in Font; Text is UTF-8.
TTextExtent TextExtent(const TFont& Font, std::string_view Text);
// Line height of the application's default font.
std::int32_t SystemFontLineHeight();
// The thin border height: one pixel.
constexpr std::int32_t ThinBorderHeight() {
    return 1;
}

} // namespace numvane
