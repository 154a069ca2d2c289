// SPDX-License-Identifier: MIT
#pragma once

namespace numvane {

// The platform's default beep (silent on the offscreen platform).
void Beep();

} // namespace numvane
