// SPDX-License-Identifier: MIT
#pragma once

#include "control/property_table.h"
#include "core/color.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace numvane {

enum TCalcColorScheme : std::uint8_t { cscalcCustom, cscalcWindows, cscalcDark, cscalcOcean, cscalcPlain };

inline constexpr int CalcColorCount = 8;
using TCalcColorArray = std::array<TColor, CalcColorCount>;

// Indexes of the eight colours, in their published order.
enum TCalcColorIndex : std::uint8_t {
    cciDisabledMemoryButtons,
    cciDisplay,
    cciDisplayTextColor,
    cciEditButtons,
    cciFunctionButtons,
    cciMemoryButtons,
    cciNumberButtons,
    cciOperatorButtons,
};

// The colours of each scheme; cscalcCustom has no row of its own and its entry is never read.
inline constexpr std::array<TCalcColorArray, 5> CalcColorSchemes = {{
    {},                                                                       // cscalcCustom
    {clGray, clWindow, clWindowText, clMaroon, clNavy, clRed, clBlue, clRed}, // cscalcWindows
    {clGray, clBlack, clAqua, clBlack, clTeal, clNavy, clMaroon, clBlue},     // cscalcDark
    {clGray, clAqua, clBlack, clPurple, clNavy, clNavy, clAqua, clBlue},      // cscalcOcean
    {clGray, clWhite, clNavy, clBlack, clNavy, clNavy, clBlue, clBlue},       // cscalcPlain
}};

// The calculator's eight colours and their scheme. Any real change of one colour notifies OnChange and
// then turns the scheme into cscalcCustom; choosing a scheme copies its row and notifies once.
class TCalcColors {
public:
    // Receives the set after each change that notifies.
    std::function<void(TCalcColors&)> OnChange;

    // The cscalcWindows colours with the scheme reading cscalcCustom; no notification.
    TCalcColors();
    TCalcColors(const TCalcColors&) = delete;
    TCalcColors& operator=(const TCalcColors&) = delete;

    TColor Color(TCalcColorIndex Index) const { return FColors[Index]; }
    // Does nothing when Value is already stored; else stores it and runs the change routine.
    void SetColor(TCalcColorIndex Index, TColor Value);
    const TCalcColorArray& Colors() const { return FColors; }

    TColor DisabledMemoryButtons() const { return FColors[cciDisabledMemoryButtons]; }
    void SetDisabledMemoryButtons(TColor Value) { SetColor(cciDisabledMemoryButtons, Value); }
    TColor Display() const { return FColors[cciDisplay]; }
    void SetDisplay(TColor Value) { SetColor(cciDisplay, Value); }
    TColor DisplayTextColor() const { return FColors[cciDisplayTextColor]; }
    void SetDisplayTextColor(TColor Value) { SetColor(cciDisplayTextColor, Value); }
    TColor EditButtons() const { return FColors[cciEditButtons]; }
    void SetEditButtons(TColor Value) { SetColor(cciEditButtons, Value); }
    TColor FunctionButtons() const { return FColors[cciFunctionButtons]; }
    void SetFunctionButtons(TColor Value) { SetColor(cciFunctionButtons, Value); }
    TColor MemoryButtons() const { return FColors[cciMemoryButtons]; }
    void SetMemoryButtons(TColor Value) { SetColor(cciMemoryButtons, Value); }
    TColor NumberButtons() const { return FColors[cciNumberButtons]; }
    void SetNumberButtons(TColor Value) { SetColor(cciNumberButtons, Value); }
    TColor OperatorButtons() const { return FColors[cciOperatorButtons]; }
    void SetOperatorButtons(TColor Value) { SetColor(cciOperatorButtons, Value); }

    // Stores the display text colour with no notification and no change of scheme (the reaction to a
    // change of the control's font colour).
    void StoreDisplayTextColor(TColor Value) { FColors[cciDisplayTextColor] = Value; }

    TCalcColorScheme ColorScheme() const { return FColorScheme; }
    // Equal scheme: nothing. cscalcCustom: only the scheme changes, no notification. Otherwise the row is
    // copied and OnChange runs once; the scheme stays as set even if OnChange throws.
    void SetColorScheme(TCalcColorScheme Value);

    // Copies the eight colours and the scheme without notification; OnChange stays this set's own, so the
    // receiving set never notifies the source's owner.
    void Assign(const TCalcColors& Source);

    // Published properties by name, in the order a stored form sets them: "ColorScheme", then the eight colours.
    static TPropertyTable<TCalcColors> Properties();
    static const TNameColumn<TCalcColors> PropertyNames;
    // Sets a property from its text ("clNavy", "$00FF0000", "8388608", "cscalcPlain"; blanks around ignored)
    // through its setter. False, with nothing changed, for an unknown name or a value that does not read.
    bool SetByName(std::string_view Name, std::string_view ValueText);
    // A property's value as text (colour names where one exists, else "$00BBGGRR"); empty for an unknown
    // name.
    std::string GetByName(std::string_view Name) const;

private:
    void Changed();

    bool FApplyingScheme = false;
    TCalcColorArray FColors;
    TCalcColorScheme FColorScheme = cscalcCustom;
};

// The scheme's name ("cscalcPlain"); empty for a value outside the enumeration.
std::string_view ColorSchemeName(TCalcColorScheme Scheme);

} // namespace numvane
