// SPDX-License-Identifier: MIT
#pragma once

#include "control/form_value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace numvane {

// A cursor over one line of a description: the grammar of names and values, shared by the reader of whole
// descriptions and by the reader of single values.
class TFormReader {
public:
    explicit TFormReader(std::string_view Line) : FLine(Line) {}

    void SkipBlanks();
    // Only blanks remain.
    bool AtEnd();
    // The next character after blanks is C.
    bool Peek(char C);
    // Takes C after blanks when it comes next.
    bool Take(char C);
    // A name: a letter or '_', then letters, digits and '_'. Blanks before it are skipped.
    bool Identifier(std::string& Name);
    // Names joined by dots with no blanks between ("Font.Height").
    bool DottedName(std::string& Name);
    // One value after blanks; false with Why when none can be read here.
    bool Value(TFormValue& Value, std::string& Why);

private:
    bool StringValue(TFormValue& Value, std::string& Why);
    bool IntegerValue(TFormValue& Value, std::string& Why);
    bool SetValue(TFormValue& Value, std::string& Why);

    std::string_view FLine;
    std::size_t FPos = 0;
};

} // namespace numvane
