// SPDX-License-Identifier: MIT
#pragma once

#include "core/canvas.h"
#include "platform/font.h"

#include <QTransform>

class QPainter;

namespace numvane {

// The canvas on a QPainter. Colours are resolved through the active look at each drawing call: the brush as a
// fill, the font colour as ink. Edges and frames are drawn on whole device pixels at any scale factor. Text
// is laid out left to right in every language (the painter is set so).
// The painter's font is the text font; SetFont sets it and takes the font's colour.
class TQtCanvas final : public TCanvas {
public:
    explicit TQtCanvas(QPainter& Painter);

    // The painter's font becomes Font and the font colour Font's colour.
    void SetFont(const TFont& Font);

    void FillRect(const TRect& R) override;
    void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override;
    void TextOutScaled(std::int32_t X, std::int32_t Y, std::string_view Text, std::int32_t Width) override;
    std::int32_t TextWidth(std::string_view Text) const override;
    TPoint PenPos() const override { return FPenPos; }
    void DrawTextCentered(const TRect& R, std::string_view Text) override;
    // On device pixels: each ring is the same whole number of device pixels wide (1 below a scale of 2, 2 at 2);
    // edges drawn one after another on rectangles within two pixels of each other (a key, ring by ring) are
    // placed from the first one's sides, so that their rings meet without gaps at any scale.
    void DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) override;
    void DrawFocusRect(const TRect& R) override;
    // A frame one logical pixel wide just inside R in Color used as a frame line, on device pixels like
    // DrawEdge. Nothing for an empty R.
    void FrameRect(const TRect& R, TColor Color);

    TColor FontColor() const override { return FFontColor; }
    void SetFontColor(TColor Color) override { FFontColor = Color; }
    TColor BrushColor() const override { return FBrushColor; }
    void SetBrushColor(TColor Color) override { FBrushColor = Color; }

private:
    QPainter& FPainter;
    TPoint FPenPos;
    TColor FFontColor = clWindowText;
    TColor FBrushColor = clBtnFace;
    // The rectangle whose sides the edges drawn next are placed from (see DrawEdge), and where they fell.
    bool FAnchored = false;
    QTransform FAnchorTransform;
    TRect FAnchor;
    TRect FAnchorDevice;
};

} // namespace numvane
