// SPDX-License-Identifier: MIT
#include "app/window_system.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace numvane {
namespace {

// From the cases, PreferredPlatform returns "xcb" when both a Wayland and an X display are set. It
// returns "wayland" when the screens are scaled and the Wayland plugin exists, or when only
// Wayland is present. It returns nullopt, leaving the choice to Qt, with no Wayland display or
// when the user named a platform.
TEST(PreferredPlatform, X11ThroughXWaylandUnlessScaledOrTheUserChose) {
    // The first field tells whether the Wayland plugin is there, and the second whether the
    // screens are scaled.
    const TWaylandFacts Plain{true, false};
    const TWaylandFacts Scaled{true, true};
    const TWaylandFacts ScaledWithoutPlugin{false, true};
    // Wayland, Display and Qpa stand for the environment values, where nullptr means unset and an
    // empty string counts the same. Arguments are the command-line options.
    struct TCase {
        const char* Label;
        const char* Wayland;
        const char* Display;
        const char* Qpa;
        std::vector<const char*> Arguments;
        TWaylandFacts Facts;
        std::optional<std::string> Expected;
    };
    const TCase Cases[] = {
        {"wayland with XWayland", "wayland-0", ":0", nullptr, {}, Plain, "xcb"},
        {"empty platform variable counts as unset", "wayland-0", ":0", "", {}, Plain, "xcb"},
        {"scaled screens: native Wayland, sharp", "wayland-0", ":0", nullptr, {}, Scaled, "wayland"},
        {"scaled, but no Wayland plugin", "wayland-0", ":0", nullptr, {}, ScaledWithoutPlugin, "xcb"},
        {"wayland only: the Wayland plugin", "wayland-0", nullptr, nullptr, {}, Plain, "wayland"},
        {"empty display counts as none", "wayland-0", "", nullptr, {}, Plain, "wayland"},
        {"X11 only: Qt decides", nullptr, ":0", nullptr, {}, Plain, std::nullopt},
        {"no display at all: Qt decides", nullptr, nullptr, nullptr, {}, Plain, std::nullopt},
        {"the user's variable wins", "wayland-0", ":0", "wayland", {}, Scaled, std::nullopt},
        {"the user's option wins", "wayland-0", ":0", nullptr, {"-platform", "wayland"}, Plain, std::nullopt},
        {"the option with two dashes too", "wayland-0", nullptr, nullptr, {"--platform", "xcb"}, Plain, std::nullopt},
        {"other options change nothing", "wayland-0", ":0", nullptr, {"-reverse"}, Plain, "xcb"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        // argv[0] is the program name, as in a real main, so the options under test start at index
        // 1.
        std::vector<const char*> Argv = {"numvane"};
        Argv.insert(Argv.end(), C.Arguments.begin(), C.Arguments.end());
        // The argument count is taken from the built vector, so it always matches the pointers
        // passed.
        EXPECT_EQ(PreferredPlatform(C.Wayland, C.Display, C.Qpa, static_cast<int>(Argv.size()), Argv.data(), C.Facts),
                  C.Expected);
    }
}

// PlatformFailureText gets the display values, the platform that was tried and whether its plugin
// exists. It is checked for naming the missing piece, or what to install or set.
TEST(PlatformFailureText, SaysWhatIsMissingAndWhatToInstallOrSet) {
    struct TCase {
        const char* Label;
        const char* Wayland;
        const char* Display;
        std::string Platform;
        bool Plugin;
        const char* Says;
    };
    const TCase Cases[] = {
        {"Wayland without its plugin", "wayland-0", nullptr, "wayland", false, "install the package qt6-wayland"},
        {"Qt's default on a Wayland-only session", "wayland-0", nullptr, "", false, "install the package qt6-wayland"},
        {"Wayland display that does not answer", "wayland-9", nullptr, "wayland", true,
         "cannot connect to the Wayland display \"wayland-9\""},
        {"no display at all", nullptr, nullptr, "", false, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
        {"an X display that does not answer", nullptr, ":7", "xcb", false, "cannot connect to the X display \":7\""},
        {"a plugin the user named", nullptr, ":0", "nonesuch;xcb", false, "platform plugin \"nonesuch\""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        const std::string Text = PlatformFailureText(C.Wayland, C.Display, C.Platform, C.Plugin);
        EXPECT_NE(Text.find(C.Says), std::string::npos) << Text;
        // Every message starts with the same fixed prefix, whatever the cause.
        EXPECT_EQ(Text.rfind("cannot open a window: ", 0), 0U) << Text;
        // The text must be a single line, with no newline anywhere.
        EXPECT_EQ(Text.find('\n'), std::string::npos) << Text;
    }
}

} // namespace
} // namespace numvane
