// SPDX-License-Identifier: MIT
#pragma once

#include "testing/qt_test_app.h"

#include <string>
#include <string_view>

namespace numvane::test {

// Text with the first occurrence of From replaced by To; Line receives the 1-based line where it stood
// (0 when From is absent, which a test treats as its own mistake).
inline std::string ReplaceFirst(std::string Text, std::string_view From, std::string_view To, int& Line) {
    const std::size_t At = Text.find(From);
    if (At == std::string::npos) {
        Line = 0;
        return Text;
    }
    Line = 1;
    for (std::size_t I = 0; I < At; ++I) {
        Line += Text[I] == '\n' ? 1 : 0;
    }
    Text.replace(At, From.size(), To);
    return Text;
}

} // namespace numvane::test
