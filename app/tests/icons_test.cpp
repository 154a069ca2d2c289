// SPDX-License-Identifier: MIT
// The installed icons as a panel shows them: drawn for their size, and outlined on a dark panel.
#include <QColor>
#include <QImage>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace numvane {
namespace {

QImage Icon(int Size) {
    return QImage(QStringLiteral(NUMVANE_ICON_DIR "/%1x%1/apps/numvane.png").arg(Size))
        .convertToFormat(QImage::Format_ARGB32);
}

double Luminance(QColor Color) {
    const auto Channel = [](double Value) {
        return Value <= 0.03928 ? Value / 12.92 : std::pow((Value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * Channel(Color.redF()) + 0.7152 * Channel(Color.greenF()) + 0.0722 * Channel(Color.blueF());
}

double Contrast(QColor A, QColor B) {
    const double La = Luminance(A);
    const double Lb = Luminance(B);
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

// The icon's pixels over Panel, as the panel shows them.
QColor Over(QRgb Pixel, QColor Panel) {
    const double Alpha = qAlpha(Pixel) / 255.0;
    return QColor::fromRgbF(static_cast<float>(qRed(Pixel) / 255.0 * Alpha + Panel.redF() * (1 - Alpha)),
                            static_cast<float>(qGreen(Pixel) / 255.0 * Alpha + Panel.greenF() * (1 - Alpha)),
                            static_cast<float>(qBlue(Pixel) / 255.0 * Alpha + Panel.blueF() * (1 - Alpha)));
}

TEST(IconsTest, SmallSizesAreDrawnOnTheirPixelGrid) {
    for (const int Size : {16, 24}) {
        SCOPED_TRACE(Size);
        const QImage Image = Icon(Size);
        ASSERT_EQ(Image.size(), QSize(Size, Size));
        int Blurred = 0;
        for (int Y = 0; Y < Size; ++Y) {
            for (int X = 0; X < Size; ++X) {
                const int Alpha = qAlpha(Image.pixel(X, Y));
                Blurred += Alpha > 0 && Alpha < 255 ? 1 : 0;
            }
        }
        // Shrunk from the large drawing, 60 of the 256 pixels at 16 were half transparent.
        EXPECT_LE(Blurred, Size * Size / 50);
    }
}

TEST(IconsTest, TheOutlineHoldsOnADarkPanel) {
    const QColor Panel(0x30, 0x30, 0x30);
    for (const int Size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(Size);
        const QImage Image = Icon(Size);
        ASSERT_FALSE(Image.isNull());
        // The edge: visible pixels with a see-through neighbour or the image's border beside them.
        const auto Visible = [&](int X, int Y) {
            return X >= 0 && Y >= 0 && X < Size && Y < Size && qAlpha(Image.pixel(X, Y)) >= 128;
        };
        std::vector<double> Edge;
        for (int Y = 0; Y < Size; ++Y) {
            for (int X = 0; X < Size; ++X) {
                if (Visible(X, Y) &&
                    (!Visible(X - 1, Y) || !Visible(X + 1, Y) || !Visible(X, Y - 1) || !Visible(X, Y + 1))) {
                    Edge.push_back(Contrast(Over(Image.pixel(X, Y), Panel), Panel));
                }
            }
        }
        ASSERT_FALSE(Edge.empty());
        std::sort(Edge.begin(), Edge.end());
        // Most of the outline stands out (3:1, the contrast asked of graphics); the navy body alone gave 1.2:1.
        EXPECT_GE(Edge[Edge.size() / 4], 3.0);
    }
}

} // namespace
} // namespace numvane
