#include "platform/font.h"
#include "testing/qt_test_app.h"

#include <QFont>
#include <gtest/gtest.h>

namespace numvane {
namespace {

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
    const TCase cases[] = {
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
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TFont f;
        int changes = 0;
        f.OnChange = [&changes](TFont&) { ++changes; };
        c.Apply(f);
        EXPECT_EQ(changes, c.Changes);
    }
}

TEST_F(TFontFixture, SizeAndHeightConvertAtNinetySixPixelsPerInch) {
    EXPECT_EQ(Font.Size(), 8);
    Font.SetSize(10);
    EXPECT_EQ(Font.Height(), -13);
    EXPECT_EQ(Font.Size(), 10);
    Font.SetHeight(-16);
    EXPECT_EQ(Font.Size(), 12);
}

TEST_F(TFontFixture, AssignCopiesEveryAttributeAndNotifiesOnce) {
    TFont source;
    source.SetName("Courier New");
    source.SetHeight(-16);
    source.SetColor(clNavy);
    source.SetStyle({fsItalic, fsUnderline});
    int sourceChanges = 0;
    source.OnChange = [&sourceChanges](TFont&) { ++sourceChanges; };

    Font.Assign(source);
    EXPECT_TRUE(Font.SameAs(source));
    EXPECT_EQ(Changes, 1);
    // The receiving font keeps its own notification target.
    Font.SetColor(clRed);
    EXPECT_EQ(Changes, 2);
    EXPECT_EQ(sourceChanges, 0);
}

TEST_F(TFontFixture, CopyTakesAttributesButNotTheNotification) {
    Font.SetColor(clNavy);
    TFont copy(Font);
    EXPECT_TRUE(copy.SameAs(Font));
    EXPECT_FALSE(copy.OnChange);
}

TEST(ToQFont, PixelSizeFromHeightAndStyleFlags) {
    test::EnsureQtApp();
    TFont f;
    f.SetName("Courier New");
    f.SetHeight(-16);
    f.SetStyle({fsBold, fsStrikeOut});
    const QFont q = ToQFont(f);
    EXPECT_EQ(q.family().toStdString(), "Courier New");
    EXPECT_EQ(q.pixelSize(), 16);
    EXPECT_TRUE(q.bold());
    EXPECT_FALSE(q.italic());
    EXPECT_FALSE(q.underline());
    EXPECT_TRUE(q.strikeOut());
}

} // namespace
} // namespace numvane
