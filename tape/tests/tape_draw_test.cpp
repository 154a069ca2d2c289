// SPDX-License-Identifier: MIT
#include "tape/tape.h"
#include "tape_rig.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace numvane {
namespace {

using test::TTapeRig;

// Records every drawing call with the colours in force; cells are 10 pixels wide.
class TRecordingCanvas final : public TCanvas {
public:
    // One recorded drawing call. The defaulted equality compares every field, so an expectation
    // also checks the font and brush colours in force at that call.
    struct TCall {
        std::string Kind;
        std::int32_t X = 0;
        std::int32_t Y = 0;
        std::string Text;
        TColor Font = 0;
        TColor Brush = 0;
        friend bool operator==(const TCall&, const TCall&) = default;
    };

    void FillRect(const TRect& R) override { FCalls.push_back({"fill", R.Left, R.Top, "", FFont, FBrush}); }
    // The pen moves 10 pixels per character: drawing 19 characters at x 2 leaves the pen at 192,
    // where the last cell is drawn.
    void TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) override {
        if (FThrowOnText) {
            throw std::runtime_error("drawing failed");
        }
        FCalls.push_back({"text", X, Y, std::string(Text), FFont, FBrush});
        FPen = {X + 10 * static_cast<std::int32_t>(Text.size()), Y};
    }
    TPoint PenPos() const override { return FPen; }
    void DrawTextCentered(const TRect&, std::string_view) override {
        FCalls.push_back({"centred", 0, 0, "", FFont, FBrush});
    }
    void DrawEdge(TRect&, std::uint32_t, std::uint32_t) override {
        FCalls.push_back({"edge", 0, 0, "", FFont, FBrush});
    }
    void DrawFocusRect(const TRect&) override { FCalls.push_back({"focus", 0, 0, "", FFont, FBrush}); }
    TColor FontColor() const override { return FFont; }
    void SetFontColor(TColor Color) override { FFont = Color; }
    TColor BrushColor() const override { return FBrush; }
    void SetBrushColor(TColor Color) override { FBrush = Color; }

    std::vector<TCall> FCalls;
    TColor FFont = clWindowText;
    TColor FBrush = clWhite;
    // The pen starts off-row, so using PenPos before any TextOut would show up in the expected
    // coordinates.
    TPoint FPen{-1, -1};
    bool FThrowOnText = false;
};

using TCall = TRecordingCanvas::TCall;

std::string Blanks(std::size_t Count) {
    return std::string(Count, ' ');
}

// Row's left edge is 2 and its top is 48; every expected call of a drawn row starts there.
constexpr TRect Row{2, 48, 190, 64};

// A headless tape of width 20 with its 30 lines of blank paper laid.
class TapeDraw : public ::testing::Test {
protected:
    void SetUp() override { Rig.Tape.PrepareLines(); }

    std::int32_t Last() const { return Rig.Tape.LineCount() - 1; }

    std::vector<TCall> Draw(std::int32_t Index) {
        TRecordingCanvas Canvas;
        Canvas.FFont = Font;
        Canvas.FBrush = Brush;
        Rig.Tape.ListBoxDrawItem(Canvas, Index, Row);
        // ListBoxDrawItem must leave the canvas colours as it found them, including after it has
        // set red.
        EXPECT_EQ(Canvas.FFont, Font) << "font colour restored";
        EXPECT_EQ(Canvas.FBrush, Brush) << "brush colour restored";
        return Canvas.FCalls;
    }

    // Whether the last cell of row Index is drawn on red.
    bool Marked(std::int32_t Index) {
        const std::vector<TCall> Calls = Draw(Index);
        // Only the final call can carry the end-of-roll mark, because it draws the last cell.
        return !Calls.empty() && Calls.back().Kind == "text" && Calls.back().Brush == clRed;
    }

    TTapeRig Rig{false};
    TColor Font = clWindowText;
    TColor Brush = clWhite;
};

TEST_F(TapeDraw, BlankLinesShowTheBackgroundOnly) {
    // With a maximum of 0, every printed row would be marked. Rows that are empty, all blanks, or
    // only control characters still end after the fill, because drawing stops once the leading
    // characters at or below ' ' run out.
    Rig.Tape.SetMaxPaperCount(0);
    for (const std::string& Line : {std::string(), Blanks(20), std::string(" \t\r ")}) {
        SCOPED_TRACE("[" + Line + "]");
        Rig.Tape.AddText(Line);
        EXPECT_EQ(Draw(Last()), (std::vector<TCall>{{"fill", 2, 48, "", Font, Brush}}));
    }
}

TEST_F(TapeDraw, ShortLineIsFilledToTheWidthWithTheLastCellApart) {
    // "003" is padded to the width of 20. The first 19 cells are drawn at x 2, and the last blank
    // is drawn at 2 + 19 * 10 = 192.
    Rig.Tape.AddText("003");
    EXPECT_EQ(Draw(Last()), (std::vector<TCall>{{"fill", 2, 48, "", Font, Brush},
                                                {"text", 2, 48, "003" + Blanks(16), Font, Brush},
                                                {"text", 192, 48, " ", Font, Brush}}));
}

TEST_F(TapeDraw, LongLineIsDrawnWholeWithItsOwnLastCharacter) {
    // 19 nines plus " +" make 21 characters, wider than the tape. Nothing is padded: 20 characters
    // go first, and the "+" follows at 2 + 20 * 10 = 202.
    Rig.Tape.AddEntry(std::string(19, '9'), "+");
    const std::vector<TCall> Calls = Draw(Last());
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_EQ(Calls[1].Text, std::string(19, '9') + " ");
    EXPECT_EQ(Calls[2], (TCall{"text", 202, 48, "+", Font, Brush}));
}

TEST_F(TapeDraw, SingleCharacterAtWidthZero) {
    // At width 0 there is no padding. The text before the last character is empty, so it is drawn
    // at x 2 and leaves the pen there for "x".
    Rig.Tape.SetLineWidth(0);
    Rig.Tape.AddText("x");
    EXPECT_EQ(Draw(Last()), (std::vector<TCall>{{"fill", 2, 48, "", Font, Brush},
                                                {"text", 2, 48, "", Font, Brush},
                                                {"text", 2, 48, "x", Font, Brush}}));
}

TEST_F(TapeDraw, NegativeAmountsAreRedSelectedOrNot) {
    struct TCase {
        const char* Name;
        TColor Font;
        TColor Brush;
    };
    const std::vector<TCase> Cases = {
        {"plain_row", clWindowText, clWhite},
        {"selected_row", clHighlightText, clHighlight},
    };
    // The leading '-' turns the font red for both parts of the row. The brush stays the row's own,
    // even the selected highlight.
    Rig.Tape.AddEntry("-2.50", "+");
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Font = Case.Font;
        Brush = Case.Brush;
        EXPECT_EQ(Draw(Last()), (std::vector<TCall>{{"fill", 2, 48, "", Case.Font, Case.Brush},
                                                    {"text", 2, 48, Blanks(13) + "-2.50 ", clRed, Case.Brush},
                                                    {"text", 192, 48, "+", clRed, Case.Brush}}));
    }
}

TEST_F(TapeDraw, RedOnlyForALeadingMinus) {
    struct TCase {
        const char* Name;
        std::string Line;
        bool Red;
    };
    const std::vector<TCase> Cases = {
        {"minus_after_blanks", Blanks(13) + "-2.50 +", true}, {"minus_after_control", "\t-1 +", true},
        {"minus_separator", std::string(20, '-'), true},      {"subtraction_operator", Blanks(15) + "2.50 -", false},
        {"exponent_minus", Blanks(12) + "1.5E-5 =", false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // AddText stores each line as given, so only the first character that is not blank or
        // control decides the colour. A '-' operator at the end, or inside an exponent, does not.
        Rig.Tape.AddText(Case.Line);
        const std::vector<TCall> Calls = Draw(Last());
        ASSERT_EQ(Calls.size(), 3u);
        EXPECT_EQ(Calls[1].Font == clRed, Case.Red);
        EXPECT_EQ(Calls[2].Font == clRed, Case.Red);
    }
}

TEST_F(TapeDraw, ColoursAreRestoredWhenDrawingFails) {
    Rig.Tape.AddEntry("-1", "+");
    TRecordingCanvas Canvas;
    Canvas.FThrowOnText = true;
    // The TColorGuard destructor still restores both colours when TextOut throws halfway through a
    // red row.
    EXPECT_THROW(Rig.Tape.ListBoxDrawItem(Canvas, Last(), Row), std::runtime_error);
    EXPECT_EQ(Canvas.FFont, clWindowText);
    EXPECT_EQ(Canvas.FBrush, clWhite);
}

TEST_F(TapeDraw, RowsPastTheTapeDrawBackgroundOnly) {
    // Line returns an empty view outside 0 to LineCount - 1, so such rows stop after the fill.
    EXPECT_EQ(Draw(Rig.Tape.LineCount()).size(), 1u);
    EXPECT_EQ(Draw(-1).size(), 1u);
}

TEST_F(TapeDraw, EndOfRollMarkCountsPrintedLines) {
    struct TCase {
        const char* Name;
        std::int32_t MaxPaperCount;
        std::vector<std::int32_t> MarkedRows;
    };
    // 8 lines printed on the blank paper of 30: the first printed line is row 22.
    const std::vector<TCase> Cases = {
        {"max_5", 5, {27, 28, 29}},
        {"max_25", 25, {}},
        {"max_8", 8, {}},
        {"max_7", 7, {29}},
        {"max_0", 0, {22, 23, 24, 25, 26, 27, 28, 29}},
        {"max_negative", -4, {22, 23, 24, 25, 26, 27, 28, 29}},
    };
    for (int I = 1; I <= 8; ++I) {
        Rig.Tape.AddEntry(std::to_string(I), "+");
    }
    // Marked rows satisfy both Index >= max and Index - 22 >= max. For a maximum of 5 that gives
    // rows 27 to 29; 7 gives only 29; 8 would need row 30. Blank rows never draw a mark.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Rig.Tape.SetMaxPaperCount(Case.MaxPaperCount);
        std::vector<std::int32_t> Rows;
        for (std::int32_t Index = 0; Index < Rig.Tape.LineCount(); ++Index) {
            if (Marked(Index)) {
                Rows.push_back(Index);
            }
        }
        EXPECT_EQ(Rows, Case.MarkedRows);
    }
}

// Lines put back from an earlier run count as printed: the mark falls where it fell before.
TEST_F(TapeDraw, RestoredLinesCarryTheEndOfRollMarkAsPrinted) {
    Rig.Tape.SetMaxPaperCount(5);
    TTapeLines Printed;
    for (int I = 1; I <= 8; ++I) {
        Printed.PushBack(Blanks(15) + std::to_string(I) + ".00 +", TTapeLineKind::Entry);
    }
    // The paper is all blank and the printed lines are non-empty, so they replace it whole. The 8
    // lines get 22 blanks in front, which leaves the first printed line at row 22 as appending
    // would.
    Rig.Tape.RestorePrinted(std::move(Printed));
    // NOLINTNEXTLINE(bugprone-use-after-move): the lines given are promised to be left empty.
    EXPECT_TRUE(Printed.empty());
    ASSERT_EQ(Rig.Tape.LineCount(), 30);
    std::vector<std::int32_t> Rows;
    for (std::int32_t Index = 0; Index < Rig.Tape.LineCount(); ++Index) {
        if (Marked(Index)) {
            Rows.push_back(Index);
        }
    }
    EXPECT_EQ(Rows, (std::vector<std::int32_t>{27, 28, 29}));
}

TEST_F(TapeDraw, MarkIsTheLastCellOnRed) {
    Rig.Tape.SetMaxPaperCount(0);
    Rig.Tape.AddText("003");
    EXPECT_EQ(Draw(Last()), (std::vector<TCall>{{"fill", 2, 48, "", Font, Brush},
                                                {"text", 2, 48, "003" + Blanks(16), Font, Brush},
                                                {"text", 192, 48, " ", Font, clRed}}));
}

TEST_F(TapeDraw, CountRestartsAfterAClear) {
    Rig.Tape.SetMaxPaperCount(5);
    for (int I = 0; I < 40; ++I) {
        Rig.Tape.AddEntry("1", "+");
    }
    // After 40 entries the rows near the bottom are each more than 5 past the first printed one.
    ASSERT_TRUE(Marked(Last()));
    Rig.Tape.ClearLines();
    for (int I = 1; I <= 6; ++I) {
        Rig.Tape.AddEntry("2", "+");
        EXPECT_EQ(Marked(Last()), I == 6) << "printed line " << I;
    }
}

TEST_F(TapeDraw, SeparatorCutToNothingNoLongerCounts) {
    // Reformat does nothing unless the tape is shown.
    Rig.Tape.SetShowTape(true);
    Rig.Tape.SetMaxPaperCount(3);
    Rig.Tape.AddSeparator('_');
    for (int I = 0; I < 3; ++I) {
        Rig.Tape.AddEntry("1", "+");
    }
    // The separator is the first printed line, and the last entry is 3 rows below it.
    ASSERT_TRUE(Marked(Last()));
    Rig.Tape.SetLineWidth(0);
    // Re-fitting makes the separator 0 characters at width 0, which is empty. The first printed
    // line becomes the first entry, 2 rows above the last, so the mark goes.
    Rig.Tape.Reformat();
    ASSERT_EQ(Rig.Tape.Lines()[static_cast<std::size_t>(Last() - 3)], "");
    EXPECT_FALSE(Marked(Last()));
}

// The first printed line is kept up to date rather than searched for; whatever the tape went through,
// every row must be marked as a search from the top would mark it.
TEST_F(TapeDraw, MarkAgreesWithASearchFromTheTop) {
    // A fixed seed makes a failing step reproducible. Widths from -3 to 22 and maximum counts from
    // -1 to 10 cover the zero and negative cases.
    std::mt19937 Random(12345);
    Rig.Tape.SetShowTape(true);
    for (int Step = 0; Step < 300; ++Step) {
        switch (Random() % 8) {
        case 0:
            Rig.Tape.ClearLines();
            break;
        case 1:
            Rig.Tape.SetLineWidth(static_cast<std::int32_t>(Random() % 26) - 3);
            Rig.Tape.Reformat();
            break;
        case 2:
            Rig.Tape.AddSeparator('_');
            break;
        case 3:
            Rig.Tape.AddText("");
            break;
        default:
            Rig.Tape.AddEntry(std::to_string(Step), "+");
            break;
        }
        Rig.Tape.SetMaxPaperCount(static_cast<std::int32_t>(Random() % 12) - 1);
        // The lines drawn here hold only blanks, digits, '_' and '+', so a search for non-blanks
        // finds the same blank rows as drawing's skip of characters at or below ' '.
        const std::vector<std::string> Lines(Rig.Tape.Lines().begin(), Rig.Tape.Lines().end());
        std::int32_t FirstNonEmpty = -1;
        for (std::size_t J = 0; J < Lines.size() && FirstNonEmpty < 0; ++J) {
            if (!Lines[J].empty()) {
                FirstNonEmpty = static_cast<std::int32_t>(J);
            }
        }
        for (std::int32_t Index = 0; Index < static_cast<std::int32_t>(Lines.size()); ++Index) {
            // This mirrors FirstPrintedLine: below the maximum, or before any printed line,
            // counting starts from row 0.
            const std::int32_t First =
                Index >= Rig.Tape.MaxPaperCount() && FirstNonEmpty >= 0 && FirstNonEmpty <= Index ? FirstNonEmpty : 0;
            const bool Blank = Lines[static_cast<std::size_t>(Index)].find_first_not_of(' ') == std::string::npos;
            ASSERT_EQ(Marked(Index), !Blank && Index - First >= Rig.Tape.MaxPaperCount())
                << "step " << Step << " row " << Index;
        }
    }
}

} // namespace
} // namespace numvane
