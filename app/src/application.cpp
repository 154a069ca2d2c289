// SPDX-License-Identifier: MIT
#include "app/application.h"

#include "platform/reader_keys.h"

#include <QAccessible>
#include <QKeyEvent>

namespace numvane {

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {}

TApplication::~TApplication() = default;

bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    // Before the application's event filters, where the toolkit's own forwarding would take the key: only
    // keys from the window system (the copies posted after an answer are not spontaneous).
    if ((Event->type() == QEvent::KeyPress || Event->type() == QEvent::KeyRelease) && Event->spontaneous() &&
        QAccessible::isActive()) {
        if (!FKeyGate) {
            FKeyGate = std::make_unique<TReaderKeyGate>(&AskAccessibilityBus);
        }
        if (FKeyGate->Hold(Receiver, *static_cast<QKeyEvent*>(Event))) {
            return true;
        }
    }
    return QApplication::notify(Receiver, Event);
}

} // namespace numvane
