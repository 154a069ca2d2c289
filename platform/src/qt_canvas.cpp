#include "platform/qt_canvas.h"

#include "platform/system_colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QString>
#include <array>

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

} // namespace

TQtCanvas::TQtCanvas(QPainter& Painter) : FPainter(Painter) {}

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
    const QString s = ToQString(Text);
    const QFontMetrics m(FPainter.font());
    const int width = m.horizontalAdvance(s);
    if (width > 0) {
        FPainter.fillRect(QRect(X, Y, width, m.height()), ResolveColor(FBrushColor));
        FPainter.setPen(ResolveColor(FFontColor));
        FPainter.drawText(X, Y + m.ascent(), s);
    }
    FPenPos = {X + width, Y};
}

void TQtCanvas::DrawTextCentered(const TRect& R, std::string_view Text) {
    const QString s = ToQString(Text);
    const QFontMetrics m(FPainter.font());
    // Integer centring as the single-line text drawing does, so a rectangle moved by one pixel moves the
    // text by exactly one pixel.
    const int x = (R.Left + R.Right - m.horizontalAdvance(s)) / 2;
    const int y = R.Top + R.Height() / 2 - m.height() / 2;
    FPainter.save();
    FPainter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
    FPainter.setPen(ResolveColor(FFontColor));
    FPainter.drawText(x, y + m.ascent(), s);
    FPainter.restore();
}

void TQtCanvas::DrawEdge(TRect& R, std::uint32_t Edge, std::uint32_t Flags) {
    const TEdgeColors c = EdgeColors[Edge & 0xFu];
    const bool left = (Flags & BF_LEFT) != 0;
    const bool top = (Flags & BF_TOP) != 0;
    const bool right = (Flags & BF_RIGHT) != 0;
    const bool bottom = (Flags & BF_BOTTOM) != 0;
    TRect in = R;

    const auto line = [this](TColor Color, int L, int T, int Rt, int B) {
        if (Color != None && Rt > L && B > T) {
            FPainter.fillRect(QRect(L, T, Rt - L, B - T), ResolveColor(Color));
        }
    };
    // Outer ring: top-left first, then bottom-right over the two shared corners.
    if (top) {
        line(c.LTOuter, in.Left, in.Top, in.Right, in.Top + 1);
    }
    if (left) {
        line(c.LTOuter, in.Left, in.Top, in.Left + 1, in.Bottom);
    }
    if (bottom) {
        line(c.RBOuter, in.Left, in.Bottom - 1, in.Right, in.Bottom);
    }
    if (right) {
        line(c.RBOuter, in.Right - 1, in.Top, in.Right, in.Bottom);
    }
    // Inner ring, one pixel inside, leaving the outer ring's corners alone.
    const int l1 = in.Left + (left ? 1 : 0);
    const int t1 = in.Top + (top ? 1 : 0);
    const int r1 = in.Right - (right ? 1 : 0);
    const int b1 = in.Bottom - (bottom ? 1 : 0);
    if (top) {
        line(c.LTInner, l1, in.Top + 1, r1, in.Top + 2);
    }
    if (left) {
        line(c.LTInner, in.Left + 1, t1, in.Left + 2, b1);
    }
    if (bottom) {
        line(c.RBInner, l1, in.Bottom - 2, r1, in.Bottom - 1);
    }
    if (right) {
        line(c.RBInner, in.Right - 2, t1, in.Right - 1, b1);
    }

    const int add = (c.LTOuter != None || c.RBOuter != None ? 1 : 0) + (c.LTInner != None || c.RBInner != None ? 1 : 0);
    if (left) {
        in.Left += add;
    }
    if (top) {
        in.Top += add;
    }
    if (right) {
        in.Right -= add;
    }
    if (bottom) {
        in.Bottom -= add;
    }
    if ((Flags & BF_MIDDLE) != 0) {
        line(clBtnFace, in.Left, in.Top, in.Right, in.Bottom);
    }
    if ((Flags & BF_ADJUST) != 0) {
        R = in;
    }
}

void TQtCanvas::DrawFocusRect(const TRect& R) {
    if (R.Width() <= 0 || R.Height() <= 0) {
        return;
    }
    // Every other pixel of the frame, on a checkerboard fixed to the surface, inverted by XOR with white so
    // that a second call restores the pixels; each pixel is touched once.
    FPainter.save();
    FPainter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor white(255, 255, 255);
    const auto dot = [&](int X, int Y) {
        if (((X + Y) & 1) == 0) {
            FPainter.fillRect(QRect(X, Y, 1, 1), white);
        }
    };
    for (int x = R.Left; x < R.Right; ++x) {
        dot(x, R.Top);
        if (R.Bottom - 1 > R.Top) {
            dot(x, R.Bottom - 1);
        }
    }
    for (int y = R.Top + 1; y < R.Bottom - 1; ++y) {
        dot(R.Left, y);
        if (R.Right - 1 > R.Left) {
            dot(R.Right - 1, y);
        }
    }
    FPainter.restore();
}

} // namespace numvane
