#pragma once

#include "core/canvas.h"
#include "platform/font.h"

class QPainter;

namespace numvane {

// The canvas on a QPainter. Colours are resolved through the application palette at each drawing call.
// The painter's font is the text font; SetFont sets it and takes the font's colour.
class TQtCanvas final : public TCanvas {
public:
    explicit TQtCanvas(QPainter& Painter);

    // The painter's font becomes Font and the font colour Font's colour.
    void SetFont(const TFont& Font);

    void FillRect(const TRect& R) override;
    void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override;
    TPoint PenPos() const override { return FPenPos; }
    void MoveTo(std::int32_t X, std::int32_t Y) { FPenPos = {X, Y}; }
    void DrawTextCentered(const TRect& R, std::string_view Text) override;
    void DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) override;
    void DrawFocusRect(const TRect& R) override;

    TColor FontColor() const override { return FFontColor; }
    void SetFontColor(TColor Color) override { FFontColor = Color; }
    TColor BrushColor() const override { return FBrushColor; }
    void SetBrushColor(TColor Color) override { FBrushColor = Color; }

private:
    QPainter& FPainter;
    TPoint FPenPos;
    TColor FFontColor = clWindowText;
    TColor FBrushColor = clBtnFace;
};

} // namespace numvane
