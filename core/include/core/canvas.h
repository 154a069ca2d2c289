// SPDX-License-Identifier: MIT
#pragma once

#include "core/color.h"

#include <cstdint>
#include <string_view>

namespace numvane {

struct TPoint {
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

// A rectangle in pixels; Right and Bottom are exclusive.
struct TRect {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    constexpr std::int32_t Width() const { return Right - Left; }
    constexpr std::int32_t Height() const { return Bottom - Top; }
    constexpr bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Grows (or with negative amounts shrinks) a rectangle on every side.
constexpr TRect InflateRect(TRect R, std::int32_t Dx, std::int32_t Dy) {
    return {R.Left - Dx, R.Top - Dy, R.Right + Dx, R.Bottom + Dy};
}

// Edge kinds of DrawEdge: each ring of a 3-D border is raised or sunken.
enum TEdgeFlag : std::uint32_t {
    BDR_RAISEDOUTER = 0x1,
    BDR_SUNKENOUTER = 0x2,
    BDR_RAISEDINNER = 0x4,
    BDR_SUNKENINNER = 0x8,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
};

// Which sides DrawEdge draws, and whether it shrinks the rectangle past the drawn edge.
enum TBorderFlag : std::uint32_t {
    BF_LEFT = 0x1,
    BF_TOP = 0x2,
    BF_RIGHT = 0x4,
    BF_BOTTOM = 0x8,
    BF_TOPLEFT = BF_TOP | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_MIDDLE = 0x800, // fill the inside with the button face
    BF_ADJUST = 0x2000,
};

// The drawing operations the tape rows and the keys use. Plain C++ so that their logic is tested by
// recording calls; the platform layer implements it on QPainter.
class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Fills R with the brush colour.
    virtual void FillRect(const TRect& R) = 0;
    // Paints Text's character cells on the brush colour in the font colour, top-left at (X, Y); the pen
    // is left at the right end of the text, same top.
    virtual void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) = 0;
    // TextOut with the text drawn Width pixels wide, its cells squeezed (or stretched) horizontally; the pen is
    // left at X + Width.
    virtual void TextOutScaled(std::int32_t X, std::int32_t Y, std::string_view Text, std::int32_t Width) = 0;
    // The width in pixels TextOut takes for Text in the current font.
    virtual std::int32_t TextWidth(std::string_view Text) const = 0;
    virtual TPoint PenPos() const = 0;
    // Text centred horizontally and vertically on one line in R, transparent background.
    virtual void DrawTextCentered(const TRect& R, std::string_view Text) = 0;
    // A 3-D edge from the system colours; with BF_ADJUST, R shrinks past what was drawn.
    virtual void DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) = 0;
    // Dotted rectangle drawn by inversion (drawing it twice removes it).
    virtual void DrawFocusRect(const TRect& R) = 0;

    virtual TColor FontColor() const = 0;
    virtual void SetFontColor(TColor Color) = 0;
    virtual TColor BrushColor() const = 0;
    virtual void SetBrushColor(TColor Color) = 0;
};

} // namespace numvane
