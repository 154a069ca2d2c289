// SPDX-License-Identifier: MIT
#include "platform/qt_canvas.h"

#include "platform/system_colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace numvane {

namespace {

QString ToQString(std::string_view Text) {
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// The colours of a 3-D edge, indexed by the ring bits of the edge kind (BDR_*). A kind with a single ring
// draws it as the outer line; "none" leaves that line out.
constexpr TColor None = 0;
struct TEdgeColors {
    TColor LTOuter, LTInner, RBOuter, RBInner;
};
constexpr std::array<TEdgeColors, 16> EdgeColors = {{
    {None, None, None, None},                                   // 0
    {cl3DLight, None, cl3DDkShadow, None},                      // raised outer
    {clBtnShadow, None, clBtnHighlight, None},                  // sunken outer
    {None, None, None, None},                                   // 3
    {clBtnHighlight, None, clBtnShadow, None},                  // raised inner
    {cl3DLight, clBtnHighlight, cl3DDkShadow, clBtnShadow},     // raised
    {clBtnShadow, clBtnHighlight, clBtnHighlight, clBtnShadow}, // sunken outer, raised inner
    {None, None, None, None},                                   // 7
    {cl3DDkShadow, None, cl3DLight, None},                      // sunken inner
    {cl3DLight, cl3DDkShadow, cl3DDkShadow, cl3DLight},         // raised outer, sunken inner
    {clBtnShadow, cl3DDkShadow, clBtnHighlight, cl3DLight},     // sunken
    {None, None, None, None},                                   // 11
    {None, None, None, None},                                   // 12
    {None, None, None, None},                                   // 13
    {None, None, None, None},                                   // 14
    {None, None, None, None},                                   // 15
}};

// Where logical coordinates fall on the device's pixels. Sides are rounded to the nearest pixel boundary, a
// half going up as a widget's own edges do at a fractional scale (so a frame along them is not clipped), and a
// line one logical pixel wide becomes the whole number of device pixels that fits in one logical pixel (1 at
// 1.25 and 1.5, 2 at 2). Without a plain scale and offset (a rotation) the grid is the logical one.
struct TDeviceGrid {
    explicit TDeviceGrid(const QPainter& Painter) : Device(Painter.deviceTransform()) {
        Plain = Device.type() <= QTransform::TxScale;
        if (Plain) {
            LineWidth = std::max(1, static_cast<int>(std::floor(Device.m11() + 1e-6)));
        }
    }
    int X(int Logical) const { return Plain ? Snap(Logical * Device.m11() + Device.dx()) : Logical; }
    int Y(int Logical) const { return Plain ? Snap(Logical * Device.m22() + Device.dy()) : Logical; }
    // From here on the painter's coordinates are device pixels (the caller saves and restores it).
    void DrawInDevicePixels(QPainter& Painter) const {
        if (Plain) {
            Painter.setWorldTransform(Device.inverted() * Painter.worldTransform());
        }
    }
    static int Snap(double V) { return static_cast<int>(std::floor(V + 0.5)); }

    QTransform Device;
    bool Plain = false;
    int LineWidth = 1;
};

} // namespace

TQtCanvas::TQtCanvas(QPainter& Painter) : FPainter(Painter) {
    // Captions such as "+M" and the tape's columns read left to right whatever the language; a painter
    // otherwise takes the application's direction.
    FPainter.setLayoutDirection(Qt::LeftToRight);
}

void TQtCanvas::SetFont(const TFont& Font) {
    FPainter.setFont(ToQFont(Font));
    FFontColor = Font.Color();
}

void TQtCanvas::FillRect(const TRect& R) {
    if (R.Width() > 0 && R.Height() > 0) {
        FPainter.fillRect(QRect(R.Left, R.Top, R.Width(), R.Height()), ResolveColor(FBrushColor));
    }
}

void TQtCanvas::TextOut(std::int32_t X, std::int32_t Y, std::string_view Text) {
    const QString S = ToQString(Text);
    const QFontMetrics M(FPainter.font());
    const int Width = M.horizontalAdvance(S);
    if (Width > 0) {
        FPainter.fillRect(QRect(X, Y, Width, M.height()), ResolveColor(FBrushColor));
        FPainter.setPen(ResolveColor(FFontColor, TColorUse::Ink));
        FPainter.drawText(X, Y + M.ascent(), S);
    }
    FPenPos = {X + Width, Y};
}

void TQtCanvas::TextOutScaled(std::int32_t X, std::int32_t Y, std::string_view Text, std::int32_t Width) {
    const QString S = ToQString(Text);
    const QFontMetrics M(FPainter.font());
    const int Natural = M.horizontalAdvance(S);
    if (Natural > 0 && Width > 0) {
        FPainter.fillRect(QRect(X, Y, Width, M.height()), ResolveColor(FBrushColor));
        FPainter.save();
        FPainter.translate(X, Y + M.ascent());
        FPainter.scale(static_cast<qreal>(Width) / Natural, 1.0);
        FPainter.setPen(ResolveColor(FFontColor, TColorUse::Ink));
        FPainter.drawText(0, 0, S);
        FPainter.restore();
    }
    FPenPos = {X + std::max(Width, 0), Y};
}

std::int32_t TQtCanvas::TextWidth(std::string_view Text) const {
    return QFontMetrics(FPainter.font()).horizontalAdvance(ToQString(Text));
}

void TQtCanvas::DrawTextCentered(const TRect& R, std::string_view Text) {
    const QString S = ToQString(Text);
    const QFontMetrics M(FPainter.font());
    // Integer centring as the single-line text drawing does, so a rectangle moved by one pixel moves the
    // text by exactly one pixel.
    const int X = (R.Left + R.Right - M.horizontalAdvance(S)) / 2;
    const int Y = R.Top + R.Height() / 2 - M.height() / 2;
    FPainter.save();
    FPainter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
    FPainter.setPen(ResolveColor(FFontColor, TColorUse::Ink));
    FPainter.drawText(X, Y + M.ascent(), S);
    FPainter.restore();
}

void TQtCanvas::DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) {
    const TEdgeColors C = EdgeColors[Edge & 0xFu];
    const bool Left = (Flags & BF_LEFT) != 0;
    const bool Top = (Flags & BF_TOP) != 0;
    const bool Right = (Flags & BF_RIGHT) != 0;
    const bool Bottom = (Flags & BF_BOTTOM) != 0;
    TRect In = R;

    // Drawn on device pixels: the rectangle's sides land on pixel boundaries and each ring is the same whole
    // number of device pixels wide, so that at 1.25, 1.5 or 2 every key's bevel has the same width.
    // A key is drawn ring by ring on rectangles a pixel apart; each of those stays a whole number of line
    // widths from the first one's sides, which alone are rounded to the grid (rounding each on its own would
    // leave a line two device pixels wide here and a gap there).
    const TDeviceGrid Grid(FPainter);
    const int W = Grid.LineWidth;
    const auto Near = [](int A, int B) { return std::abs(A - B) <= 2; };
    if (!(FAnchored && Grid.Device == FAnchorTransform && Near(In.Left, FAnchor.Left) && Near(In.Top, FAnchor.Top) &&
          Near(In.Right, FAnchor.Right) && Near(In.Bottom, FAnchor.Bottom))) {
        FAnchored = true;
        FAnchorTransform = Grid.Device;
        FAnchor = In;
        FAnchorDevice = {Grid.X(In.Left), Grid.Y(In.Top), Grid.X(In.Right), Grid.Y(In.Bottom)};
    }
    const int DL = FAnchorDevice.Left + (In.Left - FAnchor.Left) * W;
    const int DT = FAnchorDevice.Top + (In.Top - FAnchor.Top) * W;
    const int DR = FAnchorDevice.Right - (FAnchor.Right - In.Right) * W;
    const int DB = FAnchorDevice.Bottom - (FAnchor.Bottom - In.Bottom) * W;
    FPainter.save();
    Grid.DrawInDevicePixels(FPainter);
    const auto Line = [this](TColor Color, int L, int T, int Rt, int B) {
        if (Color != None && Rt > L && B > T) {
            FPainter.fillRect(QRect(L, T, Rt - L, B - T), ResolveColor(Color));
        }
    };
    // Outer ring: top-left first, then bottom-right over the two shared corners.
    if (Top) {
        Line(C.LTOuter, DL, DT, DR, DT + W);
    }
    if (Left) {
        Line(C.LTOuter, DL, DT, DL + W, DB);
    }
    if (Bottom) {
        Line(C.RBOuter, DL, DB - W, DR, DB);
    }
    if (Right) {
        Line(C.RBOuter, DR - W, DT, DR, DB);
    }
    // Inner ring, one line inside, leaving the outer ring's corners alone.
    const int L1 = DL + (Left ? W : 0);
    const int T1 = DT + (Top ? W : 0);
    const int R1 = DR - (Right ? W : 0);
    const int B1 = DB - (Bottom ? W : 0);
    if (Top) {
        Line(C.LTInner, L1, DT + W, R1, DT + 2 * W);
    }
    if (Left) {
        Line(C.LTInner, DL + W, T1, DL + 2 * W, B1);
    }
    if (Bottom) {
        Line(C.RBInner, L1, DB - 2 * W, R1, DB - W);
    }
    if (Right) {
        Line(C.RBInner, DR - 2 * W, T1, DR - W, B1);
    }

    const int Add = (C.LTOuter != None || C.RBOuter != None ? 1 : 0) + (C.LTInner != None || C.RBInner != None ? 1 : 0);
    if ((Flags & BF_MIDDLE) != 0) {
        Line(clBtnFace, DL + (Left ? Add * W : 0), DT + (Top ? Add * W : 0), DR - (Right ? Add * W : 0),
             DB - (Bottom ? Add * W : 0));
    }
    FPainter.restore();
    if (Left) {
        In.Left += Add;
    }
    if (Top) {
        In.Top += Add;
    }
    if (Right) {
        In.Right -= Add;
    }
    if (Bottom) {
        In.Bottom -= Add;
    }
    if ((Flags & BF_ADJUST) != 0) {
        R = In;
    }
}

void TQtCanvas::FrameRect(const TRect& R, TColor Color) {
    if (R.Width() <= 0 || R.Height() <= 0) {
        return;
    }
    const TDeviceGrid Grid(FPainter);
    const int W = Grid.LineWidth;
    const int DL = Grid.X(R.Left);
    const int DT = Grid.Y(R.Top);
    const int DR = Grid.X(R.Right);
    const int DB = Grid.Y(R.Bottom);
    const QColor Line = ResolveColor(Color, TColorUse::Frame);
    FPainter.save();
    Grid.DrawInDevicePixels(FPainter);
    FPainter.fillRect(QRect(DL, DT, DR - DL, std::min(W, DB - DT)), Line);
    FPainter.fillRect(QRect(DL, std::max(DB - W, DT), DR - DL, std::min(W, DB - DT)), Line);
    FPainter.fillRect(QRect(DL, DT, std::min(W, DR - DL), DB - DT), Line);
    FPainter.fillRect(QRect(std::max(DR - W, DL), DT, std::min(W, DR - DL), DB - DT), Line);
    FPainter.restore();
}

void TQtCanvas::DrawFocusRect(const TRect& R) {
    if (R.Width() <= 0 || R.Height() <= 0) {
        return;
    }
    // A look that asks for it (high contrast) gets a solid frame of its own width and colour, inside R.
    if (const TFocusStyle Style = LookFocusStyle(ActiveLook()); Style.Width > 1) {
        const QColor Line = QColor::fromRgb(static_cast<QRgb>(0xFF000000u | Style.Color));
        const int W = std::min({Style.Width, R.Width(), R.Height()});
        FPainter.fillRect(QRect(R.Left, R.Top, R.Width(), W), Line);
        FPainter.fillRect(QRect(R.Left, R.Bottom - W, R.Width(), W), Line);
        FPainter.fillRect(QRect(R.Left, R.Top, W, R.Height()), Line);
        FPainter.fillRect(QRect(R.Right - W, R.Top, W, R.Height()), Line);
        return;
    }
    // Every other pixel of the frame, on a checkerboard fixed to the surface, inverted by XOR with white so
    // that a second call restores the pixels; each pixel is touched once.
    FPainter.save();
    FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor White(255, 255, 255);
    const auto Dot = [&](int X, int Y) {
        if (((X + Y) & 1) == 0) {
            FPainter.fillRect(QRect(X, Y, 1, 1), White);
        }
    };
    for (int X = R.Left; X < R.Right; ++X) {
        Dot(X, R.Top);
        if (R.Bottom - 1 > R.Top) {
            Dot(X, R.Bottom - 1);
        }
    }
    for (int Y = R.Top + 1; Y < R.Bottom - 1; ++Y) {
        Dot(R.Left, Y);
        if (R.Right - 1 > R.Left) {
            Dot(R.Right - 1, Y);
        }
    }
    FPainter.restore();
}

} // namespace numvane
