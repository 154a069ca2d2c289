// SPDX-License-Identifier: MIT
// Painting and the reactions to colour and font changes.
#include "calc_panel.h"
#include "control/calculator.h"
#include "control/tape_list_view.h"
#include "core/calculator_core.h"
#include "key_drawing.h"
#include "platform/qt_canvas.h"
#include "tape/tape.h"

#include <QPaintEvent>
#include <QPainter>

namespace numvane {

void TCustomCalculator::paintEvent(QPaintEvent* Event) {
    FPending -= Event->region();
    QPainter Painter(this);
    if (FBorderWidth > 0) {
        TQtCanvas Canvas(Painter);
        TRect R{0, 0, width(), height()};
        // The face goes under the border too: the border lies on device pixels, the client on logical ones,
        // and at a fractional scale a pixel between them would otherwise keep what was there before.
        Canvas.SetBrushColor(clBtnFace);
        Canvas.FillRect(R);
        if (FFlatBorder) {
            Canvas.FrameRect(R, clBlack);
            R = InflateRect(R, -1, -1);
        }
        if (FClientEdge) {
            Canvas.DrawEdge(R, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        }
    }
    // Clipped to what is to be painted (the system clips there anyway), so that Paint can skip the rest.
    const QRect Client = ClientRect();
    Painter.setClipRect(Client.intersected(Event->rect()), Qt::IntersectClip);
    Painter.translate(Client.topLeft());
    Paint(Painter);
}

void TCustomCalculator::Paint(QPainter& Painter) {
    TQtCanvas Canvas(Painter);
    Canvas.SetFont(FFont);
    const QRect Client = ClientRect();
    Canvas.SetBrushColor(clBtnFace);
    Canvas.FillRect({0, 0, Client.width(), Client.height()});
    FPanel->SetCtl3DStyle(FCtl3D);
    const QRect Clip = Painter.hasClipping() ? Painter.clipBoundingRect().toAlignedRect()
                                             : QRect(0, 0, Client.width(), Client.height());
    const TRect Area{Clip.left(), Clip.top(), Clip.right() + 1, Clip.bottom() + 1};
    PaintKeys(Canvas, FCells, *FColors, Core().PressedButton(), Core().Engine().MemoryValue() == 0, Focused(), &Area);
}

void TCustomCalculator::ColorsChanged() {
    if (FPanel != nullptr) {
        FPanel->SetColor(FColors->Display());
        FPanel->SetTextColor(FColors->DisplayTextColor());
        if (!FLoading) {
            // A real change runs FontChanged at once.
            FFont.SetColor(FColors->DisplayTextColor());
        }
    }
    if (FMachine) {
        Tape().SetColor(FColors->Display());
    }
    Invalidate();
}

void TCustomCalculator::FontChanged() {
    if (!FLoading && FPanel != nullptr && FColors) {
        FPanel->SetColor(FColors->Display());
        // The font colour becomes the display text colour without a notification and without turning
        // the scheme custom; the panel shows the new colour at once.
        FColors->StoreDisplayTextColor(FFont.Color());
        FPanel->SetTextColor(FColors->DisplayTextColor());
    }
    UpdateLayout();
    Invalidate();
}

void TCustomCalculator::TapeFontChanged() {
    if (FListView == nullptr) {
        DisplayFontChanged();
        return;
    }
    // Once the list exists a change passes only while the tape is shown; a hidden tape keeps it in
    // TapeFont alone, also when it is shown later.
    if (FMachine && Tape().Visible()) {
        FListView->SetListFont(FTapeFont);
        DisplayFontChanged();
    }
}

void TCustomCalculator::DisplayFontChanged() {
    if (FPanel != nullptr) {
        FPanel->SetPanelFont(FTapeFont);
    }
}

} // namespace numvane
