#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// One value as a form description writes it: 12, -16, 'text' (a quote doubled inside), an identifier
// (clNavy, True, Calculator1, Image2DblClick) or a set of identifiers in brackets ([coShowTape, fsBold], []).
struct TFormValue {
    enum class TKind { Integer, String, Identifier, Set };

    TKind Kind = TKind::Identifier;
    std::int32_t Integer = 0;
    // The string's characters, or the identifier.
    std::string Text;
    // A set's members in the order written.
    std::vector<std::string> Members;

    // The value as a description writes it, which is also how a setter by name takes it: the number, the
    // string quoted (quotes inside doubled), the identifier, or the set as "[a, b]".
    std::string AsText() const;
};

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
// lines starting with '#' ignored. False with Error naming the first offending line.
bool ParseFormDescription(std::string_view Text, TFormObject& Root, TFormError& Error);

} // namespace numvane
