// SPDX-License-Identifier: MIT
#include "calc_panel.h"

#include "calculator_accessible.h"
#include "control/calculator.h"
#include "platform/qt_canvas.h"
#include "platform/system_colors.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstddef>

namespace numvane {

TCalcPanel::TCalcPanel(TCustomCalculator& Owner) : QWidget(&Owner), FOwner(Owner) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

std::string TCalcPanel::Caption() const {
    return FDisplay != nullptr && !FDisplay->Empty() ? FDisplay->ToString() : FCaption;
}

void TCalcPanel::SetDisplay(const TDisplayText* Display, bool Repaint) {
    FDisplay = Display;
    if (Repaint) {
        Changed();
    }
}

void TCalcPanel::Changed() {
    update();
    if (AccessibilityActive()) {
        AccessibleDisplayChanged(*this);
    }
}

void TCalcPanel::SetCaption(std::string Value) {
    if (Value != FCaption) {
        FCaption = std::move(Value);
        Changed();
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

void TCalcPanel::SetProgress(double Value) {
    const double Clamped = Value < 0 ? -1 : std::min(Value, 1.0);
    if (Clamped != FProgress) {
        FProgress = Clamped;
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
    if (R.Width() <= 0 || R.Height() <= 0) {
        return;
    }
    const QFont Font = ToQFont(FFont);
    QString Text;
    if (FDisplay != nullptr && !FDisplay->Empty()) {
        // A number too wide for the panel is drawn rounded, or with a mark where digits are hidden, never cut
        // off at the edge, where it would read as another number.
        const qreal CharWidth = std::max(QFontMetricsF(Font).horizontalAdvance(QLatin1Char('0')), qreal{1});
        const std::string Fitted = FDisplay->Fitted(static_cast<std::size_t>(R.Width() / CharWidth));
        Text = QString::fromUtf8(Fitted.data(), static_cast<qsizetype>(Fitted.size()));
    } else {
        // No character is narrower than a pixel: the text's first width + 1 characters are all that can show.
        const auto Visible = static_cast<std::size_t>(R.Width()) + 1;
        const std::string Caption = FCaption.substr(0, Visible);
        Text = QString::fromLatin1(Caption.data(), static_cast<qsizetype>(Caption.size()));
    }
    if (!Text.isEmpty()) {
        Painter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()));
        Painter.setLayoutDirection(Qt::LeftToRight);
        Painter.setFont(Font);
        Painter.setPen(ResolveColor(FFont.Color(), TColorUse::Ink));
        Painter.drawText(QRect(R.Left, R.Top, R.Width(), R.Height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Text);
    }
    if (FProgress >= 0 && R.Width() > 0 && R.Height() > 0) {
        // A paste being typed: the part typed as a bar in the ink's colour along the bottom, at least a
        // pixel so that it shows from the start.
        const int Bar = std::min(2, R.Height());
        const int Done = std::max(1, static_cast<int>(FProgress * R.Width()));
        Painter.setClipping(false);
        Painter.fillRect(QRect(R.Left, R.Bottom - Bar, Done, Bar), ResolveColor(FFont.Color(), TColorUse::Ink));
    }
}

void TCalcPanel::mousePressEvent(QMouseEvent* Event) {
    FOwner.setFocus(Qt::MouseFocusReason);
    Event->accept();
}

} // namespace numvane
