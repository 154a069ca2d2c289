#pragma once

#include "platform/font_substitutions.h"

#include <QApplication>
#include <QtGlobal>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace numvane::test {

inline QApplication*& MadeQtApp() {
    static QApplication* made = nullptr;
    return made;
}

// One QApplication for the test program, on the offscreen platform unless another is asked for.
inline QApplication& EnsureQtApp() {
    if (MadeQtApp() == nullptr) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "app_tests";
        static char* argv[] = {name, nullptr};
        MadeQtApp() = new QApplication(argc, argv);
        InstallFontSubstitutions();
    }
    return *MadeQtApp();
}

// Deletes the application after the last test, while Qt's globals still exist; left to static destruction,
// the font caches would be found gone and reported as leaks.
class TQtAppEnvironment final : public ::testing::Environment {
public:
    void TearDown() override {
        delete MadeQtApp();
        MadeQtApp() = nullptr;
    }
};

inline ::testing::Environment* const QtAppEnvironment = ::testing::AddGlobalTestEnvironment(new TQtAppEnvironment);

// Text with the first occurrence of From replaced by To; Line receives the 1-based line where it stood
// (0 when From is absent, which a test treats as its own mistake).
inline std::string ReplaceFirst(std::string Text, std::string_view From, std::string_view To, int& Line) {
    const std::size_t at = Text.find(From);
    if (at == std::string::npos) {
        Line = 0;
        return Text;
    }
    Line = 1;
    for (std::size_t i = 0; i < at; ++i) {
        Line += Text[i] == '\n' ? 1 : 0;
    }
    Text.replace(at, From.size(), To);
    return Text;
}

} // namespace numvane::test
