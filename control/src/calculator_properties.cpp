// Published properties: typed setters that compare before they act, and the same properties by name
// with values as text, as a form description stores them.
#include "calc_panel.h"
#include "control/calculator.h"
#include "control/tape_list_view.h"
#include "core/calculator_core.h"
#include "machine/calculator_machine.h"
#include "tape/tape.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace numvane {

namespace {

bool SameText(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               const auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
               return Lower(X) == Lower(Y);
           });
}

std::string_view Trim(std::string_view S) {
    while (!S.empty() && (S.front() == ' ' || S.front() == '\t')) {
        S.remove_prefix(1);
    }
    while (!S.empty() && (S.back() == ' ' || S.back() == '\t')) {
        S.remove_suffix(1);
    }
    return S;
}

std::optional<std::int32_t> ParseInt(std::string_view Text) {
    Text = Trim(Text);
    if (!Text.empty() && Text.front() == '+') {
        Text.remove_prefix(1);
    }
    std::int32_t Value = 0;
    const auto [End, Ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
    if (Ec != std::errc() || End != Text.data() + Text.size() || Text.empty()) {
        return std::nullopt;
    }
    return Value;
}

std::string IntText(std::int32_t Value) {
    char Buffer[16];
    const auto [End, Ec] = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return std::string(Buffer, static_cast<std::size_t>(End - Buffer));
}

std::optional<bool> ParseBool(std::string_view Text) {
    Text = Trim(Text);
    if (SameText(Text, "True")) {
        return true;
    }
    if (SameText(Text, "False")) {
        return false;
    }
    return std::nullopt;
}

std::string BoolText(bool Value) {
    return Value ? "True" : "False";
}

// A string value: as it stands, or quoted the way form descriptions quote ('It''s').
std::optional<std::string> ParseString(std::string_view Text) {
    Text = Trim(Text);
    if (Text.empty() || Text.front() != '\'') {
        return std::string(Text);
    }
    std::string Result;
    std::size_t I = 1;
    while (I < Text.size()) {
        if (Text[I] == '\'') {
            if (I + 1 < Text.size() && Text[I + 1] == '\'') {
                Result += '\'';
                I += 2;
                continue;
            }
            return I + 1 == Text.size() ? std::optional<std::string>(Result) : std::nullopt;
        }
        Result += Text[I++];
    }
    return std::nullopt; // no closing quote
}

// A one-byte character: 'x', #95, or the single character itself.
std::optional<char> ParseChar(std::string_view Text) {
    Text = Trim(Text);
    if (Text.size() >= 2 && Text.front() == '#') {
        const auto Code = ParseInt(Text.substr(1));
        if (Code && *Code >= 0 && *Code <= 255) {
            return static_cast<char>(static_cast<unsigned char>(*Code));
        }
        return std::nullopt;
    }
    if (Text.size() > 1 && Text.front() == '\'') {
        const auto S = ParseString(Text);
        if (S && S->size() == 1) {
            return S->front();
        }
        return std::nullopt;
    }
    if (Text.size() == 1) {
        return Text.front();
    }
    return std::nullopt;
}

std::string CharText(char C) {
    const auto Code = static_cast<unsigned char>(C);
    if (Code > 32 && Code < 127) {
        return std::string(1, C);
    }
    return "#" + IntText(Code);
}

// The members of a bracketed set "[a, b]", each trimmed; nothing when the brackets are missing.
std::optional<std::vector<std::string_view>> ParseSet(std::string_view Text) {
    Text = Trim(Text);
    if (Text.size() < 2 || Text.front() != '[' || Text.back() != ']') {
        return std::nullopt;
    }
    Text = Trim(Text.substr(1, Text.size() - 2));
    std::vector<std::string_view> Members;
    while (!Text.empty()) {
        const std::size_t Comma = Text.find(',');
        const std::string_view Member = Trim(Text.substr(0, Comma));
        if (Member.empty()) {
            return std::nullopt;
        }
        Members.push_back(Member);
        if (Comma == std::string_view::npos) {
            break;
        }
        Text = Trim(Text.substr(Comma + 1));
        if (Text.empty()) {
            return std::nullopt; // a trailing comma
        }
    }
    return Members;
}

template <typename E, std::size_t N>
std::optional<E> EnumFromName(std::string_view Name, const std::array<std::string_view, N>& Names) {
    for (std::size_t I = 0; I < N; ++I) {
        if (SameText(Name, Names[I])) {
            return static_cast<E>(I);
        }
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 5> OptionNames = {
    "coShowItemCount", "coShowMemoryButtons", "coShowClearTapeButton", "coShowTape", "coShowSeparatePercent"};
constexpr std::array<std::string_view, 4> FontStyleNames = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<std::string_view, 2> BorderStyleNames = {"bsNone", "bsSingle"};

template <typename Set, typename E, std::size_t N>
std::optional<Set> SetFromText(std::string_view Text, const std::array<std::string_view, N>& Names) {
    const auto Members = ParseSet(Text);
    if (!Members) {
        return std::nullopt;
    }
    Set Result;
    for (const std::string_view Member : *Members) {
        const auto M = EnumFromName<E>(Member, Names);
        if (!M) {
            return std::nullopt;
        }
        Result.Include(*M);
    }
    return Result;
}

template <typename Set, typename E, std::size_t N>
std::string SetText(Set Value, const std::array<std::string_view, N>& Names) {
    std::string Result = "[";
    for (std::size_t I = 0; I < N; ++I) {
        if (Value.Contains(static_cast<E>(I))) {
            if (Result.size() > 1) {
                Result += ", ";
            }
            Result += Names[I];
        }
    }
    return Result + "]";
}

// Platform properties the control keeps as given without acting on them (the shell arranges the
// control itself): they are read back as set.
constexpr std::array<std::string_view, 12> StoredPlatformProperties = {
    "Cursor",   "Anchors",   "Constraints", "DragKind", "Align",          "DragCursor",
    "DragMode", "LabelInfo", "About",       "ShowHint", "ParentShowHint", "OnMouseWheel"};

std::string BadValue(std::string_view Name, std::string_view Value) {
    return "invalid value '" + std::string(Value) + "' for property " + std::string(Name);
}

} // namespace

// --- Typed setters

void TCustomCalculator::SetBorderStyle(TBorderStyle Value) {
    if (Value == FBorderStyle) {
        return;
    }
    FBorderStyle = Value;
    RecreateWnd();
}

void TCustomCalculator::SetCtl3D(bool Value) {
    if (Value == FCtl3D) {
        return;
    }
    FCtl3D = Value;
    // The panel and the tape's list take the parent's setting.
    if (FListView != nullptr) {
        FListView->SetCtl3DStyle(Value);
    }
    if (!FLoading && FWindowCreated) {
        if (FBorderStyle == bsSingle) {
            RecreateWnd();
        }
        Invalidate();
    }
}

void TCustomCalculator::SetFont(const TFont& Value) {
    FFont.Assign(Value);
}

void TCustomCalculator::SetTapeFont(const TFont& Value) {
    FTapeFont.Assign(Value);
    TapeFontChanged();
}

std::int32_t TCustomCalculator::Decimals() const {
    return Core().Decimals();
}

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

void TCustomCalculator::SetTapeHeight(std::int32_t Value) {
    Tape().SetHeight(Value);
    UpdateLayout();
    Invalidate();
}

TCalculatorOptions TCustomCalculator::Options() const {
    return Core().Options();
}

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

void TCustomCalculator::SetTapeSeparatorChar(char Value) {
    Core().SetTapeSeparatorChar(Value);
}

void TCustomCalculator::SetTabStop(bool Value) {
    FTabStop = Value;
    // Without the tab stop a click still gives the focus: the keys need it.
    setFocusPolicy(Value ? Qt::StrongFocus : Qt::ClickFocus);
}

// --- By name

const std::vector<std::string_view>& TCustomCalculator::PropertyNames() {
    static const std::vector<std::string_view> Names = {"Name",
                                                        "Tag",
                                                        "Left",
                                                        "Top",
                                                        "Width",
                                                        "Height",
                                                        "Cursor",
                                                        "Hint",
                                                        "HelpContext",
                                                        "About",
                                                        "Anchors",
                                                        "Constraints",
                                                        "DragKind",
                                                        "Align",
                                                        "BorderStyle",
                                                        "Ctl3D",
                                                        "Font",
                                                        "TapeFont",
                                                        "Colors",
                                                        "Decimals",
                                                        "DragCursor",
                                                        "DragMode",
                                                        "Enabled",
                                                        "LabelInfo",
                                                        "MaxPaperCount",
                                                        "TapeHeight",
                                                        "Options",
                                                        "ParentCtl3D",
                                                        "ParentFont",
                                                        "ParentShowHint",
                                                        "PopupMenu",
                                                        "ShowHint",
                                                        "TabOrder",
                                                        "TabStop",
                                                        "TapeSeparatorChar",
                                                        "Visible",
                                                        "OnButtonPressed",
                                                        "OnDragDrop",
                                                        "OnDragOver",
                                                        "OnEndDrag",
                                                        "OnEnter",
                                                        "OnExit",
                                                        "OnKeyDown",
                                                        "OnKeyPress",
                                                        "OnKeyUp",
                                                        "OnMouseDown",
                                                        "OnMouseMove",
                                                        "OnMouseUp",
                                                        "OnMouseWheel",
                                                        "OnStartDrag"};
    return Names;
}

bool TCustomCalculator::SetFontProperty(TFont& Font, std::string_view Name, std::string_view Value,
                                        std::string& Error) {
    if (SameText(Name, "Name")) {
        const auto S = ParseString(Value);
        if (!S || S->empty()) {
            Error = BadValue(Name, Value);
            return false;
        }
        Font.SetName(*S);
        return true;
    }
    if (SameText(Name, "Height") || SameText(Name, "Size")) {
        const auto N = ParseInt(Value);
        if (!N) {
            Error = BadValue(Name, Value);
            return false;
        }
        if (SameText(Name, "Height")) {
            Font.SetHeight(*N);
        } else {
            Font.SetSize(*N);
        }
        return true;
    }
    if (SameText(Name, "Color")) {
        const auto C = ColorFromText(Value);
        if (!C) {
            Error = BadValue(Name, Value);
            return false;
        }
        Font.SetColor(*C);
        return true;
    }
    if (SameText(Name, "Style")) {
        const auto S = SetFromText<TFontStyles, TFontStyle>(Value, FontStyleNames);
        if (!S) {
            Error = BadValue(Name, Value);
            return false;
        }
        Font.SetStyle(*S);
        return true;
    }
    // The character set and pitch mean nothing to Qt's fonts; a form may still carry them.
    if (SameText(Name, "Charset") || SameText(Name, "Pitch")) {
        return true;
    }
    Error = "unknown font property " + std::string(Name);
    return false;
}

bool TCustomCalculator::GetFontProperty(const TFont& Font, std::string_view Name, std::string& Value) {
    if (SameText(Name, "Name")) {
        Value = Font.Name();
    } else if (SameText(Name, "Height")) {
        Value = IntText(Font.Height());
    } else if (SameText(Name, "Size")) {
        Value = IntText(Font.Size());
    } else if (SameText(Name, "Color")) {
        Value = ColorToText(Font.Color());
    } else if (SameText(Name, "Style")) {
        Value = SetText<TFontStyles, TFontStyle>(Font.Style(), FontStyleNames);
    } else if (SameText(Name, "Charset")) {
        Value = "DEFAULT_CHARSET";
    } else if (SameText(Name, "Pitch")) {
        Value = "fpDefault";
    } else {
        return false;
    }
    return true;
}

bool TCustomCalculator::SetPropertyByName(std::string_view Name, std::string_view Value, std::string& Error) {
    Error.clear();
    Name = Trim(Name);
    if (const std::size_t Dot = Name.find('.'); Dot != std::string_view::npos) {
        const std::string_view Owner = Name.substr(0, Dot);
        const std::string_view Member = Name.substr(Dot + 1);
        if (SameText(Owner, "Font")) {
            return SetFontProperty(FFont, Member, Value, Error);
        }
        if (SameText(Owner, "TapeFont")) {
            return SetFontProperty(FTapeFont, Member, Value, Error);
        }
        if (SameText(Owner, "Colors")) {
            const auto Known = std::find_if(TCalcColors::PropertyNames.begin(), TCalcColors::PropertyNames.end(),
                                            [Member](std::string_view N) { return SameText(N, Member); });
            if (Known == TCalcColors::PropertyNames.end()) {
                Error = "unknown colour property " + std::string(Member);
                return false;
            }
            if (!FColors->SetByName(*Known, Trim(Value))) {
                Error = BadValue(Name, Value);
                return false;
            }
            return true;
        }
        Error = "unknown property " + std::string(Name);
        return false;
    }

    const auto Fail = [&]() {
        Error = BadValue(Name, Value);
        return false;
    };
    const auto IntSetter = [&](auto Setter) {
        const auto N = ParseInt(Value);
        if (!N) {
            return Fail();
        }
        Setter(*N);
        return true;
    };
    const auto BoolSetter = [&](auto Setter) {
        const auto B = ParseBool(Value);
        if (!B) {
            return Fail();
        }
        Setter(*B);
        return true;
    };

    if (SameText(Name, "Name")) {
        const auto S = ParseString(Value);
        if (!S) {
            return Fail();
        }
        setObjectName(QString::fromStdString(*S));
        return true;
    }
    if (SameText(Name, "Hint")) {
        const auto S = ParseString(Value);
        if (!S) {
            return Fail();
        }
        setToolTip(QString::fromStdString(*S));
        return true;
    }
    if (SameText(Name, "Tag")) {
        return IntSetter([this](std::int32_t N) { SetTag(N); });
    }
    if (SameText(Name, "HelpContext")) {
        return IntSetter([this](std::int32_t N) { SetHelpContext(N); });
    }
    if (SameText(Name, "TabOrder")) {
        return IntSetter([this](std::int32_t N) { SetTabOrder(N); });
    }
    if (SameText(Name, "Left")) {
        return IntSetter([this](std::int32_t N) { SetBounds(N, y(), width(), height()); });
    }
    if (SameText(Name, "Top")) {
        return IntSetter([this](std::int32_t N) { SetBounds(x(), N, width(), height()); });
    }
    if (SameText(Name, "Width")) {
        return IntSetter([this](std::int32_t N) { SetBounds(x(), y(), N, height()); });
    }
    if (SameText(Name, "Height")) {
        return IntSetter([this](std::int32_t N) { SetBounds(x(), y(), width(), N); });
    }
    if (SameText(Name, "Decimals")) {
        return IntSetter([this](std::int32_t N) { SetDecimals(N); });
    }
    if (SameText(Name, "MaxPaperCount")) {
        return IntSetter([this](std::int32_t N) { SetMaxPaperCount(N); });
    }
    if (SameText(Name, "TapeHeight")) {
        return IntSetter([this](std::int32_t N) { SetTapeHeight(N); });
    }
    if (SameText(Name, "BorderStyle")) {
        const auto B = EnumFromName<TBorderStyle>(Trim(Value), BorderStyleNames);
        if (!B) {
            return Fail();
        }
        SetBorderStyle(*B);
        return true;
    }
    if (SameText(Name, "Options")) {
        const auto O = SetFromText<TCalculatorOptions, TCalculatorOption>(Value, OptionNames);
        if (!O) {
            return Fail();
        }
        SetOptions(*O);
        return true;
    }
    if (SameText(Name, "TapeSeparatorChar")) {
        const auto C = ParseChar(Value);
        if (!C) {
            return Fail();
        }
        SetTapeSeparatorChar(*C);
        return true;
    }
    if (SameText(Name, "Ctl3D")) {
        return BoolSetter([this](bool B) { SetCtl3D(B); });
    }
    if (SameText(Name, "ParentCtl3D")) {
        return BoolSetter([this](bool B) { SetParentCtl3D(B); });
    }
    if (SameText(Name, "ParentFont")) {
        return BoolSetter([this](bool B) { SetParentFont(B); });
    }
    if (SameText(Name, "TabStop")) {
        return BoolSetter([this](bool B) { SetTabStop(B); });
    }
    if (SameText(Name, "Enabled")) {
        return BoolSetter([this](bool B) { setEnabled(B); });
    }
    if (SameText(Name, "Visible")) {
        return BoolSetter([this](bool B) { setVisible(B); });
    }
    if (SameText(Name, "PopupMenu")) {
        const auto S = ParseString(Value);
        if (!S) {
            return Fail();
        }
        FPopupMenuName = *S;
        return true;
    }
    for (const std::string_view Stored : StoredPlatformProperties) {
        if (SameText(Name, Stored)) {
            const auto It = std::find_if(FStoredProperties.begin(), FStoredProperties.end(),
                                         [Stored](const auto& P) { return P.first == Stored; });
            if (It != FStoredProperties.end()) {
                It->second = std::string(Trim(Value));
            } else {
                FStoredProperties.emplace_back(std::string(Stored), std::string(Trim(Value)));
            }
            return true;
        }
    }
    if (Name.starts_with("On")) {
        Error = "event " + std::string(Name) + " is bound in code, not by name";
        return false;
    }
    if (SameText(Name, "Font") || SameText(Name, "TapeFont") || SameText(Name, "Colors")) {
        Error = std::string(Name) + " is set member by member (" + std::string(Name) + ".Name, ...)";
        return false;
    }
    Error = "unknown property " + std::string(Name);
    return false;
}

bool TCustomCalculator::GetPropertyByName(std::string_view Name, std::string& Value, std::string& Error) const {
    Error.clear();
    Name = Trim(Name);
    if (const std::size_t Dot = Name.find('.'); Dot != std::string_view::npos) {
        const std::string_view Owner = Name.substr(0, Dot);
        const std::string_view Member = Name.substr(Dot + 1);
        bool Found = false;
        if (SameText(Owner, "Font")) {
            Found = GetFontProperty(FFont, Member, Value);
        } else if (SameText(Owner, "TapeFont")) {
            Found = GetFontProperty(FTapeFont, Member, Value);
        } else if (SameText(Owner, "Colors")) {
            const auto Known = std::find_if(TCalcColors::PropertyNames.begin(), TCalcColors::PropertyNames.end(),
                                            [Member](std::string_view N) { return SameText(N, Member); });
            if (Known != TCalcColors::PropertyNames.end()) {
                Value = FColors->GetByName(*Known);
                Found = true;
            }
        }
        if (!Found) {
            Error = "unknown property " + std::string(Name);
        }
        return Found;
    }
    if (SameText(Name, "Name")) {
        Value = objectName().toStdString();
    } else if (SameText(Name, "Hint")) {
        Value = toolTip().toStdString();
    } else if (SameText(Name, "Tag")) {
        Value = IntText(FTag);
    } else if (SameText(Name, "HelpContext")) {
        Value = IntText(FHelpContext);
    } else if (SameText(Name, "TabOrder")) {
        Value = IntText(FTabOrder);
    } else if (SameText(Name, "Left")) {
        Value = IntText(x());
    } else if (SameText(Name, "Top")) {
        Value = IntText(y());
    } else if (SameText(Name, "Width")) {
        Value = IntText(width());
    } else if (SameText(Name, "Height")) {
        Value = IntText(height());
    } else if (SameText(Name, "Decimals")) {
        Value = IntText(Decimals());
    } else if (SameText(Name, "MaxPaperCount")) {
        Value = IntText(MaxPaperCount());
    } else if (SameText(Name, "TapeHeight")) {
        Value = IntText(TapeHeight());
    } else if (SameText(Name, "BorderStyle")) {
        Value = BorderStyleNames[FBorderStyle];
    } else if (SameText(Name, "Options")) {
        Value = SetText<TCalculatorOptions, TCalculatorOption>(Options(), OptionNames);
    } else if (SameText(Name, "TapeSeparatorChar")) {
        Value = CharText(TapeSeparatorChar());
    } else if (SameText(Name, "Ctl3D")) {
        Value = BoolText(FCtl3D);
    } else if (SameText(Name, "ParentCtl3D")) {
        Value = BoolText(FParentCtl3D);
    } else if (SameText(Name, "ParentFont")) {
        Value = BoolText(FParentFont);
    } else if (SameText(Name, "TabStop")) {
        Value = BoolText(FTabStop);
    } else if (SameText(Name, "Enabled")) {
        Value = BoolText(isEnabled());
    } else if (SameText(Name, "Visible")) {
        // True unless hidden on purpose, as for a control that was never shown yet.
        Value = BoolText(!(testAttribute(Qt::WA_WState_ExplicitShowHide) && isHidden()));
    } else if (SameText(Name, "PopupMenu")) {
        Value = FPopupMenuName;
    } else {
        for (const std::string_view Stored : StoredPlatformProperties) {
            if (SameText(Name, Stored)) {
                const auto It = std::find_if(FStoredProperties.begin(), FStoredProperties.end(),
                                             [Stored](const auto& P) { return P.first == Stored; });
                Value = It != FStoredProperties.end() ? It->second : std::string();
                return true;
            }
        }
        Error = "unknown property " + std::string(Name);
        return false;
    }
    return true;
}

} // namespace numvane
