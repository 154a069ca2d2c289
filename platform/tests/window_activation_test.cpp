// SPDX-License-Identifier: MIT
#include "platform/window_activation.h"

#include <gtest/gtest.h>

namespace numvane {
namespace {

// The Wayland platforms, "wayland" and "wayland-egl", take the xdg token, or the startup token
// when the xdg one is empty; "xcb" and "offscreen" get an empty token even when both are set, as
// does Wayland with no tokens.
TEST(WindowActivationTest, TheTokenForTheCompositor) {
    const TActivationTokens Both{"xdg", "startup"};
    const TActivationTokens StartupOnly{{}, "startup"};
    EXPECT_EQ(ActivationTokenFor(QStringLiteral("wayland"), Both), QByteArray("xdg"));
    EXPECT_EQ(ActivationTokenFor(QStringLiteral("wayland-egl"), StartupOnly), QByteArray("startup"));
    EXPECT_EQ(ActivationTokenFor(QStringLiteral("wayland"), {}), QByteArray());
    EXPECT_EQ(ActivationTokenFor(QStringLiteral("xcb"), Both), QByteArray());
    EXPECT_EQ(ActivationTokenFor(QStringLiteral("offscreen"), Both), QByteArray());
}

} // namespace
} // namespace numvane
