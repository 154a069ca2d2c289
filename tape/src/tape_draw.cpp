// SPDX-License-Identifier: MIT
#include "core/number_text.h"
#include "tape/tape.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

namespace {

bool IsBlankOrControl(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

// The narrowest a number is drawn, in percent of its own width. Liberation Mono at the tape's 16 pixels keeps
// its digits apart and legible down to about 6 pixels a digit; below that a number is shortened instead.
constexpr std::int64_t LeastSqueezePercent = 60;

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

    const TTapeLineKind Kind = FLines.Kind(static_cast<std::size_t>(Index));
    if ((Kind == TTapeLineKind::Entry || Kind == TTapeLineKind::Total) &&
        DrawOverWideEntry(Canvas, std::string_view(Stored).substr(Lead), Rect, Index - First >= FMaxPaperCount)) {
        return;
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

bool TCalcTape::DrawOverWideEntry(TCanvas& Canvas, std::string_view Line, const TRect& Rect, bool EndOfRoll) const {
    const std::size_t Size = Line.size();
    if (Size < 3 || Line[Size - 2] != ' ') {
        return false;
    }
    const std::string_view Number = Line.substr(0, Size - 2);
    const std::string_view Operator = Line.substr(Size - 1);
    // The operator stands where every other line has it, in the last of FLineWidth cells; the number's field
    // ends a blank before it.
    const std::int32_t Cells = std::max<std::int32_t>(FLineWidth, 2);
    const std::int32_t OperatorLeft =
        std::min(Rect.Left + Canvas.TextWidth(std::string(static_cast<std::size_t>(Cells - 1), ' ')),
                 Rect.Right - Canvas.TextWidth(Operator));
    const std::int32_t Field = OperatorLeft - Canvas.TextWidth(" ") - Rect.Left;
    const std::int32_t Natural = Canvas.TextWidth(Number);
    if (Natural <= Field) {
        return false;
    }
    if (Field > 0) {
        // Drawn smaller while the digits stay legible; beyond that its newest digits after a mark, the sign kept.
        std::string Shown(Number);
        std::int32_t Width = Natural;
        if (std::int64_t{Field} * 100 < std::int64_t{Natural} * LeastSqueezePercent) {
            const std::int32_t Cell = std::max(Canvas.TextWidth("0"), 1);
            auto Columns = static_cast<std::size_t>(std::int64_t{Field} * 100 / LeastSqueezePercent / Cell + 1);
            do {
                Shown = ElideFront(Number, Columns);
                Width = Canvas.TextWidth(Shown);
            } while (std::int64_t{Field} * 100 < std::int64_t{Width} * LeastSqueezePercent && --Columns > 0);
        }
        const std::int32_t Drawn = std::min(Width, Field);
        Canvas.TextOutScaled(Rect.Left + Field - Drawn, Rect.Top, Shown, Drawn);
    }
    Canvas.TextOut(Rect.Left + std::max(Field, 0), Rect.Top, " ");
    if (EndOfRoll) {
        Canvas.SetBrushColor(clRed);
    }
    const TPoint Pen = Canvas.PenPos();
    Canvas.TextOut(Pen.X, Pen.Y, Operator);
    return true;
}

} // namespace numvane
