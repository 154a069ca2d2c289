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

// A key's caption from its row of KeyTable, cut to MaxCaptionLength.
std::string CaptionOf(TCalculatorButton Button, char DecimalSeparator) {
    const TKeyCaption& Caption = KeyTable[Button].Caption;
    if (Caption.DecimalSeparator) {
        return std::string(1, DecimalSeparator);
    }
    const std::string_view Text = Caption.StringId != 0 ? LoadStr(Caption.StringId) : Caption.Text;
    return std::string(Text.substr(0, MaxCaptionLength));
}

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

constexpr std::array<TCalculatorButton, 5> MemoryColumn = {
    cbtMemoryClear, cbtMemoryRecall, cbtMemoryStore, cbtMemoryPlus, cbtMemoryMinus,
};

} // namespace

std::int32_t DisplayPanelHeight(const TLayoutInput& In) {
    const std::int32_t h = In.FontLineHeight;
    const std::int32_t b = In.BorderHeight;
    if (In.NewStyleControls) {
        return h + b * (In.Ctl3D ? 8 : 6);
    }
    return h + Div(std::min(In.SystemFontLineHeight, h), 4) + b * 4;
}

TLayoutResult ComputeLayout(const TLayoutInput& In, const TCalcButtonCells& Previous) {
    TLayoutResult out;
    out.Cells = Previous;
    auto& cells = out.Cells;

    const bool showMemory = In.Options.Contains(coShowMemoryButtons);
    const bool showClearTape = In.Options.Contains(coShowClearTapeButton);
    const bool showTape = In.Options.Contains(coShowTape);
    const std::int32_t CW = In.ClientWidth;
    const std::int32_t CH = In.ClientHeight;
    const std::int32_t TH = In.TapeHeight;

    const std::int32_t PH = DisplayPanelHeight(In);
    out.PanelHeight = PH;
    for (std::size_t b = 1; b < cells.size(); ++b) {
        cells[b].Visible = true;
    }

    // The outer width decides, even when a border makes the client narrower.
    const bool wide = In.OuterWidth > 200;
    const std::int32_t G = wide ? 4 : 2;
    std::int32_t M = wide ? 6 : 4;
    std::int32_t X = M;
    std::int32_t W = 0;
    if (showMemory) {
        W = Div(CW - 3 * M - 4 * G, 6);
        X = CW - 2 * M - 6 * W - 4 * G;
    } else {
        const std::int32_t r = CW - 2 * M - 4 * G;
        W = Div(r, 5);
        if (Div(r, 6) >= 4) {
            M += 2;
        } else if (Div(r, 6) >= 2) {
            M += 1;
        }
    }

    std::int32_t T0 = 2 * M + PH;
    if (showTape) {
        T0 += TH + M;
    }
    const std::int32_t H = Div(CH - T0 - M - 4 * G, 5);
    const std::int32_t T = CH - M - 5 * H - 4 * G;
    const std::int32_t V = showClearTape ? Div(5 * W + G, 4) : Div(4 * W + G, 3);
    out.FMargin = M;
    const std::int32_t A = showMemory ? 6 * W + X + 4 * G : 5 * W + 4 * G;

    out.TapeVisible = showTape;
    if (showTape) {
        out.TapeBounds = Cell(M, M, A, TH);
        out.PanelBounds = Cell(M + 2, TH + 2 * M, A - In.TapeRightReserve, PH);
    } else {
        out.PanelBounds = Cell(M, M, A, PH);
    }

    // Widths as a window reports them back: never negative.
    const std::int32_t c = std::max(In.DisplayCharWidth, 1);
    const std::int32_t tapeWidth = std::max(A, 0);
    const std::int32_t panelWidth = std::max(out.PanelBounds.Width(), 0);
    const std::int32_t lineWidth =
        showTape ? Div(tapeWidth - In.TapeRightReserve - Div(c, 2), c) : Div(panelWidth - Div(c, 2), c);
    // A negative width would reach every padding routine of the display and the tape.
    out.FLineWidth = std::max(lineWidth, 0);

    if (showMemory) {
        for (std::int32_t r = 0; r < 5; ++r) {
            const TCalculatorButton Button = MemoryColumn[static_cast<std::size_t>(r)];
            cells[Button].Position = Cell(M, T + r * (H + G), W, H);
            cells[Button].Caption = CaptionOf(Button, In.DecimalSeparator);
        }
    } else {
        for (const TCalculatorButton Button : MemoryColumn) {
            cells[Button].Visible = false;
        }
    }

    // Top row: wide keys; the pixels the division leaves over widen the gaps from the right.
    const std::int32_t firstColumn = showMemory ? M + W + X : M;
    const std::int32_t x0 = showClearTape ? firstColumn : firstColumn + W + G;
    const std::int32_t R4 = 5 * W + G - 4 * V;
    const std::int32_t R3 = 4 * W + G - 3 * V;
    std::int32_t x = x0;
    cells[cbtClearTape].Position = Cell(x, T, V, H);
    cells[cbtClearTape].Caption = CaptionOf(cbtClearTape, In.DecimalSeparator);
    cells[cbtClearTape].Visible = showClearTape;
    if (showClearTape) {
        x += V + G + (R4 >= 3 ? 1 : 0);
    }
    cells[cbtBackspace].Position = Cell(x, T, V, H);
    cells[cbtBackspace].Caption = CaptionOf(cbtBackspace, In.DecimalSeparator);
    x += V + G + ((showClearTape ? R4 : R3) >= 2 ? 1 : 0);
    cells[cbtClearEntry].Position = Cell(x, T, V, H);
    cells[cbtClearEntry].Caption = CaptionOf(cbtClearEntry, In.DecimalSeparator);
    x += V + G + ((showClearTape ? R4 : R3) >= 1 ? 1 : 0);
    cells[cbtClearAll].Position = Cell(x, T, V, H);
    cells[cbtClearAll].Caption = CaptionOf(cbtClearAll, In.DecimalSeparator);

    const std::int32_t xm = firstColumn;
    for (std::size_t row = 0; row < MainGrid.size(); ++row) {
        const auto r = static_cast<std::int32_t>(row + 1);
        for (std::size_t column = 0; column < MainGrid[row].size(); ++column) {
            const TCalculatorButton Button = MainGrid[row][column];
            TCalcButtonCell& cell = cells[Button];
            cell.Position = Cell(xm + static_cast<std::int32_t>(column) * (W + G), T + r * (H + G), W, H);
            cell.Caption = CaptionOf(Button, In.DecimalSeparator);
        }
    }
    return out;
}

std::int32_t DisplayCharWidth(std::int32_t SampleExtentWidth) {
    // Rounded to nearest; an integer width over 11 never falls exactly on a half.
    const std::int64_t width = std::max(SampleExtentWidth, 0);
    const auto rounded = static_cast<std::int32_t>((2 * width + 11) / 22);
    return std::max(rounded, 1);
}

std::optional<std::int32_t> TapeHeightAfterResize(std::int32_t TapeHeight, bool ShowTape, std::int32_t Top,
                                                  std::int32_t Height, std::int32_t NewTop, std::int32_t NewHeight) {
    if (NewHeight == Height || !ShowTape || NewTop == Top) {
        return std::nullopt;
    }
    const std::int64_t t = std::int64_t{TapeHeight} + (std::int64_t{NewHeight} - Height);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(t, LeastTapeHeight, std::numeric_limits<std::int32_t>::max()));
}

} // namespace numvane
