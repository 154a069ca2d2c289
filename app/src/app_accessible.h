// SPDX-License-Identifier: MIT
#pragma once

namespace numvane {

// Adds the factory of the main window's accessible interfaces: the window named by its caption, the caption
// strip as its title bar, and a picture with a click handler as a button named by its hint ("Close"). Once
// per program; Qt asks the factory only while an assistive technology is active.
void InstallAppAccessibility();

} // namespace numvane
