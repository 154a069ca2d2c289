// SPDX-License-Identifier: MIT
#include "calc_panel.h"
#include "control/tape_list_view.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "platform/clipboard.h"
#include "testing/calculator_fixture.h"
#include "testing/calculator_probe.h"

#include <QClipboard>
#include <chrono>
#include <string>

namespace numvane::test {
namespace {

// A program-configured control that records every processed press and the user's mouse handlers.
class CalculatorInputTest : public CalculatorWidgetTest {
protected:
    // Every test starts from Recreate, so the recorders are installed before any key.
    void SetUp() override {
        CalculatorWidgetTest::SetUp();
        Recreate();
    }

    // A fresh control: = after = (or at the start) is the clear key, so cases that press = need one.
    void Recreate() {
        // This replaces the control, which discards the old one and its handlers, then zeroes the
        // counters the new handlers write to.
        C = MakeProgramCalculator();
        Pressed.clear();
        MouseDowns = 0;
        MouseUps = 0;
        C->OnButtonPressed = [this](TCustomCalculator&, TCalculatorButton B) { Pressed.push_back(B); };
        // The mouse handlers only count calls; the tests compare the counts to see which presses
        // and releases reach the user.
        C->OnMouseDown = [this](TCustomCalculator&, Qt::MouseButton, Qt::KeyboardModifiers, std::int32_t,
                                std::int32_t) { ++MouseDowns; };
        C->OnMouseUp = [this](TCustomCalculator&, Qt::MouseButton, Qt::KeyboardModifiers, std::int32_t, std::int32_t) {
            ++MouseUps;
        };
    }

    THosted C;
    std::vector<TCalculatorButton> Pressed;
    int MouseDowns = 0;
    int MouseUps = 0;
};

TEST_F(CalculatorInputTest, TypedCharactersAndVirtualKeysPressTheirKeys) {
    struct Case {
        const char* Name;
        std::function<void(QWidget&)> Keys;
        std::vector<TCalculatorButton> Expected;
    };
    // Enter presses = with Shift or Ctrl but not with Alt. Lowercase r is the reciprocal and
    // shifted R presses nothing. @ is the square root, and a comma presses nothing where the
    // separator is a point. Delete is CE but not with Shift. F9 is +/- but not with Ctrl. Ctrl+H
    // acts as Backspace.
    const Case Cases[] = {
        {"1+2 Enter",
         [](QWidget& W) {
             Type(W, "1+2");
             Key(W, Qt::Key_Return, "\r");
         },
         {cbtDigit1, cbtPlus, cbtDigit2, cbtEquals}},
        {"1+2=", [](QWidget& W) { Type(W, "1+2="); }, {cbtDigit1, cbtPlus, cbtDigit2, cbtEquals}},
        {"keypad Enter with Shift",
         [](QWidget& W) {
             Type(W, "1");
             Key(W, Qt::Key_Enter, "\r", Qt::ShiftModifier);
         },
         {cbtDigit1, cbtEquals}},
        {"Enter with Ctrl",
         [](QWidget& W) {
             Type(W, "1");
             Key(W, Qt::Key_Return, "\n", Qt::ControlModifier);
         },
         {cbtDigit1, cbtEquals}},
        {"Enter with Alt",
         [](QWidget& W) {
             Type(W, "1");
             Key(W, Qt::Key_Return, "\r", Qt::AltModifier);
         },
         {cbtDigit1}},
        {"r", [](QWidget& W) { Type(W, "r"); }, {cbtReciprocal}},
        {"R", [](QWidget& W) { Key(W, Qt::Key_R, "R", Qt::ShiftModifier); }, {}},
        {"operators",
         [](QWidget& W) { Type(W, "%*-/@."); },
         {cbtPercent, cbtTimes, cbtMinus, cbtDivide, cbtSquareRoot, cbtPoint}},
        {"comma in a point locale", [](QWidget& W) { Type(W, ","); }, {}},
        {"Delete", [](QWidget& W) { Key(W, Qt::Key_Delete, "\x7f"); }, {cbtClearEntry}},
        {"Delete with Shift", [](QWidget& W) { Key(W, Qt::Key_Delete, "\x7f", Qt::ShiftModifier); }, {}},
        {"F9", [](QWidget& W) { Key(W, Qt::Key_F9); }, {cbtPlusMinus}},
        {"F9 with Ctrl", [](QWidget& W) { Key(W, Qt::Key_F9, {}, Qt::ControlModifier); }, {}},
        {"Backspace", [](QWidget& W) { Key(W, Qt::Key_Backspace, "\b"); }, {cbtBackspace}},
        {"Ctrl+H", [](QWidget& W) { Key(W, Qt::Key_H, "h", Qt::ControlModifier); }, {cbtBackspace}},
        {"Esc", [](QWidget& W) { Key(W, Qt::Key_Escape, "\x1b"); }, {cbtClearAll}},
        {"Ctrl+L, Ctrl+R with an empty memory",
         [](QWidget& W) {
             // Through the keyboard, Ctrl+L and Ctrl+R press MC and MR even with an empty memory,
             // unlike the mouse test below.
             Key(W, Qt::Key_L, "\x0c", Qt::ControlModifier);
             Key(W, Qt::Key_R, "\x12", Qt::ControlModifier);
         },
         {cbtMemoryClear, cbtMemoryRecall}},
        {"Ctrl+P, Ctrl+S, Ctrl+T",
         [](QWidget& W) {
             Key(W, Qt::Key_P, "p", Qt::ControlModifier);
             Key(W, Qt::Key_S, "s", Qt::ControlModifier);
             Key(W, Qt::Key_T, "t", Qt::ControlModifier);
         },
         {cbtMemoryPlus, cbtMemoryMinus, cbtClearTape}},
        {"Ctrl+5 types nothing", [](QWidget& W) { Key(W, Qt::Key_5, "5", Qt::ControlModifier); }, {}},
        {"Alt+5 types nothing", [](QWidget& W) { Key(W, Qt::Key_5, "5", Qt::AltModifier); }, {}},
        {"the tape and menu keys press nothing",
         [](QWidget& W) {
             Key(W, Qt::Key_PageUp);
             Key(W, Qt::Key_PageDown);
             Key(W, Qt::Key_Home, {}, Qt::ControlModifier);
             Key(W, Qt::Key_End, {}, Qt::ControlModifier);
             Key(W, Qt::Key_F10, {}, Qt::ShiftModifier);
         },
         {}},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // Each case runs on a fresh control, so an = in one case cannot act as the clear key in
        // the next.
        Recreate();
        K.Keys(*C);
        EXPECT_EQ(Pressed, K.Expected);
    }
}

TEST_F(CalculatorInputTest, TypingACalculationShowsItsResult) {
    // After 12.5+3 the display shows the current entry, 3. Enter shows the sum 15.50, padded to 16
    // characters.
    Type(*C, "12.5+3");
    EXPECT_EQ(Shown(*C), "3");
    Key(*C, Qt::Key_Return, "\r");
    EXPECT_EQ(Shown(*C), "15.50");
    EXPECT_EQ(C->text().size(), 16) << "padded to the tape's line width";
    // The tape printed the entries, the item count, the total and a separator.
    const auto& Lines = C->TapeLines();
    // The last tape line is the separator: 16 underscores, the same width as the display text.
    EXPECT_EQ(Lines.Back(), std::string(16, '_'));
}

TEST_F(CalculatorInputTest, TheLocalesSeparatorPressesThePointBesidesThePoint) {
    // With ',' as the separator, both ',' and '.' press the point.
    C->SetDecimalSeparator(',');
    Type(*C, "1,5");
    Type(*C, ".");
    EXPECT_EQ(Pressed, (std::vector<TCalculatorButton>{cbtDigit1, cbtPoint, cbtDigit5, cbtPoint}));
}

TEST_F(CalculatorInputTest, TheUsersKeyHandlersSeeKeysFirst) {
    // OnKeyPress may replace the character or set it to 0 to drop it: x becomes 7 and 1 is
    // dropped.
    C->OnKeyPress = [](TCustomCalculator&, char32_t& K) {
        if (K == U'x') {
            K = U'7';
        } else if (K == U'1') {
            K = 0;
        }
    };
    // Zeroing the key in OnKeyDown stops Delete from pressing CE.
    C->OnKeyDown = [](TCustomCalculator&, int& K, Qt::KeyboardModifiers) {
        if (K == Qt::Key_Delete) {
            K = 0;
        }
    };
    Type(*C, "x1");
    Key(*C, Qt::Key_Delete, "\x7f");
    Key(*C, Qt::Key_Return, "\r"); // before the key-down handler: not stoppable there
    EXPECT_EQ(Pressed, (std::vector<TCalculatorButton>{cbtDigit7, cbtEquals}));
}

TEST_F(CalculatorInputTest, MousePressAndReleaseOnAKeyPressItOnce) {
    // KeyCentre gives the middle of the key's rectangle in the control's coordinates.
    const QPoint At = KeyCentre(*C, cbtDigit8);
    Mouse(*C, QEvent::MouseButtonPress, At);
    // The press only marks the key as held down; nothing is pressed yet.
    EXPECT_EQ(TCalculatorProbe::Core(*C).PressedButton(), cbtDigit8);
    EXPECT_TRUE(Pressed.empty()) << "the release decides";
    Mouse(*C, QEvent::MouseButtonRelease, At);
    EXPECT_EQ(Pressed, std::vector<TCalculatorButton>{cbtDigit8});
    EXPECT_EQ(TCalculatorProbe::Core(*C).PressedButton(), cbtNone);
    EXPECT_EQ(MouseDowns, 1);
    EXPECT_EQ(MouseUps, 1);
    EXPECT_EQ(Shown(*C), "8");
}

TEST_F(CalculatorInputTest, ReleaseOutsideThePressedKeyPressesNothing) {
    // Pressing on 8 and releasing over 9 presses neither key, but the release still reaches the
    // user's handler.
    Mouse(*C, QEvent::MouseButtonPress, KeyCentre(*C, cbtDigit8));
    Mouse(*C, QEvent::MouseButtonRelease, KeyCentre(*C, cbtDigit9));
    EXPECT_TRUE(Pressed.empty());
    EXPECT_EQ(TCalculatorProbe::Core(*C).PressedButton(), cbtNone);
    EXPECT_EQ(MouseUps, 1);

    // A release with no key pressed does not reach the user's handler.
    Mouse(*C, QEvent::MouseButtonPress, QPoint(100, 100)); // on the tape's row of the control: no key
    Mouse(*C, QEvent::MouseButtonRelease, QPoint(100, 100));
    EXPECT_EQ(MouseUps, 1);
    // The press outside every key still reached OnMouseDown. Only the release without a held key
    // is kept from OnMouseUp.
    EXPECT_EQ(MouseDowns, 2);
}

TEST_F(CalculatorInputTest, AnEmptyMemoryRefusesMousePressesOnMCAndMR) {
    // A greyed MC or MR refuses the press before the user's handler runs, so neither handler
    // counts.
    for (const TCalculatorButton B : {cbtMemoryClear, cbtMemoryRecall}) {
        SCOPED_TRACE(static_cast<int>(B));
        Mouse(*C, QEvent::MouseButtonPress, KeyCentre(*C, B));
        EXPECT_EQ(TCalculatorProbe::Core(*C).PressedButton(), cbtNone);
        EXPECT_EQ(MouseDowns, 0) << "the user's handler is skipped too";
        Mouse(*C, QEvent::MouseButtonRelease, KeyCentre(*C, B));
        EXPECT_TRUE(Pressed.empty());
        EXPECT_EQ(MouseUps, 0);
    }
    // With something in the memory they press.
    Type(*C, "4");
    // Storing 4 fills the memory. Pressed is cleared so only MR's press is checked.
    C->ProcessButton(cbtMemoryStore);
    Pressed.clear();
    Mouse(*C, QEvent::MouseButtonPress, KeyCentre(*C, cbtMemoryRecall));
    Mouse(*C, QEvent::MouseButtonRelease, KeyCentre(*C, cbtMemoryRecall));
    EXPECT_EQ(Pressed, std::vector<TCalculatorButton>{cbtMemoryRecall});
}

TEST_F(CalculatorInputTest, ADoubleClickOnAKeyPressesItTwice) {
    const QPoint At = KeyCentre(*C, cbtDigit3);
    Mouse(*C, QEvent::MouseButtonPress, At);
    Mouse(*C, QEvent::MouseButtonRelease, At);
    // The double-click event counts as a second press, so the two releases give 33.
    Mouse(*C, QEvent::MouseButtonDblClick, At);
    Mouse(*C, QEvent::MouseButtonRelease, At);
    EXPECT_EQ(Shown(*C), "33");
}

TEST_F(CalculatorInputTest, PasteResetsThenTypesTheAcceptableCharacters) {
    struct Case {
        const char* Name;
        const char* Clipboard;
        std::vector<TCalculatorButton> Expected;
        const char* Shown;
    };
    // Each case starts with 9+ pending. The paste first resets, then types only the characters it
    // accepts. Commas, letters, blanks, r, @ and line ends are skipped, even though typing r and @
    // presses keys.
    const Case Cases[] = {
        {"leading minus is the minus key", "-5", {cbtMinus, cbtDigit5}, "5"},
        {"thousands separators dropped",
         "1,234.5",
         {cbtDigit1, cbtDigit2, cbtDigit3, cbtDigit4, cbtPoint, cbtDigit5},
         "1234.5"},
        {"letters, blanks and line ends skipped", " 7 r@x\r\n", {cbtDigit7}, "7"},
        {"nothing acceptable still resets", "abc", {}, "0"},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        Type(*C, "9+");
        SetClipboardText(K.Clipboard);
        Pressed.clear();
        Key(*C, Qt::Key_V, "v", Qt::ControlModifier);
        EXPECT_EQ(Pressed, K.Expected);
        EXPECT_EQ(Shown(*C), K.Shown);
        C->ProcessButton(cbtEquals);
        EXPECT_NE(Shown(*C), "9.00") << "the pending addition was reset";
    }
}

TEST_F(CalculatorInputTest, PastingAnEmptyClipboardChangesNothing) {
    Type(*C, "9+4");
    // An empty clipboard skips the reset as well: 9+4 stays pending, and = gives 13.00.
    QApplication::clipboard()->clear();
    Pressed.clear();
    C->PasteClipboardText();
    EXPECT_TRUE(Pressed.empty());
    EXPECT_EQ(Shown(*C), "4");
    Type(*C, "=");
    EXPECT_EQ(Shown(*C), "13.00");
}

TEST_F(CalculatorInputTest, CopyPutsThePaddedDisplayOnTheClipboard) {
    Key(*C, Qt::Key_Escape, "\x1b");
    Key(*C, Qt::Key_C, "c", Qt::ControlModifier);
    // The copy is padded to 16 characters: 13 spaces, 0 and 2 spaces. After typing 42 it is 12
    // spaces, 42 and 2 spaces.
    EXPECT_EQ(ClipboardText(), std::string(13, ' ') + "0  ");
    Type(*C, "42");
    C->CopyDisplayText();
    EXPECT_EQ(ClipboardText(), std::string(12, ' ') + "42  ");
}

TEST_F(CalculatorInputTest, SetTextResetsAndTypesUnfilteredUnlessItIsTheShownText) {
    Type(*C, "9+4");
    Pressed.clear();
    // Setting the text already shown is ignored: 9+4 stays pending, and = gives 13.00.
    C->setText(C->text()); // the shown text, blanks included
    EXPECT_TRUE(Pressed.empty());
    Type(*C, "=");
    EXPECT_EQ(Shown(*C), "13.00");

    Type(*C, "9+");
    Pressed.clear();
    // Any other text resets and is typed as it stands: 2*3= shows 6.00.
    C->setText("2*3=");
    EXPECT_EQ(Pressed, (std::vector<TCalculatorButton>{cbtDigit2, cbtTimes, cbtDigit3, cbtEquals}));
    EXPECT_EQ(Shown(*C), "6.00");

    // Control characters act as typed: Esc clears.
    C->setText(QString::fromLatin1("5\x1b"));
    EXPECT_EQ(Pressed.back(), cbtClearAll);
    // The Qt "text" property reads the same as text().
    EXPECT_EQ(C->property("text").toString(), C->text());
}

// A long paste or window text is typed a slice at a time with the event loop turning in between: the presses
// are those of the headless machine given the same text, keys typed meanwhile follow it, in their order, and
// a paste typed by a window text (character 22) runs before the rest of that text.
TEST_F(CalculatorInputTest, LongPastesAndTextsAreTypedInSlicesWithTheHeadlessPresses) {
    // The smallest slices: a few hundred characters each, so the texts below take many.
    TCalculatorProbe::Machine(*C).SetSliceTime(std::chrono::microseconds{0});
    // The headless machine below gets the same separator, options and line width, so its presses
    // can be compared one for one.
    C->SetDecimalSeparator('.');
    THeadlessHost Host('.');
    TMemoryClipboard Clipboard;
    TCalculatorMachine Machine(Host, Clipboard);
    Machine.SetOptions(TCalculatorProbe::Core(*C).Options());
    Machine.StartHeadless(TCalculatorProbe::Tape(*C).LineWidth());
    std::vector<TCalculatorButton> HeadlessPressed;
    Machine.Core().SetOnButtonPressed([&HeadlessPressed](TCalculatorButton B) { HeadlessPressed.push_back(B); });

    std::string Long;
    for (int I = 0; I < 3000; ++I) {
        // The text holds 3000 numbers taken modulo 97. Every seventh has a .5, and every third is
        // followed by " * 1+" and a line end. The final 1/0= leaves the display in error.
        Long += std::to_string(I % 97) + (I % 7 == 0 ? ".5" : "") + (I % 3 == 0 ? " * 1+\r\n" : "+");
    }
    Long += "1/0=";
    SetClipboardText(Long.c_str());
    Clipboard.SetText(Long);
    Pressed.clear();
    Key(*C, Qt::Key_V, "v", Qt::ControlModifier);
    // TypingPending shows that slices remain after the first one.
    ASSERT_TRUE(C->TypingPending()) << "the paste went on after the first slice";
    // These keys come while the paste is still typing: 9+, a click on 3 and Enter. Both machines
    // must press them after the paste, in this order.
    Type(*C, "9+");
    Mouse(*C, QEvent::MouseButtonPress, KeyCentre(*C, cbtDigit3));
    Mouse(*C, QEvent::MouseButtonRelease, KeyCentre(*C, cbtDigit3));
    Key(*C, Qt::Key_Return, "\r");
    FinishTyping(*C);
    // In the headless machine, character 22 pastes the same text, and then the same keys 9+3= are
    // typed.
    Machine.Type(U'\x16');
    for (const char32_t Ch : std::u32string_view(U"9+3=")) {
        Machine.Type(Ch);
    }
    EXPECT_EQ(Pressed, HeadlessPressed);
    EXPECT_EQ(C->text().toStdString(), Machine.DisplayText());

    // A window text with control characters that pastes in the middle.
    const std::string Nested = "12*3=";
    SetClipboardText(Nested.c_str());
    Clipboard.SetText(Nested);
    // The window text is Esc, 2000 characters, a paste of 12*3=, then +5=, 2000 more characters,
    // Backspace and 7.
    std::string Text = "\x1b" + Long.substr(0, 2000) + "\x16" + "+5=" + Long.substr(2000, 2000) + "\b7";
    Pressed.clear();
    HeadlessPressed.clear();
    C->setText(QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())));
    ASSERT_TRUE(C->TypingPending());
    Type(*C, "4");
    FinishTyping(*C);
    // The headless machine is given the same text and then the 4 typed meanwhile.
    Machine.SetText(std::u32string(Text.begin(), Text.end()));
    Machine.Type(U'4');
    EXPECT_EQ(Pressed, HeadlessPressed);
    EXPECT_EQ(C->text().toStdString(), Machine.DisplayText());
}

TEST_F(CalculatorInputTest, CtrlMStoresTheEntryInTheMemory) {
    Type(*C, "6");
    // Ctrl+M presses MS even with Shift held and "\r" as its text, rather than the = that \r
    // presses with Return. With Alt added, or a plain m, nothing is pressed.
    Key(*C, Qt::Key_M, "\r", Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Pressed, (std::vector<TCalculatorButton>{cbtDigit6, cbtMemoryStore}));
    // The memory holds the 6 that was on display.
    EXPECT_EQ(TCalculatorProbe::Core(*C).Engine().MemoryValue(), 6);
    Key(*C, Qt::Key_M, "\r", Qt::ControlModifier | Qt::AltModifier);
    Key(*C, Qt::Key_M, "m");
    EXPECT_EQ(Pressed.size(), 2u);
}

TEST_F(CalculatorInputTest, ADoubleClickOnATapeLineRecallsItsNumber) {
    Type(*C, "12.5+");
    TTapeListView& List = *TCalculatorProbe::TapeListView(*C);
    const int Line = TCalculatorProbe::Tape(*C).LineCount() - 1;
    // The line is padded to 16 characters: ten spaces, 12.5, a space and the operator.
    ASSERT_EQ(C->TapeLines()[static_cast<std::size_t>(Line)], "          12.5 +");
    // The point lies 4 pixels into the line's row, in viewport coordinates counted from the top
    // index.
    const QPoint Row(20, (Line - List.TopIndex()) * TTapeListView::RowHeight + 4);
    Mouse(*List.viewport(), QEvent::MouseButtonPress, Row);
    Mouse(*List.viewport(), QEvent::MouseButtonRelease, Row);
    // A single click selects the line without recalling it.
    EXPECT_EQ(List.SelectedIndex(), Line);
    Mouse(*List.viewport(), QEvent::MouseButtonDblClick, Row);
    Mouse(*List.viewport(), QEvent::MouseButtonRelease, Row);
    // The double click recalls 12.5, shown as 12.50, and leaves the focus with the calculator.
    EXPECT_EQ(Shown(*C), "12.50");
    EXPECT_TRUE(C->hasFocus());
    Type(*C, "=");
    EXPECT_EQ(Shown(*C), "25.00") << "the recalled number is the operand of the pending addition";
}

TEST_F(CalculatorInputTest, FocusReturnsToTheCalculatorFromThePanel) {
    // Another child takes the focus, so the panel click below has something to take it back from.
    QWidget Other(C.get());
    Other.setFocusPolicy(Qt::StrongFocus);
    Other.show();
    Other.setFocus();
    ASSERT_FALSE(C->hasFocus());
    // A press on the panel at (5, 5) gives the focus back to the calculator.
    Mouse(TCalculatorProbe::Panel(*C), QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(C->hasFocus());
}

} // namespace
} // namespace numvane::test
