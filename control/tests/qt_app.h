#pragma once

#include "platform/font_substitutions.h"

#include <QApplication>
#include <QColor>
#include <QPalette>
#include <QtGlobal>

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

// One QApplication for the whole test program on the offscreen platform, with the font substitutions and
// the pinned palette. Call it first in any test that needs Qt.
inline QApplication& EnsureQtApp() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "numvane_tests";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        InstallFontSubstitutions();
        QApplication::setPalette(PinnedPalette());
        return a;
    }();
    return *app;
}

} // namespace numvane::test
