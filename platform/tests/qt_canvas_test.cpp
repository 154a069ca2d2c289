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
    QImage image(20, 16, Format);
    image.fill(Marker);
    return image;
}

void Paint(QImage& Image, const std::function<void(TQtCanvas&)>& Draw) {
    QPainter painter(&Image);
    TQtCanvas canvas(painter);
    Draw(canvas);
}

QColor At(const QImage& Image, int X, int Y) {
    return Image.pixelColor(X, Y);
}

std::string Describe(const QColor& C) {
    return std::to_string(C.red()) + "," + std::to_string(C.green()) + "," + std::to_string(C.blue());
}

#define EXPECT_PIXEL(Image, X, Y, Color) EXPECT_EQ(Describe(At(Image, X, Y)), Describe(Color)) << "at " << X << "," << Y

TEST(ResolveColor, RgbAsIsAndSystemColoursFromThePalette) {
    test::EnsureQtApp();
    struct TCase {
        const char* Label;
        TColor Color;
        QColor Expected;
    };
    const TCase cases[] = {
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
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        EXPECT_EQ(Describe(ResolveColor(c.Color)), Describe(c.Expected));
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
    const TCase cases[] = {
        {"raised outer, bottom-right", BDR_RAISEDOUTER, BF_BOTTOMRIGHT, Marker, Marker, Black, Black, Marker},
        {"raised inner, top-left", BDR_RAISEDINNER, BF_TOPLEFT, White, White, Marker, Marker, Marker},
        {"raised inner, bottom-right, middle", BDR_RAISEDINNER, BF_BOTTOMRIGHT | BF_MIDDLE, Face, Face, ShadowGrey,
         ShadowGrey, Face},
        {"sunken inner, top-left", BDR_SUNKENINNER, BF_TOPLEFT, Black, Black, Marker, Marker, Marker},
        {"sunken outer, bottom-right", BDR_SUNKENOUTER, BF_BOTTOMRIGHT, Marker, Marker, White, White, Marker},
        {"sunken outer, top-left, middle", BDR_SUNKENOUTER, BF_TOPLEFT | BF_MIDDLE, ShadowGrey, ShadowGrey, Face, Face,
         Face},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        QImage image = Blank();
        TRect r{2, 2, 12, 10};
        Paint(image, [&](TQtCanvas& Canvas) { Canvas.DrawEdge(r, c.Edge, c.Flags); });
        EXPECT_EQ(r, (TRect{2, 2, 12, 10})) << "no BF_ADJUST: the rectangle stays";
        EXPECT_PIXEL(image, 6, 2, c.Top);
        EXPECT_PIXEL(image, 2, 6, c.Left);
        EXPECT_PIXEL(image, 6, 9, c.Bottom);
        EXPECT_PIXEL(image, 11, 6, c.Right);
        EXPECT_PIXEL(image, 6, 6, c.Inside);
        // Nothing outside the rectangle.
        EXPECT_PIXEL(image, 1, 1, Marker);
        EXPECT_PIXEL(image, 12, 10, Marker);
        EXPECT_PIXEL(image, 12, 6, Marker);
        EXPECT_PIXEL(image, 6, 10, Marker);
    }
}

TEST(QtCanvasDrawEdge, BothRingsWithAdjustShrinkTheRectangleByTwo) {
    test::EnsureQtApp();
    QImage image = Blank();
    TRect r{2, 2, 12, 10};
    Paint(image, [&](TQtCanvas& Canvas) { Canvas.DrawEdge(r, EDGE_RAISED, BF_RECT | BF_ADJUST | BF_MIDDLE); });
    EXPECT_EQ(r, (TRect{4, 4, 10, 8}));
    EXPECT_PIXEL(image, 6, 2, Light3D);
    EXPECT_PIXEL(image, 6, 3, White);
    EXPECT_PIXEL(image, 6, 9, Black);
    EXPECT_PIXEL(image, 6, 8, ShadowGrey);
    EXPECT_PIXEL(image, 11, 6, Black);
    EXPECT_PIXEL(image, 10, 6, ShadowGrey);
    EXPECT_PIXEL(image, 6, 6, Face);
    // The bottom-right ring is drawn over the shared corners.
    EXPECT_PIXEL(image, 2, 9, Black);
    EXPECT_PIXEL(image, 11, 2, Black);
}

TEST(QtCanvasDrawEdge, EmptyOrInvertedRectangleDrawsNothing) {
    test::EnsureQtApp();
    for (const TRect r0 : {TRect{5, 5, 5, 5}, TRect{8, 8, 4, 4}}) {
        QImage image = Blank();
        const QImage before = image.copy();
        TRect r = r0;
        Paint(image, [&](TQtCanvas& Canvas) {
            Canvas.DrawEdge(r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE);
            Canvas.FillRect(r0);
        });
        EXPECT_EQ(image, before);
    }
}

TEST(QtCanvasFocusRect, DrawnTwiceRestoresEveryPixelOnEitherSurfaceFormat) {
    test::EnsureQtApp();
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(static_cast<int>(format));
        QImage image = Blank(format);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                image.setPixelColor(x, y, QColor(x * 12, y * 15, (x * y) % 256));
            }
        }
        const QImage before = image.copy();
        const TRect r{3, 2, 15, 13};
        Paint(image, [&](TQtCanvas& Canvas) { Canvas.DrawFocusRect(r); });

        // Once: every other pixel of the frame inverted, everything else as it was.
        int inverted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool onFrame =
                    (y == r.Top || y == r.Bottom - 1 || x == r.Left || x == r.Right - 1) && r.Contains({x, y});
                const QColor b = before.pixelColor(x, y);
                const QColor expected =
                    onFrame && (x + y) % 2 == 0 ? QColor(255 - b.red(), 255 - b.green(), 255 - b.blue()) : b;
                EXPECT_EQ(Describe(image.pixelColor(x, y)), Describe(expected)) << x << "," << y;
                EXPECT_EQ(image.pixelColor(x, y).alpha(), 255);
                inverted += expected != b ? 1 : 0;
            }
        }
        EXPECT_GT(inverted, 10);

        Paint(image, [&](TQtCanvas& Canvas) { Canvas.DrawFocusRect(r); });
        EXPECT_EQ(image, before);
    }
}

TEST(QtCanvasText, TextOutPaintsItsCellsOnTheBrushAndMovesThePen) {
    test::EnsureQtApp();
    QImage image(120, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Marker);
    TFont font;
    font.SetName("Courier New");
    font.SetHeight(-16);
    font.SetColor(clRed);
    TPoint pen;
    Paint(image, [&](TQtCanvas& Canvas) {
        Canvas.SetFont(font);
        EXPECT_EQ(Canvas.FontColor(), clRed);
        Canvas.SetBrushColor(clWhite);
        Canvas.TextOut(3, 4, " -5.00");
        pen = Canvas.PenPos();
    });
    // Liberation Mono advances 9.6 pixels a character at 16 pixels: six make 58.
    EXPECT_EQ(pen, (TPoint{3 + 58, 4}));
    int red = 0;
    for (int y = 4; y < 4 + 18; ++y) {
        for (int x = 3; x < 61; ++x) {
            const QColor c = image.pixelColor(x, y);
            EXPECT_NE(c, Marker) << x << "," << y;
            red += c.red() > 200 && c.green() < 60 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_PIXEL(image, 2, 10, Marker);
    EXPECT_PIXEL(image, 61, 10, Marker);
    EXPECT_PIXEL(image, 10, 3, Marker);
    EXPECT_PIXEL(image, 10, 22, Marker);
    // The blank first cell is only background.
    EXPECT_PIXEL(image, 7, 12, White);
}

// The bounding box of the pixels that differ from the background (glyphs are antialiased).
QRect InkBox(const QImage& Image, const QColor& Background) {
    QRect box;
    for (int y = 0; y < Image.height(); ++y) {
        for (int x = 0; x < Image.width(); ++x) {
            if (Image.pixelColor(x, y) != Background) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

TEST(QtCanvasText, CentredTextMovesWithItsRectangleByWholePixels) {
    test::EnsureQtApp();
    TFont font;
    font.SetName("MS Sans Serif");
    font.SetHeight(-11);
    const auto draw = [&](TRect R) {
        QImage image = Blank();
        image.fill(Face);
        Paint(image, [&](TQtCanvas& Canvas) {
            Canvas.SetFont(font);
            Canvas.SetFontColor(clBlue);
            Canvas.DrawTextCentered(R, "5");
        });
        return InkBox(image, Face);
    };
    const QRect resting = draw({2, 1, 16, 14});
    const QRect moved = draw({3, 2, 17, 15});
    ASSERT_FALSE(resting.isEmpty());
    EXPECT_EQ(moved, resting.translated(1, 1));
    EXPECT_TRUE(QRect(2, 1, 14, 13).contains(resting));
}

} // namespace
} // namespace numvane
