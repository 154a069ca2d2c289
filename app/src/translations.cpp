// SPDX-License-Identifier: MIT
#include "app/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <utility>

namespace numvane {

namespace {

// Where the build puts our compiled catalogues, numvane_LANG.qm, among the program's resources.
const QString& OwnCataloguePrefix() {
    static const QString Prefix = QStringLiteral(":/i18n/numvane_");
    return Prefix;
}

} // namespace

QString CatalogueLanguage(const QStringList& UiLanguages) {
    for (const QString& Name : UiLanguages) {
        if (Name == QLatin1String("C") || Name == QLatin1String("POSIX") || Name.startsWith(QLatin1String("C."))) {
            return {};
        }
        const QLocale::Language Language = QLocale(Name).language();
        if (Language == QLocale::English) {
            return {};
        }
        // A name Qt does not know: the next language the user wants.
        if (Language == QLocale::C || Language == QLocale::AnyLanguage) {
            continue;
        }
        QString Code = QLocale::languageToCode(Language);
        // A resource: looked up in memory, no file is touched.
        if (QFile::exists(OwnCataloguePrefix() + Code + QLatin1String(".qm"))) {
            return Code;
        }
    }
    return {};
}

TTranslations::TTranslations(QString Language) : FLanguage(std::move(Language)) {
    if (!FLanguage.isEmpty() && !FOwn.load(OwnCataloguePrefix() + FLanguage)) {
        FLanguage.clear();
    }
}

TTranslations::TTranslations() : TTranslations(CatalogueLanguage(QLocale::system().uiLanguages())) {}

void TTranslations::Install() {
    if (FLanguage.isEmpty()) {
        return;
    }
    // Qt's is read only now: --help, answered before, needs only ours. Without it Qt's own texts stay English.
    if (FQt.isEmpty() &&
        FQt.load(QLatin1String("qtbase_") + FLanguage, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&FQt);
    }
    // Installed last, asked first.
    QCoreApplication::installTranslator(&FOwn);
}

QString TTranslations::Translate(const char* Context, const char* Source) const {
    const QString Text = FLanguage.isEmpty() ? QString() : FOwn.translate(Context, Source);
    return Text.isEmpty() ? QString::fromUtf8(Source) : Text;
}

} // namespace numvane
