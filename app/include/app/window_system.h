// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace numvane {

// The platform plugin to ask Qt for before it starts, from the environment's WAYLAND_DISPLAY, DISPLAY and
// QT_QPA_PLATFORM (nullptr or empty when unset) and the command line. "xcb" when both a Wayland and an X
// display are there: through XWayland the window can stay on top, be centred and be brought forward by a
// second start, which Wayland does not let a program do. Nothing when the user chose a platform
// (QT_QPA_PLATFORM, or -platform / --platform on the command line) or when only one display is there.
std::optional<std::string> PreferredPlatform(const char* WaylandDisplay, const char* Display, const char* QpaPlatform,
                                             int Argc, const char* const* Argv);

// Sets QT_QPA_PLATFORM from PreferredPlatform for this process; call it before QApplication is made.
void ChooseWindowSystem(int Argc, const char* const* Argv);

} // namespace numvane
