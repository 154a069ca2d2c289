// SPDX-License-Identifier: MIT
// Published properties: typed setters that compare before they act, and the same properties by name from
// one table in published order, with values as a form description writes them.
#include "calc_panel.h"
#include "control/calculator.h"
#include "control/tape_list_view.h"
#include "core/calculator_core.h"
#include "machine/calculator_machine.h"
#include "tape/tape.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace numvane {

// --- Typed setters

void TCustomCalculator::SetBorderStyle(TBorderStyle Value) {
    // Comparing first means that setting the style the control already has does not recreate the
    // window.
    if (Value == FBorderStyle) {
        return;
    }
    FBorderStyle = Value;
    RecreateWnd();
}

// Only a real change goes on. The panel is not set here because Paint passes FCtl3D to it on every
// paint, so it catches up at the next repaint.
void TCustomCalculator::SetCtl3D(bool Value) {
    if (Value == FCtl3D) {
        return;
    }
    FCtl3D = Value;
    // The panel and the tape's list take the parent's setting.
    if (FListView != nullptr) {
        FListView->SetCtl3DStyle(Value);
    }
    // While loading, or before the window exists, only the field and the list change. Afterwards a
    // single border needs a recreated window, and any other border only a repaint.
    if (!FLoading && FWindowCreated) {
        if (FBorderStyle == bsSingle) {
            RecreateWnd();
        }
        Invalidate();
    }
}

// Only copies the font. Unlike SetTapeFont, it calls no change handler itself.
void TCustomCalculator::SetFont(const TFont& Value) {
    FFont.Assign(Value);
}

void TCustomCalculator::SetTapeFont(const TFont& Value) {
    // TapeFontChanged runs even when the new font equals the old one. With no list yet only the
    // panel takes it, and otherwise only while the tape is shown.
    FTapeFont.Assign(Value);
    TapeFontChanged();
}

std::int32_t TCustomCalculator::Decimals() const {
    return Core().Decimals();
}

// The control keeps no copy of Decimals; the core holds it, so the comparison reads the core. The
// layout is updated before the repaint is requested, so that the next paint sees the new layout.
void TCustomCalculator::SetDecimals(std::int32_t Value) {
    if (Value == Core().Decimals()) {
        return;
    }
    Core().SetDecimals(Value);
    UpdateLayout();
    Invalidate();
}

std::int32_t TCustomCalculator::MaxPaperCount() const {
    return Tape().MaxPaperCount();
}

// The paper count changes no layout, so a repaint is enough.
void TCustomCalculator::SetMaxPaperCount(std::int32_t Value) {
    if (Value == Tape().MaxPaperCount()) {
        return;
    }
    Tape().SetMaxPaperCount(Value);
    Invalidate();
}

std::int32_t TCustomCalculator::TapeHeight() const {
    return Tape().Height();
}

// There is no comparison here: setting the same height still updates the layout and repaints.
void TCustomCalculator::SetTapeHeight(std::int32_t Value) {
    Tape().SetHeight(Value);
    UpdateLayout();
    Invalidate();
}

TCalculatorOptions TCustomCalculator::Options() const {
    return Core().Options();
}

// The comparison reads the core, but the change goes through the machine, so FMachine must exist
// when this runs.
void TCustomCalculator::SetOptions(TCalculatorOptions Value) {
    if (Value == Core().Options()) {
        return;
    }
    FMachine->SetOptions(Value);
    UpdateLayout();
    Invalidate();
}

char TCustomCalculator::TapeSeparatorChar() const {
    return Core().TapeSeparatorChar();
}

// No comparison and no repaint: the separator is only stored in the core.
void TCustomCalculator::SetTapeSeparatorChar(char Value) {
    Core().SetTapeSeparatorChar(Value);
}

void TCustomCalculator::SetTabStop(bool Value) {
    FTabStop = Value;
    // Without the tab stop a click still gives the focus: the keys need it.
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

// --- By name

namespace {

// A row's name as a template argument, for rows that keep their value under their own name.
template <std::size_t Size> struct TRowName {
    // The array has room for the terminating null, because Size counts it. For "Cursor", Size is 7
    // and Text holds six letters and the null.
    char Text[Size]{};
    constexpr TRowName(const char (&Name)[Size]) { std::copy_n(Name, Size, Text); }
    // Drops the terminating null: "Cursor" gives a view of length 6.
    constexpr std::string_view View() const { return {Text, Size - 1}; }
};

// Shared setter of every event row: it always fails and leaves the reason in Why.
bool RefuseEvent(TCustomCalculator&, const TFormValue&, std::string& Why) {
    Why = "an event is bound in code, not by name";
    return false;
}

} // namespace

// The properties by name, one row each in published order.
struct TCustomCalculator::TProperties {
    using TCalc = TCustomCalculator;
    using TRow = TPropertyRow<TCalc>;

    template <auto Get, auto Set> static constexpr TRow Int(std::string_view Name) {
        return IntegerRow<TCalc, Get, Set>(Name);
    }
    template <auto Get, auto Set> static constexpr TRow Bool(std::string_view Name) {
        return BooleanRow<TCalc, Get, Set>(Name);
    }

    // Left, Top, Width or Height: one edge of the bounds, the others kept.
    template <std::size_t Edge> static constexpr TRow Bounds(std::string_view Name) {
        // Edge indexes the array {x, y, width, height}: 0 is Left, 1 Top, 2 Width, 3 Height.
        return {Name,
                [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                    std::int32_t Number = 0;
                    // A value that is not an integer leaves the bounds as they were.
                    if (!ReadInteger(Value, Number, Why)) {
                        return false;
                    }
                    std::array<std::int32_t, 4> Bounds = {Calculator.x(), Calculator.y(), Calculator.width(),
                                                          Calculator.height()};
                    // Only the named edge is replaced, and all four go back through SetBounds.
                    // Setting Width to 200 on a control at (10, 20) sized 150 by 80 calls
                    // SetBounds(10, 20, 200, 80).
                    Bounds[Edge] = Number;
                    Calculator.SetBounds(Bounds[0], Bounds[1], Bounds[2], Bounds[3]);
                    return true;
                },
                [](const TCalc& Calculator) {
                    const std::array<std::int32_t, 4> Bounds = {Calculator.x(), Calculator.y(), Calculator.width(),
                                                                Calculator.height()};
                    // Reads the same four values back and returns the one this row names as
                    // integer text.
                    return IntegerText(Bounds[Edge]);
                }};
    }

    // A platform property the calculator keeps as given and reads back as set (empty until set).
    template <TRowName Name> static constexpr TRow Kept() {
        // Each Kept<"X"> is its own instantiation, so the lambdas capture nothing and can still
        // read the row's name.
        return {Name.View(),
                [](TCalc& Calculator, const TFormValue& Value, std::string&) {
                    // FStoredProperties holds name and value pairs, and at most one entry per
                    // name: a second set overwrites the first.
                    auto& Stored = Calculator.FStoredProperties;
                    const auto It = std::find_if(Stored.begin(), Stored.end(),
                                                 [](const auto& Entry) { return Entry.first == Name.View(); });
                    if (It != Stored.end()) {
                        It->second = Value;
                    } else {
                        Stored.emplace_back(Name.View(), Value);
                    }
                    // The value is neither checked nor used, so this row never fails.
                    return true;
                },
                [](const TCalc& Calculator) {
                    const auto& Stored = Calculator.FStoredProperties;
                    const auto It = std::find_if(Stored.begin(), Stored.end(),
                                                 [](const auto& Entry) { return Entry.first == Name.View(); });
                    // A name that was never set reads as an empty string.
                    return It != Stored.end() ? It->second.AsText() : std::string();
                }};
    }

    // An event row has no getter (nullptr), and setting it always fails through RefuseEvent.
    static constexpr TRow Event(std::string_view Name) { return {Name, RefuseEvent, nullptr}; }

    // Font or TapeFont: set member by member through the font's rows.
    template <TFont TCalc::*Field> static constexpr TRow Font(std::string_view Name) {
        // A font row has no whole-value setter. The table lookup hands it a member name, which
        // FontProperties resolves against the font that Field points to.
        return {.Name = Name,
                .SetMember =
                    [](TCalc& Calculator, std::string_view Member, const TFormValue& Value, std::string& Why) {
                        return SetPropertyFrom(FontProperties, Calculator.*Field, Member, Value, Why);
                    },
                .GetMember =
                    [](const TCalc& Calculator, std::string_view Member, std::string& Value, std::string& Why) {
                        return GetPropertyFrom(FontProperties, Calculator.*Field, Member, Value, Why);
                    }};
    }

    // The rows are built once, as a function-local constant, and their order is the published
    // order that PropertyNames exposes.
    static TPropertyTable<TCalc> Table() {
        static constexpr TRow Rows[] = {
            {"Name",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 std::string Name;
                 // A value that is not a string leaves the object name unchanged.
                 if (!ReadString(Value, Name, Why)) {
                     return false;
                 }
                 Calculator.setObjectName(QString::fromStdString(Name));
                 return true;
             },
             [](const TCalc& Calculator) { return StringText(Calculator.objectName().toStdString()); }},
            Int<&TCalc::Tag, &TCalc::SetTag>("Tag"),
            Bounds<0>("Left"),
            Bounds<1>("Top"),
            Bounds<2>("Width"),
            Bounds<3>("Height"),
            Kept<"Cursor">(),
            {"Hint",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 std::string Hint;
                 if (!ReadString(Value, Hint, Why)) {
                     return false;
                 }
                 Calculator.setToolTip(QString::fromStdString(Hint));
                 return true;
             },
             [](const TCalc& Calculator) { return StringText(Calculator.toolTip().toStdString()); }},
            Int<&TCalc::HelpContext, &TCalc::SetHelpContext>("HelpContext"),
            Kept<"About">(),
            Kept<"Anchors">(),
            Kept<"Constraints">(),
            Kept<"DragKind">(),
            Kept<"Align">(),
            {"BorderStyle",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 TFormBorderStyle Style = TFormBorderStyle::bsNone;
                 // Only names listed in BorderStyleNames are read.
                 if (!ReadName(Value, BorderStyleNames, Style, Why)) {
                     return false;
                 }
                 // BorderStyleNames may know further styles, but the control takes only these two;
                 // any other style is refused with Why set.
                 if (Style != TFormBorderStyle::bsNone && Style != TFormBorderStyle::bsSingle) {
                     Why = "the calculator's border is bsNone or bsSingle";
                     return false;
                 }
                 // Maps the form's enumeration to the control's own border style.
                 Calculator.SetBorderStyle(Style == TFormBorderStyle::bsSingle ? bsSingle : bsNone);
                 return true;
             },
             [](const TCalc& Calculator) {
                 // Maps back: any style other than bsSingle is written as bsNone.
                 return std::string(NameOf(BorderStyleNames, Calculator.BorderStyle() == bsSingle
                                                                 ? TFormBorderStyle::bsSingle
                                                                 : TFormBorderStyle::bsNone));
             }},
            Bool<&TCalc::Ctl3D, &TCalc::SetCtl3D>("Ctl3D"),
            Font<&TCalc::FFont>("Font"),
            Font<&TCalc::FTapeFont>("TapeFont"),
            {.Name = "Colors",
             .SetMember =
                 [](TCalc& Calculator, std::string_view Member, const TFormValue& Value, std::string& Why) {
                     // Colour members go through the TCalcColors setters, so a change notifies
                     // through Changed and can turn the scheme custom.
                     return SetPropertyFrom(TCalcColors::Properties(), *Calculator.FColors, Member, Value, Why);
                 },
             .GetMember =
                 [](const TCalc& Calculator, std::string_view Member, std::string& Value, std::string& Why) {
                     return GetPropertyFrom(TCalcColors::Properties(), *Calculator.FColors, Member, Value, Why);
                 }},
            Int<&TCalc::Decimals, &TCalc::SetDecimals>("Decimals"),
            Kept<"DragCursor">(),
            Kept<"DragMode">(),
            Bool<&QWidget::isEnabled, &QWidget::setEnabled>("Enabled"),
            Kept<"LabelInfo">(),
            Int<&TCalc::MaxPaperCount, &TCalc::SetMaxPaperCount>("MaxPaperCount"),
            Int<&TCalc::TapeHeight, &TCalc::SetTapeHeight>("TapeHeight"),
            {"Options",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 TCalculatorOptions Options;
                 // The value is a set of names read against CalculatorOptionNames; a read failure
                 // leaves the options unchanged.
                 if (!ReadNames(Value, CalculatorOptionNames, Options, Why)) {
                     return false;
                 }
                 Calculator.SetOptions(Options);
                 return true;
             },
             [](const TCalc& Calculator) { return NamesText(CalculatorOptionNames, Calculator.Options()); }},
            Bool<&TCalc::ParentCtl3D, &TCalc::SetParentCtl3D>("ParentCtl3D"),
            Bool<&TCalc::ParentFont, &TCalc::SetParentFont>("ParentFont"),
            Kept<"ParentShowHint">(),
            // The menu's object name; the form loader resolves it to the menu.
            {"PopupMenu",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 // Only a bare identifier is accepted; a quoted string is refused.
                 if (Value.Kind != TFormValue::TKind::Identifier) {
                     Why = "an object name is expected";
                     return false;
                 }
                 // The name is only stored here and read back exactly as given.
                 Calculator.FPopupMenuName = Value.Text;
                 return true;
             },
             [](const TCalc& Calculator) { return Calculator.FPopupMenuName; }},
            Kept<"ShowHint">(),
            Int<&TCalc::TabOrder, &TCalc::SetTabOrder>("TabOrder"),
            Bool<&TCalc::TabStop, &TCalc::SetTabStop>("TabStop"),
            {"TapeSeparatorChar",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 char Separator = 0;
                 // A value that is not a single character is refused, and the separator keeps its
                 // value.
                 if (!ReadChar(Value, Separator, Why)) {
                     return false;
                 }
                 Calculator.SetTapeSeparatorChar(Separator);
                 return true;
             },
             [](const TCalc& Calculator) { return CharText(Calculator.TapeSeparatorChar()); }},
            {"Visible",
             [](TCalc& Calculator, const TFormValue& Value, std::string& Why) {
                 bool Visible = true;
                 if (!ReadBoolean(Value, Visible, Why)) {
                     return false;
                 }
                 // setVisible marks the show or hide as explicit, which the getter below relies
                 // on.
                 Calculator.setVisible(Visible);
                 return true;
             },
             // True unless hidden on purpose, as for a control that was never shown yet.
             [](const TCalc& Calculator) {
                 return BooleanText(
                     !(Calculator.testAttribute(Qt::WA_WState_ExplicitShowHide) && Calculator.isHidden()));
             }},
            Event("OnButtonPressed"),
            Event("OnDragDrop"),
            Event("OnDragOver"),
            Event("OnEndDrag"),
            Event("OnEnter"),
            Event("OnExit"),
            Event("OnKeyDown"),
            Event("OnKeyPress"),
            Event("OnKeyUp"),
            Event("OnMouseDown"),
            Event("OnMouseMove"),
            Event("OnMouseUp"),
            Kept<"OnMouseWheel">(),
            Event("OnStartDrag"),
        };
        return Rows;
    }
};

TPropertyResult TCustomCalculator::SetProperty(std::string_view Name, const TFormValue& Value, std::string& Error) {
    // Error is cleared first, so after Done it is empty. After Refused it holds the row's reason.
    Error.clear();
    const TPropertyResult Result = SetPropertyFrom(TProperties::Table(), *this, Name, Value, Error);
    // Only Unknown gets its message here; that message already contains the property's name.
    if (Result == TPropertyResult::Unknown) {
        Error = "unknown property " + std::string(Name);
    }
    return Result;
}

bool TCustomCalculator::SetPropertyByName(std::string_view Name, std::string_view Value, std::string& Error) {
    // Blanks around the name and the value are trimmed: " Decimals " is looked up as "Decimals".
    Name = TrimBlanks(Name);
    Value = TrimBlanks(Value);
    TFormValue Parsed;
    std::string Why;
    // A value that does not parse is reported with the trimmed text and never reaches a row.
    if (!ParseFormValue(Value, Parsed, Why)) {
        Error = "bad value " + std::string(Value) + " for " + std::string(Name) + ": " + Why;
        return false;
    }
    switch (SetProperty(Name, Parsed, Why)) {
    case TPropertyResult::Done:
        Error.clear();
        return true;
    // Unknown passes on SetProperty's message as it is, because that message already names the
    // property.
    case TPropertyResult::Unknown:
        Error = Why;
        return false;
    case TPropertyResult::Refused:
        break;
    }
    // A refused value is reported the same way as an unparsable one, with the row's reason at the
    // end.
    Error = "bad value " + std::string(Value) + " for " + std::string(Name) + ": " + Why;
    return false;
}

bool TCustomCalculator::GetPropertyByName(std::string_view Name, std::string& Value, std::string& Error) const {
    Error.clear();
    Name = TrimBlanks(Name);
    // Unlike SetPropertyByName, this parses nothing: the row writes its value as text into Value.
    switch (GetPropertyFrom(TProperties::Table(), *this, Name, Value, Error)) {
    case TPropertyResult::Done:
        return true;
    case TPropertyResult::Unknown:
        Error = "unknown property " + std::string(Name);
        return false;
    // Refused returns false with whatever reason GetPropertyFrom left in Error.
    case TPropertyResult::Refused:
        break;
    }
    return false;
}

TNameColumn<TCustomCalculator> TCustomCalculator::PropertyNames() {
    // The names come from the same table, in the same published order.
    return TNameColumn<TCustomCalculator>(TProperties::Table());
}

} // namespace numvane
