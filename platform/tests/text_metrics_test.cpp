// SPDX-License-Identifier: MIT
#include "platform/font.h"
#include "platform/text_metrics.h"
#include "testing/qt_test_app.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace numvane {
namespace {

TFont MakeFont(const char* Name, std::int32_t Height) {
    TFont F;
    F.SetName(Name);
    F.SetHeight(Height);
    return F;
}

// The key layout and the line width were drawn for these metrics; the substitutions must keep them.
TEST(FontSubstitutions, ResolveToInstalledMetricCompatibleFamilies) {
    test::EnsureQtApp();
    struct TCase {
        const char* Name;
        const char* Family;
    };
    for (const TCase C : {TCase{"Courier New", "Liberation Mono"}, TCase{"MS Sans Serif", "DejaVu Sans"}}) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(QFontInfo(ToQFont(MakeFont(C.Name, -16))).family().toStdString(), C.Family);
    }
}

// Measured with fonts-liberation2 and fonts-dejavu-core: the program's caption font (-11, line 13), its
// display font (-16: 106 pixels for the 11-character sample, so 10 per character) and the control's
// default display font of 10 points (-13: 86 pixels, 8 per character).
TEST(TextMetrics, RealFontsMeasureAsTheLayoutExpects) {
    test::EnsureQtApp();
    struct TCase {
        const char* Label;
        const char* Name;
        std::int32_t Height;
        std::int32_t Line;
        std::int32_t SampleWidth;
    };
    const TCase Cases[] = {
        {"caption font", "MS Sans Serif", -11, 13, 73},
        {"program display font", "Courier New", -16, 18, 106},
        {"default display font", "Courier New", -13, 15, 86},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        const TFont F = MakeFont(C.Name, C.Height);
        EXPECT_EQ(LineHeight(F), C.Line);
        EXPECT_EQ(TextExtent(F, " 0123456789"), (TTextExtent{C.SampleWidth, C.Line}));
    }
}

TEST(TextMetrics, EmptyTextHasNoWidth) {
    test::EnsureQtApp();
    EXPECT_EQ(TextExtent(MakeFont("Courier New", -16), "").Width, 0);
}

} // namespace
} // namespace numvane
