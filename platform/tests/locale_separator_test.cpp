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
    const TCase cases[] = {
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), '.'},
        {"German comma", QLocale(QLocale::German, QLocale::Germany), ','},
        {"C locale", QLocale::c(), '.'},
        // The Arabic decimal separator is outside ASCII, which no key caption or number text can hold.
        {"Arabic separator", QLocale(QLocale::Arabic, QLocale::Egypt), '.'},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(DecimalSeparatorOf(c.Locale), c.Expected);
    }
}

TEST(LocaleDecimalSeparator, IsAPrintableAsciiCharacter) {
    const char c = LocaleDecimalSeparator();
    EXPECT_GE(c, ' ');
    EXPECT_LE(c, '~');
}

} // namespace
} // namespace numvane
