// SPDX-License-Identifier: MIT
#include "platform/input_state.h"

#include <QGuiApplication>

namespace numvane {

bool PrimaryMouseButtonDown() {
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

// The modifiers are queried from the window system at call time, so the state holds even between
// events.
bool CtrlDown() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace numvane
