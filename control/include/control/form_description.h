// SPDX-License-Identifier: MIT
#pragma once

// The form description as a document: objects with their assignments and nested objects, each with the
// line it stands on. Values follow the grammar of form_value.h. Free of Qt.

#include "control/form_value.h"

#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// "Name = value" on one line; Name may be dotted (Font.Height, Colors.Display).
struct TFormAssignment {
    std::string Name;
    TFormValue Value;
    int Line = 0;
};

// "object Name: TClass", its assignments in order, its nested objects in order, "end".
struct TFormObject {
    std::string Name;
    std::string ClassName;
    int Line = 0;
    std::vector<TFormAssignment> Properties;
    std::vector<TFormObject> Children;
};

// Why a description was refused: the line (1-based; 0 when no line applies) and what is wrong there.
struct TFormError {
    int Line = 0;
    std::string Message;

    // "line 12: unknown property 'Foo' of TImage".
    std::string Text() const;
};

// Reads a description: exactly one top-level object, assignments before nested objects, blank lines and
// lines starting with '#' ignored; the keywords "object" and "end" follow the case rule of names. False with
// Error naming the first offending line.
bool ParseFormDescription(std::string_view Text, TFormObject& Root, TFormError& Error);

} // namespace numvane
