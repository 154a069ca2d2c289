// SPDX-License-Identifier: MIT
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
    TLayoutInput In;
    In.OuterWidth = 196;
    In.ClientWidth = 196;
    In.ClientHeight = 409;
    In.Options = {coShowItemCount, coShowMemoryButtons, coShowClearTapeButton, coShowTape};
    In.Ctl3D = false;
    In.TapeHeight = 261;
    In.FontLineHeight = 13;
    In.SystemFontLineHeight = 16;
    In.DisplayCharWidth = 10;
    return In;
}

// The control as created with no form settings: 200 x 140, memory column only, Ctl3D on.
TLayoutInput CreatedControl() {
    TLayoutInput In;
    In.OuterWidth = 200;
    In.ClientWidth = 200;
    In.ClientHeight = 140;
    In.Options = DefaultCalculatorOptions;
    In.Ctl3D = true;
    In.TapeHeight = 46;
    In.FontLineHeight = 13;
    In.SystemFontLineHeight = 16;
    In.DisplayCharWidth = 8;
    return In;
}

// Lays out with no earlier cells, so nothing is carried over from a previous layout.
TLayoutResult Layout(const TLayoutInput& In) {
    return ComputeLayout(In, TCalcButtonCells{});
}

TEST(ComputeLayout, ProgramControlGivesTheWorkedExampleExactly) {
    const TLayoutResult Out = Layout(ProgramControl());
    EXPECT_EQ(Out.FMargin, 4);
    EXPECT_EQ(Out.PanelHeight, 19);
    EXPECT_TRUE(Out.TapeVisible);
    EXPECT_EQ(Out.TapeBounds, (TRect{4, 4, 192, 265}));
    EXPECT_EQ(Out.PanelBounds, (TRect{6, 269, 176, 288}));
    EXPECT_EQ(Out.FLineWidth, 16);

    const struct {
        TCalculatorButton Button;
        const char* Caption;
        TRect Position;
    } Keys[] = {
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
    ASSERT_EQ(std::size(Keys), 29u);
    for (const auto& K : Keys) {
        SCOPED_TRACE(K.Caption);
        const TCalcButtonCell& Cell = Out.Cells[K.Button];
        EXPECT_EQ(Cell.Position, K.Position);
        EXPECT_EQ(Cell.Caption, K.Caption);
        EXPECT_TRUE(Cell.Visible);
    }
}

// Without the tape the panel sits at the margin and spans the client: 4..196 across, 4..25 down
// with height 21. The line width is (192 - 4) / 8 = 23. Key rows start at 33, so the panel-to-key
// gap is 8, the margin of 4 plus 4 spare pixels.
TEST(ComputeLayout, CreatedControlGivesTheSecondWorkedExample) {
    const TLayoutResult Out = Layout(CreatedControl());
    EXPECT_EQ(Out.FMargin, 4);
    EXPECT_EQ(Out.PanelHeight, 21);
    EXPECT_FALSE(Out.TapeVisible);
    EXPECT_EQ(Out.PanelBounds, (TRect{4, 4, 196, 25}));
    EXPECT_EQ(Out.FLineWidth, (192 - 4) / 8);

    const auto& C = Out.Cells;
    EXPECT_EQ(C[cbtBackspace].Position, (TRect{70, 33, 110, 52}));
    EXPECT_EQ(C[cbtClearEntry].Position, (TRect{113, 33, 153, 52}));
    EXPECT_EQ(C[cbtClearAll].Position, (TRect{156, 33, 196, 52}));
    // The invisible clear-tape cell lies under the backspace key.
    EXPECT_EQ(C[cbtClearTape].Position, C[cbtBackspace].Position);
    EXPECT_FALSE(C[cbtClearTape].Visible);
    EXPECT_EQ(C[cbtClearTape].Caption, "CT");

    const TCalculatorButton BottomRow[] = {cbtDigit0, cbtPlusMinus, cbtPoint, cbtPlus, cbtEquals};
    // The main columns are 30 wide at a pitch of 32 and start 4 pixels right of the 30-wide memory
    // column (4..34). Rows repeat every 21 pixels with keys 19 high, and the last ends at 117 + 19
    // = 136 = 140 - 4.
    const int Lefts[] = {38, 70, 102, 134, 166};
    for (std::size_t I = 0; I < 5; ++I) {
        SCOPED_TRACE(C[BottomRow[I]].Caption);
        EXPECT_EQ(C[BottomRow[I]].Position, (TRect{Lefts[I], 33 + 4 * 21, Lefts[I] + 30, 33 + 4 * 21 + 19}));
    }
    for (int R = 0; R < 5; ++R) {
        const TCalcButtonCell& M = C[static_cast<std::size_t>(cbtMemoryClear) + static_cast<std::size_t>(R)];
        EXPECT_EQ(M.Position, (TRect{4, 33 + R * 21, 34, 33 + R * 21 + 19}));
        EXPECT_TRUE(M.Visible);
    }
}

// The same two controls measured with the real fonts of this machine instead of the example's metrics.
TEST(ComputeLayout, RealFontsReproduceBothExamples) {
    test::EnsureQtApp();
    // The caption and display metrics are replaced by ones measured from real fonts. The results
    // must equal the example layouts, so on this machine these fonts have to give the metrics the
    // examples assume.
    const auto Measured = [](TLayoutInput In, std::int32_t DisplayHeight) {
        TFont Caption; // "MS Sans Serif", 8 points
        TFont Display;
        Display.SetName("Courier New");
        Display.SetHeight(DisplayHeight);
        In.FontLineHeight = LineHeight(Caption);
        In.DisplayCharWidth = DisplayCharWidth(TextExtent(Display, DisplayCharSample).Width);
        return In;
    };
    const struct {
        const char* Label;
        TLayoutInput Example;
        std::int32_t DisplayHeight;
        std::int32_t LineWidth;
    } Cases[] = {{"program control, display font -16", ProgramControl(), -16, 16},
                 {"created control, display font 10 points", CreatedControl(), -13, 23}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        const TLayoutResult Real = Layout(Measured(C.Example, C.DisplayHeight));
        const TLayoutResult Example = Layout(C.Example);
        EXPECT_EQ(Real.FLineWidth, C.LineWidth);
        EXPECT_EQ(Real.FLineWidth, Example.FLineWidth);
        EXPECT_EQ(Real.PanelBounds, Example.PanelBounds);
        EXPECT_EQ(Real.Cells, Example.Cells);
    }
}

// New-style panels: 21 with Ctl3D and 19 flat for line height 13, and a border of 2 instead of 1
// adds 8. The old-style rows give their expectations as sums of the line height and fixed amounts.
TEST(DisplayPanelHeight, FollowsCtl3DAndTheOldStyleFormula) {
    const struct {
        const char* Label;
        bool NewStyle;
        bool Ctl3D;
        std::int32_t Line, System, Border, Expected;
    } Cases[] = {
        {"new style, Ctl3D", true, true, 13, 16, 1, 21},
        {"new style, flat", true, false, 13, 16, 1, 19},
        {"new style, thicker border", true, true, 13, 16, 2, 29},
        {"old style, system font taller", false, true, 13, 16, 1, 13 + 3 + 4},
        {"old style, system font shorter", false, false, 19, 8, 1, 19 + 2 + 4},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TLayoutInput In;
        In.NewStyleControls = C.NewStyle;
        In.Ctl3D = C.Ctl3D;
        In.FontLineHeight = C.Line;
        In.SystemFontLineHeight = C.System;
        In.BorderHeight = C.Border;
        EXPECT_EQ(DisplayPanelHeight(In), C.Expected);
    }
}

// Margin and gap for the given widths and options. The gap is measured between the first two main
// columns.
TEST(ComputeLayout, EdgeCases) {
    const struct {
        const char* Label;
        std::int32_t Outer, Client;
        TCalculatorOptions Options;
        std::int32_t Margin, Gap;
    } Cases[] = {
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
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TLayoutInput In = CreatedControl();
        In.OuterWidth = C.Outer;
        In.ClientWidth = C.Client;
        In.Options = C.Options;
        const TLayoutResult Out = Layout(In);
        EXPECT_EQ(Out.FMargin, C.Margin);
        // The panel starts at the margin, and the second main column one key and one gap right of the first.
        EXPECT_EQ(Out.PanelBounds.Left, C.Margin);
        EXPECT_EQ(Out.Cells[cbtDigit8].Position.Left - Out.Cells[cbtDigit7].Position.Right, C.Gap);
        // Whichever column comes first must start exactly at the margin.
        const TCalculatorButton Leftmost = C.Options.Contains(coShowMemoryButtons) ? cbtMemoryClear : cbtDigit7;
        EXPECT_EQ(Out.Cells[Leftmost].Position.Left, C.Margin);
    }
}

// Across widths 150 to 200 the right margin stays 4, and the pixels left over from the memory
// column only widen the gap after it, to at most 9. The top row's right edge lines up with the
// equals key.
TEST(ComputeLayout, MemoryColumnLeftoverGoesIntoTheGapNotTheRightMargin) {
    for (std::int32_t Width = 150; Width <= 200; ++Width) {
        SCOPED_TRACE(Width);
        TLayoutInput In = CreatedControl();
        In.OuterWidth = Width;
        In.ClientWidth = Width;
        const TLayoutResult Out = Layout(In);
        const std::int32_t GapAfterMemory =
            Out.Cells[cbtDigit7].Position.Left - Out.Cells[cbtMemoryClear].Position.Right;
        EXPECT_GE(GapAfterMemory, 4);
        EXPECT_LE(GapAfterMemory, 4 + 5);
        EXPECT_EQ(Width - Out.Cells[cbtEquals].Position.Right, 4);
        EXPECT_EQ(Out.Cells[cbtClearAll].Position.Right, Out.Cells[cbtEquals].Position.Right);
    }
}

TEST(ComputeLayout, SparePixelsOfTheTopRowWidenTheGapsFromTheRight) {
    const struct {
        const char* Label;
        std::int32_t Width;
        TCalculatorOptions Options;
        TRect ClearTape, Back, ClearEntry, Clear;
    } Cases[] = {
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
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        TLayoutInput In = CreatedControl();
        In.OuterWidth = C.Width;
        In.ClientWidth = C.Width;
        In.Options = C.Options;
        const TLayoutResult Out = Layout(In);
        // Only Left and Right are compared. The Top and Bottom values in the table, 33 and 0, are
        // never checked.
        const auto Horizontal = [](const TRect& R) { return std::pair{R.Left, R.Right}; };
        EXPECT_EQ(Horizontal(Out.Cells[cbtClearTape].Position), Horizontal(C.ClearTape));
        EXPECT_EQ(Horizontal(Out.Cells[cbtBackspace].Position), Horizontal(C.Back));
        EXPECT_EQ(Horizontal(Out.Cells[cbtClearEntry].Position), Horizontal(C.ClearEntry));
        EXPECT_EQ(Horizontal(Out.Cells[cbtClearAll].Position), Horizontal(C.Clear));
        EXPECT_EQ(Out.Cells[cbtClearTape].Visible, C.Options.Contains(coShowClearTapeButton));
        EXPECT_EQ(Out.Cells[cbtClearAll].Position.Right, Out.Cells[cbtEquals].Position.Right);
    }
}

// Across heights 140 to 149 the lowest key ends one margin above the bottom. The rows keep their
// pitch, and up to 4 spare pixels go between the panel and the top row; at 140 that gap is 33 - 25
// = 8.
TEST(ComputeLayout, KeyBlockEndsOneMarginAboveTheBottomWithTheLeftoverAboveRowZero) {
    for (std::int32_t Height = 140; Height < 150; ++Height) {
        SCOPED_TRACE(Height);
        TLayoutInput In = CreatedControl();
        In.ClientHeight = Height;
        const TLayoutResult Out = Layout(In);
        std::int32_t Bottom = 0;
        // The scan starts at index 1, leaving the cell at index 0 out.
        for (std::size_t B = 1; B < Out.Cells.size(); ++B) {
            Bottom = std::max(Bottom, Out.Cells[B].Position.Bottom);
        }
        EXPECT_EQ(Bottom, Height - Out.FMargin);
        const std::int32_t Gap = Out.Cells[cbtBackspace].Position.Top - Out.PanelBounds.Bottom;
        EXPECT_GE(Gap, Out.FMargin);
        EXPECT_LE(Gap, Out.FMargin + 4);
    }
}

// With the tape shown, the panel's place and line width are derived from the tape's bounds,
// whatever the client width. Here the line width is (tape width - 18 - 3) / 7.
TEST(ComputeLayout, WithTheTapeThePanelIs18NarrowerAndStarts2Right) {
    TLayoutInput In = ProgramControl();
    In.OuterWidth = 260;
    In.ClientWidth = 260;
    In.DisplayCharWidth = 7;
    const TLayoutResult Out = Layout(In);
    EXPECT_EQ(Out.PanelBounds.Left, Out.TapeBounds.Left + 2);
    EXPECT_EQ(Out.PanelBounds.Width(), Out.TapeBounds.Width() - 18);
    EXPECT_EQ(Out.PanelBounds.Top, Out.TapeBounds.Bottom + Out.FMargin);
    EXPECT_EQ(Out.FLineWidth, (Out.TapeBounds.Width() - 18 - 3) / 7);
}

// The point key's caption follows the separator on every layout, even when earlier cells are
// passed in.
TEST(ComputeLayout, DecimalSeparatorIsTakenAtEveryLayout) {
    TLayoutInput In = CreatedControl();
    TLayoutResult Out = Layout(In);
    EXPECT_EQ(Out.Cells[cbtPoint].Caption, ".");
    In.DecimalSeparator = ',';
    Out = ComputeLayout(In, Out.Cells);
    EXPECT_EQ(Out.Cells[cbtPoint].Caption, ",");
}

// Hiding the memory column keeps the earlier cells' positions and captions for its keys but marks
// them invisible. The main keys move left. Showing the column again lays its keys out afresh: the
// last one ends at 300 - 4.
TEST(ComputeLayout, HiddenMemoryKeysKeepTheirEarlierCellsAndCannotBeSeen) {
    TLayoutInput In = CreatedControl();
    const TLayoutResult Shown = Layout(In);
    In.Options = {coShowItemCount};
    In.ClientHeight = 300;
    const TLayoutResult Hidden = ComputeLayout(In, Shown.Cells);
    for (std::size_t B = cbtMemoryClear; B <= cbtMemoryMinus; ++B) {
        SCOPED_TRACE(Shown.Cells[B].Caption);
        EXPECT_FALSE(Hidden.Cells[B].Visible);
        EXPECT_EQ(Hidden.Cells[B].Position, Shown.Cells[B].Position);
        EXPECT_EQ(Hidden.Cells[B].Caption, Shown.Cells[B].Caption);
    }
    EXPECT_NE(Hidden.Cells[cbtDigit7].Position, Shown.Cells[cbtDigit7].Position);
    // Showing the column again makes the keys visible at new places.
    In.Options = DefaultCalculatorOptions;
    const TLayoutResult Again = ComputeLayout(In, Hidden.Cells);
    EXPECT_TRUE(Again.Cells[cbtMemoryClear].Visible);
    EXPECT_EQ(Again.Cells[cbtMemoryMinus].Position.Bottom, 300 - 4);
}

// A control far too small still yields a result. Cells may have zero or negative size, and the
// line width never goes below 0, with or without the tape.
TEST(ComputeLayout, TooSmallControlCompletesWithEmptyCellsAndNoNegativeLineWidth) {
    for (const bool Tape : {false, true}) {
        SCOPED_TRACE(Tape);
        TLayoutInput In = CreatedControl();
        In.OuterWidth = 10;
        In.ClientWidth = 10;
        In.ClientHeight = 10;
        if (Tape) {
            In.Options.Include(coShowTape);
        }
        const TLayoutResult Out = Layout(In);
        EXPECT_LE(Out.Cells[cbtDigit5].Position.Width(), 0);
        EXPECT_LE(Out.Cells[cbtDigit5].Position.Height(), 0);
        EXPECT_EQ(Out.FLineWidth, 0);
    }
}

// The boundaries visible here: 104 gives 9 and 105 gives 10, 16 gives 1 and 17 gives 2. Any extent
// up to 5, zero or negative gives the least width of 1.
TEST(DisplayCharWidth, RoundsToNearestWithALeastWidthOfOne) {
    const struct {
        std::int32_t Extent, Expected;
    } Cases[] = {{106, 10}, {86, 8}, {104, 9}, {105, 10}, {17, 2}, {16, 1}, {6, 1}, {5, 1}, {0, 1}, {-3, 1}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Extent);
        EXPECT_EQ(DisplayCharWidth(C.Extent), C.Expected);
    }
}

// A top-edge resize keeps the bottom fixed (Top + Height = NewTop + NewHeight). The tape height of
// 261 then changes by the top's move: 80 gives 281 and 150 gives 211. A shrink to 1 is raised to
// 30, the least height. A moved bottom, a pure move or a hidden tape give no new height.
TEST(TapeHeightAfterResize, OnlyATopEdgeResizeWithTheTapeMovesTheTape) {
    const struct {
        const char* Label;
        bool ShowTape;
        std::int32_t Top, Height, NewTop, NewHeight;
        std::optional<std::int32_t> Expected;
    } Cases[] = {
        {"top edge grows", true, 100, 300, 80, 320, 281},
        {"top edge shrinks", true, 100, 300, 150, 250, 211},
        {"shrinks past the least height", true, 100, 300, 400, 40, 30},
        {"lands on 31", true, 100, 300, 330, 70, 31},
        {"lands on 30", true, 100, 300, 331, 69, 30},
        {"bottom edge", true, 100, 300, 100, 350, std::nullopt},
        {"move only", true, 100, 300, 50, 300, std::nullopt},
        {"tape hidden", false, 100, 300, 80, 320, std::nullopt},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Label);
        EXPECT_EQ(TapeHeightAfterResize(261, C.ShowTape, C.Top, C.Height, C.NewTop, C.NewHeight), C.Expected);
    }
}

} // namespace
} // namespace numvane
