// SPDX-License-Identifier: MIT
#pragma once

// The value model of form descriptions, shared by the form loader and the calculator's properties by name:
// one grammar for a value, one case rule for names, and the name tables of colours, font styles, border
// styles, character sets, pitches and calculator options. Free of Qt.

#include "core/color.h"
#include "core/options.h"
#include "core/set.h"
#include "platform/font.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// --- The case rule
// Names (properties, classes, objects, keywords and identifiers such as colour and enumeration names) match
// without regard to ASCII letter case; the contents of strings stay as written.
bool SameName(std::string_view A, std::string_view B);

// Orders names under the same rule, for maps keyed by name.
struct TNameLess {
    using is_transparent = void;
    bool operator()(std::string_view A, std::string_view B) const;
};

// --- One value
// As a description writes it: 12, -16, $00FF0000 or 0xFF (hexadecimal), 'text' (a quote doubled inside, pieces
// such as #9 or 'a'#13#10'b' joined), an identifier (clNavy, True, Calculator1) or a set of identifiers in
// brackets ([coShowTape, fsBold], []).
struct TFormValue {
    enum class TKind { Integer, String, Identifier, Set };

    TKind Kind = TKind::Identifier;
    // From -2147483648 to 4294967295: signed for numbers, the whole unsigned range for colours.
    std::int64_t Integer = 0;
    // The string's bytes (a #nn piece is the byte nn), the identifier, or the integer as written.
    std::string Text;
    // A set's members in the order written.
    std::vector<std::string> Members;

    // The value as a description writes it: the integer in decimal, the string quoted (quotes doubled, control
    // characters as #nn pieces), the identifier, or the set as "[a, b]".
    std::string AsText() const;
};

// Reads Text as exactly one value, with no blanks around it ("a value is missing" for empty text). False with
// Why for anything else.
bool ParseFormValue(std::string_view Text, TFormValue& Value, std::string& Why);

// Text without the blanks (spaces, tabs, carriage returns) around it.
std::string_view TrimBlanks(std::string_view Text);

// --- Name tables: the one place each name is written
template <typename E> struct TNamed {
    std::string_view Name;
    E Value;
};
template <typename E> using TNameTable = std::span<const TNamed<E>>;

// Colour names; where two share a value the first is the one written back.
extern const TNameTable<TColor> ColorNames;
extern const TNameTable<TFontStyle> FontStyleNames;
// Every border style of the format: a form takes all four, the calculator the first two.
enum class TFormBorderStyle : std::uint8_t { bsNone, bsSingle, bsSizeable, bsDialog };
extern const TNameTable<TFormBorderStyle> BorderStyleNames;
extern const TNameTable<TCalculatorOption> CalculatorOptionNames;
// Character sets and pitches a font may name; fonts here are Unicode and pick their own pitch, so these
// values are only checked.
extern const TNameTable<std::uint8_t> CharsetNames;
extern const TNameTable<std::uint8_t> PitchNames;

// The row named Name under the case rule; nullptr when there is none.
template <typename E> const TNamed<E>* FindName(TNameTable<E> Table, std::string_view Name) {
    for (const TNamed<E>& Row : Table) {
        if (SameName(Row.Name, Name)) {
            return &Row;
        }
    }
    return nullptr;
}

// The first name of Value in Table; empty when it has none.
template <typename E> std::string_view NameOf(TNameTable<E> Table, E Value) {
    for (const TNamed<E>& Row : Table) {
        if (Row.Value == Value) {
            return Row.Name;
        }
    }
    return {};
}

// --- Readers: each stores into Result only on success; false with Why for a value of another kind or range.
// An integer of 32 bits with sign.
bool ReadInteger(const TFormValue& Value, std::int32_t& Result, std::string& Why);
// True or False.
bool ReadBoolean(const TFormValue& Value, bool& Result, std::string& Why);
// A quoted string (an identifier is not a string).
bool ReadString(const TFormValue& Value, std::string& Result, std::string& Why);
// A string of exactly one byte: '_', #9.
bool ReadChar(const TFormValue& Value, char& Result, std::string& Why);
// A colour name, or an integer taken as the colour's 32-bit pattern (negative numbers as stored system colours).
bool ReadColor(const TFormValue& Value, TColor& Result, std::string& Why);

// An identifier from Table.
template <typename E> bool ReadName(const TFormValue& Value, TNameTable<E> Table, E& Result, std::string& Why) {
    const TNamed<E>* Row = Value.Kind == TFormValue::TKind::Identifier ? FindName(Table, Value.Text) : nullptr;
    if (Row == nullptr) {
        Why = "unknown value";
        return false;
    }
    Result = Row->Value;
    return true;
}

// A set whose every member is a name of Table.
template <typename E, typename B>
bool ReadNames(const TFormValue& Value, TNameTable<E> Table, TSet<E, B>& Result, std::string& Why) {
    if (Value.Kind != TFormValue::TKind::Set) {
        Why = "a set in brackets is expected";
        return false;
    }
    TSet<E, B> Members;
    for (const std::string& Member : Value.Members) {
        const TNamed<E>* Row = FindName(Table, Member);
        if (Row == nullptr) {
            Why = "unknown set member '" + Member + "'";
            return false;
        }
        Members.Include(Row->Value);
    }
    Result = Members;
    return true;
}

// --- Writers: the value as a description writes it, which the readers take back.
std::string IntegerText(std::int64_t Value);
std::string BooleanText(bool Value);
std::string StringText(std::string_view Value);
// '_' for a printable character, else #nn.
std::string CharText(char Value);

// The members of Value named in table order: "[coShowItemCount, coShowTape]", "[]".
template <typename E, typename B> std::string NamesText(TNameTable<E> Table, TSet<E, B> Value) {
    std::string Text = "[";
    for (const TNamed<E>& Row : Table) {
        if (Value.Contains(Row.Value)) {
            if (Text.size() > 1) {
                Text += ", ";
            }
            Text += Row.Name;
        }
    }
    return Text + "]";
}

// A colour from text that is exactly one value: a colour name ("clNavy", "CLNAVY") or an integer ("$00FF0000",
// "0x0000ff", "8388608", "-2147483643"). Nothing for other text, blanks around it included.
std::optional<TColor> ColorFromText(std::string_view Text);
// A colour's name where it has one, else "$" and eight hexadecimal digits.
std::string ColorToText(TColor Color);

} // namespace numvane
