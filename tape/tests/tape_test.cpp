// SPDX-License-Identifier: MIT
#include "core/number_text.h"
#include "tape/tape.h"
#include "tape_rig.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace numvane {
namespace {

using test::TTapeRig;

// Builds Count spaces, used to write the left padding of right-aligned entries.
std::string Blanks(std::size_t Count) {
    return std::string(Count, ' ');
}

// Copies every tape line, oldest first, into strings, so whole tapes can be compared with
// EXPECT_EQ.
std::vector<std::string> LinesOf(TCalcTape& Tape) {
    return {Tape.Lines().begin(), Tape.Lines().end()};
}

// --- blank paper and the line count ---

TEST(TapePaper, NothingExistsUntilFirstNeeded) {
    // Neither PrepareLines nor Reformat on an untouched tape lays paper or runs the view factory,
    // so no list exists yet.
    TTapeRig Rig(true);
    Rig.Tape.PrepareLines();
    Rig.Tape.Reformat();
    EXPECT_FALSE(Rig.Tape.ListMade());
    EXPECT_EQ(Rig.Tape.LineCount(), 0);
    EXPECT_EQ(Rig.View, nullptr);
    EXPECT_EQ(Rig.Tape.VisibleLines(), 0);
}

TEST(TapePaper, NewTapeHoldsThirtyBlankLinesAndShowsItsEnd) {
    TTapeRig Rig(true);
    // Height 160 is set before the list exists. Showing the tape then makes the list and lays the
    // blank paper.
    Rig.Tape.SetHeight(160);
    Rig.Tape.SetVisible(true);
    ASSERT_NE(Rig.View, nullptr);
    EXPECT_TRUE(Rig.View->FShown);
    EXPECT_EQ(Rig.Tape.LineCount(), 30);
    // Thirty default strings: every line of fresh paper is empty.
    EXPECT_EQ(LinesOf(Rig.Tape), std::vector<std::string>(30));
    // Client height 158 / 16 gives 9 lines: asks for row 30 - 9 + 2, which the list limits to its last page.
    EXPECT_EQ(Rig.Tape.VisibleLines(), 9);
    ASSERT_GT(Rig.View->FTopRequests, 0);
    EXPECT_EQ(Rig.View->FLastTopRequest, 23);
    // The fake view limits the requested row to LineCount minus whole rows, so the view ends on
    // the last line.
    EXPECT_EQ(Rig.View->FTopIndex, 30 - Rig.View->WholeRows());
}

TEST(TapePaper, BlankPaperIsLaidOnlyOnce) {
    // No view: the whole test runs on lines alone.
    TTapeRig Rig(false);
    Rig.Tape.AddText("001");
    Rig.Tape.PrepareLines();
    Rig.Core.ClearCalculator(); // runs PrepareLines again
    // The second PrepareLines leaves the count at 30 and the printed line at the bottom, instead
    // of laying paper again.
    EXPECT_EQ(Rig.Tape.LineCount(), 30);
    EXPECT_EQ(Rig.Tape.Lines().Back(), "001");
}

TEST(TapePaper, FirstThirtyLinesPushBlankPaperOffThenCountGrows) {
    TTapeRig Rig(false);
    for (int I = 1; I <= 32; ++I) {
        Rig.Tape.AddText(std::to_string(I));
        const std::int32_t Expected = I <= 30 ? 30 : I;
        ASSERT_EQ(Rig.Tape.LineCount(), Expected) << "after line " << I;
        ASSERT_EQ(Rig.Tape.Lines().size(), static_cast<std::size_t>(Expected));
    }
    // After 32 appends no blank paper is left, so the oldest line is the first one printed.
    EXPECT_EQ(Rig.Tape.Lines().Front(), "1");
    EXPECT_EQ(Rig.Tape.Lines().Back(), "32");
}

TEST(TapePaper, EveryAppendScrollsTheNewestLineIntoView) {
    TTapeRig Rig(true);
    Rig.Tape.SetHeight(100);
    Rig.Tape.SetVisible(true);
    for (int I = 0; I < 40; ++I) {
        Rig.Tape.AddEntry(std::to_string(I), "+");
        // Each append asks for row LineCount - VisibleLines + 2. After the view's limit, the
        // newest line still lies within the whole rows shown.
        ASSERT_EQ(Rig.View->FLastTopRequest, Rig.Tape.LineCount() - Rig.Tape.VisibleLines() + 2);
        ASSERT_GE(Rig.View->FTopIndex + Rig.View->WholeRows(), Rig.Tape.LineCount());
    }
}

TEST(TapePaper, VisibleLinesIsAtLeastThree) {
    TTapeRig Rig(true);
    // Height 20 gives a client height of 18, and 18 / 16 is one line, which VisibleLines raises to
    // its minimum of three.
    Rig.Tape.SetHeight(20);
    Rig.Tape.SetVisible(true);
    EXPECT_EQ(Rig.Tape.VisibleLines(), 3);
    Rig.View->FSampleTextHeight = 0; // a font that measures nothing must not divide by zero
    EXPECT_EQ(Rig.Tape.VisibleLines(), 3);
}

// --- building lines ---

TEST(TapeLines, EachBuilderMakesItsLine) {
    // One builder call: Kind picks AddEntry, AddText or AddSeparator, and for a separator Text[0]
    // is the repeated character.
    struct TCase {
        const char* Name;
        std::int32_t Width;
        int Kind; // 0 entry, 1 text, 2 separator
        std::string Text;
        std::string Operator;
        std::string Expected;
    };
    // An entry is padded on the left to the line width: "12.50 +" is 7 characters, so width 20
    // adds 13 blanks. A longer entry (19 nines + " +" = 21) is kept whole. Widths of 0 or below
    // add no padding and give an empty separator.
    const std::vector<TCase> Cases = {
        {"entry_12_50_plus", 20, 0, "12.50", "+", Blanks(13) + "12.50 +"},
        {"entry_5_equals", 20, 0, "5", "=", Blanks(17) + "5 ="},
        {"entry_19_chars_not_cut", 20, 0, std::string(19, '9'), "+", std::string(19, '9') + " +"},
        {"entry_after_clear_entry", 20, 0, "", "=", Blanks(19) + "="},
        {"entry_longer_operator", 20, 0, "5", "**", Blanks(17) + "5 **"},
        {"entry_width_0", 0, 0, "12.50", "+", "12.50 +"},
        {"entry_width_negative", -4, 0, "1", "-", "1 -"},
        {"text_item_count", 20, 1, "003", "", "003"},
        {"separator", 20, 2, "_", "", std::string(20, '_')},
        {"separator_width_0", 0, 2, "_", "", ""},
        {"separator_width_negative", -1, 2, "=", "", ""},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A fresh rig per case means Back is always the line just added, and the count stays at
        // the 30 lines of blank paper.
        TTapeRig Rig(false);
        Rig.Tape.SetLineWidth(Case.Width);
        if (Case.Kind == 0) {
            Rig.Tape.AddEntry(Case.Text, Case.Operator);
        } else if (Case.Kind == 1) {
            Rig.Tape.AddText(Case.Text);
        } else {
            Rig.Tape.AddSeparator(Case.Text[0]);
        }
        EXPECT_EQ(Rig.Tape.Lines().Back(), Case.Expected);
        EXPECT_EQ(Rig.Tape.LineCount(), 30);
    }
}

TEST(TapeLines, CoreWritesTheTapeOfFivePlusThree) {
    TTapeRig Rig(false);
    // ClearCalculator lays the paper first, so the five printed lines replace blank lines and the
    // count stays 30.
    Rig.Core.ClearCalculator();
    for (TCalculatorButton B : {cbtDigit5, cbtPlus, cbtDigit3, cbtEquals}) {
        Rig.Core.ProcessButton(B);
    }
    const std::vector<std::string> Lines = LinesOf(Rig.Tape);
    // The last five lines are the two entries, the item count "002", the total "8.00 *" and a
    // separator as wide as the line.
    const std::vector<std::string> Last(Lines.end() - 5, Lines.end());
    EXPECT_EQ(Last, (std::vector<std::string>{Blanks(17) + "5 +", Blanks(17) + "3 =", "002", Blanks(14) + "8.00 *",
                                              std::string(20, '_')}));
    EXPECT_EQ(Lines.size(), 30u);
}

TEST(TapeLines, EachLineKeepsTheKindItWasPrintedAs) {
    TTapeRig Rig(false);
    Rig.Core.ClearCalculator();
    // The times key and the total print the same mark; only the kind tells them apart.
    for (TCalculatorButton B : {cbtDigit5, cbtTimes, cbtDigit3, cbtEquals}) {
        Rig.Core.ProcessButton(B);
    }
    const TTapeLines& Lines = Rig.Tape.Lines();
    ASSERT_EQ(Lines.size(), 30u);
    const std::vector<TTapeLineKind> Expected = {TTapeLineKind::Blank, TTapeLineKind::Entry, TTapeLineKind::Entry,
                                                 TTapeLineKind::Text,  TTapeLineKind::Total, TTapeLineKind::Separator};
    std::vector<TTapeLineKind> Kinds;
    // Index 24 starts the last six lines: one remaining blank line, then the five printed ones.
    for (std::size_t I = 24; I < Lines.size(); ++I) {
        Kinds.push_back(Lines.Kind(I));
    }
    EXPECT_EQ(Kinds, Expected);
    EXPECT_EQ(Lines[26], Blanks(17) + "3 =");
    EXPECT_EQ(Lines[28], Blanks(13) + "15.00 *");
    // A re-fit keeps the kinds; a clear makes every line blank paper again.
    Rig.Tape.SetLineWidth(16);
    Rig.Tape.Reformat();
    EXPECT_EQ(Lines.Kind(28), TTapeLineKind::Total);
    // ClearLines empties every line and also resets every kind to Blank.
    Rig.Tape.ClearLines();
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        EXPECT_EQ(Lines.Kind(I), TTapeLineKind::Blank) << I;
    }
}

// Lines put back from an earlier run are appended as printing appends them, but nobody is told they
// were printed, and the view hears of them once.
TEST(TapeRestore, RestoredLinesAreAppendedAsPrintedWithoutTellingObservers) {
    // Counts LineAdded calls, to show that restoring prints nothing to observers.
    class TCounter final : public TTapeObserver {
    public:
        int Added = 0;
        void LineAdded(TTapeLineKind, std::string_view) override { ++Added; }
    };
    struct TCase {
        const char* Name;
        int Count;
        std::int32_t LineCount;
    } const Cases[] = {{"fewer_than_the_paper", 3, 30}, {"exactly_the_paper", 30, 30}, {"more", 45, 45}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        TTapeRig Rig(true);
        Rig.Tape.SetHeight(100);
        Rig.Tape.SetVisible(true);
        TCounter Counter;
        Rig.Tape.AddObserver(Counter);
        const int ChangesBefore = Rig.View->FLinesChanged;
        TTapeLines Printed;
        for (int I = 0; I < C.Count; ++I) {
            // Kinds alternate, so the last line's kind proves order and kind survive. Count 3 ends
            // on index 2 (Text), Count 30 on index 29 (Total).
            Printed.PushBack(std::to_string(I), I % 2 == 0 ? TTapeLineKind::Text : TTapeLineKind::Total);
        }
        Rig.Tape.RestorePrinted(std::move(Printed));
        EXPECT_EQ(Counter.Added, 0);
        // The whole batch reaches the view as a single LinesChanged.
        EXPECT_EQ(Rig.View->FLinesChanged, ChangesBefore + 1);
        EXPECT_EQ(Rig.Tape.LineCount(), C.LineCount);
        const TTapeLines& Lines = Rig.Tape.Lines();
        ASSERT_EQ(Lines.size(), static_cast<std::size_t>(C.LineCount));
        EXPECT_EQ(Lines.Back(), std::to_string(C.Count - 1));
        EXPECT_EQ(Lines.Kind(Lines.size() - 1), C.Count % 2 == 0 ? TTapeLineKind::Total : TTapeLineKind::Text);
        // The restored lines occupy the bottom Count rows, e.g. 30 - 3 = 27. Only when paper
        // remains is there a blank line above them.
        const std::size_t FirstPrinted = Lines.size() - static_cast<std::size_t>(C.Count);
        EXPECT_EQ(Lines[FirstPrinted], "0");
        if (FirstPrinted > 0) {
            EXPECT_EQ(Lines.Kind(FirstPrinted - 1), TTapeLineKind::Blank);
        }
        EXPECT_GE(Rig.View->FTopIndex + Rig.View->WholeRows(), Rig.Tape.LineCount());
        // Printing goes on below them.
        Rig.Tape.AddText("next");
        // Ordinary printing after a restore notifies the observer again.
        EXPECT_EQ(Counter.Added, 1);
        EXPECT_EQ(Rig.Tape.Lines().Back(), "next");
        // Counter is destroyed before Rig at the end of each pass, so it is removed first and the
        // tape is not left registered with an object that no longer exists.
        Rig.Tape.RemoveObserver(Counter);
    }
}

// --- clearing and text ---

TEST(TapeClear, KeepsTheCountAndEmptiesEveryLine) {
    TTapeRig Rig(false);
    // 35 appends grow the tape past its 30 lines of paper.
    for (int I = 0; I < 35; ++I) {
        Rig.Tape.AddEntry("1", "+");
    }
    // Clearing keeps all 35 lines and only empties them.
    Rig.Tape.ClearLines();
    EXPECT_EQ(Rig.Tape.LineCount(), 35);
    EXPECT_EQ(LinesOf(Rig.Tape), std::vector<std::string>(35));
    std::string Expected;
    for (int I = 0; I < 35; ++I) {
        Expected += "\r\n";
    }
    // Text writes every line followed by CR LF, so 35 empty lines give 35 CR LF pairs.
    EXPECT_EQ(Rig.Tape.Text(), Expected);
    // New lines take the place of the empty lines at the top.
    Rig.Tape.AddText("001");
    // An append onto cleared lines replaces an empty line at the top, so the count stays 35.
    EXPECT_EQ(Rig.Tape.LineCount(), 35);
    EXPECT_EQ(Rig.Tape.Lines().Back(), "001");
}

TEST(TapeClear, ClearTapeKeyEmptiesTheLinesAndScrolls) {
    TTapeRig Rig(true);
    Rig.Tape.SetHeight(100);
    Rig.Tape.SetVisible(true);
    Rig.Tape.SetShowTape(true);
    Rig.Core.ClearCalculator();
    Rig.Tape.AddText("x");
    // Requests is recorded before the key so that only the key's own scroll request is counted.
    const std::int64_t Requests = Rig.View->FTopRequests;
    Rig.Core.ProcessButton(cbtClearTape);
    EXPECT_EQ(LinesOf(Rig.Tape), std::vector<std::string>(30));
    // The clear-tape key asks for exactly one new top row after emptying the lines.
    EXPECT_EQ(Rig.View->FTopRequests, Requests + 1);
}

TEST(TapeText, EveryLineFollowedByCrLfOldestFirst) {
    TTapeRig Rig(false);
    Rig.Tape.AddText("001");
    Rig.Tape.AddSeparator('_');
    std::string Expected;
    // Two printed lines replaced two of the 30 blank lines, leaving 28 empty lines first.
    for (int I = 0; I < 28; ++I) {
        Expected += "\r\n";
    }
    Expected += "001\r\n" + std::string(20, '_') + "\r\n";
    EXPECT_EQ(Rig.Tape.Text(), Expected);
}

// --- fitting to a new width ---

TEST(TapeReformat, FitsEachKindOfLine) {
    struct TCase {
        const char* Name;
        std::string Line;
        std::int32_t NewWidth;
        std::string Expected;
    };
    // Entries that start with a blank gain or lose leading blanks: 13 blanks + "12.50 +" at width
    // 15 loses 5. An entry with only 2 blanks cannot lose 5, so it is left unchanged. A line of
    // one repeated non-digit is rebuilt at the new width. A line starting "0." is padded only when
    // widened. Other lines stay as they are.
    const std::vector<TCase> Cases = {
        {"entry_narrowed_loses_blanks", Blanks(13) + "12.50 +", 15, Blanks(8) + "12.50 +"},
        {"entry_narrowed_without_enough_blanks", "  " + std::string(16, '1') + " +", 15,
         "  " + std::string(16, '1') + " +"},
        {"entry_narrowed_to_0_unchanged", Blanks(13) + "12.50 +", 0, Blanks(13) + "12.50 +"},
        {"entry_widened_gets_blanks", Blanks(13) + "12.50 +", 24, Blanks(17) + "12.50 +"},
        // 15 characters are kept inside the line, 16 on the heap: the move between them keeps the text.
        {"entry_widened_from_15_to_16", Blanks(8) + "12.50 +", 16, Blanks(9) + "12.50 +"},
        {"entry_narrowed_from_16_to_15", Blanks(9) + "12.50 +", 15, Blanks(8) + "12.50 +"},
        {"blank_line_to_negative_width_empty", Blanks(4), -3, ""},
        {"separator_narrowed", std::string(20, '_'), 15, std::string(15, '_')},
        {"separator_widened", std::string(15, '_'), 20, std::string(20, '_')},
        {"separator_to_width_0_empty", std::string(20, '_'), 0, ""},
        {"separator_to_negative_width_empty", std::string(20, '='), -3, ""},
        {"minus_separator_widened", std::string(5, '-'), 8, std::string(8, '-')},
        {"item_count_narrowed", "003", 2, "003"},
        {"item_count_widened", "003", 20, "003"},
        {"uniform_digits_not_a_separator", "000", 20, "000"},
        {"minus_entry_widened", "-5.00 +", 20, "-5.00 +"},
        {"digit_entry_widened", "12.50 +", 20, "12.50 +"},
        {"zero_point_entry_widened", "0.50 +", 20, Blanks(14) + "0.50 +"},
        {"zero_point_entry_narrowed", "0.50 +", 3, "0.50 +"},
        {"single_character", "x", 4, "xxxx"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTapeRig Rig(false);
        // Reformat does nothing while the tape is hidden, so each case turns the tape on first.
        Rig.Tape.SetShowTape(true);
        Rig.Tape.AddText(Case.Line);
        Rig.Tape.SetLineWidth(Case.NewWidth);
        Rig.Tape.Reformat();
        EXPECT_EQ(Rig.Tape.Lines().Back(), Case.Expected);
        // The blank lines above stay empty: empty lines are never padded.
        EXPECT_EQ(Rig.Tape.Lines().Front(), "");
    }
}

TEST(TapeReformat, NarrowingAndWideningBackRestoresTheTape) {
    // Going from 20 to 15 and back removes and restores the same 5 blanks and rebuilds the
    // separator from its character. "003" is never touched.
    TTapeRig Rig(false);
    Rig.Tape.SetShowTape(true);
    Rig.Tape.AddEntry("12.50", "+");
    Rig.Tape.AddText("003");
    Rig.Tape.AddSeparator('_');
    const std::vector<std::string> Before = LinesOf(Rig.Tape);
    Rig.Tape.SetLineWidth(15);
    Rig.Tape.Reformat();
    Rig.Tape.SetLineWidth(20);
    Rig.Tape.Reformat();
    EXPECT_EQ(LinesOf(Rig.Tape), Before);
}

TEST(TapeReformat, DoesNothingWhileHiddenOrWithoutWindow) {
    struct TCase {
        const char* Name;
        bool ShowTape;
        bool HasWindow;
        bool Changes;
    };
    const std::vector<TCase> Cases = {
        {"shown_with_window", true, true, true},
        {"show_tape_off", false, true, false},
        {"no_window", true, false, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TTapeRig Rig(true);
        Rig.Tape.SetHeight(100);
        Rig.Tape.SetVisible(true);
        Rig.View->FHasWindow = Case.HasWindow;
        Rig.Tape.SetShowTape(Case.ShowTape);
        // The separator is printed 20 wide, so the length shows whether a pass ran at width 10.
        Rig.Tape.AddSeparator('_');
        const std::int64_t Requests = Rig.View->FTopRequests;
        Rig.Tape.SetLineWidth(10);
        Rig.Tape.Reformat();
        EXPECT_EQ(Rig.Tape.Lines().Back().size(), Case.Changes ? 10u : 20u);
        // A pass that runs also makes exactly one scroll request; a skipped pass makes none.
        EXPECT_EQ(Rig.View->FTopRequests, Requests + (Case.Changes ? 1 : 0));
    }
}

// One full pass of the four re-fitting rules, written plainly, as the reference for the tape's
// shortcut that skips a pass when the width has not changed since the lines were last fitted.
void ReferenceRefit(std::vector<std::string>& Lines, std::int64_t Width) {
    for (std::string& Line : Lines) {
        // Empty lines, i.e. blank paper, never change.
        if (Line.empty()) {
            continue;
        }
        // D is how far the width exceeds the line. Signed 64-bit math keeps negative widths from
        // wrapping around.
        const std::int64_t D = Width - static_cast<std::int64_t>(Line.size());
        const bool Uniform = Line.find_first_not_of(Line.front()) == std::string::npos;
        // Right-aligned line: pad by D, or cut -D leading blanks only if at least that many exist.
        // For 13 blanks + "12.50 +" at width 15, D = -5 and the first non-blank is at 13, so 5
        // blanks go.
        if (Line.front() == ' ') {
            if (D >= 0) {
                Line.insert(0, static_cast<std::size_t>(D), ' ');
            } else if (Line.find_first_not_of(' ') >= static_cast<std::size_t>(-D)) {
                Line.erase(0, static_cast<std::size_t>(-D));
            }
        } else if (Uniform && (Line.front() < '0' || Line.front() > '9')) {
            Line.assign(Width > 0 ? static_cast<std::size_t>(Width) : 0, Line.front());
        } else if (D >= 0 && Line.starts_with("0.")) {
            Line.insert(0, static_cast<std::size_t>(D), ' ');
        }
    }
}

TEST(TapeReformat, RepeatedRefitsAgreeWithAFullPassEveryTime) {
    TTapeRig Rig(false);
    Rig.Tape.SetShowTape(true);
    Rig.Tape.PrepareLines();
    std::vector<std::string> Expected = LinesOf(Rig.Tape);
    // A fixed seed makes every failing step reproducible. Next advances a linear congruential
    // generator and drops the low 8 bits before taking the modulus.
    std::uint32_t Seed = 12345;
    const auto Next = [&Seed](std::uint32_t Bound) {
        Seed = Seed * 1664525u + 1013904223u;
        return (Seed >> 8) % Bound;
    };
    const std::vector<std::string> Texts = {"", "5", "12.50", "-3.00", "0.25", "1234567890123456789", "007"};
    for (int Step = 0; Step < 3000; ++Step) {
        SCOPED_TRACE(Step);
        // Results 0 to 2 append, 3 changes the width, and 4 and 5 reformat, so a reformat is drawn
        // twice as often as each other action.
        switch (Next(6)) {
        case 0:
            Rig.Tape.AddEntry(Texts[Next(static_cast<std::uint32_t>(Texts.size()))], "+");
            break;
        case 1:
            Rig.Tape.AddText(Texts[Next(static_cast<std::uint32_t>(Texts.size()))]);
            break;
        case 2:
            Rig.Tape.AddSeparator(Next(2) == 0 ? '_' : '-');
            break;
        case 3:
            // Widths change while hidden too, so lines of other widths meet a later pass.
            Rig.Tape.SetShowTape(Next(4) != 0);
            // The widths drawn run from -2 to 21, covering zero and negative widths.
            Rig.Tape.SetLineWidth(static_cast<std::int32_t>(Next(24)) - 2);
            continue;
        default:
            Rig.Tape.Reformat();
            // A hidden tape skips its pass, so the reference is applied only when the tape is
            // shown.
            if (Rig.Tape.ShowTape()) {
                ReferenceRefit(Expected, Rig.Tape.LineWidth());
            }
            ASSERT_EQ(LinesOf(Rig.Tape), Expected);
            continue;
        }
        // Appends are mirrored from what the tape stored: their own rules are tested above.
        Expected = [&] {
            std::vector<std::string> Lines = Expected;
            Lines.emplace_back(Rig.Tape.Lines().Back());
            if (Lines.size() > Rig.Tape.Lines().size()) {
                Lines.erase(Lines.begin());
            }
            return Lines;
        }();
    }
}

// --- properties and the view ---

TEST(TapeProperties, KeptWhileHiddenAndForwardedWhileShown) {
    TTapeRig Rig(true);
    // Height and colour set before any list exists are stored by the tape alone, and Width reads
    // 0.
    Rig.Tape.SetHeight(120);
    Rig.Tape.SetColor(clWhite);
    EXPECT_EQ(Rig.Tape.Height(), 120);
    EXPECT_EQ(Rig.Tape.Width(), 0);
    EXPECT_EQ(Rig.View, nullptr); // none of these makes the list

    Rig.Tape.SetVisible(true);
    ASSERT_NE(Rig.View, nullptr);
    EXPECT_EQ(Rig.View->FColor, clWhite);
    EXPECT_EQ(Rig.View->Height(), 120);
    // SetBounds takes left, top, width and height, so 188 and 261 come back as Width and Height.
    Rig.Tape.SetBounds(4, 4, 188, 261);
    EXPECT_EQ(Rig.Tape.Height(), 261);
    EXPECT_EQ(Rig.Tape.Width(), 188);
    EXPECT_EQ(Rig.Tape.Top(), 4);
    Rig.Tape.SetColor(clRed);
    EXPECT_EQ(Rig.View->FColor, clRed);

    // While hidden, Width reads 0 and new height and colour are kept by the tape without reaching
    // the list.
    Rig.Tape.SetVisible(false);
    EXPECT_FALSE(Rig.View->FShown);
    EXPECT_EQ(Rig.Tape.Width(), 0);
    Rig.Tape.SetHeight(90); // kept, the hidden list keeps its size
    Rig.Tape.SetColor(clBlue);
    EXPECT_EQ(Rig.View->Height(), 261);
    EXPECT_EQ(Rig.View->FColor, clRed);
    EXPECT_EQ(Rig.Tape.Height(), 90);

    // Showing again passes the kept height of 90 on to the list.
    Rig.Tape.SetVisible(true);
    EXPECT_TRUE(Rig.View->FShown);
    EXPECT_EQ(Rig.View->Height(), 90);
}

TEST(TapeProperties, HiddenTapeStillTakesLines) {
    TTapeRig Rig(true);
    // An append makes the list so it can take the line, but does not show it.
    Rig.Tape.AddEntry("5", "+");
    ASSERT_NE(Rig.View, nullptr);
    EXPECT_FALSE(Rig.View->FShown);
    EXPECT_EQ(Rig.Tape.Lines().Back(), Blanks(17) + "5 +");
}

TEST(TapeProperties, HeadlessTapeWorksWithoutAView) {
    // Without a view factory, every view call does nothing, yet lines are still built and fitted,
    // and VisibleLines and Top read 0.
    TTapeRig Rig(false);
    Rig.Tape.SetVisible(true);
    Rig.Tape.SetBounds(0, 0, 100, 100);
    Rig.Tape.SetTopIndex(5);
    Rig.Tape.SetShowTape(true);
    Rig.Tape.AddSeparator('_');
    Rig.Tape.SetLineWidth(5);
    Rig.Tape.Reformat();
    EXPECT_EQ(Rig.Tape.Lines().Back(), "_____");
    EXPECT_EQ(Rig.Tape.VisibleLines(), 0);
    EXPECT_EQ(Rig.Tape.Top(), 0);
}

} // namespace
} // namespace numvane
