// SPDX-License-Identifier: MIT
#include "platform/font.h"

#include <QFont>
#include <QString>
#include <cstdlib>
#include <utility>

namespace numvane {

namespace {

constexpr std::int32_t PixelsPerInch = 96;
constexpr std::int32_t PointsPerInch = 72;

// A * B / C rounded half away from zero, as the integer scaling of font sizes does.
std::int32_t MulDiv(std::int32_t A, std::int32_t B, std::int32_t C) {
    const long long P = static_cast<long long>(A) * B;
    const long long Q = (std::llabs(P) * 2 + C) / (2LL * C);
    return static_cast<std::int32_t>(P < 0 ? -Q : Q);
}

} // namespace

TFont::TFont() = default;

TFont::TFont(const TFont& Other)
    : FName(Other.FName), FHeight(Other.FHeight), FColor(Other.FColor), FStyle(Other.FStyle) {}

void TFont::Changed() {
    if (OnChange) {
        OnChange(*this);
    }
}

void TFont::SetName(std::string Value) {
    if (Value != FName) {
        FName = std::move(Value);
        Changed();
    }
}

void TFont::SetHeight(std::int32_t Value) {
    if (Value != FHeight) {
        FHeight = Value;
        Changed();
    }
}

std::int32_t TFont::Size() const {
    return -MulDiv(FHeight, PointsPerInch, PixelsPerInch);
}

void TFont::SetSize(std::int32_t Points) {
    SetHeight(-MulDiv(Points, PixelsPerInch, PointsPerInch));
}

void TFont::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        Changed();
    }
}

void TFont::SetStyle(TFontStyles Value) {
    if (Value != FStyle) {
        FStyle = Value;
        Changed();
    }
}

void TFont::Assign(const TFont& Source) {
    if (&Source != this) {
        FName = Source.FName;
        FHeight = Source.FHeight;
        FColor = Source.FColor;
        FStyle = Source.FStyle;
    }
    Changed();
}

bool TFont::SameAs(const TFont& Other) const {
    return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor && FStyle == Other.FStyle;
}

QFont ToQFont(const TFont& Font) {
    // The stand-in's name is given directly: a family that is not installed ("Courier New") would send Qt
    // through its aliases and fallbacks first, several milliseconds of fontconfig per font at start.
    QFont F(QFont::substitute(QString::fromStdString(Font.Name())));
    if (Font.Height() != 0) {
        F.setPixelSize(std::abs(Font.Height()));
    }
    const TFontStyles S = Font.Style();
    F.setBold(S.Contains(fsBold));
    F.setItalic(S.Contains(fsItalic));
    F.setUnderline(S.Contains(fsUnderline));
    F.setStrikeOut(S.Contains(fsStrikeOut));
    return F;
}

} // namespace numvane
