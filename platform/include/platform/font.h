// SPDX-License-Identifier: MIT
#pragma once

#include "core/color.h"
#include "core/set.h"

#include <cstdint>
#include <functional>
#include <string>

class QFont;

namespace numvane {

enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, std::uint8_t>;

// A font as a small value: name, height, colour and style, with a change notification.
// Height is in pixels; a negative height is the character height (as form descriptions store it, e.g. -16),
// a positive one the cell height. Size is in points at 96 pixels per inch and is kept as a height.
class TFont {
public:
    // Raised by a setter that really changes a value, and once by Assign.
    std::function<void(TFont&)> OnChange;

    // "MS Sans Serif", 8 points (height -11), clWindowText, regular.
    TFont();
    // Copies the attributes but not OnChange.
    TFont(const TFont& Other);
    TFont& operator=(const TFont& Other) = delete;

    const std::string& Name() const { return FName; }
    void SetName(std::string Value);
    std::int32_t Height() const { return FHeight; }
    void SetHeight(std::int32_t Value);
    // Points from the height, rounded as the integer conversion does (height -11 gives 8, -13 gives 10).
    std::int32_t Size() const;
    void SetSize(std::int32_t Points);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles Value);

    // Copies name, height, colour and style from Source (not OnChange) and raises OnChange once, even when
    // nothing differed.
    void Assign(const TFont& Source);

    // Equal attributes; OnChange is not compared.
    bool SameAs(const TFont& Other) const;

private:
    void Changed();

    std::string FName = "MS Sans Serif";
    std::int32_t FHeight = -11;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
};

// The QFont for Font: pixel size from the height (negative or positive), the family by its substitute when
// one is installed (InstallFontSubstitutions maps the form's family names onto installed fonts), else as
// stored; the colour is not part of a QFont.
QFont ToQFont(const TFont& Font);

} // namespace numvane
