// SPDX-License-Identifier: MIT
#include "control/colors.h"

#include <string>

namespace numvane {

namespace {

// Pairs each scheme's written name with its value, for reading and writing ColorScheme.
constexpr TNamed<TCalcColorScheme> ColorSchemeNameRows[] = {
    {"cscalcCustom", cscalcCustom}, {"cscalcWindows", cscalcWindows}, {"cscalcDark", cscalcDark},
    {"cscalcOcean", cscalcOcean},   {"cscalcPlain", cscalcPlain},
};
constexpr TNameTable<TCalcColorScheme> ColorSchemeNames = ColorSchemeNameRows;

// Clears the applying flag however the scheme's notification ends.
class TApplyingGuard {
public:
    // The flag is set on construction and cleared on destruction. The copy operations are deleted,
    // so only one guard ever clears it.
    explicit TApplyingGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TApplyingGuard() { FFlag = false; }
    TApplyingGuard(const TApplyingGuard&) = delete;
    TApplyingGuard& operator=(const TApplyingGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

// A new set starts with the colours of cscalcWindows.
TCalcColors::TCalcColors() : FColors(CalcColorSchemes[cscalcWindows]) {}

void TCalcColors::Changed() {
    // The fall-back to cscalcCustom happens after the notification, also when the notification throws, so
    // that the scheme never names colours the set no longer holds.
    struct TFallBack {
        TCalcColors& Self;
        // Runs after OnChange returns or throws. Outside SetColorScheme the flag is false, so
        // every single colour change turns the scheme custom.
        ~TFallBack() {
            if (!Self.FApplyingScheme) {
                Self.FColorScheme = cscalcCustom;
            }
        }
    } FallBack{*this};
    // With no listener there is no notification, but the fall-back still happens.
    if (OnChange) {
        OnChange(*this);
    }
}

void TCalcColors::SetColor(TCalcColorIndex Index, TColor Value) {
    // An equal colour neither notifies nor makes the scheme custom.
    if (FColors[Index] == Value) {
        return;
    }
    FColors[Index] = Value;
    Changed();
}

void TCalcColors::SetColorScheme(TCalcColorScheme Value) {
    if (Value == FColorScheme) {
        return;
    }
    // The guard is in place before Changed runs, so the fall-back sees the flag set and keeps the
    // new scheme.
    TApplyingGuard Guard(FApplyingScheme);
    FColorScheme = Value;
    // Choosing cscalcCustom only renames the scheme. Switching from cscalcDark to cscalcCustom
    // keeps the dark colours and sends no notification.
    if (Value != cscalcCustom) {
        FColors = CalcColorSchemes[Value];
        Changed();
    }
}

// Copies the colours and the scheme without a notification. OnChange is not copied.
void TCalcColors::Assign(const TCalcColors& Source) {
    FColors = Source.FColors;
    FColorScheme = Source.FColorScheme;
}

namespace {

using TColorsRow = TPropertyRow<TCalcColors>;

template <auto Get, auto Set> constexpr TColorsRow Colour(std::string_view Name) {
    return ColorRow<TCalcColors, Get, Set>(Name);
}

constexpr TColorsRow ColorsRows[] = {
    {"ColorScheme",
     [](TCalcColors& Colors, const TFormValue& Value, std::string& Why) {
         TCalcColorScheme Scheme = cscalcCustom;
         // An unknown scheme name is refused, and the current scheme stays.
         if (!ReadName(Value, ColorSchemeNames, Scheme, Why)) {
             return false;
         }
         Colors.SetColorScheme(Scheme);
         return true;
     },
     [](const TCalcColors& Colors) { return std::string(ColorSchemeName(Colors.ColorScheme())); }},
    Colour<&TCalcColors::DisabledMemoryButtons, &TCalcColors::SetDisabledMemoryButtons>("DisabledMemoryButtons"),
    Colour<&TCalcColors::Display, &TCalcColors::SetDisplay>("Display"),
    Colour<&TCalcColors::DisplayTextColor, &TCalcColors::SetDisplayTextColor>("DisplayTextColor"),
    Colour<&TCalcColors::EditButtons, &TCalcColors::SetEditButtons>("EditButtons"),
    Colour<&TCalcColors::FunctionButtons, &TCalcColors::SetFunctionButtons>("FunctionButtons"),
    Colour<&TCalcColors::MemoryButtons, &TCalcColors::SetMemoryButtons>("MemoryButtons"),
    Colour<&TCalcColors::NumberButtons, &TCalcColors::SetNumberButtons>("NumberButtons"),
    Colour<&TCalcColors::OperatorButtons, &TCalcColors::SetOperatorButtons>("OperatorButtons"),
};

} // namespace

TPropertyTable<TCalcColors> TCalcColors::Properties() {
    return ColorsRows;
}

const TNameColumn<TCalcColors> TCalcColors::PropertyNames{ColorsRows};

// Only the value is trimmed, not the name. A parse failure and any result other than Done both
// return false, and the reason is dropped.
bool TCalcColors::SetByName(std::string_view Name, std::string_view ValueText) {
    TFormValue Value;
    std::string Why;
    return ParseFormValue(TrimBlanks(ValueText), Value, Why) &&
           SetPropertyFrom(Properties(), *this, Name, Value, Why) == TPropertyResult::Done;
}

std::string TCalcColors::GetByName(std::string_view Name) const {
    std::string Value;
    std::string Why;
    // An unknown or refused property reads as an empty string, the same as an empty value.
    return GetPropertyFrom(Properties(), *this, Name, Value, Why) == TPropertyResult::Done ? Value : std::string();
}

std::string_view ColorSchemeName(TCalcColorScheme Scheme) {
    return NameOf(ColorSchemeNames, Scheme);
}

} // namespace numvane
