// SPDX-License-Identifier: MIT
#include "platform/look.h"
#include "platform/system_colors.h"
#include "testing/qt_test_app.h"

#include <QApplication>
#include <QPalette>
#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

std::string Hex(TRgb Color) {
    std::string Text = "#";
    for (int Shift = 20; Shift >= 0; Shift -= 4) {
        Text += "0123456789ABCDEF"[(Color >> Shift) & 0xFu];
    }
    return Text;
}

struct TPair {
    const char* Label;
    TColor Front;
    TColorUse FrontUse;
    TColor Back;
    TColorUse BackUse;
    double Least;
};

constexpr double Text = 4.5;
constexpr double Greyed = 3.0;
constexpr TColorUse Ink = TColorUse::Ink;
constexpr TColorUse Fill = TColorUse::Fill;

// Every pair the program's window shows: the form's colours (the plain scheme, the tape font, the red of the
// tape) over what they are drawn on.
constexpr TPair ProgramPairs[] = {
    {"tape ink on the paper", clWindowText, Ink, clWhite, Fill, Text},
    {"display text on the display", clNavy, Ink, clWhite, Fill, Text},
    {"edit captions on the face", clBlack, Ink, clBtnFace, Fill, Text},
    {"function and memory captions on the face", clNavy, Ink, clBtnFace, Fill, Text},
    {"number and operator captions on the face", clBlue, Ink, clBtnFace, Fill, Text},
    {"greyed memory captions on the face", clGray, Ink, clBtnFace, Fill, Greyed},
    {"red negatives on the paper", clRed, Ink, clWhite, Fill, Greyed},
    {"end-of-roll mark against the paper", clRed, Fill, clWhite, Fill, Greyed},
    {"tape ink on the end-of-roll mark", clWindowText, Ink, clRed, Fill, Text},
    {"selected line's text on the selection", clHighlightText, Ink, clHighlight, Fill, Text},
    {"red negative on the selection", clRed, Ink, clHighlight, Fill, Greyed},
    {"grey text on the face", clGrayText, Ink, clBtnFace, Fill, Greyed},
    {"window text on the window", clWindowText, Ink, clWindow, Fill, Text},
    {"button text on the face", clBtnText, Ink, clBtnFace, Fill, Text},
    {"tooltip text on the tooltip", clInfoText, Ink, clInfoBk, Fill, Text},
};

TEST(Look, EveryPairOfTheProgramReadsInBothLooks) {
    for (const TLook Look : {TLook::Classic, TLook::Dark}) {
        for (const TPair& P : ProgramPairs) {
            const TRgb Front = LookColor(Look, P.Front, P.FrontUse);
            const TRgb Back = LookColor(Look, P.Back, P.BackUse);
            const double Ratio = ContrastRatio(Front, Back);
            SCOPED_TRACE(std::string(Look == TLook::Dark ? "dark: " : "classic: ") + P.Label + " " + Hex(Front) +
                         " on " + Hex(Back) + " " + std::to_string(Ratio));
            EXPECT_GE(Ratio, P.Least);
        }
    }
}

// High contrast: every text of the program at 7:1 or more (the greyed memory keys and the red of a negative
// included, on the paper and on the selection); the end-of-roll mark still marks the paper.
TEST(Look, EveryTextOfTheProgramReadsAtSevenToOneInHighContrast) {
    constexpr double Enhanced = 7.0;
    for (const TPair& P : ProgramPairs) {
        const TRgb Front = LookColor(TLook::HighContrast, P.Front, P.FrontUse);
        const TRgb Back = LookColor(TLook::HighContrast, P.Back, P.BackUse);
        const double Ratio = ContrastRatio(Front, Back);
        SCOPED_TRACE(std::string("high contrast: ") + P.Label + " " + Hex(Front) + " on " + Hex(Back) + " " +
                     std::to_string(Ratio));
        EXPECT_GE(Ratio, P.FrontUse == Fill ? 1.5 : Enhanced);
    }
    // A dark surface of a form (the caption strip, a dark display) shows as black, its light ink as white.
    EXPECT_EQ(LookColor(TLook::HighContrast, clNavy, Fill), 0x000000u);
    EXPECT_EQ(LookColor(TLook::HighContrast, clWhite, Ink), 0xFFFFFFu);
    EXPECT_EQ(LookColor(TLook::HighContrast, clAqua, Ink), 0xFFFFFFu);
}

// Focus shows in every look; in high contrast as a thick solid frame, which the tape's cursor line uses too.
TEST(Look, FocusIsAThickFrameInHighContrast) {
    EXPECT_EQ(LookFocusStyle(TLook::Classic).Width, 1);
    EXPECT_EQ(LookFocusStyle(TLook::Dark).Width, 1);
    const TFocusStyle Contrast = LookFocusStyle(TLook::HighContrast);
    EXPECT_GE(Contrast.Width, 3);
    for (const TColor Surface : {clBtnFace, clWhite, clHighlight}) {
        EXPECT_GE(ContrastRatio(Contrast.Color, LookColor(TLook::HighContrast, Surface, Fill)), 7.0);
    }
}

// The dark look also carries the other schemes a form may choose: every caption colour on the face and the
// display text on the display. Captions keep a margin over 4.5:1, since the smoothing of a thin stroke (a "/")
// shows it lighter than its colour.
TEST(Look, EverySchemeReadsInTheDarkLook) {
    struct TScheme {
        const char* Name;
        TColor Greyed, Display, DisplayText;
        TColor Captions[5];
    };
    constexpr TScheme Schemes[] = {
        {"windows", clGray, clWindow, clWindowText, {clMaroon, clNavy, clRed, clBlue, clRed}},
        {"dark", clGray, clBlack, clAqua, {clBlack, clTeal, clNavy, clMaroon, clBlue}},
        {"ocean", clGray, clAqua, clBlack, {clPurple, clNavy, clNavy, clAqua, clBlue}},
        {"plain", clGray, clWhite, clNavy, {clBlack, clNavy, clNavy, clBlue, clBlue}},
    };
    const TRgb Face = LookColor(TLook::Dark, clBtnFace, Fill);
    for (const TScheme& S : Schemes) {
        SCOPED_TRACE(S.Name);
        EXPECT_GE(ContrastRatio(LookColor(TLook::Dark, S.DisplayText, Ink), LookColor(TLook::Dark, S.Display, Fill)),
                  Text);
        EXPECT_GE(ContrastRatio(LookColor(TLook::Dark, S.Greyed, Ink), Face), Greyed);
        for (const TColor Caption : S.Captions) {
            SCOPED_TRACE(Hex(Caption));
            EXPECT_GE(ContrastRatio(LookColor(TLook::Dark, Caption, Ink), Face), 5.5);
        }
    }
}

// Colours without a row of their own: any ink reads on the dark face, and a light fill turns dark.
TEST(Look, AnyOtherColourGetsADarkCounterpart) {
    const TRgb Face = LookColor(TLook::Dark, clBtnFace, Fill);
    for (TColor R = 0; R <= 0xFF; R += 0x33) {
        for (TColor G = 0; G <= 0xFF; G += 0x33) {
            for (TColor B = 0; B <= 0xFF; B += 0x33) {
                const TColor Color =
                    RGBColor(static_cast<std::uint8_t>(R), static_cast<std::uint8_t>(G), static_cast<std::uint8_t>(B));
                if (Color == clGray) {
                    continue; // the greyed level, checked above
                }
                SCOPED_TRACE(Hex(R << 16 | G << 8 | B));
                EXPECT_GE(ContrastRatio(LookColor(TLook::Dark, Color, Ink), Face), Text);
                if (Color != clRed) {
                    EXPECT_LE(RelativeLuminance(LookColor(TLook::Dark, Color, Fill)), 0.05);
                }
            }
        }
    }
}

TEST(Look, ClassicShowsFixedColoursAsTheyStandAndDarkKeepsTheStoredValues) {
    struct TCase {
        const char* Label;
        TLook Look;
        TColor Color;
        TColorUse Use;
        TRgb Expected;
    };
    const TCase Cases[] = {
        {"classic navy ink", TLook::Classic, clNavy, Ink, 0x000080},
        {"classic white fill", TLook::Classic, clWhite, Fill, 0xFFFFFF},
        {"classic black frame", TLook::Classic, clBlack, TColorUse::Frame, 0x000000},
        {"classic button face", TLook::Classic, clBtnFace, Fill, 0xEFEFEF},
        {"unknown system index is the face", TLook::Classic, SystemColorFlag | 0x63, Fill, 0xEFEFEF},
        {"dark paper", TLook::Dark, clWhite, Fill, 0x1C1C1C},
        {"dark navy ink", TLook::Dark, clNavy, Ink, 0xB0C8FF},
        {"dark navy fill stays navy", TLook::Dark, clNavy, Fill, 0x000080},
        {"dark black frame is a mid grey", TLook::Dark, clBlack, TColorUse::Frame, 0x767676},
        {"dark system colour is the same in every use", TLook::Dark, clBtnFace, Ink, 0x353535},
        {"bgr order of a plain value", TLook::Classic, 0x00336699, Fill, 0x996633},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        EXPECT_EQ(Hex(LookColor(C.Look, C.Color, C.Use)), Hex(C.Expected));
    }
    EXPECT_DOUBLE_EQ(ContrastRatio(0x000000, 0xFFFFFF), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(0x123456, 0x123456), 1.0);
}

// The widgets Qt draws take the look's palette: each text role reads on its background, in both looks.
TEST(LookPalette, EveryTextRoleReadsOnItsBackground) {
    test::EnsureQtApp();
    struct TRolePair {
        const char* Label;
        QPalette::ColorGroup Group;
        QPalette::ColorRole Front, Back;
        double Least;
    };
    const TRolePair Pairs[] = {
        {"window text", QPalette::Active, QPalette::WindowText, QPalette::Window, Text},
        {"text on base", QPalette::Active, QPalette::Text, QPalette::Base, Text},
        {"button text", QPalette::Active, QPalette::ButtonText, QPalette::Button, Text},
        {"selection", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight, Text},
        {"tooltip", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase, Text},
        {"link on base", QPalette::Active, QPalette::Link, QPalette::Base, Text},
        {"disabled text", QPalette::Disabled, QPalette::WindowText, QPalette::Window, Greyed},
    };
    for (const TLook Look : {TLook::Classic, TLook::Dark, TLook::HighContrast}) {
        const QPalette P = LookPalette(Look);
        EXPECT_EQ(IsDarkPalette(P), Look == TLook::Dark);
        for (const TRolePair& R : Pairs) {
            SCOPED_TRACE(std::to_string(static_cast<int>(Look)) + ": " + R.Label);
            const TRgb Front = P.color(R.Group, R.Front).rgb() & 0xFFFFFFu;
            const TRgb Back = P.color(R.Group, R.Back).rgb() & 0xFFFFFFu;
            EXPECT_GE(ContrastRatio(Front, Back), R.Least) << Hex(Front) << " on " << Hex(Back);
        }
    }
}

// The desktop's palette reaches neither our colours nor the application's palette once a look is applied;
// applying another look changes both at once.
TEST(LookPalette, ApplyingALookReplacesTheDesktopPalette) {
    test::EnsureQtApp();
    QPalette Desktop;
    Desktop.setColor(QPalette::Button, QColor(20, 20, 20));
    Desktop.setColor(QPalette::Text, QColor(250, 250, 250));
    QApplication::setPalette(Desktop);
    EXPECT_EQ(ResolveColor(clBtnFace), QColor(0xEF, 0xEF, 0xEF)) << "system colours never come from the desktop";

    ApplyLook(TLook::Dark);
    EXPECT_EQ(ActiveLook(), TLook::Dark);
    EXPECT_EQ(ResolveColor(clBtnFace), QColor(0x35, 0x35, 0x35));
    EXPECT_EQ(ResolveColor(clNavy, TColorUse::Ink), QColor(0xB0, 0xC8, 0xFF));
    EXPECT_EQ(QApplication::palette().color(QPalette::Button), QColor(0x35, 0x35, 0x35));
    EXPECT_EQ(QApplication::palette("QMenu").color(QPalette::Window), QColor(0x35, 0x35, 0x35));

    ApplyLook(TLook::Classic);
    EXPECT_EQ(ResolveColor(clNavy, TColorUse::Ink), QColor(0, 0, 0x80));
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(0, 0, 0));
}

} // namespace
} // namespace numvane
