#include "platform/qt_canvas.h"
#include "platform/system_colors.h"
#include "testing/qt_test_app.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

const QColor Marker(10, 200, 30);
const QColor Face(192, 192, 192);       // clBtnFace in the pinned palette
const QColor White(255, 255, 255);      // clBtnHighlight
const QColor Light3D(223, 223, 223);    // cl3DLight
const QColor ShadowGrey(128, 128, 128); // clBtnShadow
const QColor Black(0, 0, 0);            // cl3DDkShadow

QImage Blank(QImage::Format Format = QImage::Format_ARGB32_Premultiplied) {
    QImage Image(20, 16, Format);
    Image.fill(Marker);
    return Image;
}

void Paint(QImage& Image, const std::function<void(TQtCanvas&)>& Draw) {
    QPainter Painter(&Image);
    TQtCanvas Canvas(Painter);
    Draw(Canvas);
}

QColor At(const QImage& Image, int X, int Y) {
    return Image.pixelColor(X, Y);
}

std::string Describe(const QColor& C) {
    return std::to_string(C.red()) + "," + std::to_string(C.green()) + "," + std::to_string(C.blue());
}

#define EXPECT_PIXEL(Image, X, Y, Color)                                                                               \
    EXPECT_EQ(Describe(At(Image, X, Y)), Describe(Color)) << "at " << (X) << "," << (Y)

TEST(ResolveColor, RgbAsIsAndSystemColoursFromThePalette) {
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
        {"window is the base role", clWindow, QColor(255, 255, 255)},
        {"window text is the text role", clWindowText, QColor(0, 0, 0)},
        {"button shadow is dark", clBtnShadow, ShadowGrey},
        {"dark shadow is shadow", cl3DDkShadow, Black},
        {"button highlight is light", clBtnHighlight, White},
        {"3-D light is midlight", cl3DLight, Light3D},
        {"highlight", clHighlight, QColor(0, 0, 128)},
        {"grey text is disabled text", clGrayText, QColor(128, 128, 128)},
        {"unknown system index falls back to the window", SystemColorFlag | 0x63, Face},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Label);
        EXPECT_EQ(Describe(ResolveColor(C.Color)), Describe(C.Expected));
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
        TRect R{2, 2, 12, 10};
        Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawEdge(R, C.Edge, C.Flags); });
        EXPECT_EQ(R, (TRect{2, 2, 12, 10})) << "no BF_ADJUST: the rectangle stays";
        EXPECT_PIXEL(Image, 6, 2, C.Top);
        EXPECT_PIXEL(Image, 2, 6, C.Left);
        EXPECT_PIXEL(Image, 6, 9, C.Bottom);
        EXPECT_PIXEL(Image, 11, 6, C.Right);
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
    Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawEdge(R, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE); });
    EXPECT_EQ(R, (TRect{4, 4, 10, 8}));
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
                Image.setPixelColor(X, Y, QColor(X * 12, Y * 15, (X * Y) % 256));
            }
        }
        const QImage Before = Image.copy();
        const TRect R{3, 2, 15, 13};
        Paint(Image, [&](TQtCanvas& Canvas) { Canvas.DrawFocusRect(R); });

        // Once: every other pixel of the frame inverted, everything else as it was.
        int Inverted = 0;
        for (int Y = 0; Y < Image.height(); ++Y) {
            for (int X = 0; X < Image.width(); ++X) {
                const bool OnFrame =
                    (Y == R.Top || Y == R.Bottom - 1 || X == R.Left || X == R.Right - 1) && R.Contains({X, Y});
                const QColor B = Before.pixelColor(X, Y);
                const QColor Expected =
                    OnFrame && (X + Y) % 2 == 0 ? QColor(255 - B.red(), 255 - B.green(), 255 - B.blue()) : B;
                EXPECT_EQ(Describe(Image.pixelColor(X, Y)), Describe(Expected)) << X << "," << Y;
                EXPECT_EQ(Image.pixelColor(X, Y).alpha(), 255);
                Inverted += Expected != B ? 1 : 0;
            }
        }
        EXPECT_GT(Inverted, 10);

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
    Font.SetHeight(-16);
    Font.SetColor(clRed);
    TPoint Pen;
    Paint(Image, [&](TQtCanvas& Canvas) {
        Canvas.SetFont(Font);
        EXPECT_EQ(Canvas.FontColor(), clRed);
        Canvas.SetBrushColor(clWhite);
        Canvas.TextOut(3, 4, " -5.00");
        Pen = Canvas.PenPos();
    });
    // Liberation Mono advances 9.6 pixels a character at 16 pixels: six make 58.
    EXPECT_EQ(Pen, (TPoint{3 + 58, 4}));
    int Red = 0;
    for (int Y = 4; Y < 4 + 18; ++Y) {
        for (int X = 3; X < 61; ++X) {
            const QColor C = Image.pixelColor(X, Y);
            EXPECT_NE(C, Marker) << X << "," << Y;
            Red += C.red() > 200 && C.green() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(Red, 10);
    EXPECT_PIXEL(Image, 2, 10, Marker);
    EXPECT_PIXEL(Image, 61, 10, Marker);
    EXPECT_PIXEL(Image, 10, 3, Marker);
    EXPECT_PIXEL(Image, 10, 22, Marker);
    // The blank first cell is only background.
    EXPECT_PIXEL(Image, 7, 12, White);
}

// The bounding box of the pixels that differ from the background (glyphs are antialiased).
QRect InkBox(const QImage& Image, const QColor& Background) {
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
    EXPECT_EQ(Moved, Resting.translated(1, 1));
    EXPECT_TRUE(QRect(2, 1, 14, 13).contains(Resting));
}

} // namespace
} // namespace numvane
