// SPDX-License-Identifier: MIT
// The calculator as screen readers see it. The control draws its keys itself, so each key is a virtual child
// made on first request; the tape's lines are virtual children too, made only when asked for (a reader that
// never walks a million lines never costs a million objects) and kept in a bounded cache.
#include "calculator_accessible.h"

#include "calc_panel.h"
#include "control/calculator.h"
#include "control/key_help.h"
#include "control/tape_list_view.h"
#include "core/number_text.h"
#include "tape/tape.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace numvane {

namespace {

// What a screen reader says of the calculator's parts, in the user's language.
QString Spoken(const char* English) {
    return QCoreApplication::translate("numvane::TCalculatorAccessible", English);
}

QAccessible::UpdateHandler& Listener() {
    static QAccessible::UpdateHandler Value = nullptr;
    return Value;
}

// To the platform's bridge, or to the test that stands in for it.
void Send(QAccessibleEvent& Event) {
    if (Listener() != nullptr) {
        Listener()(&Event);
    } else {
        QAccessible::updateAccessibility(&Event);
    }
}

QString FromLatin1(std::string_view Text) {
    return QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The calculator's window text without its padding; the error display's stars mean nothing read aloud.
QString SpokenDisplay(const TCustomCalculator& Calculator) {
    const QString Text = Calculator.text().trimmed();
    return Text == FromLatin1(ErrorText).trimmed()
               ? Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "error"))
               : Text;
}

QWindow* WindowOf(const QWidget* Widget) {
    return Widget != nullptr ? Widget->window()->windowHandle() : nullptr;
}

// A rectangle of Widget in screen coordinates.
QRect GlobalRect(const QWidget& Widget, const QRect& Local) {
    return Local.isEmpty() ? QRect() : QRect(Widget.mapToGlobal(Local.topLeft()), Local.size());
}

// One key of the calculator: a button named for what it does, pressed through ProcessButton.
class TKeyAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TKeyAccessible(TCustomCalculator* Calculator, TCalculatorButton Button)
        : FCalculator(Calculator), FButton(Button) {}

    bool isValid() const override { return !FCalculator.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return WindowOf(FCalculator.data()); }
    QAccessibleInterface* parent() const override {
        return FCalculator.isNull() ? nullptr : QAccessible::queryAccessibleInterface(FCalculator.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text Kind) const override {
        if (FCalculator.isNull()) {
            return {};
        }
        switch (Kind) {
        case QAccessible::Name:
            return KeyHelpText(KeySpokenName(FButton));
        case QAccessible::Description:
            // The keys that press it, as its tooltip shows them.
            return FCalculator->KeyToolTip(FButton);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        return FCalculator.isNull() ? QRect() : GlobalRect(*FCalculator, FCalculator->KeyRect(FButton));
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State State;
        if (FCalculator.isNull() || !FCalculator->KeyVisible(FButton) || !FCalculator->isVisible()) {
            State.invisible = true;
            return State;
        }
        State.disabled = !FCalculator->KeyEnabled(FButton);
        State.pressed = false;
        return State;
    }
    void* interface_cast(QAccessible::InterfaceType Type) override {
        return Type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    // QAccessibleActionInterface: a greyed key offers no press, as a click on it presses nothing.
    QStringList actionNames() const override { return Enabled() ? QStringList{pressAction()} : QStringList{}; }
    void doAction(const QString& ActionName) override {
        if (ActionName == pressAction() && Enabled()) {
            FCalculator->ProcessButton(FButton);
        }
    }
    QStringList keyBindingsForAction(const QString& ActionName) const override {
        if (ActionName != pressAction() || FCalculator.isNull()) {
            return {};
        }
        // In the English names of key bindings, whatever the user's language.
        return QString::fromStdString(KeyboardKeysText(TKeyAction::Press(FButton), FCalculator->DecimalSeparator()))
            .split(QStringLiteral(" or "), Qt::SkipEmptyParts);
    }

private:
    bool Enabled() const { return !FCalculator.isNull() && FCalculator->KeyEnabled(FButton); }

    QPointer<TCustomCalculator> FCalculator;
    TCalculatorButton FButton;
};

// The calculator: its tape, its display, then its visible keys row by row, left to right. It also holds the
// display as its text, all of it selected (a new entry replaces it): when the display changes, the new text
// is told as inserted. That is what screen readers speak for the focused object; the name or description
// change of Qt 6.4 reaches them without its text (Orca fails on it), and a label's name change they ignore.
class TCalculatorAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TCalculatorAccessible(TCustomCalculator* Calculator)
        : QAccessibleWidget(Calculator, QAccessible::Grouping), FSpoken(SpokenDisplay(*Calculator)) {}
    ~TCalculatorAccessible() override {
        for (const QAccessible::Id Id : FKeys) {
            if (Id != 0) {
                QAccessible::deleteAccessibleInterface(Id);
            }
        }
    }
    TCalculatorAccessible(const TCalculatorAccessible&) = delete;
    TCalculatorAccessible& operator=(const TCalculatorAccessible&) = delete;

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int Index) const override {
        const std::vector<QAccessibleInterface*> All = Children();
        return Index >= 0 && Index < static_cast<int>(All.size()) ? All[static_cast<std::size_t>(Index)] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        const std::vector<QAccessibleInterface*> All = Children();
        const auto Found = std::find(All.begin(), All.end(), Child);
        return Found == All.end() ? -1 : static_cast<int>(Found - All.begin());
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        TCustomCalculator& C = Calculator();
        const QPoint At = C.mapFromGlobal(QPoint(X, Y));
        for (QWidget* Part : {static_cast<QWidget*>(TapeView()), static_cast<QWidget*>(Panel())}) {
            if (Part != nullptr && !Part->isHidden() && Part->geometry().contains(At)) {
                return QAccessible::queryAccessibleInterface(Part);
            }
        }
        const TCalculatorButton Button = C.KeyAt(At);
        return Button == cbtNone ? nullptr : Key(Button);
    }
    // The description is what the display shows, so that "Where Am I" reads it with the calculator.
    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && Calculator().accessibleName().isEmpty()) {
            return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "Calculator"));
        }
        if (Kind == QAccessible::Description && Calculator().accessibleDescription().isEmpty()) {
            return SpokenDisplay(Calculator());
        }
        return QAccessibleWidget::text(Kind);
    }

    // The display shows another text: told once the event loop turns, so that a press (or a slice of a paste)
    // that changes it several times is spoken once, and only when what is spoken differs.
    void DisplayChanged() {
        if (FAnnouncePending) {
            return;
        }
        FAnnouncePending = true;
        QTimer::singleShot(0, &Calculator(), [Calculator = QPointer<TCustomCalculator>(&Calculator())] {
            if (Calculator.isNull() || !AccessibilityActive()) {
                return;
            }
            if (auto* Self = dynamic_cast<TCalculatorAccessible*>(QAccessible::queryAccessibleInterface(Calculator))) {
                Self->Announce();
            }
        });
    }

    void* interface_cast(QAccessible::InterfaceType Type) override {
        if (Type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(Type);
    }

    // QAccessibleTextInterface: the display as it is spoken, read only, wholly selected, the caret at its end.
    void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override {
        const bool Any = SelectionIndex == 0 && characterCount() > 0;
        *StartOffset = 0;
        *EndOffset = Any ? characterCount() : 0;
    }
    int selectionCount() const override { return characterCount() > 0 ? 1 : 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return characterCount(); }
    void setCursorPosition(int) override {}
    QString text(int StartOffset, int EndOffset) const override {
        const QString Whole = FSpoken;
        const int Start = std::clamp(StartOffset, 0, static_cast<int>(Whole.size()));
        const int End = EndOffset < 0 ? static_cast<int>(Whole.size())
                                      : std::clamp(EndOffset, Start, static_cast<int>(Whole.size()));
        return Whole.mid(Start, End - Start);
    }
    int characterCount() const override { return static_cast<int>(FSpoken.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int Offset, int* StartOffset, int* EndOffset) const override {
        *StartOffset = Offset;
        *EndOffset = Offset;
        return {};
    }

    // The pop-up menu opens from here as from the Menu key.
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }
    void doAction(const QString& ActionName) override {
        if (ActionName == showMenuAction()) {
            Calculator().PopupFromKeyboard();
            return;
        }
        QAccessibleWidget::doAction(ActionName);
    }
    QStringList keyBindingsForAction(const QString& ActionName) const override {
        if (ActionName == showMenuAction()) {
            return {QStringLiteral("Shift+F10"), QStringLiteral("Menu")};
        }
        return QAccessibleWidget::keyBindingsForAction(ActionName);
    }

    // MC and MR may have turned on or off.
    void MemoryKeysChanged() {
        for (const TCalculatorButton Button : {cbtMemoryClear, cbtMemoryRecall}) {
            if (FKeys[Button] == 0) {
                continue;
            }
            if (QAccessibleInterface* Made = QAccessible::accessibleInterface(FKeys[Button])) {
                QAccessible::State Changed;
                Changed.disabled = true;
                QAccessibleStateChangeEvent Event(Made, Changed);
                Send(Event);
            }
        }
    }

private:
    TCustomCalculator& Calculator() const { return *static_cast<TCustomCalculator*>(widget()); }
    TTapeListView* TapeView() const { return Calculator().findChild<TTapeListView*>({}, Qt::FindDirectChildrenOnly); }
    TCalcPanel* Panel() const { return Calculator().findChild<TCalcPanel*>({}, Qt::FindDirectChildrenOnly); }

    std::vector<QAccessibleInterface*> Children() const {
        std::vector<QAccessibleInterface*> All;
        for (QWidget* Part : {static_cast<QWidget*>(TapeView()), static_cast<QWidget*>(Panel())}) {
            if (Part != nullptr && !Part->isHidden()) {
                All.push_back(QAccessible::queryAccessibleInterface(Part));
            }
        }
        const TCustomCalculator& C = Calculator();
        std::vector<TCalculatorButton> Keys;
        for (int Index = cbtClearTape; Index < ButtonCount; ++Index) {
            const auto Button = static_cast<TCalculatorButton>(Index);
            if (C.KeyVisible(Button)) {
                Keys.push_back(Button);
            }
        }
        // Reading order: rows from the top, each from the left.
        std::stable_sort(Keys.begin(), Keys.end(), [&C](TCalculatorButton A, TCalculatorButton B) {
            const QRect RectA = C.KeyRect(A);
            const QRect RectB = C.KeyRect(B);
            return RectA.top() != RectB.top() ? RectA.top() < RectB.top() : RectA.left() < RectB.left();
        });
        for (const TCalculatorButton Button : Keys) {
            All.push_back(Key(Button));
        }
        return All;
    }

    // The key's interface, made and registered on first need; the registry owns it, this deletes it.
    QAccessibleInterface* Key(TCalculatorButton Button) const {
        QAccessible::Id& Id = FKeys[Button];
        if (Id != 0) {
            if (QAccessibleInterface* Made = QAccessible::accessibleInterface(Id)) {
                return Made;
            }
        }
        auto* Made = new TKeyAccessible(&Calculator(), Button);
        Id = QAccessible::registerAccessibleInterface(Made);
        return Made;
    }

    void Announce() {
        FAnnouncePending = false;
        const QString Spoken = SpokenDisplay(Calculator());
        if (Spoken == FSpoken) {
            return;
        }
        FSpoken = Spoken;
        // Only the insertion: a reader told of the old text's removal says "selection deleted".
        QAccessibleTextInsertEvent Event(&Calculator(), 0, Spoken);
        Send(Event);
    }

    mutable std::array<QAccessible::Id, ButtonCount> FKeys{};
    // What was last told of the display, and whether a telling waits for the event loop.
    QString FSpoken;
    bool FAnnouncePending = false;
};

// The display: static text whose name is the number it shows, as a label's is.
class TDisplayAccessible final : public QAccessibleWidget {
public:
    explicit TDisplayAccessible(TCalcPanel* Panel) : QAccessibleWidget(Panel, QAccessible::StaticText) {}

    QString text(QAccessible::Text Kind) const override {
        switch (Kind) {
        case QAccessible::Name:
            return widget()->accessibleName().isEmpty() ? Shown() : widget()->accessibleName();
        case QAccessible::Value:
            return Shown();
        case QAccessible::Description:
            return widget()->accessibleDescription().isEmpty()
                       ? Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "display"))
                       : widget()->accessibleDescription();
        default:
            return QAccessibleWidget::text(Kind);
        }
    }

private:
    QString Shown() const {
        const auto* Calculator = qobject_cast<const TCustomCalculator*>(widget()->parentWidget());
        return Calculator != nullptr ? SpokenDisplay(*Calculator) : QString();
    }
};

class TTapeAccessible;

// One printed line of the tape. Index counts from the first printed line: blank paper is not exposed, and
// since paper only leaves above the first printed line, an item keeps its index until the tape is cleared.
class TTapeLineAccessible final : public QAccessibleInterface {
public:
    TTapeLineAccessible(TTapeListView* View, std::int32_t Index) : FView(View), FIndex(Index) {}

    TTapeListView* View() const { return FView.data(); }
    std::int32_t Index() const { return FIndex; }
    // The line is gone (the tape was cleared): it stays valid only for the telling of that.
    void SetRemoved() { FRemoved = true; }

    bool isValid() const override { return FRemoved ? !FView.isNull() : LineIndex() >= 0; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return WindowOf(FView.data()); }
    QAccessibleInterface* parent() const override {
        return FView.isNull() ? nullptr : QAccessible::queryAccessibleInterface(FView.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text Kind) const override {
        const std::int32_t Line = LineIndex();
        if (Line < 0) {
            return {};
        }
        TCalcTape& Tape = *FView->Tape();
        const TTapeLineKind LineKind = Tape.Lines().Kind(static_cast<std::size_t>(Line));
        switch (Kind) {
        case QAccessible::Name:
            // A row of underscores read aloud is only noise.
            return LineKind == TTapeLineKind::Separator
                       ? Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "separator"))
                       : FromLatin1(Tape.Line(Line)).trimmed();
        case QAccessible::Description:
            return KindName(LineKind);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const std::int32_t Row = VisibleRow();
        if (Row < 0) {
            return {};
        }
        QWidget& Viewport = *FView->viewport();
        return GlobalRect(Viewport,
                          QRect(0, Row * TTapeListView::RowHeight, Viewport.width(), TTapeListView::RowHeight));
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State State;
        const std::int32_t Line = LineIndex();
        if (Line < 0) {
            State.invisible = true;
            return State;
        }
        State.selectable = true;
        State.selected = FView->SelectedIndex() == Line;
        State.offscreen = VisibleRow() < 0;
        State.readOnly = true;
        return State;
    }

private:
    static QString KindName(TTapeLineKind Kind) {
        switch (Kind) {
        case TTapeLineKind::Entry:
            return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "entry"));
        case TTapeLineKind::Total:
            return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "total"));
        case TTapeLineKind::Text:
            return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "item count"));
        case TTapeLineKind::Separator:
            return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "separator"));
        case TTapeLineKind::Blank:
            break;
        }
        return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "blank"));
    }

    // The tape's index of this line, or -1 when it is no longer printed (cleared, view gone).
    std::int32_t LineIndex() const {
        if (FView.isNull() || FView->Tape() == nullptr) {
            return -1;
        }
        const TCalcTape& Tape = *FView->Tape();
        if (Tape.FirstPrinted() < 0) {
            return -1;
        }
        const std::int64_t Line = static_cast<std::int64_t>(Tape.FirstPrinted()) + FIndex;
        const auto Stored = static_cast<std::int64_t>(FView->Tape()->Lines().size());
        return Line < Tape.LineCount() && Line < Stored ? static_cast<std::int32_t>(Line) : -1;
    }
    // The row of the list that shows this line, or -1 when it is scrolled out of view.
    std::int32_t VisibleRow() const {
        const std::int32_t Line = LineIndex();
        if (Line < 0 || FView->isHidden()) {
            return -1;
        }
        const std::int32_t Row = Line - FView->TopIndex();
        return Row >= 0 && Row < FView->FullRows() ? Row : -1;
    }

    QPointer<TTapeListView> FView;
    std::int32_t FIndex;
    bool FRemoved = false;
};

// The tape: a list of its printed lines, newest last.
class TTapeAccessible final : public QAccessibleWidget {
public:
    // Line items kept at most; one asked for beyond it evicts the one farthest from it.
    static constexpr std::size_t MaxItems = 1024;

    explicit TTapeAccessible(TTapeListView* View) : QAccessibleWidget(View, QAccessible::List) {
        FKnownCount = PrintedCount();
    }
    ~TTapeAccessible() override { DropItems(); }
    TTapeAccessible(const TTapeAccessible&) = delete;
    TTapeAccessible& operator=(const TTapeAccessible&) = delete;

    int childCount() const override { return PrintedCount(); }
    QAccessibleInterface* child(int Index) const override {
        return Index >= 0 && Index < PrintedCount() ? Item(Index) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* Child) const override {
        const auto* Line = dynamic_cast<const TTapeLineAccessible*>(Child);
        if (Line == nullptr || Line->View() != View() || !Line->isValid()) {
            return -1;
        }
        return Line->Index();
    }
    QAccessibleInterface* childAt(int X, int Y) const override {
        const QWidget& Viewport = *View()->viewport();
        const QPoint At = Viewport.mapFromGlobal(QPoint(X, Y));
        const TCalcTape* Tape = View()->Tape();
        if (!Viewport.rect().contains(At) || Tape == nullptr || Tape->FirstPrinted() < 0) {
            return nullptr;
        }
        return child(View()->TopIndex() + At.y() / TTapeListView::RowHeight - Tape->FirstPrinted());
    }
    QString text(QAccessible::Text Kind) const override {
        if (Kind == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return Spoken(QT_TRANSLATE_NOOP("numvane::TCalculatorAccessible", "tape"));
        }
        return QAccessibleWidget::text(Kind);
    }
    QAccessible::State state() const override {
        QAccessible::State State = QAccessibleWidget::state();
        State.readOnly = true;
        return State;
    }

    // The lines changed. More lines keep every item in its place (lines are added only at the end), and the
    // newest is announced; fewer (a clear, new paper) drop the items made so far. The count may be stale by
    // several lines: lines printed while no assistive technology listened were not told.
    void LinesChanged() {
        const std::int32_t Count = PrintedCount();
        if (Count == FKnownCount) {
            // Re-fitted lines are read anew when asked for.
            return;
        }
        if (Count > FKnownCount) {
            FKnownCount = Count;
            QAccessibleEvent Event(Item(Count - 1), QAccessible::ObjectCreated);
            Send(Event);
            return;
        }
        // The bridge passes no model reset on: each line a reader may hold is told gone, the newest at least.
        if (FItems.empty() && FKnownCount > 0) {
            Item(FKnownCount - 1);
        }
        for (const auto& [Index, Id] : FItems) {
            if (auto* Line = static_cast<TTapeLineAccessible*>(QAccessible::accessibleInterface(Id))) {
                Line->SetRemoved();
                QAccessibleEvent Event(Line, QAccessible::ObjectDestroyed);
                Send(Event);
            }
        }
        DropItems();
        FKnownCount = Count;
        QAccessibleTableModelChangeEvent Event(this, QAccessibleTableModelChangeEvent::ModelReset);
        Send(Event);
    }

private:
    TTapeListView* View() const { return static_cast<TTapeListView*>(widget()); }

    std::int32_t PrintedCount() const {
        const TCalcTape* Tape = View()->Tape();
        if (Tape == nullptr || Tape->FirstPrinted() < 0) {
            return 0;
        }
        return std::max(Tape->LineCount() - Tape->FirstPrinted(), 0);
    }

    QAccessibleInterface* Item(std::int32_t Index) const {
        const auto Found = FItems.find(Index);
        if (Found != FItems.end()) {
            if (QAccessibleInterface* Made = QAccessible::accessibleInterface(Found->second)) {
                return Made;
            }
        }
        auto* Made = new TTapeLineAccessible(View(), Index);
        FItems[Index] = QAccessible::registerAccessibleInterface(Made);
        while (FItems.size() > MaxItems) {
            // Never the one just made: the first and the last entry cannot both be it.
            const bool DropFirst = Index - FItems.begin()->first >= FItems.rbegin()->first - Index;
            const auto Victim = DropFirst ? FItems.begin() : std::prev(FItems.end());
            QAccessible::deleteAccessibleInterface(Victim->second);
            FItems.erase(Victim);
        }
        return Made;
    }

    void DropItems() {
        for (const auto& [Index, Id] : FItems) {
            QAccessible::deleteAccessibleInterface(Id);
        }
        FItems.clear();
    }

    mutable std::map<std::int32_t, QAccessible::Id> FItems;
    std::int32_t FKnownCount = 0;
};

QAccessibleInterface* CalculatorFactory(const QString&, QObject* Object) {
    // Asked with the most derived class first: the type decides, whatever the class's name.
    if (auto* Calculator = qobject_cast<TCustomCalculator*>(Object)) {
        return new TCalculatorAccessible(Calculator);
    }
    if (auto* Panel = qobject_cast<TCalcPanel*>(Object)) {
        return new TDisplayAccessible(Panel);
    }
    if (auto* View = qobject_cast<TTapeListView*>(Object)) {
        return new TTapeAccessible(View);
    }
    return nullptr;
}

} // namespace

bool AccessibilityActive() {
    return Listener() != nullptr || QAccessible::isActive();
}

void SetAccessibilityListener(QAccessible::UpdateHandler Value) {
    Listener() = Value;
}

void InstallCalculatorAccessibility() {
    static const bool Installed = [] {
        QAccessible::installFactory(&CalculatorFactory);
        return true;
    }();
    static_cast<void>(Installed);
}

void AccessibleDisplayChanged(QWidget& Panel) {
    if (!AccessibilityActive()) {
        return;
    }
    QAccessibleEvent Event(&Panel, QAccessible::NameChanged);
    Send(Event);
    if (auto* Calculator = qobject_cast<TCustomCalculator*>(Panel.parentWidget())) {
        if (auto* Keys = dynamic_cast<TCalculatorAccessible*>(QAccessible::queryAccessibleInterface(Calculator))) {
            Keys->DisplayChanged();
        }
    }
}

void AccessibleTapeChanged(TTapeListView& View) {
    if (!AccessibilityActive()) {
        return;
    }
    if (auto* Tape = dynamic_cast<TTapeAccessible*>(QAccessible::queryAccessibleInterface(&View))) {
        Tape->LinesChanged();
    }
}

void AccessibleKeysChanged(TCustomCalculator& Calculator) {
    if (!AccessibilityActive()) {
        return;
    }
    if (auto* Keys = dynamic_cast<TCalculatorAccessible*>(QAccessible::queryAccessibleInterface(&Calculator))) {
        Keys->MemoryKeysChanged();
    }
}

} // namespace numvane
