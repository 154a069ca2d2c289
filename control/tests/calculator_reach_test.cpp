// SPDX-License-Identifier: MIT
#include "calc_panel.h"
#include "control/tape_list_view.h"
#include "testing/calculator_fixture.h"
#include "testing/calculator_probe.h"

#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>

namespace numvane::test {
namespace {

// Each test gets a fresh program calculator, and every button it reports through OnButtonPressed
// is recorded in Pressed. Tests use this to prove that a key reached the paper, menu or tooltip
// and never the keypad.
class CalculatorReachTest : public CalculatorWidgetTest {
protected:
    void SetUp() override {
        CalculatorWidgetTest::SetUp();
        C = MakeProgramCalculator();
        C->OnButtonPressed = [this](TCustomCalculator&, TCalculatorButton B) { Pressed.push_back(B); };
    }

    // Looked up through the probe on every call, so it always names the calculator's current tape
    // view.
    TTapeListView& List() const { return *TCalculatorProbe::TapeListView(*C); }

    THosted C;
    std::vector<TCalculatorButton> Pressed;
};

TEST_F(CalculatorReachTest, TapeKeysScrollThePaperAndNothingElse) {
    // Sixty lines of entries: the tape is four pages long.
    Type(*C, "7");
    for (int Line = 0; Line < 60; ++Line) {
        C->ProcessButton(cbtPlus);
    }
    // Drops the sixty plus presses above, so only the navigation keys below can show up in
    // Pressed.
    Pressed.clear();
    const std::string Display = C->text().toStdString();
    // Page is the number of whole rows the view shows. End is the top index at which the newest
    // line sits on the bottom row.
    const std::int32_t Page = List().FullRows();
    const std::int32_t End = List().TopIndex();
    // More than three rows per page, so a page step cannot be mistaken for a one-line step.
    ASSERT_GT(Page, 3);
    ASSERT_EQ(End, TCalculatorProbe::Tape(*C).LineCount() - Page) << "the newest line shows";

    struct Step {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        std::int32_t Top;
    };
    // Each step starts where the previous one left the paper. Page Up at the top stays at 0 and
    // Page Down at the end stays at End, so scrolling is clamped at both ends.
    const Step Steps[] = {
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, End - Page},
        {"Page Up again", Qt::Key_PageUp, Qt::NoModifier, End - 2 * Page},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, End - Page},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 0},
        {"Page Up at the top", Qt::Key_PageUp, Qt::NoModifier, 0},
        {"Page Down from the top", Qt::Key_PageDown, Qt::NoModifier, Page},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, End},
        {"Page Down at the end", Qt::Key_PageDown, Qt::NoModifier, End},
        {"Home without Ctrl does nothing", Qt::Key_Home, Qt::NoModifier, End},
    };
    for (const Step& S : Steps) {
        SCOPED_TRACE(S.Name);
        Key(*C, S.Key, {}, S.Modifiers);
        EXPECT_EQ(List().TopIndex(), S.Top);
    }
    // None of the keys pressed a button, changed the display text or selected a tape line.
    EXPECT_TRUE(Pressed.empty());
    EXPECT_EQ(C->text().toStdString(), Display);
    EXPECT_EQ(List().SelectedIndex(), -1);

    // The next printed line scrolls to the end again, wherever the keys left the paper.
    Key(*C, Qt::Key_Home, {}, Qt::ControlModifier);
    // Ctrl+Home has just put the top at 0, so this checks that a new printed line still brings the
    // end back into view.
    C->ProcessButton(cbtPlus);
    EXPECT_EQ(List().TopIndex(), TCalculatorProbe::Tape(*C).LineCount() - Page);
}

TEST_F(CalculatorReachTest, ShiftF10OpensTheMenuBelowTheDisplayAsTheMenuKeyDoes) {
    QMenu Menu;
    Menu.addAction(QStringLiteral("Copy Tape"));
    C->SetPopupMenu(&Menu);
    // The expected top-left corner of the menu is the display panel's bottom-left corner, in
    // screen coordinates.
    const QPoint BelowDisplay =
        TCalculatorProbe::Panel(*C).mapToGlobal(QPoint(0, TCalculatorProbe::Panel(*C).height()));

    Key(*C, Qt::Key_F10, {}, Qt::ShiftModifier);
    EXPECT_TRUE(Menu.isVisible());
    EXPECT_EQ(Menu.pos(), BelowDisplay);
    // Closed before the next check, so isVisible below reflects only the next opening.
    Menu.close();
    EXPECT_TRUE(Pressed.empty());

    // The platform's menu key arrives as a keyboard context-menu request: the same place.
    QContextMenuEvent FromKeyboard(QContextMenuEvent::Keyboard, QPoint(5, 5), C->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(C.get(), &FromKeyboard);
    EXPECT_TRUE(Menu.isVisible());
    EXPECT_EQ(Menu.pos(), BelowDisplay);
    Menu.close();

    // A right click still opens it at the mouse.
    const QPoint At = C->mapToGlobal(QPoint(20, 30));
    QContextMenuEvent FromMouse(QContextMenuEvent::Mouse, QPoint(20, 30), At);
    QApplication::sendEvent(C.get(), &FromMouse);
    EXPECT_EQ(Menu.pos(), At);
    Menu.close();
    // The menu is local but C is a fixture member that outlives it, so the calculator is left
    // holding no pointer to it.
    C->SetPopupMenu(nullptr);
}

TEST_F(CalculatorReachTest, HoveringAKeyShowsItsKeyboardKeys) {
    struct Case {
        TCalculatorButton Button;
        const char* Expected;
    };
    // For each key, the text from KeyToolTip and the tooltip shown when hovering the key's centre
    // must both equal the expected keyboard keys.
    for (const Case& K : {Case{cbtEquals, "Enter or ="}, Case{cbtMemoryStore, "Ctrl+M"}, Case{cbtClearAll, "Esc"},
                          Case{cbtDigit4, "4"}}) {
        SCOPED_TRACE(K.Expected);
        EXPECT_EQ(C->KeyToolTip(K.Button), QString::fromLatin1(K.Expected));
        const QPoint At = KeyCentre(*C, K.Button);
        QHelpEvent Hover(QEvent::ToolTip, At, C->mapToGlobal(At));
        QApplication::sendEvent(C.get(), &Hover);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(QToolTip::text(), QString::fromLatin1(K.Expected));
    }
    QToolTip::hideText();

    // Off the keys (over the display) the calculator leaves the request to the widget's own tooltip: none.
    const QPoint OnDisplay = TCalculatorProbe::Panel(*C).geometry().center();
    QHelpEvent Hover(QEvent::ToolTip, OnDisplay, C->mapToGlobal(OnDisplay));
    QApplication::sendEvent(C.get(), &Hover);
    // A request that is not accepted is one the calculator declined to answer.
    EXPECT_FALSE(Hover.isAccepted());
}

} // namespace
} // namespace numvane::test
