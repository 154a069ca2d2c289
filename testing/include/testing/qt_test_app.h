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
    QPalette p;
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::Button, QColor(192, 192, 192));
    p.setColor(QPalette::ButtonText, QColor(0, 0, 0));
    p.setColor(QPalette::Light, QColor(255, 255, 255));
    p.setColor(QPalette::Midlight, QColor(223, 223, 223));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Mid, QColor(160, 160, 160));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    p.setColor(QPalette::Highlight, QColor(0, 0, 128));
    p.setColor(QPalette::HighlightedText, QColor(255, 255, 255));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    return p;
}

// The application made for the tests, if this program made one.
inline QApplication*& MadeQtApp() {
    static QApplication* made = nullptr;
    return made;
}

// One QApplication for the whole test program on the offscreen platform, with the font substitutions and
// the pinned palette. Call it first in any test that needs Qt.
inline QApplication& EnsureQtApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QApplication* const app = []() -> QApplication* {
        // Another test of the same program may have made the application already.
        if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) {
            return existing;
        }
        static int argc = 1;
        static char name[] = "numvane_tests";
        static char* argv[] = {name, nullptr};
        MadeQtApp() = new QApplication(argc, argv);
        return MadeQtApp();
    }();
    static const bool prepared = [] {
        InstallFontSubstitutions();
        QApplication::setPalette(PinnedPalette());
        return true;
    }();
    (void)prepared;
    return *app;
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
