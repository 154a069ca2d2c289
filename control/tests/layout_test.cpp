#include "control/layout.h"
#include "platform/font.h"
#include "platform/text_metrics.h"
#include "testing/qt_test_app.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

// The program's own control: client 196 x 409 with memory column, clear-tape key and tape, Ctl3D off,
// caption font line height 13, display font 10 pixels a character, tape height 261.
TLayoutInput ProgramControl() {
    TLayoutInput in;
    in.OuterWidth = 196;
    in.ClientWidth = 196;
    in.ClientHeight = 409;
    in.Options = {coShowItemCount, coShowMemoryButtons, coShowClearTapeButton, coShowTape};
    in.Ctl3D = false;
    in.TapeHeight = 261;
    in.FontLineHeight = 13;
    in.SystemFontLineHeight = 16;
    in.DisplayCharWidth = 10;
    return in;
}

// The control as created with no form settings: 200 x 140, memory column only, Ctl3D on.
TLayoutInput CreatedControl() {
    TLayoutInput in;
    in.OuterWidth = 200;
    in.ClientWidth = 200;
    in.ClientHeight = 140;
    in.Options = DefaultCalculatorOptions;
    in.Ctl3D = true;
    in.TapeHeight = 46;
    in.FontLineHeight = 13;
    in.SystemFontLineHeight = 16;
    in.DisplayCharWidth = 8;
    return in;
}

TLayoutResult Layout(const TLayoutInput& In) {
    return ComputeLayout(In, TCalcButtonCells{});
}

TEST(ComputeLayout, ProgramControlGivesTheWorkedExampleExactly) {
    const TLayoutResult out = Layout(ProgramControl());
    EXPECT_EQ(out.FMargin, 4);
    EXPECT_EQ(out.PanelHeight, 19);
    EXPECT_TRUE(out.TapeVisible);
    EXPECT_EQ(out.TapeBounds, (TRect{4, 4, 192, 265}));
    EXPECT_EQ(out.PanelBounds, (TRect{6, 269, 176, 288}));
    EXPECT_EQ(out.FLineWidth, 16);

    const struct {
        TCalculatorButton Button;
        const char* Caption;
        TRect Position;
    } keys[] = {
        {cbtMemoryClear, "MC", {4, 292, 33, 313}},   {cbtMemoryRecall, "MR", {4, 315, 33, 336}},
        {cbtMemoryStore, "MS", {4, 338, 33, 359}},   {cbtMemoryPlus, "M+", {4, 361, 33, 382}},
        {cbtMemoryMinus, "M-", {4, 384, 33, 405}},   {cbtClearTape, "CT", {39, 292, 75, 313}},
        {cbtBackspace, "Back", {78, 292, 114, 313}}, {cbtClearEntry, "CE", {117, 292, 153, 313}},
        {cbtClearAll, "C", {156, 292, 192, 313}},    {cbtDigit7, "7", {39, 315, 68, 336}},
        {cbtDigit8, "8", {70, 315, 99, 336}},        {cbtDigit9, "9", {101, 315, 130, 336}},
        {cbtDivide, "/", {132, 315, 161, 336}},      {cbtSquareRoot, "Sqrt", {163, 315, 192, 336}},
        {cbtDigit4, "4", {39, 338, 68, 359}},        {cbtDigit5, "5", {70, 338, 99, 359}},
        {cbtDigit6, "6", {101, 338, 130, 359}},      {cbtTimes, "*", {132, 338, 161, 359}},
        {cbtPercent, "%", {163, 338, 192, 359}},     {cbtDigit1, "1", {39, 361, 68, 382}},
        {cbtDigit2, "2", {70, 361, 99, 382}},        {cbtDigit3, "3", {101, 361, 130, 382}},
        {cbtMinus, "-", {132, 361, 161, 382}},       {cbtReciprocal, "1/x", {163, 361, 192, 382}},
        {cbtDigit0, "0", {39, 384, 68, 405}},        {cbtPlusMinus, "+/-", {70, 384, 99, 405}},
        {cbtPoint, ".", {101, 384, 130, 405}},       {cbtPlus, "+", {132, 384, 161, 405}},
        {cbtEquals, "=", {163, 384, 192, 405}},
    };
    ASSERT_EQ(std::size(keys), 29u);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.Caption);
        const TCalcButtonCell& cell = out.Cells[k.Button];
        EXPECT_EQ(cell.Position, k.Position);
        EXPECT_EQ(cell.Caption, k.Caption);
        EXPECT_TRUE(cell.Visible);
    }
}

TEST(ComputeLayout, CreatedControlGivesTheSecondWorkedExample) {
    const TLayoutResult out = Layout(CreatedControl());
    EXPECT_EQ(out.FMargin, 4);
    EXPECT_EQ(out.PanelHeight, 21);
    EXPECT_FALSE(out.TapeVisible);
    EXPECT_EQ(out.PanelBounds, (TRect{4, 4, 196, 25}));
    EXPECT_EQ(out.FLineWidth, (192 - 4) / 8);

    const auto& c = out.Cells;
    EXPECT_EQ(c[cbtBackspace].Position, (TRect{70, 33, 110, 52}));
    EXPECT_EQ(c[cbtClearEntry].Position, (TRect{113, 33, 153, 52}));
    EXPECT_EQ(c[cbtClearAll].Position, (TRect{156, 33, 196, 52}));
    // The invisible clear-tape cell lies under the backspace key.
    EXPECT_EQ(c[cbtClearTape].Position, c[cbtBackspace].Position);
    EXPECT_FALSE(c[cbtClearTape].Visible);
    EXPECT_EQ(c[cbtClearTape].Caption, "CT");

    const TCalculatorButton bottomRow[] = {cbtDigit0, cbtPlusMinus, cbtPoint, cbtPlus, cbtEquals};
    const int lefts[] = {38, 70, 102, 134, 166};
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(c[bottomRow[i]].Caption);
        EXPECT_EQ(c[bottomRow[i]].Position, (TRect{lefts[i], 33 + 4 * 21, lefts[i] + 30, 33 + 4 * 21 + 19}));
    }
    for (int r = 0; r < 5; ++r) {
        const TCalcButtonCell& m = c[static_cast<std::size_t>(cbtMemoryClear + r)];
        EXPECT_EQ(m.Position, (TRect{4, 33 + r * 21, 34, 33 + r * 21 + 19}));
        EXPECT_TRUE(m.Visible);
    }
}

// The same two controls measured with the real fonts of this machine instead of the example's metrics.
TEST(ComputeLayout, RealFontsReproduceBothExamples) {
    test::EnsureQtApp();
    const auto measured = [](TLayoutInput In, std::int32_t DisplayHeight) {
        TFont caption; // "MS Sans Serif", 8 points
        TFont display;
        display.SetName("Courier New");
        display.SetHeight(DisplayHeight);
        In.FontLineHeight = LineHeight(caption);
        In.DisplayCharWidth = DisplayCharWidth(TextExtent(display, DisplayCharSample).Width);
        return In;
    };
    const struct {
        const char* Label;
        TLayoutInput Example;
        std::int32_t DisplayHeight;
        std::int32_t LineWidth;
    } cases[] = {{"program control, display font -16", ProgramControl(), -16, 16},
                 {"created control, display font 10 points", CreatedControl(), -13, 23}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        const TLayoutResult real = Layout(measured(c.Example, c.DisplayHeight));
        const TLayoutResult example = Layout(c.Example);
        EXPECT_EQ(real.FLineWidth, c.LineWidth);
        EXPECT_EQ(real.FLineWidth, example.FLineWidth);
        EXPECT_EQ(real.PanelBounds, example.PanelBounds);
        EXPECT_EQ(real.Cells, example.Cells);
    }
}

TEST(DisplayPanelHeight, FollowsCtl3DAndTheOldStyleFormula) {
    const struct {
        const char* Label;
        bool NewStyle;
        bool Ctl3D;
        std::int32_t Line, System, Border, Expected;
    } cases[] = {
        {"new style, Ctl3D", true, true, 13, 16, 1, 21},
        {"new style, flat", true, false, 13, 16, 1, 19},
        {"new style, thicker border", true, true, 13, 16, 2, 29},
        {"old style, system font taller", false, true, 13, 16, 1, 13 + 3 + 4},
        {"old style, system font shorter", false, false, 19, 8, 1, 19 + 2 + 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TLayoutInput in;
        in.NewStyleControls = c.NewStyle;
        in.Ctl3D = c.Ctl3D;
        in.FontLineHeight = c.Line;
        in.SystemFontLineHeight = c.System;
        in.BorderHeight = c.Border;
        EXPECT_EQ(DisplayPanelHeight(in), c.Expected);
    }
}

TEST(ComputeLayout, EdgeCases) {
    const struct {
        const char* Label;
        std::int32_t Outer, Client;
        TCalculatorOptions Options;
        std::int32_t Margin, Gap;
    } cases[] = {
        // The outer width decides the spacing, even when a border narrows the client.
        {"outer 200", 200, 198, DefaultCalculatorOptions, 4, 2},
        {"outer 201 with a border", 201, 199, DefaultCalculatorOptions, 6, 4},
        // Without the memory column the margin grows by the quotient of r / 6, not a remainder.
        {"no memory, r 180", 196, 196, {}, 6, 2},
        {"no memory, r 24", 40, 40, {}, 6, 2},
        {"no memory, r 23", 39, 39, {}, 5, 2},
        {"no memory, r 12", 28, 28, {}, 5, 2},
        {"no memory, r 11", 27, 27, {}, 4, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TLayoutInput in = CreatedControl();
        in.OuterWidth = c.Outer;
        in.ClientWidth = c.Client;
        in.Options = c.Options;
        const TLayoutResult out = Layout(in);
        EXPECT_EQ(out.FMargin, c.Margin);
        // The panel starts at the margin, and the second main column one key and one gap right of the first.
        EXPECT_EQ(out.PanelBounds.Left, c.Margin);
        EXPECT_EQ(out.Cells[cbtDigit8].Position.Left - out.Cells[cbtDigit7].Position.Right, c.Gap);
        const TCalculatorButton leftmost = c.Options.Contains(coShowMemoryButtons) ? cbtMemoryClear : cbtDigit7;
        EXPECT_EQ(out.Cells[leftmost].Position.Left, c.Margin);
    }
}

TEST(ComputeLayout, MemoryColumnLeftoverGoesIntoTheGapNotTheRightMargin) {
    for (std::int32_t width = 150; width <= 200; ++width) {
        SCOPED_TRACE(width);
        TLayoutInput in = CreatedControl();
        in.OuterWidth = width;
        in.ClientWidth = width;
        const TLayoutResult out = Layout(in);
        const std::int32_t gapAfterMemory =
            out.Cells[cbtDigit7].Position.Left - out.Cells[cbtMemoryClear].Position.Right;
        EXPECT_GE(gapAfterMemory, 4);
        EXPECT_LE(gapAfterMemory, 4 + 5);
        EXPECT_EQ(width - out.Cells[cbtEquals].Position.Right, 4);
        EXPECT_EQ(out.Cells[cbtClearAll].Position.Right, out.Cells[cbtEquals].Position.Right);
    }
}

TEST(ComputeLayout, SparePixelsOfTheTopRowWidenTheGapsFromTheRight) {
    const struct {
        const char* Label;
        std::int32_t Width;
        TCalculatorOptions Options;
        TRect ClearTape, Back, ClearEntry, Clear;
    } cases[] = {
        // W = 31, V = 39: R4 = 1, only the gap before C is one wider.
        {"four keys, R4 1",
         171,
         {coShowClearTapeButton},
         {6, 33, 45, 0},
         {47, 33, 86, 0},
         {88, 33, 127, 0},
         {130, 33, 169, 0}},
        // W = 29, V = 36: R4 = 3, all three gaps are.
        {"four keys, R4 3",
         196,
         {coShowMemoryButtons, coShowClearTapeButton},
         {39, 33, 75, 0},
         {78, 33, 114, 0},
         {117, 33, 153, 0},
         {156, 33, 192, 0}},
        // No clear-tape key: three keys from the second main column; W = 29, V = 39, R3 = 1.
        {"three keys, R3 1",
         196,
         {coShowMemoryButtons},
         {70, 33, 109, 0},
         {70, 33, 109, 0},
         {111, 33, 150, 0},
         {153, 33, 192, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TLayoutInput in = CreatedControl();
        in.OuterWidth = c.Width;
        in.ClientWidth = c.Width;
        in.Options = c.Options;
        const TLayoutResult out = Layout(in);
        const auto horizontal = [](const TRect& R) { return std::pair{R.Left, R.Right}; };
        EXPECT_EQ(horizontal(out.Cells[cbtClearTape].Position), horizontal(c.ClearTape));
        EXPECT_EQ(horizontal(out.Cells[cbtBackspace].Position), horizontal(c.Back));
        EXPECT_EQ(horizontal(out.Cells[cbtClearEntry].Position), horizontal(c.ClearEntry));
        EXPECT_EQ(horizontal(out.Cells[cbtClearAll].Position), horizontal(c.Clear));
        EXPECT_EQ(out.Cells[cbtClearTape].Visible, c.Options.Contains(coShowClearTapeButton));
        EXPECT_EQ(out.Cells[cbtClearAll].Position.Right, out.Cells[cbtEquals].Position.Right);
    }
}

TEST(ComputeLayout, KeyBlockEndsOneMarginAboveTheBottomWithTheLeftoverAboveRowZero) {
    for (std::int32_t height = 140; height < 150; ++height) {
        SCOPED_TRACE(height);
        TLayoutInput in = CreatedControl();
        in.ClientHeight = height;
        const TLayoutResult out = Layout(in);
        std::int32_t bottom = 0;
        for (std::size_t b = 1; b < out.Cells.size(); ++b) {
            bottom = std::max(bottom, out.Cells[b].Position.Bottom);
        }
        EXPECT_EQ(bottom, height - out.FMargin);
        const std::int32_t gap = out.Cells[cbtBackspace].Position.Top - out.PanelBounds.Bottom;
        EXPECT_GE(gap, out.FMargin);
        EXPECT_LE(gap, out.FMargin + 4);
    }
}

TEST(ComputeLayout, WithTheTapeThePanelIs18NarrowerAndStarts2Right) {
    TLayoutInput in = ProgramControl();
    in.OuterWidth = 260;
    in.ClientWidth = 260;
    in.DisplayCharWidth = 7;
    const TLayoutResult out = Layout(in);
    EXPECT_EQ(out.PanelBounds.Left, out.TapeBounds.Left + 2);
    EXPECT_EQ(out.PanelBounds.Width(), out.TapeBounds.Width() - 18);
    EXPECT_EQ(out.PanelBounds.Top, out.TapeBounds.Bottom + out.FMargin);
    EXPECT_EQ(out.FLineWidth, (out.TapeBounds.Width() - 18 - 3) / 7);
}

TEST(ComputeLayout, DecimalSeparatorIsTakenAtEveryLayout) {
    TLayoutInput in = CreatedControl();
    TLayoutResult out = Layout(in);
    EXPECT_EQ(out.Cells[cbtPoint].Caption, ".");
    in.DecimalSeparator = ',';
    out = ComputeLayout(in, out.Cells);
    EXPECT_EQ(out.Cells[cbtPoint].Caption, ",");
}

TEST(ComputeLayout, HiddenMemoryKeysKeepTheirEarlierCellsAndCannotBeSeen) {
    TLayoutInput in = CreatedControl();
    const TLayoutResult shown = Layout(in);
    in.Options = {coShowItemCount};
    in.ClientHeight = 300;
    const TLayoutResult hidden = ComputeLayout(in, shown.Cells);
    for (std::size_t b = cbtMemoryClear; b <= cbtMemoryMinus; ++b) {
        SCOPED_TRACE(shown.Cells[b].Caption);
        EXPECT_FALSE(hidden.Cells[b].Visible);
        EXPECT_EQ(hidden.Cells[b].Position, shown.Cells[b].Position);
        EXPECT_EQ(hidden.Cells[b].Caption, shown.Cells[b].Caption);
    }
    EXPECT_NE(hidden.Cells[cbtDigit7].Position, shown.Cells[cbtDigit7].Position);
    // Showing the column again makes the keys visible at new places.
    in.Options = DefaultCalculatorOptions;
    const TLayoutResult again = ComputeLayout(in, hidden.Cells);
    EXPECT_TRUE(again.Cells[cbtMemoryClear].Visible);
    EXPECT_EQ(again.Cells[cbtMemoryMinus].Position.Bottom, 300 - 4);
}

TEST(ComputeLayout, TooSmallControlCompletesWithEmptyCellsAndNoNegativeLineWidth) {
    for (const bool tape : {false, true}) {
        SCOPED_TRACE(tape);
        TLayoutInput in = CreatedControl();
        in.OuterWidth = 10;
        in.ClientWidth = 10;
        in.ClientHeight = 10;
        if (tape) {
            in.Options.Include(coShowTape);
        }
        const TLayoutResult out = Layout(in);
        EXPECT_LE(out.Cells[cbtDigit5].Position.Width(), 0);
        EXPECT_LE(out.Cells[cbtDigit5].Position.Height(), 0);
        EXPECT_EQ(out.FLineWidth, 0);
    }
}

TEST(DisplayCharWidth, RoundsToNearestWithALeastWidthOfOne) {
    const struct {
        std::int32_t Extent, Expected;
    } cases[] = {{106, 10}, {86, 8}, {104, 9}, {105, 10}, {17, 2}, {16, 1}, {6, 1}, {5, 1}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Extent);
        EXPECT_EQ(DisplayCharWidth(c.Extent), c.Expected);
    }
}

TEST(TapeHeightAfterResize, OnlyATopEdgeResizeWithTheTapeMovesTheTape) {
    const struct {
        const char* Label;
        bool ShowTape;
        std::int32_t Top, Height, NewTop, NewHeight;
        std::optional<std::int32_t> Expected;
    } cases[] = {
        {"top edge grows", true, 100, 300, 80, 320, 281},
        {"top edge shrinks", true, 100, 300, 150, 250, 211},
        {"shrinks past the least height", true, 100, 300, 400, 40, 30},
        {"lands on 31", true, 100, 300, 330, 70, 31},
        {"lands on 30", true, 100, 300, 331, 69, 30},
        {"bottom edge", true, 100, 300, 100, 350, std::nullopt},
        {"move only", true, 100, 300, 50, 300, std::nullopt},
        {"tape hidden", false, 100, 300, 80, 320, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(TapeHeightAfterResize(261, c.ShowTape, c.Top, c.Height, c.NewTop, c.NewHeight), c.Expected);
    }
}

} // namespace
} // namespace numvane
