// SPDX-License-Identifier: MIT
#include "key_drawing.h"

namespace numvane {

// MC and MR are checked before the group lookup, so their disabled colour overrides the memory
// group's colour. A button at or past ButtonCount maps to kgNone instead of indexing past
// KeyTable.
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
    // Set before any edge is drawn, so every face of the key uses the button face colour.
    Canvas.SetBrushColor(clBtnFace);
    TRect R = Cell.Position;
    // The caption rectangle is taken from the full cell before R shrinks: one pixel in at top and
    // left, two at right and bottom.
    TRect Caption{R.Left + 1, R.Top + 1, R.Right - 2, R.Bottom - 2};
    // A raised key is built from nested edges. The outer bottom-right edge goes on the full cell,
    // the inner top-left edge one pixel short at right and bottom, then the middle fill and the
    // inner bottom-right edge one pixel further in.
    if (!Pressed) {
        Canvas.DrawEdge(R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
        R.Right -= 1;
        R.Bottom -= 1;
        Canvas.DrawEdge(R, BDR_RAISEDINNER, BF_TOPLEFT);
        R.Left += 1;
        R.Top += 1;
        Canvas.DrawEdge(R, BDR_RAISEDINNER, BF_MIDDLE | BF_BOTTOMRIGHT);
    } else {
        Canvas.DrawEdge(R, BDR_SUNKENINNER, BF_TOPLEFT);
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, BF_BOTTOMRIGHT);
        R = InflateRect(R, -1, -1);
        Canvas.DrawEdge(R, BDR_SUNKENOUTER, BF_MIDDLE | BF_TOPLEFT);
        // The caption moves one pixel right and down, so the text looks pushed in along with the
        // face.
        Caption = {Caption.Left + 1, Caption.Top + 1, Caption.Right + 1, Caption.Bottom + 1};
    }
    Canvas.DrawTextCentered(Caption, Cell.Caption);
    // The frame is drawn after the caption so the caption cannot paint over it.
    if (Focused && Button == cbtEquals) {
        DrawFocusFrame(Canvas, EqualsPosition);
    }
}

void DrawFocusFrame(TCanvas& Canvas, const TRect& EqualsPosition) {
    Canvas.DrawFocusRect(InflateRect(EqualsPosition, -3, -3));
}

void PaintKeys(TCanvas& Canvas, const TCalcButtonCells& Cells, const TCalcColors& Colors,
               TCalculatorButton PressedButton, bool MemoryIsZero, bool Focused, const TRect* Area) {
    const TRect Equals = Cells[cbtEquals].Position;
    // Starts at 1, so the cell at index 0 is never drawn.
    for (std::size_t I = 1; I < Cells.size(); ++I) {
        const auto Button = static_cast<TCalculatorButton>(I);
        // A key press repaints one key: the others' captions are not laid out again for nothing.
        if (const TRect& P = Cells[I].Position; Area != nullptr && (P.Right <= Area->Left || P.Left >= Area->Right ||
                                                                    P.Bottom <= Area->Top || P.Top >= Area->Bottom)) {
            continue;
        }
        // Set per key, because DrawKey draws the caption in the canvas's current font colour.
        Canvas.SetFontColor(ButtonColor(Button, Colors, MemoryIsZero));
        DrawKey(Canvas, Button, Cells[I], Button == PressedButton, Focused, Equals);
    }
}

} // namespace numvane
