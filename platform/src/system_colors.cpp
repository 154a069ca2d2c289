// SPDX-License-Identifier: MIT
#include "platform/system_colors.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>
#include <QWidget>

namespace numvane {

namespace {

// The look that ResolveColor and ActiveLook report. Only ApplyLook changes it, so until ApplyLook
// is called, colours resolve in the classic look.
TLook Active = TLook::Classic;

QColor ToQColor(TRgb Color) {
    // OR-ing in 0xFF000000 sets the whole top byte, so every colour comes out fully opaque
    // whatever that byte of Color held.
    return QColor::fromRgb(static_cast<QRgb>(0xFF000000u | Color));
}

QColor System(TLook Look, TColor Color) {
    // Palette entries use the Fill variant of each colour; only the link colours below ask for
    // Ink.
    return ToQColor(LookColor(Look, Color, TColorUse::Fill));
}

// Classes that a platform theme may give palettes of their own; they take ours too.
constexpr const char* ThemedClasses[] = {
    "QAbstractButton", "QAbstractItemView", "QCheckBox", "QComboBox",   "QGroupBox",        "QHeaderView",
    "QLabel",          "QLineEdit",         "QMenu",     "QMenuBar",    "QMessageBoxLabel", "QPlainTextEdit",
    "QRadioButton",    "QTabBar",           "QTextEdit", "QToolButton",
};

} // namespace

QColor ResolveColor(TColor Color, TColorUse Use) {
    return ToQColor(LookColor(Active, Color, Use));
}

TLook ActiveLook() {
    return Active;
}

QPalette LookPalette(TLook Look) {
    QPalette P;
    // Active and Inactive get the same colour, so a window that loses focus keeps its look;
    // Disabled takes the third argument, so disabled WindowText turns clGrayText.
    const auto Set = [&](QPalette::ColorRole Role, TColor Color, TColor Disabled) {
        P.setColor(QPalette::Active, Role, System(Look, Color));
        P.setColor(QPalette::Inactive, Role, System(Look, Color));
        P.setColor(QPalette::Disabled, Role, System(Look, Disabled));
    };
    Set(QPalette::Window, clBtnFace, clBtnFace);
    Set(QPalette::WindowText, clWindowText, clGrayText);
    Set(QPalette::Base, clWindow, clBtnFace);
    Set(QPalette::AlternateBase, clBtnFace, clBtnFace);
    Set(QPalette::Text, clWindowText, clGrayText);
    Set(QPalette::Button, clBtnFace, clBtnFace);
    Set(QPalette::ButtonText, clBtnText, clGrayText);
    Set(QPalette::BrightText, clHighlightText, clHighlightText);
    Set(QPalette::Light, clBtnHighlight, clBtnHighlight);
    Set(QPalette::Midlight, cl3DLight, cl3DLight);
    Set(QPalette::Dark, clBtnShadow, clBtnShadow);
    Set(QPalette::Mid, clScrollBar, clScrollBar);
    Set(QPalette::Shadow, cl3DDkShadow, cl3DDkShadow);
    Set(QPalette::Highlight, clHighlight, clBtnShadow);
    Set(QPalette::HighlightedText, clHighlightText, clHighlightText);
    Set(QPalette::ToolTipBase, clInfoBk, clInfoBk);
    Set(QPalette::ToolTipText, clInfoText, clInfoText);
    Set(QPalette::PlaceholderText, clGrayText, clGrayText);
    // Links as ink on the window: blue in the classic look, its light tint in the dark one.
    const QColor Link = ToQColor(LookColor(Look, clBlue, TColorUse::Ink));
    const QColor Visited = ToQColor(LookColor(Look, clPurple, TColorUse::Ink));
    // Links keep one colour in every group, the disabled one included, unlike the roles set
    // through Set.
    for (const QPalette::ColorGroup Group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        P.setColor(Group, QPalette::Link, Link);
        P.setColor(Group, QPalette::LinkVisited, Visited);
    }
    return P;
}

void ApplyLook(TLook Look) {
    Active = Look;
    const QPalette Palette = LookPalette(Look);
    QApplication::setPalette(Palette);
    for (const char* ClassName : ThemedClasses) {
        // A palette set for a class name takes precedence over the application palette for that
        // class, so each listed class must be given this same palette again.
        QApplication::setPalette(Palette, ClassName);
    }
    // Tooltips read their own palette, which the application palette above does not reach.
    QToolTip::setPalette(Palette);
    // Our own drawing reads the look at paint time; a widget whose palette did not change still repaints.
    for (QWidget* Widget : QApplication::allWidgets()) {
        Widget->update();
    }
}

// Light text on a darker window counts as dark; only the Active group is read, and equal lightness
// counts as not dark.
bool IsDarkPalette(const QPalette& Palette) {
    return Palette.color(QPalette::Active, QPalette::WindowText).lightness() >
           Palette.color(QPalette::Active, QPalette::Window).lightness();
}

} // namespace numvane
