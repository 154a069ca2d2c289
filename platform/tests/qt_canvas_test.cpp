// SPDX-License-Identifier: MIT
#include "platform/qt_canvas.h"
#include "platform/system_colors.h"
#include "testing/qt_test_app.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace numvane {
namespace {

// Marker is used by no system colour of the classic look, so any pixel still showing it was left
// untouched by the drawing under test.
const QColor Marker(10, 200, 30);
// The classic look's system colours.
const QColor Face(0xEF, 0xEF, 0xEF);       // clBtnFace
const QColor White(0xFF, 0xFF, 0xFF);      // clBtnHighlight
const QColor Light3D(0xE3, 0xE3, 0xE3);    // cl3DLight
const QColor ShadowGrey(0x9F, 0x9F, 0x9F); // clBtnShadow
// Named Black, but it holds the mid grey that the tests expect from the dark-shadow ring, not pure
// black.
const QColor Black(0x64, 0x64, 0x64);      // cl3DDkShadow

// A 20 by 16 image covered in Marker. The default format is premultiplied ARGB, and the
// focus-rectangle test also passes RGB32 to check both surfaces.
QImage Blank(QImage::Format Format = QImage::Format_ARGB32_Premultiplied) {
    QImage Image(20, 16, Format);
    Image.fill(Marker);
    return Image;
}

// The painter and the canvas live only for this call. QPainter ends painting when it is destroyed,
// so the image is fully drawn by the time the caller reads it.
void Paint(QImage& Image, const std::function<void(TQtCanvas&)>& Draw) {
    QPainter Painter(&Image);
    TQtCanvas Canvas(Painter);
    Draw(Canvas);
}

QColor At(const QImage& Image, int X, int Y) {
    return Image.pixelColor(X, Y);
}

// Compares colours as "r,g,b" text. Alpha is left out of the comparison, and a failure prints
// readable components.
std::string Describe(const QColor& C) {
    return std::to_string(C.red()) + "," + std::to_string(C.green()) + "," + std::to_string(C.blue());
}

// Compares one pixel by its components and reports its coordinates when it fails.
#define EXPECT_PIXEL(Image, X, Y, Color)                                                                               \
    EXPECT_EQ(Describe(At(Image, X, Y)), Describe(Color)) << "at " << (X) << "," << (Y)

// With no use given, ResolveColor returns plain RGB values unchanged and system colours from the
// classic table. A system index with no entry, here 0x63 under the flag, resolves to the face
// colour.
TEST(ResolveColor, RgbAsIsAndSystemColoursFromTheClassicLook) {
    test::EnsureQtApp();
    struct TCase {
        const char* Label;
        TColor Color;
        QColor Expected;
    };
    const TCase Cases[] = {
        {"red", clRed, QColor(255, 0, 0)},
        {"navy", clNavy, QColor(0, 0, 128)},
        {"button face", clBtnFace, Face},
        {"window", clWindow, QColor(255, 255, 255)},
        {"window text", clWindowText, QColor(0, 0, 0)},
        {"button shadow", clBtnShadow, ShadowGrey},
        {"dark shadow", cl3DDkShadow, Black},
        {"button highlight", clBtnHighlight, White},
        {"3-D light", cl3DLight, Light3D},
        {"highlight", clHighlight, QColor(0, 0, 128)},
        {"grey text", clGrayText, QColor(0x76, 0x76, 0x76)},
        {"unknown system index falls back to the face", SystemColorFlag | 0x63, Face},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        EXPECT_EQ(Describe(ResolveColor(C.Color)), Describe(C.Expected));
    }
}

// A key's bevel at any scale factor: every line the same whole number of device pixels wide (one where a
// logical pixel is less than two device pixels, two at 2), wherever the key falls on the device's grid.
TEST(QtCanvasDrawEdge, KeyBevelsAreEvenWholeDevicePixelsAtEveryScale) {
    test::EnsureQtApp();
    for (const qreal Ratio : {1.0, 1.25, 1.5, 2.0}) {
        SCOPED_TRACE(Ratio);
        // At 1.25 and 1.5 a logical pixel covers less than two device pixels, so each ring must be
        // one device pixel thick. At 2.0 it must be two.
        const int Expected = Ratio < 2 ? 1 : 2;
        // The image is sized in device pixels, and the device pixel ratio makes the painter work
        // in logical coordinates.
        QImage Image(static_cast<int>(120 * Ratio), static_cast<int>(60 * Ratio), QImage::Format_RGB32);
        Image.fill(Marker);
        Image.setDevicePixelRatio(Ratio);
        // Keys at every offset modulo 4 logical pixels, so their sides fall on and between device pixels.
        std::vector<TRect> Keys;
        for (int I = 0; I < 4; ++I) {
            // Two rows of four keys with varying offsets and sizes. For I = 1 they are {30, 2, 57,
            // 24} and {31, 31, 58, 52}. At 1.25 the left side 30 maps to device x 37.5, so some
            // sides land between device pixels.
            Keys.push_back({1 + I * 29, 1 + I, 1 + I * 29 + 28 - I % 2, 22 + I + I % 3});
            Keys.push_back({2 + I * 29, 30 + I, 2 + I * 29 + 27, 51 + I});
        }
        Paint(Image, [&](TQtCanvas& Canvas) {
            for (const TRect& Key : Keys) {
                // As a key is drawn at rest.
                TRect R = Key;
                // Each step insets the rectangle by one logical pixel. The outer ring takes the
                // full rectangle, the inner top-left takes it less one on the right and bottom,
                // and the inner bottom-right with the face fill takes it less one on every side.
                Canvas.DrawEdge(R, BDR_RAISEDOUTER, BF_BOTTOMRIGHT);
                R.Right -= 1;
                R.Bottom -= 1;
                Canvas.DrawEdge(R, BDR_RAISEDINNER, BF_TOPLEFT);
                R.Left += 1;
                R.Top += 1;
                Canvas.DrawEdge(R, BDR_RAISEDINNER, BF_MIDDLE | BF_BOTTOMRIGHT);
            }
        });
        // From here on pixelColor takes device-pixel coordinates directly.
        Image.setDevicePixelRatio(1);
        // Counts the consecutive pixels of Color from (X, Y), stepping by (Dx, Dy), and stops at
        // the image border.
        const auto Run = [&](int X, int Y, int Dx, int Dy, const QColor& Color) {
            int N = 0;
            while (X >= 0 && Y >= 0 && X < Image.width() && Y < Image.height() && Image.pixelColor(X, Y) == Color) {
                ++N;
                X += Dx;
                Y += Dy;
            }
            return N;
        };
        for (const TRect& Key : Keys) {
            SCOPED_TRACE(std::to_string(Key.Left) + "," + std::to_string(Key.Top));
            // A point six logical pixels inside the key's top-left corner, converted to device
            // pixels, lies on the face filled by BF_MIDDLE. For Left 30 at 1.25 this is (36 ×
            // 1.25) = 45.
            const int Cx = static_cast<int>((Key.Left + 6) * Ratio);
            const int Cy = static_cast<int>((Key.Top + 6) * Ratio);
            // From the face outwards: the first pixel of each side's inner line, then the runs.
            int Y = Cy;
            // Walking up through the face stops at the first pixel of the top ring. Its run must
            // be exactly Expected pixels of highlight.
            while (Image.pixelColor(Cx, Y) == Face) {
                --Y;
            }
            EXPECT_EQ(Run(Cx, Y, 0, -1, White), Expected) << "top";
            Y = Cy;
            while (Image.pixelColor(Cx, Y) == Face) {
                ++Y;
            }
            EXPECT_EQ(Run(Cx, Y, 0, 1, ShadowGrey), Expected) << "bottom inner";
            // The outer dark-shadow run starts directly after the inner shadow run, Expected
            // pixels further out.
            EXPECT_EQ(Run(Cx, Y + Expected, 0, 1, Black), Expected) << "bottom outer";
            int X = Cx;
            while (Image.pixelColor(X, Cy) == Face) {
                --X;
            }
            EXPECT_EQ(Run(X, Cy, -1, 0, White), Expected) << "left";
            X = Cx;
            while (Image.pixelColor(X, Cy) == Face) {
                ++X;
            }
            EXPECT_EQ(Run(X, Cy, 1, 0, ShadowGrey), Expected) << "right inner";
            EXPECT_EQ(Run(X + Expected, Cy, 1, 0, Black), Expected) << "right outer";
        }
    }
}

// One ring at a time, as the keys draw them: the pixels of each side of (2,2)-(12,10).
TEST(QtCanvasDrawEdge, SingleRingsDrawTheClassicColoursOnTheirSides) {
    test::EnsureQtApp();
    struct TCase {
        const char* Label;
        std::uint32_t Edge;
        std::uint32_t Flags;
        QColor Top, Left, Bottom, Right, Inside;
    };
    const TCase Cases[] = {
        {"raised outer, bottom-right", BDR_RAISEDOUTER, BF_BOTTOMRIGHT, Marker, Marker, Black, Black, Marker},
        {"raised inner, top-left", BDR_RAISEDINNER, BF_TOPLEFT, White, White, Marker, Marker, Marker},
        {"raised inner, bottom-right, middle", BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_MIDDLE, Face, Face, ShadowGrey,
         ShadowGrey, Face},
        {"sunken inner, top-left", BDR_SUNKENINNER, BF_TOPLEFT, Black, Black, Marker, Marker, Marker},
        {"sunken outer, bottom-right", BDR_SUNKENOUTER, BF_BOTTOMRIGHT, Marker, Marker, White, White, Marker},
        {"sunken outer, top-left, middle", BDR_SUNKENOUTER, BF_TOPLEFT | BF_MIDDLE, ShadowGrey, ShadowGrey, Face, Face,
         Face},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        QImage Image = Blank();
        // Right and bottom are exclusive. The right side is drawn at x 11 and the bottom at y 9,
        // and the probes at (6,2), (2,6), (6,9) and (11,6) each hit one side.
        TRect R{2, 2, 12, 10};
        Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawEdge(R, C.Edge, C.Flags); });
        // Without BF_ADJUST, DrawEdge leaves the caller's rectangle as it was.
        EXPECT_EQ(R, (TRect{2, 2, 12, 10})) << "no BF_ADJUST: the rectangle stays";
        EXPECT_PIXEL(Image, 6, 2, C.Top);
        EXPECT_PIXEL(Image, 2, 6, C.Left);
        EXPECT_PIXEL(Image, 6, 9, C.Bottom);
        EXPECT_PIXEL(Image, 11, 6, C.Right);
        // With BF_MIDDLE the face covers the whole rectangle, including the sides the flags leave
        // undrawn. That is why those cases expect Face on the top and left.
        EXPECT_PIXEL(Image, 6, 6, C.Inside);
        // Nothing outside the rectangle.
        EXPECT_PIXEL(Image, 1, 1, Marker);
        EXPECT_PIXEL(Image, 12, 10, Marker);
        EXPECT_PIXEL(Image, 12, 6, Marker);
        EXPECT_PIXEL(Image, 6, 10, Marker);
    }
}

TEST(QtCanvasDrawEdge, BothRingsWithAdjustShrinkTheRectangleByTwo) {
    test::EnsureQtApp();
    QImage Image = Blank();
    TRect R{2, 2, 12, 10};
    // EDGE_RAISED draws both rings. BF_ADJUST insets the rectangle by one pixel per ring on each
    // side, so {2,2,12,10} becomes {4,4,10,8}.
    Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawEdge(R, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE); });
    EXPECT_EQ(R, (TRect{4, 4, 10, 8}));
    // The outer ring occupies row 2, row 9 and column 11. The inner ring occupies row 3, row 8 and
    // column 10.
    EXPECT_PIXEL(Image, 6, 2, Light3D);
    EXPECT_PIXEL(Image, 6, 3, White);
    EXPECT_PIXEL(Image, 6, 9, Black);
    EXPECT_PIXEL(Image, 6, 8, ShadowGrey);
    EXPECT_PIXEL(Image, 11, 6, Black);
    EXPECT_PIXEL(Image, 10, 6, ShadowGrey);
    EXPECT_PIXEL(Image, 6, 6, Face);
    // The bottom-right ring is drawn over the shared corners.
    EXPECT_PIXEL(Image, 2, 9, Black);
    EXPECT_PIXEL(Image, 11, 2, Black);
}

// A zero-size rectangle and one whose right and bottom lie before its left and top must leave
// every pixel unchanged, for both DrawEdge and FillRect.
TEST(QtCanvasDrawEdge, EmptyOrInvertedRectangleDrawsNothing) {
    test::EnsureQtApp();
    for (const TRect R0 : {TRect{5, 5, 5, 5}, TRect{8, 8, 4, 4}}) {
        QImage Image = Blank();
        const QImage Before = Image.copy();
        TRect R = R0;
        Paint(Image, [&](TQtCanvas& Canvas) {
            Canvas.DrawEdge(R, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
            Canvas.FillRect(R0);
        });
        EXPECT_EQ(Image, Before);
    }
}

TEST(QtCanvasFocusRect, DrawnTwiceRestoresEveryPixelOnEitherSurfaceFormat) {
    test::EnsureQtApp();
    for (const QImage::Format Format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(static_cast<int>(Format));
        QImage Image = Blank(Format);
        for (int Y = 0; Y < Image.height(); ++Y) {
            for (int X = 0; X < Image.width(); ++X) {
                // Each pixel gets its own colour so that any inversion shows. The largest
                // components are 19 × 12 = 228 and 15 × 15 = 225.
                Image.setPixelColor(X, Y, QColor(X * 12, Y * 15, (X * Y) % 256));
            }
        }
        const QImage Before = Image.copy();
        // With exclusive right and bottom, the frame runs along rows 2 and 12 and along columns 3
        // and 14.
        const TRect R{3, 2, 15, 13};
        Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawFocusRect(R); });

        // Once: every other pixel of the frame inverted, everything else as it was.
        int Inverted = 0;
        for (int Y = 0; Y < Image.height(); ++Y) {
            for (int X = 0; X < Image.width(); ++X) {
                // A pixel is on the frame when it lies on one of the border rows or columns and
                // inside R. Only those with an even X + Y are inverted, a one-pixel checkerboard.
                const bool OnFrame =
                    (Y == R.Top || Y == R.Bottom - 1 || X == R.Left || X == R.Right - 1) && R.Contains({X, Y});
                const QColor B = Before.pixelColor(X, Y);
                const QColor Expected =
                    OnFrame && (X + Y) % 2 == 0 ? QColor(255 - B.red(), 255 - B.green(), 255 - B.blue()) : B;
                EXPECT_EQ(Describe(Image.pixelColor(X, Y)), Describe(Expected)) << X << "," << Y;
                // The inversion must not touch alpha on either format, or the second pass could
                // not restore the premultiplied image.
                EXPECT_EQ(Image.pixelColor(X, Y).alpha(), 255);
                // No component v can equal 255 − v, so every frame pixel with an even X + Y counts
                // as changed.
                Inverted += Expected != B ? 1 : 0;
            }
        }
        EXPECT_GT(Inverted, 10);

        // Drawing the same frame again inverts the same pixels back, so the image must match its
        // copy exactly.
        Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawFocusRect(R); });
        EXPECT_EQ(Image, Before);
    }
}

TEST(QtCanvasText, TextOutPaintsItsCellsOnTheBrushAndMovesThePen) {
    test::EnsureQtApp();
    QImage Image(120, 30, QImage::Format_ARGB32_Premultiplied);
    Image.fill(Marker);
    TFont Font;
    Font.SetName("Courier New");
    // Font colour red and brush white: the glyphs must come out red on a white cell background.
    Font.SetHeight(-16);
    Font.SetColor(clRed);
    TPoint Pen;
    Paint(Image, [&](TQtCanvas& Canvas) {
        Canvas.SetFont(Font);
        EXPECT_EQ(Canvas.FontColor(), clRed);
        Canvas.SetBrushColor(clWhite);
        Canvas.TextOut(3, 4, " -5.00");
        // After TextOut the pen position must sit at the end of the text on the same baseline row.
        Pen = Canvas.PenPos();
    });
    // Liberation Mono advances 9.6 pixels a character at 16 pixels: six make 58.
    EXPECT_EQ(Pen, (TPoint{3 + 58, 4}));
    int Red = 0;
    // Every pixel of the text's cells, 18 rows from y 4 and 58 columns from x 3, must be painted,
    // either as background or as ink.
    for (int Y = 4; Y < 4 + 18; ++Y) {
        for (int X = 3; X < 61; ++X) {
            const QColor C = Image.pixelColor(X, Y);
            EXPECT_NE(C, Marker) << X << "," << Y;
            Red += C.red() > 200 && C.green() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(Red, 10);
    // The pixels directly left, right, above and below the cells keep the Marker.
    EXPECT_PIXEL(Image, 2, 10, Marker);
    EXPECT_PIXEL(Image, 61, 10, Marker);
    EXPECT_PIXEL(Image, 10, 3, Marker);
    EXPECT_PIXEL(Image, 10, 22, Marker);
    // The blank first cell is only background.
    EXPECT_PIXEL(Image, 7, 12, White);
}

// The bounding box of the pixels that differ from the background (glyphs are antialiased).
QRect InkBox(const QImage& Image, const QColor& Background) {
    // Joining single-pixel rectangles grows the box. It stays empty if no pixel differs from
    // Background.
    QRect Box;
    for (int Y = 0; Y < Image.height(); ++Y) {
        for (int X = 0; X < Image.width(); ++X) {
            if (Image.pixelColor(X, Y) != Background) {
                Box |= QRect(X, Y, 1, 1);
            }
        }
    }
    return Box;
}

TEST(QtCanvasText, CentredTextMovesWithItsRectangleByWholePixels) {
    test::EnsureQtApp();
    TFont Font;
    Font.SetName("MS Sans Serif");
    Font.SetHeight(-11);
    const auto Draw = [&](TRect R) {
        QImage Image = Blank();
        Image.fill(Face);
        Paint(Image, [&](TQtCanvas& Canvas) {
            Canvas.SetFont(Font);
            Canvas.SetFontColor(clBlue);
            Canvas.DrawTextCentered(R, "5");
        });
        return InkBox(Image, Face);
    };
    const QRect Resting = Draw({2, 1, 16, 14});
    const QRect Moved = Draw({3, 2, 17, 15});
    ASSERT_FALSE(Resting.isEmpty());
    // Moving the rectangle by one pixel must move the ink by exactly one pixel, with no sub-pixel
    // rounding changing the glyph's shape.
    EXPECT_EQ(Moved, Resting.translated(1, 1));
    // QRect(2, 1, 14, 13) is the rest rectangle {2,1,16,14} expressed as a position and size. The
    // ink must stay inside it.
    EXPECT_TRUE(QRect(2, 1, 14, 13).contains(Resting));
}

} // namespace
} // namespace numvane
