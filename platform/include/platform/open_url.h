// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace numvane {

// Opens an address with the desktop's browser. Returns at once; an invalid address or a desktop that
// cannot open it is ignored without a message.
void OpenUrl(const QString& Address);

} // namespace numvane
