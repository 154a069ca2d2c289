#include "control/colors.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace numvane {

namespace {

struct TNamedColor {
    std::string_view Name;
    TColor Value;
};

// Names a form description may use; where two names share a value the first is the one written.
constexpr std::array<TNamedColor, 41> ColorNames = {{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clLtGray", 0xC0C0C0},
    {"clDkGray", 0x808080},
    {"clScrollBar", SystemColorFlag | 0},
    {"clBackground", SystemColorFlag | 1},
    {"clActiveCaption", SystemColorFlag | 2},
    {"clInactiveCaption", SystemColorFlag | 3},
    {"clMenu", SystemColorFlag | 4},
    {"clWindow", SystemColorFlag | 5},
    {"clWindowFrame", SystemColorFlag | 6},
    {"clMenuText", SystemColorFlag | 7},
    {"clWindowText", SystemColorFlag | 8},
    {"clCaptionText", SystemColorFlag | 9},
    {"clActiveBorder", SystemColorFlag | 10},
    {"clInactiveBorder", SystemColorFlag | 11},
    {"clAppWorkSpace", SystemColorFlag | 12},
    {"clHighlight", SystemColorFlag | 13},
    {"clHighlightText", SystemColorFlag | 14},
    {"clBtnFace", SystemColorFlag | 15},
    {"clBtnShadow", SystemColorFlag | 16},
    {"clGrayText", SystemColorFlag | 17},
    {"clBtnText", SystemColorFlag | 18},
    {"clInactiveCaptionText", SystemColorFlag | 19},
    {"clBtnHighlight", SystemColorFlag | 20},
    {"cl3DDkShadow", SystemColorFlag | 21},
    {"cl3DLight", SystemColorFlag | 22},
}};

constexpr std::array<std::string_view, 5> SchemeNames = {"cscalcCustom", "cscalcWindows", "cscalcDark", "cscalcOcean",
                                                         "cscalcPlain"};

// Property and identifier names are matched without regard to case, as form descriptions are read.
bool SameText(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
           });
}

// Clears the applying flag however the scheme's notification ends.
class TApplyingGuard {
public:
    explicit TApplyingGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TApplyingGuard() { FFlag = false; }
    TApplyingGuard(const TApplyingGuard&) = delete;
    TApplyingGuard& operator=(const TApplyingGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

TCalcColors::TCalcColors() : FColors(CalcColorSchemes[cscalcWindows]) {}

void TCalcColors::Changed() {
    // The fall-back to cscalcCustom happens after the notification, also when the notification throws, so
    // that the scheme never names colours the set no longer holds.
    struct TFallBack {
        TCalcColors& Self;
        ~TFallBack() {
            if (!Self.FApplyingScheme) {
                Self.FColorScheme = cscalcCustom;
            }
        }
    } fallBack{*this};
    if (OnChange) {
        OnChange(*this);
    }
}

void TCalcColors::SetColor(TCalcColorIndex Index, TColor Value) {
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
    TApplyingGuard guard(FApplyingScheme);
    FColorScheme = Value;
    if (Value != cscalcCustom) {
        FColors = CalcColorSchemes[Value];
        Changed();
    }
}

void TCalcColors::Assign(const TCalcColors& Source) {
    FColors = Source.FColors;
    FColorScheme = Source.FColorScheme;
}

bool TCalcColors::SetByName(std::string_view Name, std::string_view ValueText) {
    if (SameText(Name, PropertyNames[0])) {
        const auto scheme = ColorSchemeFromText(ValueText);
        if (!scheme) {
            return false;
        }
        SetColorScheme(*scheme);
        return true;
    }
    for (std::size_t i = 1; i < PropertyNames.size(); ++i) {
        if (SameText(Name, PropertyNames[i])) {
            const auto color = ColorFromText(ValueText);
            if (!color) {
                return false;
            }
            SetColor(static_cast<TCalcColorIndex>(i - 1), *color);
            return true;
        }
    }
    return false;
}

std::string TCalcColors::GetByName(std::string_view Name) const {
    if (SameText(Name, PropertyNames[0])) {
        return std::string(ColorSchemeName(FColorScheme));
    }
    for (std::size_t i = 1; i < PropertyNames.size(); ++i) {
        if (SameText(Name, PropertyNames[i])) {
            return ColorToText(FColors[i - 1]);
        }
    }
    return {};
}

std::optional<TColor> ColorFromText(std::string_view Text) {
    for (const TNamedColor& c : ColorNames) {
        if (SameText(Text, c.Name)) {
            return c.Value;
        }
    }
    if (Text.empty()) {
        return std::nullopt;
    }
    const char* first = Text.data();
    const char* last = Text.data() + Text.size();
    if (Text.front() == '$' || Text.starts_with("0x") || Text.starts_with("0X")) {
        first += Text.front() == '$' ? 1 : 2;
        std::uint32_t value = 0;
        const auto [end, ec] = std::from_chars(first, last, value, 16);
        if (first == last || ec != std::errc() || end != last) {
            return std::nullopt;
        }
        return value;
    }
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last || value < INT32_MIN || value > static_cast<std::int64_t>(UINT32_MAX)) {
        return std::nullopt;
    }
    return static_cast<TColor>(static_cast<std::uint64_t>(value) & 0xFFFFFFFFu);
}

std::string ColorToText(TColor Color) {
    for (const TNamedColor& c : ColorNames) {
        if (c.Value == Color) {
            return std::string(c.Name);
        }
    }
    std::array<char, 8> digits{};
    std::string text = "$";
    const auto [end, ec] = std::to_chars(digits.data(), digits.data() + digits.size(), Color, 16);
    const auto count = static_cast<std::size_t>(end - digits.data());
    text.append(8 - count, '0');
    for (const char* p = digits.data(); p != end; ++p) {
        text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(*p))));
    }
    return text;
}

std::optional<TCalcColorScheme> ColorSchemeFromText(std::string_view Text) {
    for (std::size_t i = 0; i < SchemeNames.size(); ++i) {
        if (SameText(Text, SchemeNames[i])) {
            return static_cast<TCalcColorScheme>(i);
        }
    }
    return std::nullopt;
}

std::string_view ColorSchemeName(TCalcColorScheme Scheme) {
    return Scheme < SchemeNames.size() ? SchemeNames[Scheme] : std::string_view();
}

} // namespace numvane
