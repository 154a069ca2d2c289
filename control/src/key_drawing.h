// SPDX-License-Identifier: MIT
#pragma once

#include "control/colors.h"
#include "control/layout.h"
#include "core/buttons.h"
#include "core/canvas.h"

namespace numvane {

// The caption colour of Button: the colour of its group in KeyTable; MC and MR take DisabledMemoryButtons
// while the memory is exactly zero; clWindowText for cbtNone.
TColor ButtonColor(TCalculatorButton Button, const TCalcColors& Colors, bool MemoryIsZero);

// Draws one key: nothing when the cell is invisible; else the raised or pressed face on the button face,
// the caption centred in its rectangle (one pixel right and down when pressed) in the canvas's font colour,
// and, when Focused and Button is cbtEquals, the focus frame inside EqualsPosition.
void DrawKey(TCanvas& Canvas, TCalculatorButton Button, const TCalcButtonCell& Cell, bool Pressed, bool Focused,
             const TRect& EqualsPosition);

// The dotted focus frame 3 pixels inside the "=" key; drawing it twice removes it.
void DrawFocusFrame(TCanvas& Canvas, const TRect& EqualsPosition);

// Draws keys 1 to 29 in order, each with its caption colour as the font colour, the one equal to
// PressedButton pressed. The caller has set the font and filled the background with clBtnFace. With Area,
// only the keys whose cell meets it are drawn (what lies outside would not show).
void PaintKeys(TCanvas& Canvas, const TCalcButtonCells& Cells, const TCalcColors& Colors,
               TCalculatorButton PressedButton, bool MemoryIsZero, bool Focused, const TRect* Area = nullptr);

} // namespace numvane
