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
    const QString S = ToQString(Text);
    const QFontMetrics M(FPainter.font());
    const int Width = M.horizontalAdvance(S);
    if (Width > 0) {
        FPainter.fillRect(QRect(X, Y, Width, M.height()), ResolveColor(FBrushColor));
        FPainter.setPen(ResolveColor(FFontColor));
        FPainter.drawText(X, Y + M.ascent(), S);
    }
    FPenPos = {X + Width, Y};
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
    FPainter.setPen(ResolveColor(FFontColor));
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

    const auto Line = [this](TColor Color, int L, int T, int Rt, int B) {
        if (Color != None && Rt > L && B > T) {
            FPainter.fillRect(QRect(L, T, Rt - L, B - T), ResolveColor(Color));
        }
    };
    // Outer ring: top-left first, then bottom-right over the two shared corners.
    if (Top) {
        Line(C.LTOuter, In.Left, In.Top, In.Right, In.Top + 1);
    }
    if (Left) {
        Line(C.LTOuter, In.Left, In.Top, In.Left + 1, In.Bottom);
    }
    if (Bottom) {
        Line(C.RBOuter, In.Left, In.Bottom - 1, In.Right, In.Bottom);
    }
    if (Right) {
        Line(C.RBOuter, In.Right - 1, In.Top, In.Right, In.Bottom);
    }
    // Inner ring, one pixel inside, leaving the outer ring's corners alone.
    const int L1 = In.Left + (Left ? 1 : 0);
    const int T1 = In.Top + (Top ? 1 : 0);
    const int R1 = In.Right - (Right ? 1 : 0);
    const int B1 = In.Bottom - (Bottom ? 1 : 0);
    if (Top) {
        Line(C.LTInner, L1, In.Top + 1, R1, In.Top + 2);
    }
    if (Left) {
        Line(C.LTInner, In.Left + 1, T1, In.Left + 2, B1);
    }
    if (Bottom) {
        Line(C.RBInner, L1, In.Bottom - 2, R1, In.Bottom - 1);
    }
    if (Right) {
        Line(C.RBInner, In.Right - 2, T1, In.Right - 1, B1);
    }

    const int Add = (C.LTOuter != None || C.RBOuter != None ? 1 : 0) + (C.LTInner != None || C.RBInner != None ? 1 : 0);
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
    if ((Flags & BF_MIDDLE) != 0) {
        Line(clBtnFace, In.Left, In.Top, In.Right, In.Bottom);
    }
    if ((Flags & BF_ADJUST) != 0) {
        R = In;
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
