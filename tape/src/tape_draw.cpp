// SPDX-License-Identifier: MIT
#include "tape/tape.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace numvane {

namespace {

bool IsBlankOrControl(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

// Sets the canvas's font and brush colours back to what they were, however the drawing ends.
class TColorGuard {
public:
    explicit TColorGuard(TCanvas& Canvas)
        : FCanvas(Canvas), FFontColor(Canvas.FontColor()), FBrushColor(Canvas.BrushColor()) {}
    TColorGuard(const TColorGuard&) = delete;
    TColorGuard& operator=(const TColorGuard&) = delete;
    ~TColorGuard() {
        FCanvas.SetFontColor(FFontColor);
        FCanvas.SetBrushColor(FBrushColor);
    }

private:
    TCanvas& FCanvas;
    TColor FFontColor;
    TColor FBrushColor;
};

} // namespace

void TCalcTape::ListBoxDrawItem(TCanvas& Canvas, std::int32_t Index, const TRect& Rect) const {
    const std::int32_t First = Index >= FMaxPaperCount ? FirstPrintedLine(Index) : 0;
    const std::string_view Stored = Line(Index);
    Canvas.FillRect(Rect);
    const TColorGuard Guard(Canvas);

    std::size_t Lead = 0;
    while (Lead < Stored.size() && IsBlankOrControl(Stored[Lead])) {
        ++Lead;
    }
    if (Lead == Stored.size()) {
        return;
    }
    if (Stored[Lead] == '-') {
        Canvas.SetFontColor(clRed);
    }

    std::string Padded;
    std::string_view S = Stored;
    if (FLineWidth > 0 && S.size() < static_cast<std::size_t>(FLineWidth)) {
        Padded.assign(static_cast<std::size_t>(FLineWidth), ' ');
        S.copy(Padded.data(), S.size());
        S = Padded;
    }

    Canvas.TextOut(Rect.Left, Rect.Top, S.substr(0, S.size() - 1));
    // Index - First counts the lines printed before this one since the paper was laid or cleared.
    if (Index - First >= FMaxPaperCount) {
        Canvas.SetBrushColor(clRed);
    }
    const TPoint Pen = Canvas.PenPos();
    Canvas.TextOut(Pen.X, Pen.Y, S.substr(S.size() - 1));
}

} // namespace numvane
