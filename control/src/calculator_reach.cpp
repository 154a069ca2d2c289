// SPDX-License-Identifier: MIT
// What reaches the calculator besides its own key maps: the keys that scroll the tape and open the menu,
// the keys' tooltips, and the keys as screen readers see them.
#include "calc_panel.h"
#include "control/calculator.h"
#include "control/key_help.h"
#include "control/tape_list_view.h"
#include "core/calculator_core.h"
#include "core/engine.h"
#include "machine/calculator_machine.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace numvane {

TCalculatorButton TCustomCalculator::KeyAt(QPoint WidgetPoint) const {
    return ButtonAt(WidgetPoint - ClientRect().topLeft());
}

QRect TCustomCalculator::KeyRect(TCalculatorButton Button) const {
    return KeyVisible(Button) ? CellRect(Button) : QRect();
}

bool TCustomCalculator::KeyVisible(TCalculatorButton Button) const {
    return Button > cbtNone && Button < ButtonCount && FCells[Button].Visible;
}

bool TCustomCalculator::KeyEnabled(TCalculatorButton Button) const {
    if (!KeyVisible(Button)) {
        return false;
    }
    // As a click refuses them, so do the keys' press actions.
    return (Button != cbtMemoryClear && Button != cbtMemoryRecall) || Core().Engine().MemoryValue() != 0;
}

QString TCustomCalculator::KeyToolTip(TCalculatorButton Button) const {
    return KeysShown(KeyboardKeysText(TKeyAction::Press(Button), FDecimalSeparator));
}

bool TCustomCalculator::ShowKeyToolTip(const QHelpEvent& Event) {
    const TCalculatorButton Button = KeyAt(Event.pos());
    if (Button == cbtNone) {
        return false;
    }
    // Tied to the key's rectangle, so that moving on to the next key shows that key's keys.
    QToolTip::showText(Event.globalPos(), KeyToolTip(Button), this, KeyRect(Button));
    return true;
}

QPoint TCustomCalculator::KeyboardMenuPoint() const {
    return FPanel->mapToGlobal(QPoint(0, FPanel->height()));
}

void TCustomCalculator::PopupFromKeyboard() {
    const QPoint Global = KeyboardMenuPoint();
    QContextMenuEvent Event(QContextMenuEvent::Keyboard, mapFromGlobal(Global), Global,
                            QGuiApplication::keyboardModifiers());
    QCoreApplication::sendEvent(this, &Event);
}

bool TCustomCalculator::ReachKey(int Key, Qt::KeyboardModifiers Modifiers) {
    const TReachKeyRule* Rule = ReachKeyRule(Key, Modifiers);
    if (Rule == nullptr) {
        return false;
    }
    if (Rule->Action == TReachAction::OpenMenu) {
        PopupFromKeyboard();
    } else if (FListView != nullptr) {
        FListView->Scroll(TapeScrollAction(Rule->Action));
    }
    return true;
}

} // namespace numvane
