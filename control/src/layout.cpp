// SPDX-License-Identifier: MIT
#include "control/layout.h"

#include "string_table.h"

#include <algorithm>
#include <limits>

namespace numvane {

namespace {

// Integer division truncating toward zero, as every division of the geometry is.
constexpr std::int32_t Div(std::int32_t A, std::int32_t B) {
    return A / B;
}

// Right and bottom are exclusive: Cell(10, 20, 30, 40) gives {10, 20, 40, 60}.
TRect Cell(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
    return {Left, Top, Left + Width, Top + Height};
}

// Rows 1 to 4 of the five main columns.
constexpr std::array<std::array<TCalculatorButton, 5>, 4> MainGrid = {{
    {{cbtDigit7, cbtDigit8, cbtDigit9, cbtDivide, cbtSquareRoot}},
    {{cbtDigit4, cbtDigit5, cbtDigit6, cbtTimes, cbtPercent}},
    {{cbtDigit1, cbtDigit2, cbtDigit3, cbtMinus, cbtReciprocal}},
    {{cbtDigit0, cbtPlusMinus, cbtPoint, cbtPlus, cbtEquals}},
}};

// Placed from the top row down as rows 0 to 4, so MC lines up with the top row of wide keys.
constexpr std::array<TCalculatorButton, 5> MemoryColumn = {
    cbtMemoryClear, cbtMemoryRecall, cbtMemoryStore, cbtMemoryPlus, cbtMemoryMinus,
};

} // namespace

// Keys flagged DecimalSeparator show the current separator. A StringId of 0 means the inline Text
// is used. Longer captions are cut to MaxCaptionLength bytes.
std::string CaptionOf(TCalculatorButton Button, char DecimalSeparator) {
    const TKeyCaption& Caption = KeyTable[Button].Caption;
    if (Caption.DecimalSeparator) {
        return std::string(1, DecimalSeparator);
    }
    const std::string_view Text = Caption.StringId != 0 ? LoadStr(Caption.StringId) : Caption.Text;
    return std::string(Text.substr(0, MaxCaptionLength));
}

// With H = 16 and B = 1: new style with Ctl3D gives 24, and without it 22. Old style with a system
// line height of 16 gives 16 + 4 + 4 = 24.
std::int32_t DisplayPanelHeight(const TLayoutInput& In) {
    const std::int32_t H = In.FontLineHeight;
    const std::int32_t B = In.BorderHeight;
    if (In.NewStyleControls) {
        return H + B * (In.Ctl3D ? 8 : 6);
    }
    return H + Div(std::min(In.SystemFontLineHeight, H), 4) + B * 4;
}

// Starts from Previous, so any field not set below keeps its old value; hidden memory keys, for
// example, keep their old positions. Every key is made visible first, then the memory keys and the
// clear-tape key are hidden according to the options.
TLayoutResult ComputeLayout(const TLayoutInput& In, const TCalcButtonCells& Previous) {
    TLayoutResult Out;
    Out.Cells = Previous;
    auto& Cells = Out.Cells;

    const bool ShowMemory = In.Options.Contains(coShowMemoryButtons);
    const bool ShowClearTape = In.Options.Contains(coShowClearTapeButton);
    const bool ShowTape = In.Options.Contains(coShowTape);
    const std::int32_t CW = In.ClientWidth;
    const std::int32_t CH = In.ClientHeight;
    const std::int32_t TH = In.TapeHeight;

    const std::int32_t PH = DisplayPanelHeight(In);
    Out.PanelHeight = PH;
    for (std::size_t B = 1; B < Cells.size(); ++B) {
        Cells[B].Visible = true;
    }

    // The outer width decides, even when a border makes the client narrower.
    const bool Wide = In.OuterWidth > 200;
    const std::int32_t G = Wide ? 4 : 2;
    std::int32_t M = Wide ? 6 : 4;
    std::int32_t X = M;
    std::int32_t W = 0;
    // With memory there are six columns of width W, and X is the gap between the memory column and
    // the main grid, which takes the pixels the division leaves. With CW = 300 and a wide window
    // (M = 6, G = 4): W = 266 / 6 = 44 and X = 300 - 12 - 264 - 16 = 8. The grid then starts at 58
    // and ends at 294, which is CW - M.
    if (ShowMemory) {
        W = Div(CW - 3 * M - 4 * G, 6);
        X = CW - 2 * M - 6 * W - 4 * G;
    } else {
        // Without memory, M changes only after W is fixed, so the key width does not depend on it.
        // The new M still moves the grid, the top row, the tape and the panel.
        const std::int32_t R = CW - 2 * M - 4 * G;
        W = Div(R, 5);
        if (Div(R, 6) >= 4) {
            M += 2;
        } else if (Div(R, 6) >= 2) {
            M += 1;
        }
    }

    // The lowest top the key area can have: two margins and the panel, plus the tape and one more
    // margin when the tape shows.
    std::int32_t T0 = 2 * M + PH;
    if (ShowTape) {
        T0 += TH + M;
    }
    // There are five rows: the top row of wide keys and the four rows of MainGrid. T anchors the
    // keys to the bottom margin, so the pixels the division leaves go above them. With CH = 250, M
    // = 6, G = 4, PH = 24 and no tape: T0 = 36, H = 192 / 5 = 38 and T = 250 - 6 - 190 - 16 = 38.
    const std::int32_t H = Div(CH - T0 - M - 4 * G, 5);
    const std::int32_t T = CH - M - 5 * H - 4 * G;
    // Top-row keys are wider than the grid keys. With the clear-tape key, four keys and three gaps
    // span five columns; without it, three keys span four columns. With W = 44 and G = 4, V is 224
    // / 4 = 56 in the first case and 180 / 3 = 60 in the second.
    const std::int32_t V = ShowClearTape ? Div(5 * W + G, 4) : Div(4 * W + G, 3);
    Out.FMargin = M;
    // The width from the left edge of the keys to the right edge of the last column, used as the
    // width of the tape and the panel.
    const std::int32_t A = ShowMemory ? 6 * W + X + 4 * G : 5 * W + 4 * G;

    Out.TapeVisible = ShowTape;
    if (ShowTape) {
        Out.TapeBounds = Cell(M, M, A, TH);
        // The panel sits one margin below the tape, two pixels further right, and its width is
        // reduced by TapeRightReserve.
        Out.PanelBounds = Cell(M + 2, TH + 2 * M, A - In.TapeRightReserve, PH);
    } else {
        Out.PanelBounds = Cell(M, M, A, PH);
    }

    // Widths as a window reports them back: never negative.
    const std::int32_t C = std::max(In.DisplayCharWidth, 1);
    const std::int32_t TapeWidth = std::max(A, 0);
    const std::int32_t PanelWidth = std::max(Out.PanelBounds.Width(), 0);
    // The number of characters that fit with half a character to spare. A panel 282 pixels wide
    // with C = 9 gives (282 - 4) / 9 = 30.
    const std::int32_t LineWidth =
        ShowTape ? Div(TapeWidth - In.TapeRightReserve - Div(C, 2), C) : Div(PanelWidth - Div(C, 2), C);
    // A negative width would reach every padding routine of the display and the tape.
    Out.FLineWidth = std::max(LineWidth, 0);

    if (ShowMemory) {
        for (std::int32_t R = 0; R < 5; ++R) {
            const TCalculatorButton Button = MemoryColumn[static_cast<std::size_t>(R)];
            Cells[Button].Position = Cell(M, T + R * (H + G), W, H);
            Cells[Button].Caption = CaptionOf(Button, In.DecimalSeparator);
        }
    } else {
        for (const TCalculatorButton Button : MemoryColumn) {
            Cells[Button].Visible = false;
        }
    }

    // Top row: wide keys; the pixels the division leaves over widen the gaps from the right.
    const std::int32_t FirstColumn = ShowMemory ? M + W + X : M;
    const std::int32_t X0 = ShowClearTape ? FirstColumn : FirstColumn + W + G;
    // The pixels left over when the top-row keys are V wide. Each one widens a gap, starting from
    // the rightmost gap. With W = 45 and G = 4: V = 57 and R4 = 229 - 228 = 1, so only the last
    // gap grows by one pixel.
    const std::int32_t R4 = 5 * W + G - 4 * V;
    const std::int32_t R3 = 4 * W + G - 3 * V;
    std::int32_t Left = X0;
    // The clear-tape key is always given a position and a caption, even when hidden. When it is
    // hidden, Left is not advanced and X0 is already one column further right, so Backspace takes
    // the first slot.
    Cells[cbtClearTape].Position = Cell(Left, T, V, H);
    Cells[cbtClearTape].Caption = CaptionOf(cbtClearTape, In.DecimalSeparator);
    Cells[cbtClearTape].Visible = ShowClearTape;
    if (ShowClearTape) {
        Left += V + G + (R4 >= 3 ? 1 : 0);
    }
    Cells[cbtBackspace].Position = Cell(Left, T, V, H);
    Cells[cbtBackspace].Caption = CaptionOf(cbtBackspace, In.DecimalSeparator);
    Left += V + G + ((ShowClearTape ? R4 : R3) >= 2 ? 1 : 0);
    Cells[cbtClearEntry].Position = Cell(Left, T, V, H);
    Cells[cbtClearEntry].Caption = CaptionOf(cbtClearEntry, In.DecimalSeparator);
    Left += V + G + ((ShowClearTape ? R4 : R3) >= 1 ? 1 : 0);
    Cells[cbtClearAll].Position = Cell(Left, T, V, H);
    Cells[cbtClearAll].Caption = CaptionOf(cbtClearAll, In.DecimalSeparator);

    const std::int32_t Xm = FirstColumn;
    // The MainGrid rows sit below the top row (row R is Row + 1), with columns W + G apart
    // starting at FirstColumn.
    for (std::size_t Row = 0; Row < MainGrid.size(); ++Row) {
        const auto R = static_cast<std::int32_t>(Row + 1);
        for (std::size_t Column = 0; Column < MainGrid[Row].size(); ++Column) {
            const TCalculatorButton Button = MainGrid[Row][Column];
            TCalcButtonCell& Key = Cells[Button];
            Key.Position = Cell(Xm + static_cast<std::int32_t>(Column) * (W + G), T + R * (H + G), W, H);
            Key.Caption = CaptionOf(Button, In.DecimalSeparator);
        }
    }
    return Out;
}

// (2W + 11) / 22 rounds W / 11 to the nearest integer: 104 gives 9 and 105 gives 10. Zero or
// negative extents give at least 1.
std::int32_t DisplayCharWidth(std::int32_t SampleExtentWidth) {
    // Rounded to nearest; an integer width over 11 never falls exactly on a half.
    const std::int64_t Width = std::max(SampleExtentWidth, 0);
    const auto Rounded = static_cast<std::int32_t>((2 * Width + 11) / 22);
    return std::max(Rounded, 1);
}

std::optional<std::int32_t> TapeHeightAfterResize(std::int32_t TapeHeight, bool ShowTape, std::int32_t Top,
                                                  std::int32_t Height, std::int32_t NewTop, std::int32_t NewHeight) {
    // The tape height changes only when the height changed, the tape is shown and the top edge
    // moved. Otherwise the result is nullopt and the tape keeps its height.
    if (NewHeight == Height || !ShowTape || NewTop == Top) {
        return std::nullopt;
    }
    // Summed in 64 bits so extreme values cannot overflow before clamping. A tape of 100 with the
    // height going from 300 to 280 gives 80, which is raised to LeastTapeHeight if it falls below
    // it.
    const std::int64_t T = std::int64_t{TapeHeight} + (std::int64_t{NewHeight} - Height);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(T, LeastTapeHeight, std::numeric_limits<std::int32_t>::max()));
}

} // namespace numvane
