// SPDX-License-Identifier: MIT
#include "platform/clipboard.h"
#include "testing/qt_test_app.h"

#include <gtest/gtest.h>

namespace numvane {
namespace {

TEST(Clipboard, TextRoundTripsAsUtf8) {
    test::EnsureQtApp();
    // The literal is split so the \xA0 escape ends there; in one piece, the hex escape would also
    // take in the digits 000. The empty string checks that nothing round trips as nothing.
    for (const char* Text : {"-1234.50", "",
                             "1\xC2\xA0"
                             "000,5"}) {
        SCOPED_TRACE(Text);
        SetClipboardText(Text);
        EXPECT_EQ(ClipboardText(), Text);
    }
}

} // namespace
} // namespace numvane
