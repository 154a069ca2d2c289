// SPDX-License-Identifier: MIT
#include "app/command_line.h"
#include "app/form_components.h"
#include "app/keyboard_keys_window.h"
#include "app/main_form.h"
#include "app/texts.h"
#include "app/translations.h"
#include "app/window_system.h"
#include "app_test_support.h"
#include "control/key_help.h"

#include <QTableWidget>
#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

// CatalogueLanguage walks the wanted languages in order and returns the bare language code of the
// first one with a catalogue. A region after '-' or '_' is dropped, so "de_AT" gives "de".
// English, "C" and "POSIX" end the search with "", even when a German wish follows. A language
// with no catalogue is passed over, and an empty list gives "".
TEST(TranslationsTest, PicksTheFirstLanguageTheUserWantsThatWeSpeak) {
    const struct {
        QStringList UiLanguages;
        const char* Expected;
    } Cases[] = {
        {{QStringLiteral("de-DE")}, "de"},
        {{QStringLiteral("de_AT")}, "de"},
        {{QStringLiteral("fr-CA"), QStringLiteral("en-CA")}, "fr"},
        // English is the source: wanted before German, nothing is loaded.
        {{QStringLiteral("en-GB"), QStringLiteral("de-DE")}, ""},
        // A language without a catalogue gives way to the next one wanted.
        {{QStringLiteral("ja-JP"), QStringLiteral("fr-FR")}, "fr"},
        {{QStringLiteral("ja-JP")}, ""},
        {{QStringLiteral("C")}, ""},
        {{QStringLiteral("POSIX"), QStringLiteral("de-DE")}, ""},
        {{}, ""},
    };
    for (const auto& Case : Cases) {
        // The joined list names the failing case in the message, since one loop runs every case.
        EXPECT_EQ(CatalogueLanguage(Case.UiLanguages), QLatin1String(Case.Expected))
            << Case.UiLanguages.join(QLatin1Char(' ')).toStdString();
    }
}

// No QApplication is made here, so HelpText has to read the German text straight from the
// TTranslations it is handed.
TEST(TranslationsTest, HelpAnswersInTheCatalogueLanguageBeforeQtStarts) {
    const TTranslations German(QStringLiteral("de"));
    ASSERT_EQ(German.Language(), QStringLiteral("de"));
    const std::string Help = HelpText(&German);
    // rfind at position 0 only matches at the start, so a result of 0 means the help begins with
    // this usage line.
    EXPECT_EQ(Help.rfind("Aufruf: numvane [-h | --help | --version]\n", 0), 0U) << Help;
    EXPECT_NE(Help.find("  -h, --help   diese Hilfe anzeigen und beenden\n"), std::string::npos) << Help;
    // Leaving the argument out is the same as passing nullptr, and both give the English text.
    EXPECT_EQ(HelpText(), HelpText(nullptr));
    EXPECT_EQ(HelpText().rfind("Usage: numvane", 0), 0U);
    // A language we have no catalogue for is English.
    EXPECT_TRUE(TTranslations(QStringLiteral("ja")).Language().isEmpty());
}

// Each case installs its catalogue and then builds a new form and window. The English case comes
// last, with an empty language, so it checks that installing "" takes the French texts back out.
TEST(TranslationsTest, FormCaptionsDialogsAndKeyNamesFollowTheInstalledLanguage) {
    test::EnsureQtApp();
    const struct {
        const char* Language;
        const char* CopyNumber;
        const char* Appearance;
        const char* Quit;
        const char* DeleteKept;
        const char* Title;
        const char* Purpose;
        const char* Keys;
    } Cases[] = {
        {"de", "&Zahl kopieren", "&Aussehen", "B&eenden", "Behaltenen Streifen &löschen", "Tastaturbelegung",
         "Streifen löschen", "Strg+Umschalt+Eingabe oder + oder Bild auf"},
        {"fr", "Copier le &nombre", "A&pparence", "&Quitter", "&Supprimer la bande conservée", "Touches du clavier",
         "Effacer la bande", "Ctrl+Maj+Entrée ou + ou Page préc."},
        {"", "Copy &Number", "&Appearance", "&Quit", "&Delete Kept Tape", "Keyboard Keys", "Clear tape",
         "Ctrl+Shift+Enter or + or Page Up"},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Language);
        TTranslations Translations{QLatin1String(Case.Language)};
        Translations.Install();
        std::string Error;
        // LoadMainForm returns nullptr on failure and fills Error, which the assertion prints.
        const auto Form = LoadMainForm(MainFormDescription(), Error);
        ASSERT_NE(Form, nullptr) << Error;
        EXPECT_EQ(Form->MenuItem("CopyNumber1")->text(), QString::fromUtf8(Case.CopyNumber));
        EXPECT_EQ(Form->MenuItem("Appearance1")->text(), QString::fromUtf8(Case.Appearance));
        EXPECT_EQ(Form->MenuItem("Quit1")->text(), QString::fromUtf8(Case.Quit));
        // The texts collected apart from the form description, in the main window's context.
        EXPECT_EQ(TF1::tr(texts::StopKeepingDelete), QString::fromUtf8(Case.DeleteKept));
        // The separator is no text to translate.
        EXPECT_TRUE(Form->MenuItem("N1")->isSeparator());

        const TKeyboardKeysWindow Window('.');
        EXPECT_EQ(Window.windowTitle(), QString::fromUtf8(Case.Title));
        const auto* Table = Window.findChild<QTableWidget*>();
        ASSERT_NE(Table, nullptr);
        QStringList Purposes;
        // Column 1 of each row holds the translated purpose of a key, and the case's text must
        // match one of those rows.
        for (int Row = 0; Row < Table->rowCount(); ++Row) {
            Purposes << Table->item(Row, 1)->text();
        }
        // The keyboard's own labels; the key + is no modifier.
        EXPECT_EQ(KeysShown("Ctrl+Shift+Enter or + or Page Up"), QString::fromUtf8(Case.Keys));
        EXPECT_TRUE(Purposes.contains(QString::fromUtf8(Case.Purpose)))
            << Purposes.join(QLatin1Char('|')).toStdString();
    }
}

// Said before the application exists, so from the catalogue itself.
TEST(TranslationsTest, TheWindowSystemsFailureLineIsInTheCatalogueLanguage) {
    // Passing the German translations makes the same failure text come out in German, with German
    // quotation marks. Leaving them out gives English.
    const TTranslations German(QStringLiteral("de"));
    EXPECT_EQ(PlatformFailureText(nullptr, ":0", "", false, &German),
              "Fenster kann nicht geöffnet werden: keine Verbindung zur X-Anzeige „:0“ (DISPLAY)");
    EXPECT_EQ(PlatformFailureText(nullptr, ":0", "", false),
              "cannot open a window: cannot connect to the X display \":0\" (DISPLAY)");
}

} // namespace
} // namespace numvane
