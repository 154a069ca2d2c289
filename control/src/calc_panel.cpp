#include "calc_panel.h"

#include "calculator_accessible.h"
#include "control/calculator.h"
#include "platform/qt_canvas.h"
#include "platform/system_colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace numvane {

TCalcPanel::TCalcPanel(TCustomCalculator& Owner) : QWidget(&Owner), FOwner(Owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void TCalcPanel::SetCaption(std::string Value) {
    if (Value != FCaption) {
        FCaption = std::move(Value);
        update();
        if (AccessibilityActive()) {
            AccessibleDisplayChanged(*this);
        }
    }
}

void TCalcPanel::SetPanelFont(const TFont& Value) {
    if (!FFont.SameAs(Value)) {
        FFont.Assign(Value);
        update();
    }
}

void TCalcPanel::SetTextColor(TColor Value) {
    if (Value != FFont.Color()) {
        FFont.SetColor(Value);
        update();
    }
}

void TCalcPanel::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        update();
    }
}

void TCalcPanel::SetCtl3DStyle(bool Value) {
    if (Value != FCtl3DStyle) {
        FCtl3DStyle = Value;
        update();
    }
}

void TCalcPanel::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    TQtCanvas Canvas(Painter);
    TRect R{0, 0, width(), height()};
    if (FCtl3DStyle) {
        // A lowered bevel two pixels wide: shadow along top and left, highlight along bottom and right.
        for (int Ring = 0; Ring < 2; ++Ring) {
            Canvas.SetBrushColor(clBtnShadow);
            Canvas.FillRect({R.Left, R.Top, R.Right, R.Top + 1});
            Canvas.FillRect({R.Left, R.Top, R.Left + 1, R.Bottom});
            Canvas.SetBrushColor(clBtnHighlight);
            Canvas.FillRect({R.Left, R.Bottom - 1, R.Right, R.Bottom});
            Canvas.FillRect({R.Right - 1, R.Top + 1, R.Right, R.Bottom});
            R = InflateRect(R, -1, -1);
        }
    } else {
        // The paper goes under the frame too, so that no pixel is left between them at a fractional scale.
        Canvas.SetBrushColor(FColor);
        Canvas.FillRect(R);
        Canvas.FrameRect(R, clBlack);
        R = InflateRect(R, -1, -1);
    }
    Canvas.SetBrushColor(FColor);
    Canvas.FillRect(R);
    if (R.Width() > 0 && R.Height() > 0 && !FCaption.empty()) {
        Painter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()));
        Painter.setLayoutDirection(Qt::LeftToRight);
        Painter.setFont(ToQFont(FFont));
        Painter.setPen(ResolveColor(FFont.Color(), TColorUse::Ink));
        Painter.drawText(QRect(R.Left, R.Top, R.Width(), R.Height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString::fromLatin1(FCaption.data(), static_cast<qsizetype>(FCaption.size())));
    }
}

void TCalcPanel::mousePressEvent(QMouseEvent* Event) {
    FOwner.setFocus(Qt::MouseFocusReason);
    Event->accept();
}

} // namespace numvane
