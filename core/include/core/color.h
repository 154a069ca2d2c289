// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace numvane {

// A colour: 0x00BBGGRR, or 0x800000NN for system colour NN (resolved by the platform).
using TColor = std::uint32_t;

// Fixed colours in the 0x00BBGGRR layout, so red is the low byte: clMaroon's 0x80 is
// half-intensity red, while clNavy's 0x800000 is half-intensity blue.
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

// A top byte of 0x80 marks a system colour, and the low byte is the index the platform resolves,
// so these values hold no RGB and RedOf and the rest say nothing about them.
inline constexpr TColor SystemColorFlag = 0x80000000;
inline constexpr TColor clScrollBar = SystemColorFlag | 0;
inline constexpr TColor clHighlight = SystemColorFlag | 13;
inline constexpr TColor clHighlightText = SystemColorFlag | 14;
inline constexpr TColor clBtnFace = SystemColorFlag | 15;
inline constexpr TColor clBtnShadow = SystemColorFlag | 16;
inline constexpr TColor clBtnHighlight = SystemColorFlag | 20;
inline constexpr TColor cl3DDkShadow = SystemColorFlag | 21;
inline constexpr TColor cl3DLight = SystemColorFlag | 22;
inline constexpr TColor clWindow = SystemColorFlag | 5;
inline constexpr TColor clWindowText = SystemColorFlag | 8;
inline constexpr TColor clGrayText = SystemColorFlag | 17;
inline constexpr TColor clBtnText = SystemColorFlag | 18;
inline constexpr TColor clInfoText = SystemColorFlag | 23;
inline constexpr TColor clInfoBk = SystemColorFlag | 24;

// Compares the whole top byte, not only bit 31, so 0x81000005 does not count as a system colour.
constexpr bool IsSystemColor(TColor Color) {
    return (Color & 0xFF000000u) == SystemColorFlag;
}
// Each channel is one byte of the layout: for clTeal, RedOf gives 0x00, GreenOf 0x80 and BlueOf
// 0x80.
constexpr std::uint8_t RedOf(TColor Color) {
    return static_cast<std::uint8_t>(Color & 0xFFu);
}
constexpr std::uint8_t GreenOf(TColor Color) {
    return static_cast<std::uint8_t>((Color >> 8) & 0xFFu);
}
constexpr std::uint8_t BlueOf(TColor Color) {
    return static_cast<std::uint8_t>((Color >> 16) & 0xFFu);
}
// Inverse of the three getters for plain colours: RGBColor(0x80, 0, 0) gives 0x000080, which is
// clMaroon, and the top byte stays zero, so the result is never a system colour.
constexpr TColor RGBColor(std::uint8_t R, std::uint8_t G, std::uint8_t B) {
    return static_cast<TColor>(R) | (static_cast<TColor>(G) << 8) | (static_cast<TColor>(B) << 16);
}

} // namespace numvane
