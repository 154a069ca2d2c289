// SPDX-License-Identifier: MIT
#include "app/window_system.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace numvane {
namespace {

TEST(PreferredPlatform, X11ThroughXWaylandUnlessTheUserChose) {
    struct TCase {
        const char* Label;
        const char* Wayland;
        const char* Display;
        const char* Qpa;
        std::vector<const char*> Arguments;
        std::optional<std::string> Expected;
    };
    const TCase Cases[] = {
        {"wayland with XWayland", "wayland-0", ":0", nullptr, {}, "xcb"},
        {"empty platform variable counts as unset", "wayland-0", ":0", "", {}, "xcb"},
        {"wayland only: Qt decides", "wayland-0", nullptr, nullptr, {}, std::nullopt},
        {"empty display counts as none", "wayland-0", "", nullptr, {}, std::nullopt},
        {"X11 only: Qt decides", nullptr, ":0", nullptr, {}, std::nullopt},
        {"the user's variable wins", "wayland-0", ":0", "wayland", {}, std::nullopt},
        {"the user's option wins", "wayland-0", ":0", nullptr, {"-platform", "wayland"}, std::nullopt},
        {"the option with two dashes too", "wayland-0", ":0", nullptr, {"--platform", "wayland"}, std::nullopt},
        {"other options change nothing", "wayland-0", ":0", nullptr, {"-reverse"}, "xcb"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        std::vector<const char*> Argv = {"numvane"};
        Argv.insert(Argv.end(), C.Arguments.begin(), C.Arguments.end());
        EXPECT_EQ(PreferredPlatform(C.Wayland, C.Display, C.Qpa, static_cast<int>(Argv.size()), Argv.data()),
                  C.Expected);
    }
}

} // namespace
} // namespace numvane
