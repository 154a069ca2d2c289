// SPDX-License-Identifier: MIT
#include "control/property_table.h"

#include <utility>

namespace numvane {

namespace {

using TFontRow = TPropertyRow<TFont>;

// Each row pairs a property name with a reader and a writer. The reader applies a form value to
// the font, or returns false with the reason in Why. The writer gives the property's text. The
// Height, Size and Color rows are made from the getter and setter named in their template
// arguments.
constexpr TFontRow FontRows[] = {
    {"Name",
     [](TFont& Font, const TFormValue& Value, std::string& Why) {
         std::string Name;
         if (!ReadString(Value, Name, Why)) {
             return false;
         }
         // The empty check runs only after the read succeeds, so a description cannot clear the
         // font's name.
         if (Name.empty()) {
             Why = "a font needs a name";
             return false;
         }
         Font.SetName(std::move(Name));
         return true;
     },
     [](const TFont& Font) { return StringText(Font.Name()); }},
    IntegerRow<TFont, &TFont::Height, &TFont::SetHeight>("Height"),
    IntegerRow<TFont, &TFont::Size, &TFont::SetSize>("Size"),
    ColorRow<TFont, &TFont::Color, &TFont::SetColor>("Color"),
    {"Style",
     [](TFont& Font, const TFormValue& Value, std::string& Why) {
         TFontStyles Styles;
         if (!ReadNames(Value, FontStyleNames, Styles, Why)) {
             return false;
         }
         Font.SetStyle(Styles);
         return true;
     },
     [](const TFont& Font) { return NamesText(FontStyleNames, Font.Style()); }},
    // Checked and then left: the font's characters are Unicode whatever a description names.
    {"Charset",
     [](TFont&, const TFormValue& Value, std::string& Why) {
         // The name is read into a local only so that an unknown name still fails with its reason.
         // The writer always answers the default, so every font writes the same text here.
         std::uint8_t Charset = 0;
         return ReadName(Value, CharsetNames, Charset, Why);
     },
     [](const TFont&) { return std::string("DEFAULT_CHARSET"); }},
    // Checked and then left: the font's family gives its pitch.
    {"Pitch",
     [](TFont&, const TFormValue& Value, std::string& Why) {
         // As with Charset, only the check runs, and the writer answers fpDefault for every font.
         std::uint8_t Pitch = 0;
         return ReadName(Value, PitchNames, Pitch, Why);
     },
     [](const TFont&) { return std::string("fpDefault"); }},
};

} // namespace

// The table is built from the whole row array, which has static storage duration and so lives as
// long as the program.
const TPropertyTable<TFont> FontProperties = FontRows;

} // namespace numvane
