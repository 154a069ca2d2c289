// SPDX-License-Identifier: MIT
#include "platform/look.h"

#include <algorithm>
#include <cmath>

namespace numvane {

namespace {

constexpr TRgb Rgb(TColor BgrColor) {
    return (static_cast<TRgb>(RedOf(BgrColor)) << 16) | (static_cast<TRgb>(GreenOf(BgrColor)) << 8) | BlueOf(BgrColor);
}

constexpr std::size_t ButtonFaceIndex = 15;

// Light enough that every form colour reads on it (clGray at 3.4:1, clBlue at 7.5:1), with a navy highlight
// on which both white text and the red of a negative amount stay legible.
constexpr TSystemColorTable ClassicSystemColors = {
    0xC8C8C8, // 0 scroll bar
    0xEFEFEF, // 1 desktop
    0x000080, // 2 active caption
    0x808080, // 3 inactive caption
    0xEFEFEF, // 4 menu
    0xFFFFFF, // 5 window
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 caption text
    0xEFEFEF, // 10 active border
    0xEFEFEF, // 11 inactive border
    0x9F9F9F, // 12 application workspace
    0x000080, // 13 highlight
    0xFFFFFF, // 14 highlighted text
    0xEFEFEF, // 15 button face
    0x9F9F9F, // 16 button shadow
    0x767676, // 17 grey text
    0x000000, // 18 button text
    0xE3E3E3, // 19 inactive caption text
    0xFFFFFF, // 20 button highlight
    0x646464, // 21 3-D dark shadow
    0xE3E3E3, // 22 3-D light
    0x000000, // 23 info text
    0xFFFFDC, // 24 info background
};

constexpr TRgb DarkFace = 0x353535;
constexpr TRgb DarkPaper = 0x1C1C1C;

constexpr TSystemColorTable DarkSystemColors = {
    0x4A4A4A,  // 0 scroll bar
    DarkPaper, // 1 desktop
    0x264F8A,  // 2 active caption
    0x3A3A3A,  // 3 inactive caption
    0x2E2E2E,  // 4 menu
    DarkPaper, // 5 window
    0x0E0E0E,  // 6 window frame
    0xF0F0F0,  // 7 menu text
    0xF0F0F0,  // 8 window text
    0xFFFFFF,  // 9 caption text
    DarkFace,  // 10 active border
    DarkFace,  // 11 inactive border
    0x262626,  // 12 application workspace
    0x264F8A,  // 13 highlight
    0xFFFFFF,  // 14 highlighted text
    DarkFace,  // 15 button face
    0x262626,  // 16 button shadow
    0x9A9A9A,  // 17 grey text
    0xF0F0F0,  // 18 button text
    0x9A9A9A,  // 19 inactive caption text
    0x5C5C5C,  // 20 button highlight
    0x0E0E0E,  // 21 3-D dark shadow
    0x474747,  // 22 3-D light
    0xF0F0F0,  // 23 info text
    0x2E2E26,  // 24 info background
};

constexpr TRgb Black = 0x000000;
constexpr TRgb White = 0xFFFFFF;
// 7.2:1 on white: greyed captions and disabled text still read at the high-contrast level.
constexpr TRgb ContrastGrey = 0x575757;
// 8.4:1 on white and 7.9:1 on the yellow selection.
constexpr TRgb ContrastRed = 0xA00000;
// A selection on which black text and the red of a negative both read at 7:1.
constexpr TRgb ContrastSelection = 0xFFFF00;

constexpr TSystemColorTable HighContrastSystemColors = {
    White,             // 0 scroll bar
    White,             // 1 desktop
    Black,             // 2 active caption
    Black,             // 3 inactive caption
    White,             // 4 menu
    White,             // 5 window
    Black,             // 6 window frame
    Black,             // 7 menu text
    Black,             // 8 window text
    White,             // 9 caption text
    White,             // 10 active border
    White,             // 11 inactive border
    White,             // 12 application workspace
    ContrastSelection, // 13 highlight
    Black,             // 14 highlighted text
    White,             // 15 button face
    Black,             // 16 button shadow
    ContrastGrey,      // 17 grey text
    Black,             // 18 button text
    White,             // 19 inactive caption text
    White,             // 20 button highlight
    Black,             // 21 3-D dark shadow
    White,             // 22 3-D light
    Black,             // 23 info text
    White,             // 24 info background
};

struct TCounterpart {
    TRgb Classic;
    TRgb Dark;
};

// Ink of the named colours in the dark look: light tints of the same hues, at least 5.5:1 on the face so that
// thin smoothed strokes (a "/") still read at 4.5:1; navy paler than blue, as it is darker in the classic look.
// Grey stays a dim grey (3.5:1 on the face), so the greyed memory keys still look greyed beside the live ones.
constexpr TCounterpart DarkInk[] = {
    {0x000000, 0xF2F2F2}, // black
    {0x800000, 0xFF9A8F}, // maroon
    {0x008000, 0x7BD88F}, // green
    {0x808000, 0xD6CF6A}, // olive
    {0x000080, 0xB0C8FF}, // navy
    {0x800080, 0xD8A2FF}, // purple
    {0x008080, 0x5FD4CC}, // teal
    {0x808080, 0x8A8A8A}, // grey
    {0xFF0000, 0xFF8E8E}, // red
    {0x0000FF, 0x90B4FF}, // blue
    {0xFF00FF, 0xFF8CFF}, // fuchsia
};

// Fills of the named colours in the dark look. White paper becomes the dark paper, silver the dark face, and
// red (the end-of-roll mark) a red that stands out from the paper at 3:1 and carries light ink.
constexpr TCounterpart DarkFill[] = {
    {0xFFFFFF, DarkPaper}, // white
    {0xC0C0C0, DarkFace},  // silver
    {0x808080, 0x4A4A4A},  // grey
    {0xFF0000, 0xC03A3A},  // red
    {0x00FFFF, 0x0F3B3B},  // aqua
    {0xFFFF00, 0x3B3A12},  // yellow
    {0x00FF00, 0x123B12},  // lime
    {0xFF00FF, 0x3B123B},  // fuchsia
};

// A black frame line around light surfaces becomes a mid grey around dark ones, visible on face and paper.
constexpr TCounterpart DarkFrame[] = {
    {0x000000, 0x767676},
};

template <std::size_t N> bool Lookup(const TCounterpart (&Table)[N], TRgb Color, TRgb& Found) {
    for (const TCounterpart& Row : Table) {
        if (Row.Classic == Color) {
            Found = Row.Dark;
            return true;
        }
    }
    return false;
}

double Linear(std::uint32_t Channel) {
    const double C = Channel / 255.0;
    return C <= 0.04045 ? C / 12.92 : std::pow((C + 0.055) / 1.055, 2.4);
}

std::uint32_t Encoded(double Linear) {
    const double L = std::clamp(Linear, 0.0, 1.0);
    const double C = L <= 0.0031308 ? L * 12.92 : 1.055 * std::pow(L, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint32_t>(std::lround(C * 255.0));
}

constexpr std::uint32_t Channel(TRgb Color, int Shift) {
    return (Color >> Shift) & 0xFFu;
}

// Ink of any other colour: mixed with white in steps until it reads at 4.5:1 on the dark face.
TRgb LightenedInk(TRgb Color) {
    for (int Step = 0; Step <= 32; ++Step) {
        TRgb Mixed = 0;
        for (const int Shift : {16, 8, 0}) {
            const std::uint32_t C = Channel(Color, Shift);
            Mixed |= (C + (255 - C) * static_cast<std::uint32_t>(Step) / 32) << Shift;
        }
        if (ContrastRatio(Mixed, DarkFace) >= 4.5) {
            return Mixed;
        }
    }
    return 0xFFFFFF;
}

// A fill of any other colour: a light one is scaled down to a dark one of the same hue; a dark one stays.
TRgb DarkenedFill(TRgb Color) {
    constexpr double Target = 0.03;
    const double Y = RelativeLuminance(Color);
    if (Y <= 0.05) {
        return Color;
    }
    const double Scale = Target / Y;
    TRgb Result = 0;
    for (const int Shift : {16, 8, 0}) {
        Result |= Encoded(Linear(Channel(Color, Shift)) * Scale) << Shift;
    }
    return Result;
}

TRgb DarkCounterpart(TRgb Color, TColorUse Use) {
    TRgb Found = Color;
    switch (Use) {
    case TColorUse::Ink:
        return Lookup(DarkInk, Color, Found) ? Found : LightenedInk(Color);
    case TColorUse::Frame:
        if (Lookup(DarkFrame, Color, Found)) {
            return Found;
        }
        break;
    case TColorUse::Fill:
        break;
    }
    return Lookup(DarkFill, Color, Found) ? Found : DarkenedFill(Color);
}

// High contrast: red stays a red that reads at 7:1 (ink) or marks the paper without hiding black ink on it
// (fill); grey ink stays a readable grey; every other colour becomes black or white, whichever it is nearer.
TRgb HighContrastCounterpart(TRgb Color, TColorUse Use) {
    constexpr TRgb Red = 0xFF0000;
    constexpr TRgb Grey = 0x808080;
    switch (Use) {
    case TColorUse::Ink:
        if (Color == Red) {
            return ContrastRed;
        }
        if (Color == Grey) {
            return ContrastGrey;
        }
        return RelativeLuminance(Color) > 0.4 ? White : Black;
    case TColorUse::Frame:
        return Black;
    case TColorUse::Fill:
        if (Color == Red) {
            return 0xFF9090;
        }
        break;
    }
    return RelativeLuminance(Color) > 0.18 ? White : Black;
}

} // namespace

const TSystemColorTable& LookSystemColors(TLook Look) {
    switch (Look) {
    case TLook::Classic:
        break;
    case TLook::Dark:
        return DarkSystemColors;
    case TLook::HighContrast:
        return HighContrastSystemColors;
    }
    return ClassicSystemColors;
}

TFocusStyle LookFocusStyle(TLook Look) {
    switch (Look) {
    case TLook::Classic:
        break;
    case TLook::Dark:
        return {0xF0F0F0, 1};
    case TLook::HighContrast:
        return {Black, 3};
    }
    return {Black, 1};
}

TRgb LookColor(TLook Look, TColor Color, TColorUse Use) {
    if (IsSystemColor(Color)) {
        const TSystemColorTable& Table = LookSystemColors(Look);
        const std::size_t Index = Color & 0xFFu;
        return Index < Table.size() ? Table[Index] : Table[ButtonFaceIndex];
    }
    const TRgb Plain = Rgb(Color);
    switch (Look) {
    case TLook::Classic:
        break;
    case TLook::Dark:
        return DarkCounterpart(Plain, Use);
    case TLook::HighContrast:
        return HighContrastCounterpart(Plain, Use);
    }
    return Plain;
}

double RelativeLuminance(TRgb Color) {
    return 0.2126 * Linear(Channel(Color, 16)) + 0.7152 * Linear(Channel(Color, 8)) +
           0.0722 * Linear(Channel(Color, 0));
}

double ContrastRatio(TRgb A, TRgb B) {
    const double La = RelativeLuminance(A);
    const double Lb = RelativeLuminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

} // namespace numvane
