#pragma once

#include "platform/font_substitutions.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace numvane::test {

// The palette every widget test runs with, so that pixels read back are known values.
inline QPalette PinnedPalette() {
    QPalette P;
    P.setColor(QPalette::Window, QColor(192, 192, 192));
    P.setColor(QPalette::WindowText, QColor(0, 0, 0));
    P.setColor(QPalette::Base, QColor(255, 255, 255));
    P.setColor(QPalette::Text, QColor(0, 0, 0));
    P.setColor(QPalette::Button, QColor(192, 192, 192));
    P.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    P.setColor(QPalette::Light, QColor(255, 255, 255));
    P.setColor(QPalette::Midlight, QColor(223, 223, 223));
    P.setColor(QPalette::Dark, QColor(128, 128, 128));
    P.setColor(QPalette::Mid, QColor(160, 160, 160));
    P.setColor(QPalette::Shadow, QColor(0, 0, 0));
    P.setColor(QPalette::Highlight, QColor(0, 0, 128));
    P.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    P.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    return P;
}

// The application made for the tests, if this program made one.
inline QApplication*& MadeQtApp() {
    static QApplication* Made = nullptr;
    return Made;
}

// One QApplication for the whole test program on the offscreen platform, with the font substitutions and
// the pinned palette. Call it first in any test that needs Qt.
inline QApplication& EnsureQtApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* const App = []() -> QApplication* {
        // Another test of the same program may have made the application already.
        if (auto* Existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return Existing;
        }
        static int Argc = 1;
        static char Name[] = "numvane_tests";
        static char* Argv[] = {Name, nullptr};
        MadeQtApp() = new QApplication(Argc, Argv);
        return MadeQtApp();
    }();
    static const bool Prepared = [] {
        InstallFontSubstitutions();
        QApplication::setPalette(PinnedPalette());
        return true;
    }();
    (void)Prepared;
    return *App;
}

// Deletes the application after the last test, while Qt's own globals still exist: deleted later, during
// static destruction, the font engines' caches are found already gone and the sanitizer build reports
// them as leaks.
class TQtAppEnvironment final : public ::testing::Environment {
public:
    void TearDown() override {
        delete MadeQtApp();
        MadeQtApp() = nullptr;
    }
};

inline ::testing::Environment* const QtAppEnvironment = ::testing::AddGlobalTestEnvironment(new TQtAppEnvironment);

} // namespace numvane::test
