// SPDX-License-Identifier: MIT
// Keyboard, mouse, clipboard and window-text input: every path ends in one ProcessButton per key.
#include "calc_panel.h"
#include "control/calculator.h"
#include "control/key_help.h"
#include "control/tape_list_view.h"
#include "core/calculator_core.h"
#include "core/key_map.h"
#include "machine/calculator_machine.h"
#include "platform/input_state.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>

namespace numvane {

namespace {

TVirtualKey VirtualKeyOf(int Key) {
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TVirtualKey::Return;
    case Qt::Key_M:
        return TVirtualKey::M;
    case Qt::Key_Delete:
        return TVirtualKey::Delete;
    case Qt::Key_F9:
        return TVirtualKey::F9;
    default:
        return TVirtualKey::Other;
    }
}

TKeyModifiers ModifiersOf(Qt::KeyboardModifiers Modifiers) {
    TKeyModifiers Result;
    if (Modifiers.testFlag(Qt::ShiftModifier)) {
        Result.Include(kmShift);
    }
    if (Modifiers.testFlag(Qt::ControlModifier)) {
        Result.Include(kmCtrl);
    }
    if (Modifiers.testFlag(Qt::AltModifier)) {
        Result.Include(kmAlt);
    }
    return Result;
}

// The characters a key event types, as the keyboard driver would deliver them: Ctrl with a letter
// gives its control character (Ctrl+C is 3) whatever text the toolkit attached; with Ctrl held, other
// printable characters are not typed; with Alt held nothing is typed.
std::u32string TypedCharacters(const QKeyEvent& Event) {
    const Qt::KeyboardModifiers Modifiers = Event.modifiers();
    if (Modifiers.testFlag(Qt::AltModifier)) {
        return {};
    }
    const int Key = Event.key();
    if (Modifiers.testFlag(Qt::ControlModifier)) {
        if (Key >= Qt::Key_A && Key <= Qt::Key_Z) {
            return std::u32string(1, static_cast<char32_t>(Key - Qt::Key_A + 1));
        }
    }
    switch (Key) {
    case Qt::Key_Backspace:
        return U"\b";
    case Qt::Key_Escape:
        return U"\x1b";
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U"\r";
    default:
        break;
    }
    std::u32string Result;
    for (const char32_t C : Event.text().toUcs4()) {
        if (Modifiers.testFlag(Qt::ControlModifier) && C >= 32) {
            continue;
        }
        Result += C;
    }
    return Result;
}

// C or CE when the key event presses one of them (Esc, Delete), else cbtNone.
TCalculatorButton StopButton(const QKeyEvent& Event, char Separator) {
    const TKeyModifiers Modifiers = ModifiersOf(Event.modifiers());
    for (const TKeyStage Stage : {TKeyStage::BeforeKeyDown, TKeyStage::AfterKeyDown}) {
        const TCalculatorButton Button = VirtualKeyButton(VirtualKeyOf(Event.key()), Modifiers, Stage);
        if (Button == cbtClearAll || Button == cbtClearEntry) {
            return Button;
        }
    }
    for (const char32_t C : TypedCharacters(Event)) {
        const TKeyAction Action = CharacterAction(C, Separator);
        if (Action.Kind == TKeyActionKind::Press && (Action.Button == cbtClearAll || Action.Button == cbtClearEntry)) {
            return Action.Button;
        }
    }
    return cbtNone;
}

// Chooses the first item of a menu opened from the keyboard once the menu is first painted: opening it
// activates the window below it again, and a screen reader told of the item before that would speak the
// window after it.
class TFirstItemChooser final : public QObject {
public:
    explicit TFirstItemChooser(QMenu& Menu) : QObject(&Menu) { Menu.installEventFilter(this); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Paint || Event->type() == QEvent::Hide) {
            auto* Menu = static_cast<QMenu*>(Watched);
            if (Event->type() == QEvent::Paint && Menu->activeAction() == nullptr) {
                QTimer::singleShot(0, Menu, [Menu] { ChooseFirst(*Menu); });
            }
            deleteLater();
            Menu->removeEventFilter(this);
        }
        return false;
    }

private:
    static void ChooseFirst(QMenu& Menu) {
        if (!Menu.isVisible() || Menu.activeAction() != nullptr) {
            return;
        }
        const QList<QAction*> Actions = Menu.actions();
        const auto First = std::find_if(Actions.begin(), Actions.end(), [](const QAction* Action) {
            return Action->isVisible() && Action->isEnabled() && !Action->isSeparator();
        });
        if (First != Actions.end()) {
            Menu.setActiveAction(*First);
        }
    }
};

void ChooseFirstItemOnceShown(QMenu& Menu) {
    new TFirstItemChooser(Menu);
}

} // namespace

bool TCustomCalculator::event(QEvent* Event) {
    if (Event->type() == QEvent::ToolTip && ShowKeyToolTip(*static_cast<QHelpEvent*>(Event))) {
        return true;
    }
    // Keys the calculator handles must reach keyPressEvent even where the window defines shortcuts.
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        const TKeyModifiers Modifiers = ModifiersOf(Key->modifiers());
        bool Ours = VirtualKeyButton(VirtualKeyOf(Key->key()), Modifiers, TKeyStage::BeforeKeyDown) != cbtNone ||
                    VirtualKeyButton(VirtualKeyOf(Key->key()), Modifiers, TKeyStage::AfterKeyDown) != cbtNone ||
                    ReachKeyRule(Key->key(), Key->modifiers()) != nullptr;
        for (const char32_t C : TypedCharacters(*Key)) {
            Ours = Ours || CharacterAction(C, FDecimalSeparator).Kind != TKeyActionKind::Nothing;
        }
        if (Ours) {
            Event->accept();
            return true;
        }
    }
    return QWidget::event(Event);
}

void TCustomCalculator::keyPressEvent(QKeyEvent* Event) {
    const auto Later = [this, Key = Event->key(), Modifiers = Event->modifiers(), Text = Event->text()] {
        QKeyEvent Again(QEvent::KeyPress, Key, Modifiers, Text);
        keyPressEvent(&Again);
    };
    if (StopTypingFor(StopButton(*Event, FDecimalSeparator), Later) || WaitForTyping(Later)) {
        Event->accept();
        return;
    }
    const TVirtualKey Virtual = VirtualKeyOf(Event->key());
    TKeyModifiers Modifiers = ModifiersOf(Event->modifiers());
    // The raw key-down stage, before the user's handler: Enter and Ctrl+M. Ctrl is the key's state now,
    // not when it went down.
    if (Virtual == TVirtualKey::M) {
        if (CtrlDown()) {
            Modifiers.Include(kmCtrl);
        } else {
            Modifiers.Exclude(kmCtrl);
        }
    }
    FMachine->KeyDown(Virtual, Modifiers, TKeyStage::BeforeKeyDown);
    int Key = Event->key();
    if (OnKeyDown) {
        OnKeyDown(*this, Key, Event->modifiers());
    }
    if (Key != 0) {
        FMachine->KeyDown(VirtualKeyOf(Key), ModifiersOf(Event->modifiers()), TKeyStage::AfterKeyDown);
        if (ReachKey(Key, Event->modifiers())) {
            Event->accept();
            return;
        }
    }
    for (const char32_t C : TypedCharacters(*Event)) {
        KeyPress(C);
    }
    Event->accept();
}

void TCustomCalculator::KeyPress(char32_t Key) {
    FMachine->Type(Key);
}

void TCustomCalculator::CopyDisplayText() {
    FMachine->CopyDisplayText();
}

void TCustomCalculator::PasteClipboardText() {
    if (!WaitForTyping([this] { PasteClipboardText(); })) {
        FMachine->Paste();
    }
}

QString TCustomCalculator::text() const {
    // The display's text; nothing before the display has a window.
    if (!DisplayHasWindow()) {
        return {};
    }
    return QString::fromLatin1(FPanel->Caption());
}

void TCustomCalculator::setText(const QString& Text) {
    if (WaitForTyping([this, Text] { setText(Text); })) {
        return;
    }
    if (Text == text()) {
        return;
    }
    const QList<uint> Characters = Text.toUcs4();
    FMachine->SetText(std::u32string(Characters.begin(), Characters.end()));
}

void TCustomCalculator::mousePressEvent(QMouseEvent* Event) {
    setFocus(Qt::MouseFocusReason);
    if (Event->button() == Qt::LeftButton) {
        Core().SetPressedButton(cbtNone);
        const TCalculatorButton Hit = ButtonAt(Event->position().toPoint() - ClientRect().topLeft());
        if ((Hit == cbtMemoryClear || Hit == cbtMemoryRecall) && Core().Engine().MemoryValue() == 0) {
            // An empty memory refuses the press outright: nothing pressed, no user handler.
            Event->accept();
            return;
        }
        Core().SetPressedButton(Hit);
        InvalidateKey(Hit);
    }
    if (OnMouseDown) {
        const QPoint P = Event->position().toPoint();
        OnMouseDown(*this, Event->button(), Event->modifiers(), P.x(), P.y());
    }
    Event->accept();
}

void TCustomCalculator::mouseDoubleClickEvent(QMouseEvent* Event) {
    // The second click of a double click is one more press.
    mousePressEvent(Event);
}

void TCustomCalculator::mouseReleaseEvent(QMouseEvent* Event) {
    const TCalculatorButton Pressed = Core().PressedButton();
    if (Pressed == cbtNone) {
        Event->accept();
        return;
    }
    InvalidateKey(Pressed);
    const QPoint P = Event->position().toPoint() - ClientRect().topLeft();
    if (FCells[Pressed].Position.Contains({P.x(), P.y()})) {
        const auto Press = [this, Pressed] { ProcessButton(Pressed); };
        if (!StopTypingFor(Pressed, Press) && !WaitForTyping(Press)) {
            Press();
        }
    }
    Core().SetPressedButton(cbtNone);
    if (OnMouseUp) {
        const QPoint At = Event->position().toPoint();
        OnMouseUp(*this, Event->button(), Event->modifiers(), At.x(), At.y());
    }
    Event->accept();
}

void TCustomCalculator::focusInEvent(QFocusEvent* Event) {
    QWidget::focusInEvent(Event);
    InvalidateKey(cbtEquals);
}

void TCustomCalculator::focusOutEvent(QFocusEvent* Event) {
    QWidget::focusOutEvent(Event);
    InvalidateKey(cbtEquals);
    Invalidate();
}

void TCustomCalculator::contextMenuEvent(QContextMenuEvent* Event) {
    FPopupTapeLine = -1;
    if (FListView != nullptr && FListView->isVisible()) {
        if (Event->reason() == QContextMenuEvent::Keyboard) {
            FPopupTapeLine = FListView->SelectedIndex();
        } else {
            const QPoint At = FListView->viewport()->mapFromGlobal(Event->globalPos());
            if (FListView->viewport()->rect().contains(At)) {
                FPopupTapeLine = FListView->RowAt(At.y());
            }
        }
    }
    if (FPopupMenu != nullptr) {
        // From the keyboard (Menu, Shift+F10) the menu opens below the display, wherever the mouse is, with its
        // first item chosen, as keyboard menus do: a screen reader then speaks that item as the menu opens.
        if (Event->reason() == QContextMenuEvent::Keyboard) {
            FPopupMenu->popup(KeyboardMenuPoint());
            ChooseFirstItemOnceShown(*FPopupMenu);
        } else {
            FPopupMenu->popup(Event->globalPos());
        }
        Event->accept();
        return;
    }
    QWidget::contextMenuEvent(Event);
}

} // namespace numvane
