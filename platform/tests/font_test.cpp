// SPDX-License-Identifier: MIT
#include "platform/font.h"
#include "testing/qt_test_app.h"

#include <QFont>
#include <gtest/gtest.h>

namespace numvane {
namespace {

// Changes counts notifications for the fixture's Font only; tests needing a fresh font per case
// create their own.
struct TFontFixture : ::testing::Test {
    TFont Font;
    int Changes = 0;
    void SetUp() override {
        Font.OnChange = [this](TFont&) { ++Changes; };
    }
};

TEST_F(TFontFixture, SettersNotifyOnlyOnRealChange) {
    struct TCase {
        const char* Label;
        void (*Apply)(TFont&);
        int Changes;
    };
    // The counts rest on the defaults: name MS Sans Serif, height -11, colour clWindowText and no
    // style. A setter given the value already held must stay silent.
    const TCase Cases[] = {
        {"same name", [](TFont& F) { F.SetName("MS Sans Serif"); }, 0},
        {"other name", [](TFont& F) { F.SetName("Courier New"); }, 1},
        {"same height", [](TFont& F) { F.SetHeight(-11); }, 0},
        {"same size as points", [](TFont& F) { F.SetSize(8); }, 0},
        {"other size", [](TFont& F) { F.SetSize(10); }, 1},
        {"same colour", [](TFont& F) { F.SetColor(clWindowText); }, 0},
        {"other colour", [](TFont& F) { F.SetColor(clNavy); }, 1},
        {"same style", [](TFont& F) { F.SetStyle({}); }, 0},
        {"bold", [](TFont& F) { F.SetStyle({fsBold}); }, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        // Each case starts from a new font, so an earlier case cannot shift the defaults a later
        // case relies on.
        TFont F;
        int Seen = 0;
        F.OnChange = [&Seen](TFont&) { ++Seen; };
        C.Apply(F);
        EXPECT_EQ(Seen, C.Changes);
    }
}

TEST_F(TFontFixture, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
    EXPECT_EQ(Font.Size(), 8);
    Font.SetSize(10);
    // At 96 pixels per inch, 10 points is 13.33 pixels, stored as height -13; height -16 is
    // 16*72/96 = 12 points.
    EXPECT_EQ(Font.Height(), -13);
    EXPECT_EQ(Font.Size(), 10);
    Font.SetHeight(-16);
    EXPECT_EQ(Font.Size(), 12);
}

TEST_F(TFontFixture, AssignCopiesEveryAttributeAndNotifiesOnce) {
    TFont Source;
    Source.SetName("Courier New");
    Source.SetHeight(-16);
    Source.SetColor(clNavy);
    Source.SetStyle({fsItalic, fsUnderline});
    int SourceChanges = 0;
    Source.OnChange = [&SourceChanges](TFont&) { ++SourceChanges; };

    Font.Assign(Source);
    EXPECT_TRUE(Font.SameAs(Source));
    // Assign changes several attributes at once yet fires the receiver's OnChange a single time.
    EXPECT_EQ(Changes, 1);
    // The receiving font keeps its own notification target.
    Font.SetColor(clRed);
    EXPECT_EQ(Changes, 2);
    // Source's handler stays silent, so Assign leaves Source untouched and does not take over its
    // handler.
    EXPECT_EQ(SourceChanges, 0);
}

TEST_F(TFontFixture, CopyTakesAttributesButNotTheNotification) {
    Font.SetColor(clNavy);
    TFont Copy(Font);
    EXPECT_TRUE(Copy.SameAs(Font));
    // The copy has an empty OnChange, so changes to it never reach the original's handler.
    EXPECT_FALSE(Copy.OnChange);
}

TEST(ToQFont, PixelSizeFromHeightAndStyleFlags) {
    test::EnsureQtApp();
    TFont F;
    F.SetName("Courier New");
    F.SetHeight(-16);
    F.SetStyle({fsBold, fsStrikeOut});
    const QFont Q = ToQFont(F);
    // The comparison goes through QFont::substitute, so the test holds whichever family the
    // platform maps Courier New to.
    EXPECT_EQ(Q.family(), QFont::substitute(QStringLiteral("Courier New"))) << "the stand-in, named directly";
    // Height -16 becomes pixel size 16.
    EXPECT_EQ(Q.pixelSize(), 16);
    EXPECT_TRUE(Q.bold());
    EXPECT_FALSE(Q.italic());
    EXPECT_FALSE(Q.underline());
    EXPECT_TRUE(Q.strikeOut());
}

} // namespace
} // namespace numvane
