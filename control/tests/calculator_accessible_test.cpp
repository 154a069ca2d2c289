// SPDX-License-Identifier: MIT
#include "calc_panel.h"
#include "calculator_accessible.h"
#include "control/key_help.h"
#include "control/tape_list_view.h"
#include "testing/calculator_fixture.h"
#include "testing/calculator_probe.h"

#include <QAccessible>
#include <QApplication>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace numvane::test {
namespace {

// The accessibility events sent while a test listens, as (event type, interface's name).
struct THeardEvent {
    // The name and role are copied when the event is sent: a destroyed item's interface cannot be
    // asked later.
    QAccessible::Event Type;
    QString Name;
    QAccessible::Role Role;
    // What a text insertion inserted.
    QString Inserted;
};
// The list is a function-local static so that Listen, a plain function with no captures, can reach
// it. TearDown clears it so one test's events do not reach the next.
std::vector<THeardEvent>& Heard() {
    static std::vector<THeardEvent> Events;
    return Events;
}
// A null source gives an empty name and NoRole. The cast is made only for TextInserted, whose
// events are QAccessibleTextInsertEvent.
void Listen(QAccessibleEvent* Event) {
    QAccessibleInterface* Source = Event->accessibleInterface();
    Heard().push_back({Event->type(), Source != nullptr ? Source->text(QAccessible::Name) : QString(),
                       Source != nullptr ? Source->role() : QAccessible::NoRole,
                       Event->type() == QAccessible::TextInserted
                           ? static_cast<QAccessibleTextInsertEvent*>(Event)->textInserted()
                           : QString()});
}

class CalculatorAccessibleTest : public CalculatorWidgetTest {
protected:
    void SetUp() override {
        CalculatorWidgetTest::SetUp();
        C = MakeProgramCalculator();
        C->OnButtonPressed = [this](TCustomCalculator&, TCalculatorButton B) { Pressed.push_back(B); };
        // The interface is looked up once and kept for the whole test. Qt owns and caches it, so
        // the fixture never deletes it.
        Calculator = QAccessible::queryAccessibleInterface(C.get());
        ASSERT_NE(Calculator, nullptr);
    }
    // Only a test that installed the listener removes it and clears what was heard.
    void TearDown() override {
        if (FListening) {
            SetAccessibilityListener(nullptr);
            Heard().clear();
        }
    }

    // As when a screen reader runs: the hooks send their events, which the test hears.
    void ActAsAScreenReader() {
        // The list is emptied first, so events sent during setup are not counted.
        Heard().clear();
        SetAccessibilityListener(&Listen);
        FListening = true;
    }

    // Returns the first child with that name, or null when there is none.
    QAccessibleInterface* ChildNamed(QAccessibleInterface* Parent, const QString& Name) const {
        for (int Index = 0; Index < Parent->childCount(); ++Index) {
            if (QAccessibleInterface* Child = Parent->child(Index); Child->text(QAccessible::Name) == Name) {
                return Child;
            }
        }
        return nullptr;
    }
    QAccessibleInterface* ChildWithRole(QAccessibleInterface* Parent, QAccessible::Role Role) const {
        for (int Index = 0; Index < Parent->childCount(); ++Index) {
            if (QAccessibleInterface* Child = Parent->child(Index); Child->role() == Role) {
                return Child;
            }
        }
        return nullptr;
    }
    // Only Button children are collected, so the tape list and the display are left out.
    QStringList KeyNames() const {
        QStringList Names;
        for (int Index = 0; Index < Calculator->childCount(); ++Index) {
            if (QAccessibleInterface* Child = Calculator->child(Index); Child->role() == QAccessible::Button) {
                Names << Child->text(QAccessible::Name);
            }
        }
        return Names;
    }
    // Tape and Display return null when the calculator does not list them, as when the tape is
    // hidden.
    QAccessibleInterface* Tape() const { return ChildWithRole(Calculator, QAccessible::List); }
    QAccessibleInterface* Display() const { return ChildWithRole(Calculator, QAccessible::StaticText); }
    // This expects the tape to be listed: a null Tape() would be dereferenced.
    QStringList TapeItems() const {
        QStringList Names;
        QAccessibleInterface* List = Tape();
        for (int Index = 0; Index < List->childCount(); ++Index) {
            Names << List->child(Index)->text(QAccessible::Name);
        }
        return Names;
    }

    THosted C;
    QAccessibleInterface* Calculator = nullptr;
    std::vector<TCalculatorButton> Pressed;

private:
    bool FListening = false;
};

TEST_F(CalculatorAccessibleTest, TheCalculatorListsTapeDisplayAndEveryVisibleKeyByName) {
    EXPECT_EQ(Calculator->role(), QAccessible::Grouping);
    EXPECT_EQ(Calculator->text(QAccessible::Name), QStringLiteral("Calculator"));
    // The first two children are the tape list and the display, followed by one child for each of
    // the 29 keys.
    ASSERT_EQ(Calculator->childCount(), 2 + 29);
    EXPECT_EQ(Calculator->child(0)->role(), QAccessible::List);
    EXPECT_EQ(Calculator->child(1)->role(), QAccessible::StaticText);
    EXPECT_EQ(Calculator->child(0)->object(), TCalculatorProbe::TapeListView(*C));
    EXPECT_EQ(Calculator->child(1)->object(), &TCalculatorProbe::Panel(*C));

    std::set<QString> Names;
    int PreviousTop = -1;
    int PreviousLeft = -1;
    // Keys start at index 2, after the tape and the display.
    for (int Index = 2; Index < Calculator->childCount(); ++Index) {
        QAccessibleInterface* Key = Calculator->child(Index);
        const QString Name = Key->text(QAccessible::Name);
        SCOPED_TRACE(Name.toStdString());
        EXPECT_EQ(Key->role(), QAccessible::Button);
        EXPECT_EQ(Key->parent(), Calculator);
        EXPECT_EQ(Calculator->indexOfChild(Key), Index);
        EXPECT_EQ(Calculator->child(Index), Key) << "the same interface every time";
        Names.insert(Name);
        // Reading order: by rows, each from the left; the key is where it is drawn.
        const QRect At = Key->rect();
        // Each key must sit on a lower row than the one before, or on the same row further right.
        // The starting values of -1 let the first key pass.
        EXPECT_TRUE(At.top() > PreviousTop || (At.top() == PreviousTop && At.left() > PreviousLeft));
        PreviousTop = At.top();
        PreviousLeft = At.left();
        // A hit test at the key's centre must find the same key, so the reported rectangle and
        // hit-testing agree.
        EXPECT_EQ(Calculator->childAt(At.center().x(), At.center().y()), Key);
    }
    std::set<QString> Expected;
    // The expected names are those of every button value from cbtClearTape up to ButtonCount.
    // Values below cbtClearTape are not expected among the keys.
    for (int Index = cbtClearTape; Index < ButtonCount; ++Index) {
        Expected.insert(QString::fromLatin1(KeySpokenName(static_cast<TCalculatorButton>(Index)).data()));
    }
    EXPECT_EQ(Names, Expected);
    // A set's count is 0 or 1, so these two lines check that the names are present with exactly
    // these spellings.
    EXPECT_EQ(Names.count(QStringLiteral("divided by")), 1u);
    EXPECT_EQ(Names.count(QStringLiteral("memory recall")), 1u);

    // = tells its keyboard keys, as its tooltip does.
    QAccessibleInterface* Equals = ChildNamed(Calculator, QStringLiteral("equals"));
    ASSERT_NE(Equals, nullptr);
    EXPECT_EQ(Equals->text(QAccessible::Description), QStringLiteral("Enter or ="));
    EXPECT_EQ(Equals->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              (QStringList{QStringLiteral("Enter"), QStringLiteral("=")}));
}

TEST_F(CalculatorAccessibleTest, HiddenKeysAndAHiddenTapeAreNotListed) {
    // The options given replace the whole set. With coShowTape alone, the five memory keys and the
    // clear tape key are not listed, leaving 29 - 5 - 1 keys.
    C->SetOptions({coShowTape});
    const QStringList Names = KeyNames();
    EXPECT_EQ(Names.size(), 29 - 5 - 1);
    for (const char* Hidden :
         {"memory clear", "memory recall", "memory store", "memory add", "memory subtract", "clear tape"}) {
        EXPECT_FALSE(Names.contains(QString::fromLatin1(Hidden))) << Hidden;
    }
    EXPECT_NE(Tape(), nullptr);
    C->SetOptions({coShowMemoryButtons});
    // With coShowMemoryButtons alone, only the clear tape key is missing, and the tape is hidden.
    // The display stays listed.
    EXPECT_EQ(KeyNames().size(), 29 - 1);
    EXPECT_EQ(Tape(), nullptr);
    EXPECT_NE(Display(), nullptr);
}

TEST_F(CalculatorAccessibleTest, AKeysPressActionGoesThroughProcessButton) {
    QAccessibleInterface* Seven = ChildNamed(Calculator, QStringLiteral("7"));
    ASSERT_NE(Seven, nullptr);
    QAccessibleActionInterface* Action = Seven->actionInterface();
    ASSERT_NE(Action, nullptr);
    EXPECT_EQ(Action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    // The action goes through the same path as a click: OnButtonPressed records cbtDigit7 and the
    // display shows 7.
    Action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Pressed, std::vector<TCalculatorButton>{cbtDigit7});
    EXPECT_EQ(Shown(*C), "7");

    // MC and MR are greyed while the memory is empty: like a click, their action presses nothing.
    QAccessibleInterface* Recall = ChildNamed(Calculator, QStringLiteral("memory recall"));
    ASSERT_NE(Recall, nullptr);
    // A greyed key reports the disabled state and an empty action list. Asking for its press
    // anyway records nothing new.
    EXPECT_TRUE(Recall->state().disabled);
    EXPECT_TRUE(Recall->actionInterface()->actionNames().isEmpty());
    Recall->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Pressed, std::vector<TCalculatorButton>{cbtDigit7});

    // MS stores the 7 on the display. The memory then holds something, so MR becomes enabled and
    // its press is recorded.
    ChildNamed(Calculator, QStringLiteral("memory store"))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(Recall->state().disabled);
    Recall->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(Pressed, (std::vector<TCalculatorButton>{cbtDigit7, cbtMemoryStore, cbtMemoryRecall}));
}

TEST_F(CalculatorAccessibleTest, TheDisplayReadsItsValue) {
    QAccessibleInterface* Shown = Display();
    ASSERT_NE(Shown, nullptr);
    // A fresh display reads 0. After 5+3 and Enter it reads 8.00, with the two decimals the
    // display shows.
    EXPECT_EQ(Shown->text(QAccessible::Name), QStringLiteral("0"));
    Type(*C, "5+3");
    Key(*C, Qt::Key_Return, "\r");
    EXPECT_EQ(Shown->text(QAccessible::Name), QStringLiteral("8.00"));
    EXPECT_EQ(Shown->text(QAccessible::Value), QStringLiteral("8.00"));
    EXPECT_EQ(Shown->text(QAccessible::Description), QStringLiteral("display"));
    // "0r" types 0 and then the reciprocal key. 1/0 puts the display in its error state, which is
    // read as the word "error".
    Type(*C, "0r");
    EXPECT_EQ(Shown->text(QAccessible::Name), QStringLiteral("error"));
}

// A number drawn rounded or shortened to fit is read whole.
TEST_F(CalculatorAccessibleTest, NumbersWiderThanTheDisplayAndTheTapeAreReadWhole) {
    // The product, about 1.2E37, is too wide for the display. The name gives the value with its
    // exponent rather than the shortened text that is drawn.
    Type(*C, "123456789012345678901234567890*99999999");
    Key(*C, Qt::Key_Return, "\r");
    EXPECT_EQ(Display()->text(QAccessible::Name), QStringLiteral("1.23456787777777789E37"));
    const QStringList Items = TapeItems();
    // The first tape line is the first operand and its operator, all 30 digits.
    EXPECT_EQ(Items.first(), QStringLiteral("123456789012345678901234567890 *"));
    EXPECT_TRUE(Items.contains(QStringLiteral("1.23456787777777789E37 *"))) << Items.join(", ").toStdString();
    // A typed 29-digit entry is read digit for digit.
    Type(*C, "12345678901234567890123456789");
    EXPECT_EQ(Display()->text(QAccessible::Name), QStringLiteral("12345678901234567890123456789"));
}

TEST_F(CalculatorAccessibleTest, TheTapeListsItsPrintedLinesAndNotTheBlankPaper) {
    EXPECT_EQ(Tape()->text(QAccessible::Name), QStringLiteral("tape"));
    // Blank paper rows drawn above the lines are not items.
    EXPECT_EQ(Tape()->childCount(), 0) << "blank paper";
    Type(*C, "5+3");
    Key(*C, Qt::Key_Return, "\r");
    // The four items are the two entries, the total and the separator line, which is read as the
    // word "separator".
    EXPECT_EQ(TapeItems(), (QStringList{QStringLiteral("5 +"), QStringLiteral("3 ="), QStringLiteral("8.00 *"),
                                        QStringLiteral("separator")}));
    QAccessibleInterface* List = Tape();
    QAccessibleInterface* Total = List->child(2);
    EXPECT_EQ(Total->role(), QAccessible::ListItem);
    EXPECT_EQ(Total->text(QAccessible::Description), QStringLiteral("total"));
    EXPECT_EQ(List->child(0)->text(QAccessible::Description), QStringLiteral("entry"));
    EXPECT_EQ(List->indexOfChild(Total), 2);
    EXPECT_EQ(Total->parent(), List);
    // The newest lines are in view, where the list draws them.
    EXPECT_FALSE(Total->state().offscreen);
    EXPECT_EQ(List->childAt(Total->rect().center().x(), Total->rect().center().y()), Total);

    // More lines keep the items' places: paper leaves only above the first printed line.
    Type(*C, "2+");
    // "2+" prints one more line, at index 4. Total keeps index 2 and its name, and the count
    // becomes 5.
    EXPECT_EQ(List->indexOfChild(Total), 2);
    EXPECT_EQ(Total->text(QAccessible::Name), QStringLiteral("8.00 *"));
    EXPECT_EQ(List->childCount(), 5);

    // Clearing the tape removes every item, and the interface kept from before is no longer valid.
    C->ProcessButton(cbtClearTape);
    EXPECT_EQ(List->childCount(), 0);
    EXPECT_FALSE(Total->isValid());
}

TEST_F(CalculatorAccessibleTest, ALongTapeMakesItemsOnlyForTheLinesAskedFor) {
    // Lines are added straight to the tape, without pressing keys, yet the list still counts them.
    TCalcTape& Lines = TCalculatorProbe::Tape(*C);
    constexpr int Count = 100000;
    for (int Index = 0; Index < Count; ++Index) {
        Lines.AddEntry("1.00", "+");
    }
    QAccessibleInterface* List = Tape();
    ASSERT_EQ(List->childCount(), Count);
    QAccessibleInterface* Last = List->child(Count - 1);
    EXPECT_EQ(Last->text(QAccessible::Name), QStringLiteral("1.00 +"));
    EXPECT_EQ(List->indexOfChild(Last), Count - 1);
    QAccessibleInterface* First = List->child(0);
    // With 100000 lines and the newest in view, the first line is scrolled out.
    EXPECT_TRUE(First->state().offscreen);
    // The id lets the test ask later whether Qt still holds First's interface without touching the
    // pointer.
    const QAccessible::Id FirstId = QAccessible::uniqueId(First);
    // A reader walking far away lets the items it left go; the ones asked for again come back.
    for (int Index = Count - 3000; Index < Count; ++Index) {
        ASSERT_NE(List->child(Index), nullptr);
    }
    // After 3000 items near the end were asked for, First's interface has been let go, so its id
    // maps to nothing. Asking for index 0 again builds a new item with the same text.
    EXPECT_EQ(QAccessible::accessibleInterface(FirstId), nullptr);
    EXPECT_EQ(List->child(0)->text(QAccessible::Name), QStringLiteral("1.00 +"));
}

TEST_F(CalculatorAccessibleTest, ChangesAreAnnouncedOnlyWhileAScreenReaderRuns) {
    Type(*C, "4+");
    // Nothing is heard before the listener is installed, even though 4+ changed the display and
    // the tape.
    EXPECT_TRUE(Heard().empty());

    ActAsAScreenReader();
    // The earlier 4+ printed one line.
    EXPECT_EQ(Tape()->childCount(), 1);
    Type(*C, "6");
    // Announced looks for any heard event with that type and name, in any order.
    const auto Announced = [](QAccessible::Event Type, const QString& Name) {
        return std::any_of(Heard().begin(), Heard().end(),
                           [&](const THeardEvent& E) { return E.Type == Type && E.Name == Name; });
    };
    EXPECT_TRUE(Announced(QAccessible::NameChanged, QStringLiteral("6")));
    Key(*C, Qt::Key_Return, "\r");
    // The total of 4 + 6 is announced as the display's new name, 10.00.
    EXPECT_TRUE(Announced(QAccessible::NameChanged, QStringLiteral("10.00")));
    // Each line that = printed is announced as a new item.
    for (const char* Line : {"6 =", "10.00 *", "separator"}) {
        EXPECT_TRUE(Announced(QAccessible::ObjectCreated, QString::fromLatin1(Line))) << Line;
    }

    // A cleared tape: the bridge passes no model reset on, so each line a reader may hold is told gone.
    ASSERT_EQ(Tape()->childCount(), 4);
    // Asking for child 1 makes an item interface exist, so the clear has something to report
    // destroyed.
    ASSERT_NE(Tape()->child(1), nullptr);
    Heard().clear();
    C->ProcessButton(cbtClearTape);
    // The clear is told twice over: a model change on the list named "tape", and the destruction
    // of at least one ListItem.
    EXPECT_TRUE(Announced(QAccessible::TableModelChanged, QStringLiteral("tape")));
    EXPECT_TRUE(std::any_of(Heard().begin(), Heard().end(), [](const THeardEvent& E) {
        return E.Type == QAccessible::ObjectDestroyed && E.Role == QAccessible::ListItem;
    }));
    EXPECT_EQ(Tape()->childCount(), 0);
}

// MC and MR are greyed while the memory holds nothing; every memory key that turns them on or off tells a
// screen reader so (MC, M+ and M- change the memory without its change notification), and only then.
TEST_F(CalculatorAccessibleTest, EveryMemoryKeyThatGreysMCAndMROrBringsThemBackIsTold) {
    ActAsAScreenReader();
    // Told reports whether a StateChanged for the memory recall key was heard. It then clears the
    // list, so each step is judged on its own events.
    const auto Told = [] {
        const bool Any = std::any_of(Heard().begin(), Heard().end(), [](const THeardEvent& E) {
            return E.Type == QAccessible::StateChanged && E.Name == QStringLiteral("memory recall");
        });
        Heard().clear();
        return Any;
    };
    ASSERT_NE(ChildNamed(Calculator, QStringLiteral("memory recall")), nullptr);
    struct TStep {
        const char* Label;
        const char* Typed;
        TCalculatorButton Button;
        bool Told;
    };
    // Trace of the memory: M+ of 5 gives 5. M+ again adds the 5 still shown, giving 10 while MC
    // and MR stay enabled. M- of 10 gives 0. MS stores 7, and MC clears it.
    const TStep Steps[] = {
        {"M+ of 5 brings them back", "5", cbtMemoryPlus, true},
        {"M+ again changes nothing a reader sees", "", cbtMemoryPlus, false},
        {"M- back to zero greys them", "10", cbtMemoryMinus, true},
        {"MS of 7 brings them back", "7", cbtMemoryStore, true},
        {"MC greys them", "", cbtMemoryClear, true},
        {"MC again changes nothing", "", cbtMemoryClear, false},
    };
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(Step.Label);
        // An empty Typed types nothing, so the button acts on what is already shown.
        Type(*C, Step.Typed);
        // The list is emptied after typing, so only the events caused by the button itself count.
        Heard().clear();
        C->ProcessButton(Step.Button);
        EXPECT_EQ(Told(), Step.Told);
    }
}

// The calculator holds the display as its text, wholly selected, and tells each new display once as an
// insertion, once the event loop turns: readers speak that for the focused object. The error is "error".
TEST_F(CalculatorAccessibleTest, EachKeyThatChangesTheDisplayIsToldOnceAsTheCalculatorsText) {
    ActAsAScreenReader();
    // Inserted first lets the event loop run, since each insertion is sent only then. The texts
    // are joined with '|', so a step told twice would show as "a|b" and fail.
    const auto Inserted = [] {
        QApplication::processEvents();
        QStringList Texts;
        for (const THeardEvent& E : Heard()) {
            if (E.Type == QAccessible::TextInserted) {
                // Every insertion must come from the calculator itself, whose name is
                // "Calculator".
                EXPECT_EQ(E.Name, QStringLiteral("Calculator"));
                Texts << E.Inserted;
            }
        }
        Heard().clear();
        return Texts.join(QLatin1Char('|'));
    };
    struct TStep {
        const char* Typed;
        const char* Told;
    };
    // The told texts follow the display: + after 5 shows 5.00, / after 1 shows 1.00, then 0 shows
    // 0.00. 1/0 and Enter give error. Backspace after 12 leaves 1.
    const TStep Steps[] = {
        {"5", "5"},    {"+", "5.00"}, {"3", "3"},      {"\r", "8.00"}, {"\x1b", "0"}, {"1", "1"},
        {"/", "1.00"}, {"0", "0.00"}, {"\r", "error"}, {"\x1b", "0"},  {"12", "12"},  {"\b", "1"},
    };
    for (const TStep& Step : Steps) {
        SCOPED_TRACE(Step.Typed);
        const std::string_view Typed = Step.Typed;
        if (Typed == "\r") {
            Key(*C, Qt::Key_Return, QStringLiteral("\r"));
        } else if (Typed == "\b") {
            Key(*C, Qt::Key_Backspace, QStringLiteral("\b"));
        } else {
            // "12" is two keys before the event loop turns: the last display alone is told.
            Type(*C, Typed);
        }
        EXPECT_EQ(Inserted().toStdString(), Step.Told);
    }

    // After the last step the display is "1". The text interface gives it whole, selected from
    // offset 0 to 1.
    auto* Text = Calculator->textInterface();
    ASSERT_NE(Text, nullptr);
    EXPECT_EQ(Text->text(0, -1), QStringLiteral("1"));
    int Start = -1;
    int End = -1;
    Text->selection(0, &Start, &End);
    EXPECT_EQ(Start, 0);
    EXPECT_EQ(End, 1);
    // The calculator's description repeats the display text.
    EXPECT_EQ(Calculator->text(QAccessible::Description), QStringLiteral("1"));

    // A window text types many keys in one go: its last display alone is told.
    C->setText(QStringLiteral("1+2+3="));
    // FinishTyping lets the remaining slices run. 1+2+3= leaves 6.00, which is told as a single
    // insertion.
    FinishTyping(*C);
    EXPECT_EQ(Inserted().toStdString(), "6.00");
}

} // namespace
} // namespace numvane::test
