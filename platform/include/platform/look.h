// SPDX-License-Identifier: MIT
#pragma once

#include "core/color.h"

#include <array>
#include <cstdint>

namespace numvane {

// The colour sets the program draws with; none takes anything from the desktop's palette.
// Classic: fixed light system colours, and every fixed colour (clNavy, clWhite, ...) as it stands.
// Dark: dark system colours, and every fixed colour replaced by its dark counterpart for the way it is used,
// so that what was dark ink on a light fill becomes light ink on a dark fill.
// HighContrast: black on white, white on black where a surface is dark (the caption strip, a dark display),
// a yellow selection; every text at 7:1 or more, red negatives included, and a thick focus frame.
// The colours a form stores and the colour schemes never change; only what they show as does.
enum class TLook : std::uint8_t { Classic, Dark, HighContrast };

// How a fixed colour is used, which decides its dark counterpart: a fill (paper, display, key face, strip,
// the end-of-roll mark), ink (text), or a frame line (borders). System colours show the same in every use.
enum class TColorUse : std::uint8_t { Fill, Ink, Frame };

// A colour on the screen: 0xRRGGBB.
using TRgb = std::uint32_t;

inline constexpr std::size_t SystemColorCount = 25;
using TSystemColorTable = std::array<TRgb, SystemColorCount>;

// The system colours of Look, by index (clBtnFace is entry 15).
const TSystemColorTable& LookSystemColors(TLook Look);

// The RGB that Color shows as in Look when used as Use: a system colour from the look's table (an index
// past the table gives the button face); a fixed colour as it stands in Classic, as its dark counterpart
// in Dark (a table for the named colours; for any other colour, ink is lightened until it reads at 4.5:1 on
// the dark key face, and a light fill is darkened keeping its hue).
TRgb LookColor(TLook Look, TColor Color, TColorUse Use);

// How keyboard focus shows in a look: the frame around the focused key and the tape's cursor line are drawn
// Width pixels thick in Color; a Width of 1 is the classic dotted frame, which inverts what it covers instead.
struct TFocusStyle {
    TRgb Color;
    std::int32_t Width;
};
TFocusStyle LookFocusStyle(TLook Look);

// The WCAG relative luminance of Color, 0 (black) to 1 (white).
double RelativeLuminance(TRgb Color);
// The WCAG contrast ratio of two colours, 1 (the same) to 21 (black and white); symmetric.
double ContrastRatio(TRgb A, TRgb B);

} // namespace numvane
