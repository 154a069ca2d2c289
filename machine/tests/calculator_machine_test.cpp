// SPDX-License-Identifier: MIT
#include "core/number_text.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "tape/tape_observer.h"
#include "testing/machine_setup.h"
#include "testing/recording_host.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numvane {
namespace {

using test::TRecordingHost;

// Every notification of a tape, in order, as text: "+ <line>" for an entry, "* <line>" for a total, "t <line>"
// for a text line, "_ <line>" for a separator, "clear" for a clear.
class TRecordingObserver final : public TTapeObserver {
public:
    // Any kind other than Entry, Total or Text, separators included, falls through to the "_ "
    // mark, so every other kind is recorded with "_ ".
    void LineAdded(TTapeLineKind Kind, std::string_view Line) override {
        const char* Mark = Kind == TTapeLineKind::Entry   ? "+ "
                           : Kind == TTapeLineKind::Total ? "* "
                           : Kind == TTapeLineKind::Text  ? "t "
                                                          : "_ ";
        // The line arrives as a view, so it is copied into a std::string before it is kept past
        // the call.
        Events.push_back(Mark + std::string(Line));
    }
    // A clear carries no text, so it is recorded as the bare word "clear".
    void LinesCleared() override { Events.emplace_back("clear"); }

    std::vector<std::string> Events;
};

// A machine as the command-line tool runs it: the tape shown at 20 characters, cleared, ready.
class CalculatorMachineTest : public ::testing::Test {
protected:
    void SetUp() override { test::StartWithTape(Machine); }

    void TypeAll(std::u32string_view Text) { test::TypeAll(Machine, Text); }

    // The host holds the display padded to the display width; Unpadded lets cases compare against
    // plain texts such as "8.00".
    std::string Shown() const { return test::Unpadded(Host.Display()); }

    TRecordingHost Host;
    TMemoryClipboard Clipboard;
    // Members are built in declaration order, so Host and Clipboard exist before the machine that
    // is built from them.
    TCalculatorMachine Machine{Host, Clipboard};
};

// Built without StartHeadless, the machine must already hold the options' defaults and a hidden
// tape that has made no line list yet, and no button may be invalidated.
TEST(CalculatorMachineDefaults, MadeWithTheControlsDefaultsAndAHiddenTapeWithoutAList) {
    TRecordingHost Host;
    TMemoryClipboard Clipboard;
    TCalculatorMachine Machine(Host, Clipboard);
    EXPECT_EQ(Machine.Core().Decimals(), 2);
    EXPECT_EQ(Machine.Options(), DefaultCalculatorOptions);
    EXPECT_EQ(Machine.Core().TapeSeparatorChar(), '_');
    EXPECT_FALSE(Machine.Core().Engine().PercentApart());
    EXPECT_FALSE(Machine.Tape().ShowTape());
    EXPECT_FALSE(Machine.Tape().Visible());
    EXPECT_FALSE(Machine.Tape().ListMade());
    EXPECT_EQ(Machine.Tape().Color(), clWindow);
    EXPECT_EQ(Machine.Tape().MaxPaperCount(), TCalcTape::DefaultMaxPaperCount);
    // The tape's operator column is tied to the display's blank operator text, which is what keeps
    // the number columns of the tape and the display aligned in the layout checked below.
    EXPECT_EQ(TCalculatorMachine::OperatorWidth, static_cast<std::int32_t>(BlankOperatorText.size()));
    EXPECT_TRUE(Host.FInvalidated.empty()) << "making the machine presses nothing";
}

TEST_F(CalculatorMachineTest, TheCoreAndTheTapeAreWiredBothWays) {
    TypeAll(U"5+3=");
    EXPECT_EQ(Shown(), "8.00");
    const auto& Lines = Machine.Tape().Lines();
    // The roll is 30 lines here: the five printed lines (two entries, the item count, the total
    // and the separator) take indices 25 to 29, and blank paper fills the rest.
    ASSERT_EQ(Lines.size(), 30u);
    // The operator column is as wide as the display's blank operator text: the number ends two columns
    // before the end, as the display's does.
    EXPECT_EQ(Lines[25], std::string(17, ' ') + "5 +");
    EXPECT_EQ(Lines[26], std::string(17, ' ') + "3 =");
    // The item count line: two entries, written with three digits.
    EXPECT_EQ(Lines[27], "002");
    // 14 blanks, "8.00" and " *" make the 20 characters of the tape width, the same right edge as
    // an entry line: 17 blanks, "5" and " +".
    EXPECT_EQ(Lines[28], std::string(14, ' ') + "8.00 *");
    EXPECT_EQ(Lines[29], std::string(20, '_'));
    // A tape line recalls into the same core.
    EXPECT_TRUE(Machine.RecallLine(25));
    EXPECT_EQ(Machine.Core().Operand(), 5);
}

TEST_F(CalculatorMachineTest, OptionsKeepTheirCopiesInStep) {
    struct TCase {
        const char* Name;
        TCalculatorOptions Options;
        bool ShowTape;
        bool PercentApart;
    };
    const TCase Cases[] = {
        {"nothing", {}, false, false},
        {"tape", {coShowTape}, true, false},
        {"percent_apart", {coShowSeparatePercent}, false, true},
        {"both", {coShowTape, coShowSeparatePercent, coShowItemCount}, true, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The cases run in order on one machine, so each also checks that flags the previous case
        // turned on are turned off again, as "percent_apart" does for the tape.
        Machine.SetOptions(Case.Options);
        EXPECT_EQ(Machine.Options(), Case.Options);
        EXPECT_EQ(Machine.Core().Options(), Case.Options);
        EXPECT_EQ(Machine.Tape().ShowTape(), Case.ShowTape);
        EXPECT_EQ(Machine.Tape().Visible(), Case.ShowTape);
        EXPECT_EQ(Machine.Core().Engine().PercentApart(), Case.PercentApart);
    }
}

// A hidden tape puts off making its line list; the first printed line forces it.
TEST(CalculatorMachineStart, AHiddenTapeMakesItsListOnlyWhenALineComes) {
    TRecordingHost Host;
    TMemoryClipboard Clipboard;
    TCalculatorMachine Machine(Host, Clipboard);
    // StartHeadless sets both the tape line width and the display padding to 16.
    Machine.StartHeadless(16);
    EXPECT_FALSE(Machine.Tape().ListMade());
    EXPECT_EQ(Machine.Tape().LineWidth(), 16);
    EXPECT_EQ(Host.Display(), PadDisplayText("0", 16)) << "cleared, the display shows an unformatted 0";
    Machine.Press(cbtDigit7);
    Machine.Press(cbtPlus);
    ASSERT_TRUE(Machine.Tape().ListMade());
    // 13 blanks, "7" and " +" fill the 16-character width.
    EXPECT_EQ(Machine.Tape().Lines().Back(), std::string(13, ' ') + "7 +");
}

TEST_F(CalculatorMachineTest, TypedCharactersPressCopyAndPaste) {
    // r takes the reciprocal: 1 / 12.5 = 0.08, shown with the two default decimals.
    TypeAll(U"12.5r");
    EXPECT_EQ(Shown(), "0.08");
    Machine.Type(U'\x03');
    EXPECT_EQ(Clipboard.Text(), Host.Display()) << "Ctrl+C copies the display, padding included";
    Clipboard.SetText("7*6=");
    // Character 0x16, typed by Ctrl+V, pastes: the clipboard's "7*6=" gives 42.00.
    Machine.Type(U'\x16');
    EXPECT_EQ(Shown(), "42.00");
    TypeAll(U"R ,x\t");
    EXPECT_EQ(Shown(), "42.00") << "unmapped characters do nothing";
}

TEST_F(CalculatorMachineTest, VirtualKeysPressWhatTheMapGives) {
    struct TCase {
        const char* Name;
        TVirtualKey Key;
        TKeyModifiers Modifiers;
        TKeyStage Stage;
        TCalculatorButton Expected; // cbtNone: nothing pressed
    };
    const TCase Cases[] = {
        {"enter_with_shift", TVirtualKey::Return, {kmShift}, TKeyStage::BeforeKeyDown, cbtEquals},
        {"ctrl_m", TVirtualKey::M, {kmCtrl}, TKeyStage::BeforeKeyDown, cbtMemoryStore},
        {"delete", TVirtualKey::Delete, {}, TKeyStage::AfterKeyDown, cbtClearEntry},
        {"delete_with_shift", TVirtualKey::Delete, {kmShift}, TKeyStage::AfterKeyDown, cbtNone},
        {"f9_at_the_wrong_stage", TVirtualKey::F9, {}, TKeyStage::BeforeKeyDown, cbtNone},
        {"enter_with_alt", TVirtualKey::Return, {kmAlt}, TKeyStage::BeforeKeyDown, cbtNone},
    };
    Machine.Type(U'5'); // = as the first key would report the C it acts as
    std::vector<TCalculatorButton> Pressed;
    // The hook records each button the core presses, so each case can see exactly which button a
    // key produced.
    Machine.Core().SetOnButtonPressed([&](TCalculatorButton Button) { Pressed.push_back(Button); });
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Pressed.clear();
        // KeyDown reports true only when the map gave a button; the cases show that Shift and Alt
        // are not ignored, and that F9 gives nothing at BeforeKeyDown.
        EXPECT_EQ(Machine.KeyDown(Case.Key, Case.Modifiers, Case.Stage), Case.Expected != cbtNone);
        EXPECT_EQ(Pressed, Case.Expected == cbtNone ? std::vector<TCalculatorButton>{}
                                                    : std::vector<TCalculatorButton>{Case.Expected});
    }
}

TEST_F(CalculatorMachineTest, CopyWithoutADisplayWindowGivesAnEmptyText) {
    Clipboard.SetText("before");
    // With no display window there is nothing to read, so the copy puts an empty text on the
    // clipboard, replacing "before".
    Host.FDisplayWindow = false;
    Machine.CopyDisplayText();
    EXPECT_EQ(Clipboard.Text(), "");
}

TEST_F(CalculatorMachineTest, PasteOfAnEmptyClipboardChangesNothing) {
    TypeAll(U"5+4");
    // The invalidation list is compared whole, so any press made by the empty paste would show.
    const std::vector<TCalculatorButton> Before = Host.FInvalidated;
    Machine.Paste();
    // The pending "5+4" is left alone because no reset happened, so = still gives 9.00.
    EXPECT_EQ(Shown(), "4");
    EXPECT_EQ(Host.FInvalidated, Before);
    TypeAll(U"=");
    EXPECT_EQ(Shown(), "9.00") << "the calculation goes on";
}

TEST_F(CalculatorMachineTest, PasteResetsThenTypesTheAcceptedCharacters) {
    struct TCase {
        const char* Name;
        std::string Text;
        char Separator;
        std::string Shown;
    };
    const TCase Cases[] = {
        {"sum_with_noise", "Total: 1,250.5 + 2\r\n=", '.', "1252.50"},
        {"minus_first_is_an_operation", "-5=", '.', "-5.00"},
        {"comma_locale_types_the_comma", "2,5*2=", ',', "5,00"},
        {"nothing_acceptable_still_resets", "abc", '.', "0"},
        {"no_r_or_at_sign", "16@r", '.', "16"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The host's separator decides which decimal mark the paste accepts; in
        // "comma_locale_types_the_comma" 2,5 * 2 gives 5,00.
        Host.FSeparator = Case.Separator;
        // "9+" is left pending before each paste; the results show that the paste discards it:
        // "-5=" gives -5.00, which is 0 - 5, not 9 - 5.
        TypeAll(U"9+");
        Clipboard.SetText(Case.Text);
        Machine.Paste();
        // In "sum_with_noise" the letters, blanks and the grouping comma are skipped, giving
        // 1250.5 + 2 = 1252.50; in "no_r_or_at_sign" the paste drops @ and r, so 16 stays.
        EXPECT_EQ(Shown(), Case.Shown);
    }
}

// SetText also resets first, but unlike a paste it filters nothing: "16@" takes the root to 4.00,
// Esc (0x1B) clears "5+5" on the way, and typing stops at the first zero character, so "12", zero,
// "3" shows 12.
TEST_F(CalculatorMachineTest, SetTextResetsAndTypesEveryCharacterUpToAZero) {
    struct TCase {
        const char* Name;
        std::u32string Text;
        std::string Shown;
    };
    const TCase Cases[] = {
        {"sum", U"2+3=", "5.00"},
        {"stops_at_zero", std::u32string(U"12") + U'\0' + U"3", "12"},
        {"escape_clears_on_the_way",
         U"5+5\x1b"
         U"7=",
         "7.00"},
        {"unfiltered_reciprocal_and_root", U"16@", "4.00"},
        {"empty_only_resets", U"", "0"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // As in the paste cases, a pending "9+" makes the reset visible: "empty_only_resets" shows
        // 0.
        TypeAll(U"9+");
        Machine.SetText(Case.Text);
        EXPECT_EQ(Shown(), Case.Shown);
    }
}

TEST_F(CalculatorMachineTest, TheKeyPressEventSeesEveryCharacterFirst) {
    std::u32string Seen;
    // The handler gets the character by reference: it may replace it (x becomes 7) or set it to 0,
    // after which the character presses nothing.
    Machine.SetOnKeyPress([&](char32_t& Character) {
        Seen += Character;
        if (Character == U'x') {
            Character = U'7';
        } else if (Character == U'1') {
            Character = 0;
        }
    });
    // Typed one by one: x becomes 7 and the 1 is dropped, so 7+ is pending.
    TypeAll(U"x1+");
    Clipboard.SetText("2 1=");
    // The text resets and types x (as 7), then 0x16 pastes; the paste resets again and filters "2
    // 1=" to "21=" before the handler sees it, and the dropped 1 leaves 2=.
    Machine.SetText(U"x\x16");
    EXPECT_EQ(Seen, U"x1+x\x16"
                    U"21=")
        << "typed, set as text, then pasted (filtered)";
    EXPECT_EQ(Shown(), "2.00") << "the paste cleared; its 1 was taken away";
}

TEST_F(CalculatorMachineTest, APasteOrAWindowTextIsOneTypingBatch) {
    std::vector<bool> Batches;
    std::vector<bool> TypingWhenPressed;
    bool Typing = false;
    Machine.SetOnTypingBatch([&](bool Value) {
        Typing = Value;
        Batches.push_back(Value);
    });
    Machine.Core().SetOnButtonPressed([&](TCalculatorButton) { TypingWhenPressed.push_back(Typing); });

    // A single typed key is no batch, so its press comes while Typing is still false.
    Machine.Type(U'1');
    Clipboard.SetText("2+");
    // One batch covers the whole window text, the paste it types included: the four presses after
    // the first all come inside it.
    Machine.SetText(U"3\x16"
                    U"4");
    EXPECT_EQ(Batches, (std::vector<bool>{true, false})) << "the paste within the text is no second batch";
    EXPECT_EQ(TypingWhenPressed, (std::vector<bool>{false, true, true, true, true}));

    Clipboard.SetText("");
    Machine.Paste();
    EXPECT_EQ(Batches.size(), 2u) << "an empty clipboard starts no batch";

    // A failure in the user's handler is a failure of the press, not of the program: the error shows, the
    // character does nothing, nothing leaves the machine (it runs from the event loop), and the batch ends.
    Machine.SetOnKeyPress([](char32_t&) { throw std::runtime_error("handler"); });
    EXPECT_NO_THROW(Machine.SetText(U"5"));
    EXPECT_EQ(Shown(), "******");
    // The window text reset the entry to 0, and the 5 it carried pressed nothing.
    EXPECT_EQ(Machine.Core().EntryText(), "0");
    EXPECT_EQ(Batches, (std::vector<bool>{true, false, true, false}));
}

// With a scheduler a paste or window text is typed a slice at a time: the first at once, the rest by TypeSlice
// after the scheduler was asked; the presses, the display and the tape are those of typing it at once, the
// batch spans all slices, and a paste typed by the window text runs before the rest of it.
TEST_F(CalculatorMachineTest, SlicedTypingPressesWhatTypingAtOnceDoes) {
    // Esc comes first and clears, so both machines start the text from the same state.
    std::u32string Text = U"\x1b";
    for (int I = 0; I < 2000; ++I) {
        Text += I % 50 == 7 ? U"\x16" : I % 3 == 0 ? U"12.5*" : U"7+";
    }
    Text += U"=";
    Clipboard.SetText("3-1=");

    // A second machine with no scheduler types the same text at once and records the presses that
    // the sliced typing must match.
    TRecordingHost AtOnceHost;
    TCalculatorMachine AtOnce{AtOnceHost, Clipboard};
    // The same options keep the tape and the engine alike, so lines and presses can be compared
    // one for one.
    AtOnce.SetOptions(Machine.Options());
    AtOnce.StartHeadless(20);
    std::vector<TCalculatorButton> Expected;
    AtOnce.Core().SetOnButtonPressed([&Expected](TCalculatorButton B) { Expected.push_back(B); });
    AtOnce.SetText(Text);
    EXPECT_FALSE(AtOnce.TypingPending()) << "without a scheduler it is typed at once";

    std::vector<TCalculatorButton> Pressed;
    Machine.Core().SetOnButtonPressed([&Pressed](TCalculatorButton B) { Pressed.push_back(B); });
    std::vector<bool> Batches;
    Machine.SetOnTypingBatch([&Batches](bool Value) { Batches.push_back(Value); });
    int Asked = 0;
    // Slices of the least work: a few hundred characters each.
    Machine.SetTypingScheduler([&Asked] { ++Asked; }, std::chrono::microseconds{0});
    Machine.SetText(Text);
    // SetText typed the first slice at once and asked the scheduler once for the rest.
    EXPECT_TRUE(Machine.TypingPending());
    EXPECT_EQ(Asked, 1);
    int Slices = 1;
    // TypeSlice returns true while text remains; this loop stands in for the scheduler calling it
    // back.
    while (Machine.TypeSlice()) {
        ++Slices;
    }
    // More than 10 slices shows that the text was in fact split.
    EXPECT_GT(Slices, 10);
    EXPECT_FALSE(Machine.TypingPending());
    EXPECT_EQ(Pressed, Expected);
    EXPECT_EQ(Host.Display(), AtOnceHost.Display());
    EXPECT_EQ(Batches, (std::vector<bool>{true, false}));
    ASSERT_EQ(Machine.Tape().LineCount(), AtOnce.Tape().LineCount());
    // The two tapes must match line by line, blank paper included.
    for (std::int32_t I = 0; I < Machine.Tape().LineCount(); ++I) {
        ASSERT_EQ(Machine.Tape().Lines()[static_cast<std::size_t>(I)],
                  AtOnce.Tape().Lines()[static_cast<std::size_t>(I)]);
    }

    // A text given from outside while one is left first finishes the one left.
    Pressed.clear();
    // A second SetText arrives while the first text is still pending; the first text's rest must
    // be typed before "4=".
    Machine.SetText(Text);
    ASSERT_TRUE(Machine.TypingPending());
    Machine.SetText(U"4=");
    EXPECT_FALSE(Machine.TypingPending()) << "the short text is typed within its first slice";
    Expected.clear();
    // The machine without a scheduler types the same two texts in turn, giving the presses to
    // compare with.
    AtOnce.SetText(Text);
    AtOnce.SetText(U"4=");
    EXPECT_EQ(Pressed, Expected);
}

TEST_F(CalculatorMachineTest, ObserversSeeEveryLineWithItsKindAndTheClear) {
    TRecordingObserver First;
    TRecordingObserver Second;
    Machine.AddTapeObserver(First);
    Machine.AddTapeObserver(Second);
    TypeAll(U"5+3=");
    // Clearing the tape sends "clear" to each observer.
    Machine.Press(cbtClearTape);
    // Second is removed before Esc, so its events stop at "clear", while First also gets the
    // separator that follows.
    Machine.RemoveTapeObserver(Second);
    TypeAll(U"\x1b");
    // Both observers see the same kinds: the item count "002" comes as text and the total with
    // "*".
    const std::vector<std::string> Expected = {
        "+ " + std::string(17, ' ') + "5 +",    "+ " + std::string(17, ' ') + "3 =", "t 002",
        "* " + std::string(14, ' ') + "8.00 *", "_ " + std::string(20, '_'),         "clear",
    };
    EXPECT_EQ(Second.Events, Expected);
    std::vector<std::string> WithSeparator = Expected;
    WithSeparator.push_back("_ " + std::string(20, '_'));
    EXPECT_EQ(First.Events, WithSeparator) << "the separator of C after the clear";
}

// --- recall of a tape line: a double click, or Enter on the line ---

std::string Blanks(std::size_t Count) {
    return std::string(Count, ' ');
}

class MachineRecall : public CalculatorMachineTest {
protected:
    // Index of the newest tape line, where AddEntry and AddText put each case's line.
    std::int32_t Last() const { return Machine.Tape().LineCount() - 1; }
};

TEST_F(MachineRecall, EntryLineBecomesTheEntry) {
    // The entry "12.50 +" is added straight to the tape, with no typing.
    Machine.Tape().AddEntry("12.50", "+");
    EXPECT_TRUE(Machine.RecallLine(Last()));
    EXPECT_EQ(Machine.Core().Operand(), 12.5L);
    EXPECT_EQ(Machine.Core().DisplayValue(), 12.5L);
    // The entry keeps the printed text "12.50", not a reformatted value.
    EXPECT_EQ(Machine.Core().EntryText(), "12.50");
    EXPECT_EQ(Host.Display(), PadDisplayText("12.50", 20));
}

TEST_F(MachineRecall, OtherLinesAreNotRecalled) {
    struct TCase {
        const char* Name;
        std::string Line;
    };
    const std::vector<TCase> Cases = {
        {"blank", ""},
        {"blanks_only", Blanks(20)},
        {"separator", std::string(20, '_')},
        {"minus_separator", std::string(20, '-')},
        {"item_count_007", "007"},
        {"item_count_123", "123"},
        {"item_count_1000", "1000"},
        {"entry_after_clear_entry", Blanks(18) + " ="},
        {"operator_without_blank", "12.50+"},
        {"unknown_operator", "12.50 x"},
        {"thousands_separator", "1,250.00 +"},
        {"beyond_range", "1E99999 +"},
    };
    // Each line lacks something a recalled line needs: a number, one blank before the operator, a
    // known operator, or a number in range; bare counts such as 007 and 1000 are refused too.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each case starts from a known entry of 7, so a refused line must leave the operand, the
        // entry text, the display and its change count as they were, with no beep.
        Machine.Core().RecallEntry(7, "7");
        const std::string Display = Host.Display();
        const int Changes = Host.FDisplayChanges;
        Machine.Tape().AddText(Case.Line);
        EXPECT_FALSE(Machine.RecallLine(Last()));
        EXPECT_EQ(Machine.Core().Operand(), 7.0L);
        EXPECT_EQ(Machine.Core().EntryText(), "7");
        EXPECT_EQ(Host.Display(), Display);
        EXPECT_EQ(Host.FDisplayChanges, Changes);
        EXPECT_EQ(Host.FBeeps, 0);
    }
}

TEST_F(MachineRecall, NothingSelectedOrOutOfRange) {
    Machine.Tape().AddEntry("12.50", "+");
    // -1 (nothing selected), one past the last line and a far index are all refused, leaving the
    // cleared operand at 0.
    for (std::int32_t Selected : {-1, Machine.Tape().LineCount(), 1 << 30}) {
        SCOPED_TRACE(Selected);
        EXPECT_FALSE(Machine.RecallLine(Selected));
        EXPECT_EQ(Machine.Core().Operand(), 0.0L);
    }
}

TEST_F(MachineRecall, TotalAndNegativeLinesAreRecalled) {
    struct TCase {
        const char* Name;
        std::string Line;
        long double Value;
        std::string Entry;
    };
    const std::vector<TCase> Cases = {
        {"total", Blanks(14) + "8.00 *", 8.0L, "8.00"},
        {"negative", Blanks(13) + "-2.50 -", -2.5L, "-2.50"},
        {"percent", Blanks(16) + "10 %", 10.0L, "10"},
        {"longer_than_width", std::string(19, '9') + " /", 9999999999999999999.0L, std::string(19, '9')},
        {"exponent", Blanks(13) + "1.5E20 =", 1.5E20L, "1.5E20"},
    };
    // "longer_than_width" is 21 characters, past the 20 of the tape, and is still read; "exponent"
    // reads 1.5E20.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Machine.Tape().AddText(Case.Line);
        EXPECT_TRUE(Machine.RecallLine(Last()));
        EXPECT_EQ(Machine.Core().Operand(), Case.Value);
        EXPECT_EQ(Machine.Core().EntryText(), Case.Entry);
    }
}

TEST_F(MachineRecall, ReadsWithTheLocalesSeparator) {
    // In a comma locale a point is not read as the decimal mark, so "12.50 +" is refused, and
    // "12,50 +" gives 12.5 with its text kept with the comma.
    Host.FSeparator = ',';
    Machine.Tape().AddText(Blanks(13) + "12.50 +");
    EXPECT_FALSE(Machine.RecallLine(Last()));
    Machine.Tape().AddText(Blanks(13) + "12,50 +");
    EXPECT_TRUE(Machine.RecallLine(Last()));
    EXPECT_EQ(Machine.Core().Operand(), 12.5L);
    EXPECT_EQ(Machine.Core().EntryText(), "12,50");
}

TEST_F(MachineRecall, RecalledNumberIsTheOperandOfThePendingOperation) {
    // 1 + 2 = prints a total of 3.00; then 8 - leaves a subtraction pending.
    for (TCalculatorButton B : {cbtDigit1, cbtPlus, cbtDigit2, cbtEquals}) {
        Machine.Core().ProcessButton(B);
    }
    for (TCalculatorButton B : {cbtDigit8, cbtMinus}) {
        Machine.Core().ProcessButton(B);
    }
    // The total 3.00 of the first sum, then its separator, then 8 -.
    const std::int32_t TotalLine = Last() - 2;
    ASSERT_EQ(Machine.Tape().Lines()[static_cast<std::size_t>(TotalLine)], Blanks(14) + "3.00 *");
    // The recalled 3.00 becomes the operand of the pending subtraction, so = gives 8 - 3 = 5.00.
    ASSERT_TRUE(Machine.RecallLine(TotalLine));
    Machine.Core().ProcessButton(cbtEquals);
    EXPECT_EQ(Host.Display(), PadDisplayText("5.00", 20));
    // The recalled number prints as the operand of =, four lines from the end of the roll.
    EXPECT_EQ(Machine.Tape().Lines()[Machine.Tape().Lines().size() - 4], Blanks(14) + "3.00 =");
}

} // namespace
} // namespace numvane
