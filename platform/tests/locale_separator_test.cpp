// SPDX-License-Identifier: MIT
#include "platform/locale_separator.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace numvane {
namespace {

TEST(DecimalSeparatorOf, TakesOneAsciiCharacterElsePoint) {
    struct TCase {
        const char* Label;
        QLocale Locale;
        char Expected;
    };
    const TCase Cases[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), '.'},
        {"German comma", QLocale(QLocale::German, QLocale::Germany), ','},
        {"C locale", QLocale::c(), '.'},
        // The Arabic decimal separator is outside ASCII, which no key caption or number text can hold.
        {"Arabic separator", QLocale(QLocale::Arabic, QLocale::Egypt), '.'},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        EXPECT_EQ(DecimalSeparatorOf(C.Locale), C.Expected);
    }
}

TEST(LocaleDecimalSeparator, IsAPrintableAsciiCharacter) {
    const char C = LocaleDecimalSeparator();
    EXPECT_GE(C, ' ');
    EXPECT_LE(C, '~');
}

} // namespace
} // namespace numvane
