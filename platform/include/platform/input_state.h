// SPDX-License-Identifier: MIT
#pragma once

namespace numvane {

// Whether the primary mouse button is down right now.
bool PrimaryMouseButtonDown();
// Whether a Ctrl key is down right now (asked of the window system, not taken from an event).
bool CtrlDown();

} // namespace numvane
