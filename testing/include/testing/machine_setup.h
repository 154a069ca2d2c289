// SPDX-License-Identifier: MIT
#pragma once

#include "core/options.h"
#include "machine/calculator_machine.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane::test {

// Starts Machine as the command-line tool does: the tape shown at Width characters, cleared, ready.
inline void StartWithTape(TCalculatorMachine& Machine, std::int32_t Width = 20) {
    TCalculatorOptions Options = DefaultCalculatorOptions;
    Options.Include(coShowTape);
    Machine.SetOptions(Options);
    Machine.StartHeadless(Width);
}

// Types every character of Text as keyboard input.
inline void TypeAll(TCalculatorMachine& Machine, std::u32string_view Text) {
    for (const char32_t Character : Text) {
        Machine.Type(Character);
    }
}

// A display text without its padding blanks.
inline std::string Unpadded(const std::string& Display) {
    const std::size_t First = Display.find_first_not_of(' ');
    return First == std::string::npos ? std::string()
                                      : Display.substr(First, Display.find_last_not_of(' ') - First + 1);
}

} // namespace numvane::test
