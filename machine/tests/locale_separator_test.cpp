// SPDX-License-Identifier: MIT
#include "machine/locale_separator.h"
#include "testing/test_locale.h"

#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

using test::TScopedEnvironment;

TEST(LocaleDecimalSeparator, TheEnvironmentNamesTheLocaleAsTheCLibraryReadsIt) {
    // A comma-decimal locale is compiled into a temporary folder; the result is empty when that
    // fails.
    const auto Folder = test::CompileCommaLocale(::testing::TempDir() + "numvane_locales");
    const char* Comma = test::CommaLocaleName;
    struct TCase {
        const char* Name;
        const char* All;
        const char* Numeric;
        const char* Lang;
        char Separator;
        const char* LocaleName;
        bool Missing;
    };
    const TCase Cases[] = {
        {"nothing_set", nullptr, nullptr, nullptr, '.', "C", false},
        {"c_locale", nullptr, nullptr, "C.UTF-8", '.', "C.UTF-8", false},
        {"comma_locale", nullptr, nullptr, Comma, ',', Comma, false},
        {"numeric_over_lang", nullptr, Comma, "C", ',', Comma, false},
        {"all_over_numeric", "C", Comma, nullptr, '.', "C", false},
        {"empty_all_is_not_set", "", Comma, nullptr, ',', Comma, false},
        // Not installed: the C library has no data, so "." and a word for the user.
        {"missing_locale", nullptr, nullptr, "xx_YY.UTF-8", '.', "xx_YY.UTF-8", true},
    };
    // A nonempty LC_ALL wins over LC_NUMERIC, which wins over LANG; an empty LC_ALL counts as
    // unset, and a locale with no data gives '.' with Missing set.
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        if (!Folder && Case.Separator == ',') {
            continue;
        }
        TScopedEnvironment Environment;
        // LOCPATH lets the C library find the compiled comma locale.
        Environment.Set("LOCPATH", Folder ? Folder->c_str() : nullptr);
        Environment.Set("LC_ALL", Case.All);
        Environment.Set("LC_NUMERIC", Case.Numeric);
        Environment.Set("LANG", Case.Lang);
        const TLocaleSeparator Result = LocaleDecimalSeparator();
        EXPECT_EQ(Result.Separator, Case.Separator);
        EXPECT_EQ(Result.LocaleName, Case.LocaleName);
        EXPECT_EQ(Result.Missing, Case.Missing);
    }
    if (!Folder) {
        GTEST_SKIP() << "localedef could not compile a comma locale; only the other cases ran";
    }
}

TEST(IsAcceptableDecimalSeparator, OneCharacterThatTypesNothingElse) {
    // Accepted are single punctuation marks; refused are blanks, control and non-ASCII bytes,
    // digits, exponent letters, operator characters and the other listed keys.
    for (const char Ch : {',', '.', '\'', ';', ':', '_'}) {
        EXPECT_TRUE(IsAcceptableDecimalSeparator(Ch)) << Ch;
    }
    for (const char Ch :
         {' ', '\0', '\t', '\x7F', '\xC2', '0', '9', '+', '-', 'E', 'e', '*', '/', '=', '%', '@', 'r', '{', '}', '#'}) {
        // The code is printed as a number, so control and non-ASCII bytes show in a failure.
        EXPECT_FALSE(IsAcceptableDecimalSeparator(Ch)) << int(Ch);
    }
}

} // namespace
} // namespace numvane
