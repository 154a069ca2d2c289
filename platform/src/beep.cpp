// SPDX-License-Identifier: MIT
#include "platform/beep.h"

#include <QApplication>

namespace numvane {

void Beep() {
    QApplication::beep();
}

} // namespace numvane
