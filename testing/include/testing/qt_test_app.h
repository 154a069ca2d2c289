// SPDX-License-Identifier: MIT
#pragma once

#include "platform/font_substitutions.h"
#include "platform/system_colors.h"

#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>

namespace numvane::test {

// The application made for the tests, if this program made one.
inline QApplication*& MadeQtApp() {
    static QApplication* Made = nullptr;
    return Made;
}

// One QApplication for the whole test program on the offscreen platform, with the font substitutions and
// the classic look (so that pixels read back are known values). Call it first in any test that needs Qt.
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
        ApplyLook(TLook::Classic);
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
