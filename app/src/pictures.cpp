// SPDX-License-Identifier: MIT
#include "app/pictures.h"

#include "control/form_value.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace numvane {

namespace {

#include "../resources/close_picture.xpm"
#include "../resources/numvane.xpm"

struct TColorRun {
    std::uint8_t Count;
    std::uint32_t Color;
};

constexpr TColorRun CaptionGlyphRuns[] = {
#include "caption_glyph_runs.inc"
};

constexpr int GlyphWidth = 196;
constexpr int GlyphHeight = 33;
// The name panel in the strip's picture, and the name on it.
constexpr QRect NamePanel(44, 6, 108, 21);
constexpr int NamePixelSize = 14;
constexpr char Name[] = "Numvane";

constexpr TCaptionGlyphColors ClassicGlyph = {0x000080, 0xC0C0C0, 0xFFFFFF, 0x404040, 0x000040};
constexpr TCaptionGlyphColors DarkGlyph = {0x000080, 0x2E3342, 0x4A5068, 0x12141A, 0xE0E6FF};
// White on black, the panel outlined in white.
constexpr TCaptionGlyphColors HighContrastGlyph = {0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

QRgb Opaque(TRgb Color) {
    return 0xFF000000u | Color;
}

// A side in logical pixels on the device's pixel grid (a half goes up).
int Snap(double Logical, qreal Ratio) {
    return static_cast<int>(std::floor(Logical * Ratio + 0.5));
}

QImage DeviceImage(int Width, int Height, qreal Ratio) {
    return QImage(static_cast<int>(std::ceil(Width * Ratio)), static_cast<int>(std::ceil(Height * Ratio)),
                  QImage::Format_RGB32);
}

QImage StoredGlyph() {
    QImage Image(GlyphWidth, GlyphHeight, QImage::Format_RGB32);
    auto* Pixel = reinterpret_cast<QRgb*>(Image.bits()); // rows of RGB32 are packed: 196 * 4 bytes each
    QRgb* const End = Pixel + static_cast<std::ptrdiff_t>(GlyphWidth) * GlyphHeight;
    for (const TColorRun& Run : CaptionGlyphRuns) {
        const QRgb Color = Opaque(Run.Color);
        for (std::uint8_t I = 0; I < Run.Count && Pixel != End; ++I) {
            *Pixel++ = Color;
        }
    }
    return Image;
}

// The stored picture in other colours: each pixel of the lettering's smoothing keeps its share of lettering
// against panel (read from the green channel, where the classic panel and lettering lie furthest apart).
void Recolour(QImage& Image, const TCaptionGlyphColors& To) {
    const TCaptionGlyphColors& From = ClassicGlyph;
    const auto Channel = [](TRgb C, int Shift) { return static_cast<int>((C >> Shift) & 0xFFu); };
    const int PanelGreen = Channel(From.Panel, 8);
    const int LetterGreen = Channel(From.Lettering, 8);
    for (int Y = 0; Y < Image.height(); ++Y) {
        auto* Row = reinterpret_cast<QRgb*>(Image.scanLine(Y));
        for (int X = 0; X < Image.width(); ++X) {
            const TRgb C = Row[X] & 0xFFFFFFu;
            TRgb Out = 0;
            if (C == From.Strip) {
                Out = To.Strip;
            } else if (C == From.LightEdge) {
                Out = To.LightEdge;
            } else if (C == From.DarkEdge) {
                Out = To.DarkEdge;
            } else {
                const double Share = std::clamp(static_cast<double>(PanelGreen - Channel(C, 8)) /
                                                    static_cast<double>(PanelGreen - LetterGreen),
                                                0.0, 1.0);
                for (const int Shift : {16, 8, 0}) {
                    const double V =
                        Channel(To.Panel, Shift) + Share * (Channel(To.Lettering, Shift) - Channel(To.Panel, Shift));
                    Out |= static_cast<TRgb>(std::lround(V)) << Shift;
                }
            }
            Row[X] = Opaque(Out);
        }
    }
}

// The picture drawn on device pixels: edges one whole device pixel or more wide, the name in the font.
QImage DrawnGlyph(qreal Ratio, const TCaptionGlyphColors& Colors) {
    QImage Image = DeviceImage(GlyphWidth, GlyphHeight, Ratio);
    Image.fill(Opaque(Colors.Strip));
    QPainter Painter(&Image);
    const int Line = std::max(1, static_cast<int>(std::floor(Ratio + 1e-6)));
    const int L = Snap(NamePanel.left(), Ratio);
    const int T = Snap(NamePanel.top(), Ratio);
    const int R = Snap(NamePanel.left() + NamePanel.width(), Ratio);
    const int B = Snap(NamePanel.top() + NamePanel.height(), Ratio);
    Painter.fillRect(QRect(L, T, R - L, B - T), QColor::fromRgb(Opaque(Colors.Panel)));
    const QColor Light = QColor::fromRgb(Opaque(Colors.LightEdge));
    const QColor Dark = QColor::fromRgb(Opaque(Colors.DarkEdge));
    Painter.fillRect(QRect(L, T, R - L - Line, Line), Light);
    Painter.fillRect(QRect(L, T, Line, B - T - Line), Light);
    Painter.fillRect(QRect(L, B - Line, R - L, Line), Dark);
    Painter.fillRect(QRect(R - Line, T, Line, B - T), Dark);
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setBold(true);
    Font.setPixelSize(static_cast<int>(std::lround(NamePixelSize * Ratio)));
    Painter.setFont(Font);
    Painter.setLayoutDirection(Qt::LeftToRight);
    Painter.setPen(QColor::fromRgb(Opaque(Colors.Lettering)));
    Painter.drawText(QRect(L, T, R - L, B - T), Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(Name));
    return Image;
}

// The close picture's colour keys in the dark look: the frame and keys as light ink on the navy strip,
// the body and display dark.
constexpr std::pair<char, TRgb> DarkCloseColors[] = {
    {'B', 0x000080}, {'b', 0x90B4FF}, {'d', 0x2A2A2A}, {'k', 0xC8C8C8},
    {'r', 0xFF8E8E}, {'s', 0x4A4A4A}, {'w', 0x1C1C1C},
};
// In high contrast: white lines on the black strip, the body white with black keys.
constexpr std::pair<char, TRgb> HighContrastCloseColors[] = {
    {'B', 0x000000}, {'b', 0xFFFFFF}, {'d', 0x000000}, {'k', 0x000000},
    {'r', 0xA00000}, {'s', 0xFFFFFF}, {'w', 0xFFFFFF},
};

} // namespace

TPicture::TPicture(QPixmap Fixed) : FSize(Fixed.size()), FPixmap(std::move(Fixed)) {}

TPicture::TPicture(TRender Render, QSize Size) : FRender(Render), FSize(Size) {}

const QPixmap& TPicture::Pixmap(qreal DevicePixelRatio, TLook Look) const {
    if (FRender != nullptr && (DevicePixelRatio != FRatio || Look != FLook || FPixmap.isNull())) {
        FPixmap = FRender(DevicePixelRatio, Look);
        FRatio = DevicePixelRatio;
        FLook = Look;
    }
    return FPixmap;
}

TCaptionGlyphColors CaptionGlyphColors(TLook Look) {
    switch (Look) {
    case TLook::Classic:
        break;
    case TLook::Dark:
        return DarkGlyph;
    case TLook::HighContrast:
        return HighContrastGlyph;
    }
    return ClassicGlyph;
}

QPixmap CaptionGlyphPicture(qreal DevicePixelRatio, TLook Look) {
    const qreal Ratio = DevicePixelRatio > 0 ? DevicePixelRatio : 1;
    QImage Image;
    // At the ratio 1 the stored picture: it needs no bold face and no text shaping before the first paint.
    if (Ratio == 1) {
        Image = StoredGlyph();
        if (Look != TLook::Classic) {
            Recolour(Image, CaptionGlyphColors(Look));
        }
    } else {
        Image = DrawnGlyph(Ratio, CaptionGlyphColors(Look));
    }
    Image.setDevicePixelRatio(Ratio);
    return QPixmap::fromImage(std::move(Image));
}

QPixmap ClosePicture(qreal DevicePixelRatio, TLook Look) {
    const qreal Ratio = DevicePixelRatio > 0 ? DevicePixelRatio : 1;
    if (Ratio == 1 && Look == TLook::Classic) {
        return QPixmap(ClosePictureXpm);
    }
    // The picture's header: width, height, colours, characters per pixel; then one line per colour
    // ("B c #000080").
    const std::string_view Header = ClosePictureXpm[0];
    int Fields[3] = {};
    const char* At = Header.data();
    for (int& Field : Fields) {
        At = std::from_chars(At, Header.data() + Header.size(), Field).ptr + 1;
    }
    const auto [Width, Height, Colors] = Fields;
    std::array<QRgb, 128> ColorOf{};
    for (int I = 1; I <= Colors; ++I) {
        const std::string_view Line = ClosePictureXpm[I];
        TRgb Rgb = 0;
        const std::size_t Hash = Line.find('#');
        std::from_chars(Line.data() + Hash + 1, Line.data() + Line.size(), Rgb, 16);
        if (Look != TLook::Classic) {
            for (const auto& [Key, LookRgb] :
                 Look == TLook::Dark ? std::span(DarkCloseColors) : std::span(HighContrastCloseColors)) {
                if (Key == Line[0]) {
                    Rgb = LookRgb;
                }
            }
        }
        ColorOf[static_cast<unsigned char>(Line[0]) & 0x7Fu] = Opaque(Rgb);
    }
    QImage Image = DeviceImage(Width, Height, Ratio);
    QPainter Painter(&Image);
    for (int Y = 0; Y < Height; ++Y) {
        const char* Row = ClosePictureXpm[1 + Colors + Y];
        for (int X = 0; X < Width;) {
            // One rectangle per run of a colour, its sides on the device's pixel grid.
            int End = X + 1;
            while (End < Width && Row[End] == Row[X]) {
                ++End;
            }
            // The last column and row reach the image's edge, which is rounded up.
            const int L = Snap(X, Ratio);
            const int T = Snap(Y, Ratio);
            const int R = End == Width ? Image.width() : Snap(End, Ratio);
            const int B = Y + 1 == Height ? Image.height() : Snap(Y + 1, Ratio);
            Painter.fillRect(QRect(L, T, R - L, B - T),
                             QColor::fromRgb(ColorOf[static_cast<unsigned char>(Row[X]) & 0x7Fu]));
            X = End;
        }
    }
    Painter.end();
    Image.setDevicePixelRatio(Ratio);
    return QPixmap::fromImage(std::move(Image));
}

QPixmap NumvaneIconPicture() {
    return QPixmap(NumvaneIconXpm);
}

bool PictureByName(std::string_view PictureName, TPicture& Picture) {
    if (SameName(PictureName, "CaptionGlyph")) {
        Picture = TPicture(&CaptionGlyphPicture, QSize(GlyphWidth, GlyphHeight));
    } else if (SameName(PictureName, "ClosePicture")) {
        Picture = TPicture(&ClosePicture, QSize(29, 22));
    } else if (SameName(PictureName, "NumvaneIcon")) {
        Picture = TPicture(NumvaneIconPicture());
    } else {
        return false;
    }
    return true;
}

} // namespace numvane
