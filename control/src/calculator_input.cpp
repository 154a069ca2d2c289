// Keyboard, mouse, clipboard and window-text input: every path ends in one ProcessButton per key.
#include "control/calc_panel.h"
#include "control/calculator.h"
#include "core/key_map.h"
#include "platform/clipboard.h"
#include "platform/input_state.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace numvane {

namespace {
// Marks a run of typed keys for as long as it lives, also when a handler throws.
class TTypingBatch {
public:
    explicit TTypingBatch(bool& Flag) : FFlag(Flag), FOld(Flag) { FFlag = true; }
    ~TTypingBatch() { FFlag = FOld; }
    TTypingBatch(const TTypingBatch&) = delete;
    TTypingBatch& operator=(const TTypingBatch&) = delete;

private:
    bool& FFlag;
    bool FOld;
};
} // namespace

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

} // namespace

bool TCustomCalculator::event(QEvent* Event) {
    // Keys the calculator handles must reach keyPressEvent even where the window defines shortcuts.
    if (Event->type() == QEvent::ShortcutOverride) {
        auto* Key = static_cast<QKeyEvent*>(Event);
        const TKeyModifiers Modifiers = ModifiersOf(Key->modifiers());
        bool Ours = VirtualKeyButton(VirtualKeyOf(Key->key()), Modifiers, TKeyStage::BeforeKeyDown) != cbtNone ||
                    VirtualKeyButton(VirtualKeyOf(Key->key()), Modifiers, TKeyStage::AfterKeyDown) != cbtNone;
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
    if (const TCalculatorButton B = VirtualKeyButton(Virtual, Modifiers, TKeyStage::BeforeKeyDown); B != cbtNone) {
        ProcessButton(B);
    }
    int Key = Event->key();
    if (OnKeyDown) {
        OnKeyDown(*this, Key, Event->modifiers());
    }
    if (Key != 0) {
        const TCalculatorButton B =
            VirtualKeyButton(VirtualKeyOf(Key), ModifiersOf(Event->modifiers()), TKeyStage::AfterKeyDown);
        if (B != cbtNone) {
            ProcessButton(B);
        }
    }
    for (const char32_t C : TypedCharacters(*Event)) {
        KeyPress(C);
    }
    Event->accept();
}

void TCustomCalculator::KeyPress(char32_t Key) {
    if (OnKeyPress) {
        OnKeyPress(*this, Key);
    }
    if (Key == 0) {
        return;
    }
    const TKeyAction Action = CharacterAction(Key, FDecimalSeparator);
    switch (Action.Kind) {
    case TKeyActionKind::Press:
        ProcessButton(Action.Button);
        break;
    case TKeyActionKind::Copy:
        CopyDisplayText();
        break;
    case TKeyActionKind::Paste:
        PasteClipboardText();
        break;
    case TKeyActionKind::Nothing:
        break;
    }
}

void TCustomCalculator::CopyDisplayText() {
    SetClipboardText(text().toStdString());
}

void TCustomCalculator::PasteClipboardText() {
    const std::string Text = ClipboardText();
    if (Text.empty()) {
        return;
    }
    const TTypingBatch Batch(FTypingBatch);
    ClearCalculator();
    for (const char C : FilterPasteText(Text, FDecimalSeparator)) {
        KeyPress(static_cast<unsigned char>(C));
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
    if (Text == text()) {
        return;
    }
    const TTypingBatch Batch(FTypingBatch);
    ClearCalculator();
    for (const char32_t C : Text.toUcs4()) {
        if (C == 0) {
            break;
        }
        KeyPress(C);
    }
}

void TCustomCalculator::mousePressEvent(QMouseEvent* Event) {
    setFocus(Qt::MouseFocusReason);
    if (Event->button() == Qt::LeftButton) {
        FCore->FPressedButton = cbtNone;
        const TCalculatorButton Hit = ButtonAt(Event->position().toPoint() - ClientRect().topLeft());
        if ((Hit == cbtMemoryClear || Hit == cbtMemoryRecall) && FCore->Engine().FMemoryValue == 0) {
            // An empty memory refuses the press outright: nothing pressed, no user handler.
            Event->accept();
            return;
        }
        FCore->FPressedButton = Hit;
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
    const TCalculatorButton Pressed = FCore->FPressedButton;
    if (Pressed == cbtNone) {
        Event->accept();
        return;
    }
    InvalidateKey(Pressed);
    const QPoint P = Event->position().toPoint() - ClientRect().topLeft();
    if (FCells[Pressed].Position.Contains({P.x(), P.y()})) {
        ProcessButton(Pressed);
    }
    FCore->FPressedButton = cbtNone;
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
    if (FPopupMenu != nullptr) {
        FPopupMenu->popup(Event->globalPos());
        Event->accept();
        return;
    }
    QWidget::contextMenuEvent(Event);
}

} // namespace numvane
