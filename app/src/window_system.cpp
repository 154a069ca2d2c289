// SPDX-License-Identifier: MIT
#include "app/window_system.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>
#include <string_view>

namespace numvane {

namespace {

bool Set(const char* Value) {
    return Value != nullptr && *Value != '\0';
}

} // namespace

std::optional<std::string> PreferredPlatform(const char* WaylandDisplay, const char* Display, const char* QpaPlatform,
                                             int Argc, const char* const* Argv) {
    if (Set(QpaPlatform) || !Set(WaylandDisplay) || !Set(Display)) {
        return std::nullopt;
    }
    for (int I = 1; I < Argc; ++I) {
        const std::string_view Argument = Argv[I] != nullptr ? Argv[I] : "";
        if (Argument == "-platform" || Argument == "--platform") {
            return std::nullopt;
        }
    }
    return "xcb";
}

void ChooseWindowSystem(int Argc, const char* const* Argv) {
    if (const auto Platform = PreferredPlatform(std::getenv("WAYLAND_DISPLAY"), std::getenv("DISPLAY"),
                                                std::getenv("QT_QPA_PLATFORM"), Argc, Argv)) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*Platform));
    }
}

} // namespace numvane
