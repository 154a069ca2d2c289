// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

namespace numvane {

// The language of the program's texts for a user whose interface languages are UiLanguages, most wanted
// first (as QLocale::uiLanguages gives them): the first that is English, C or POSIX, or has a catalogue of
// ours. Empty means English, the source language: nothing to load. "de-DE" and "de_AT" give "de".
QString CatalogueLanguage(const QStringList& UiLanguages);

// The program's own catalogue and Qt's (qtbase: its dialogs, buttons and key names) for one language, so
// that the menu and the file dialog speak the same language. Ours is compiled in; Qt's is read from Qt's
// translations folder. For English nothing is loaded and no file is opened.
class TTranslations {
public:
    // Loads both for Language (CatalogueLanguage's answer).
    explicit TTranslations(QString Language);
    // For the user's interface languages (QLocale::system()).
    TTranslations();
    TTranslations(const TTranslations&) = delete;
    TTranslations& operator=(const TTranslations&) = delete;

    // The language loaded; empty for English.
    const QString& Language() const { return FLanguage; }
    // Whether Qt's own catalogue for the language was found (qt6-translations-l10n installs it).
    bool HasQtCatalogue() const { return !FQt.isEmpty(); }

    // Puts both in front of the application's translators; this object must outlive the application's
    // use of them.
    void Install();

    // Source in Context as our catalogue gives it, without needing an application (--help answers before
    // Qt starts); the source itself when there is no translation.
    QString Translate(const char* Context, const char* Source) const;

private:
    QString FLanguage;
    QTranslator FOwn;
    QTranslator FQt;
};

} // namespace numvane
