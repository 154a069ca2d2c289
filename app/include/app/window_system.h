// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace numvane {

class TTranslations;

// What the choice of the platform plugin needs to know of the Wayland side.
struct TWaylandFacts {
    bool PluginInstalled = false; // Qt's Wayland platform plugin (the qt6-wayland package) is there
    bool Scaled = false;          // a screen of the Wayland session is scaled (its wl_output scale above 1)
};

// The platform plugin to ask Qt for before it starts, from the environment's WAYLAND_DISPLAY, DISPLAY and
// QT_QPA_PLATFORM (nullptr or empty when unset) and the command line. Nothing when the user chose a
// platform (QT_QPA_PLATFORM, or -platform / --platform on the command line). With both a Wayland and an X
// display: "xcb", since through XWayland the window can stay on top, be centred and be brought forward by
// a second start; but "wayland" when the Wayland screens are scaled and the plugin is there, since the
// compositor draws an XWayland window upscaled and blurred. With a Wayland display only: "wayland" (Qt
// would try X11 first where the session does not say it is Wayland). Otherwise nothing: Qt decides.
std::optional<std::string> PreferredPlatform(const char* WaylandDisplay, const char* Display, const char* QpaPlatform,
                                             int Argc, const char* const* Argv, const TWaylandFacts& Wayland = {});

// Whether Qt's Wayland platform plugin is installed where Qt looks for platform plugins.
bool WaylandPluginInstalled();

// The one line (without "numvane: " and the line feed) said when no platform plugin could start: what
// is missing and what to install or set. Platform is the plugin Qt was asked for (empty: its default). In
// Catalogue's language when one is given (the application and its translators are not there yet).
std::string PlatformFailureText(const char* WaylandDisplay, const char* Display, const std::string& Platform,
                                bool WaylandPluginThere, const TTranslations* Catalogue = nullptr);

// The start of the window system, around the making of QApplication: chooses the platform by
// PreferredPlatform for this process, and holds Qt's messages back meanwhile. When no platform plugin can
// start, Qt's fatal message becomes PlatformFailureText on the standard error and the process ends with
// status 1 instead of aborting.
class TWindowSystemStart {
public:
    // Catalogue, when given, must outlive this object; the failure line is said in its language.
    TWindowSystemStart(int Argc, const char* const* Argv, const TTranslations* Catalogue = nullptr);
    ~TWindowSystemStart();
    TWindowSystemStart(const TWindowSystemStart&) = delete;
    TWindowSystemStart& operator=(const TWindowSystemStart&) = delete;

    // QApplication is made: Qt's held messages go out as usual, and a QT_QPA_PLATFORM set by the choice
    // is taken back, so that programs started from the calculator (the browser) choose their own.
    void Started();

private:
    bool FSetPlatform = false;
    bool FActive = false;
};

} // namespace numvane
