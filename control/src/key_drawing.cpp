#include "key_drawing.h"

namespace numvane {

TColor ButtonColor(TCalculatorButton Button, const TCalcColors& Colors, bool MemoryIsZero) {
    if ((Button == cbtMemoryClear || Button == cbtMemoryRecall) && MemoryIsZero) {
        return Colors.DisabledMemoryButtons();
    }
    switch (Button < ButtonCount ? KeyTable[Button].Group : kgNone) {
    case kgEdit:
        return Colors.EditButtons();
    case kgOperator:
        return Colors.OperatorButtons();
    case kgNumber:
        return Colors.NumberButtons();
    case kgFunction:
        return Colors.FunctionButtons();
    case kgMemory:
        return Colors.MemoryButtons();
    case kgNone:
        break;
    }
    return clWindowText;
}

void DrawKey(TCanvas& Canvas, TCalculatorButton Button, const TCalcButtonCell& Cell, bool Pressed, bool Focused,
             const TRect& EqualsPosition) {
    if (!Cell.Visible) {
        return;
    }
    Canvas.SetBrushColor(clBtnFace);
    TRect r = Cell.Position;
    TRect caption{r.Left + 1, r.Top + 1, r.Right - 2, r.Bottom - 2};
    if (!Pressed) {
        Canvas.DrawEdge(r, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        r.Right -= 1;
        r.Bottom -= 1;
        Canvas.DrawEdge(r, BDR_RAISEDINNER, BF_TOPLEFT);
        r.Left += 1;
        r.Top += 1;
        Canvas.DrawEdge(r, BDR_RAISEDINNER, BF_MIDDLE | BF_BOTTOMRIGHT);
    } else {
        Canvas.DrawEdge(r, BDR_SUNKENINNER, BF_TOPLEFT);
        Canvas.DrawEdge(r, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
        r = InflateRect(r, -1, -1);
        Canvas.DrawEdge(r, BDR_SUNKENOUTER, BF_MIDDLE | BF_TOPLEFT);
        caption = {caption.Left + 1, caption.Top + 1, caption.Right + 1, caption.Bottom + 1};
    }
    Canvas.DrawTextCentered(caption, Cell.Caption);
    if (Focused && Button == cbtEquals) {
        DrawFocusFrame(Canvas, EqualsPosition);
    }
}

void DrawFocusFrame(TCanvas& Canvas, const TRect& EqualsPosition) {
    Canvas.DrawFocusRect(InflateRect(EqualsPosition, -3, -3));
}

void PaintKeys(TCanvas& Canvas, const TCalcButtonCells& Cells, const TCalcColors& Colors,
               TCalculatorButton PressedButton, bool MemoryIsZero, bool Focused) {
    const TRect equals = Cells[cbtEquals].Position;
    for (std::size_t i = 1; i < Cells.size(); ++i) {
        const auto button = static_cast<TCalculatorButton>(i);
        Canvas.SetFontColor(ButtonColor(button, Colors, MemoryIsZero));
        DrawKey(Canvas, button, Cells[i], button == PressedButton, Focused, equals);
    }
}

} // namespace numvane
