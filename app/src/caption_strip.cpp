// SPDX-License-Identifier: MIT
#include "app/caption_strip.h"

#include "platform/system_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace numvane {

// Marks the strip as painting every pixel itself, which paintEvent does by filling the whole
// rectangle first, so Qt does not clear the background before each paint.
TCaptionStrip::TCaptionStrip(QWidget* Parent) : QWidget(Parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The strip and its pictures keep their places in a right-to-left language.
    setLayoutDirection(Qt::LeftToRight);
}

// Repaints only when the colour really changes; setting the same colour again costs nothing.
void TCaptionStrip::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        update();
    }
}

// Unlike SetColor, there is no comparison here: every call stores the picture and repaints.
void TCaptionStrip::SetGlyph(const TPicture& Value) {
    FGlyph = Value;
    update();
}

// Fills the strip with the resolved colour, then tiles the glyph over it at the screen's device
// pixel ratio, so a glyph smaller than the strip repeats across it.
void TCaptionStrip::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), ResolveColor(FColor));
    if (!FGlyph.IsNull()) {
        Painter.drawTiledPixmap(rect(), FGlyph.Pixmap(devicePixelRatioF(), ActiveLook()));
    }
}

// Only a left press starts a move, and only when FFormDrag is set.
void TCaptionStrip::mousePressEvent(QMouseEvent* Event) {
    QWidget::mousePressEvent(Event);
    if (Event->button() != Qt::LeftButton || !FFormDrag) {
        return;
    }
    QWidget* Form = window();
    QWindow* Handle = Form->windowHandle();
    if (Handle != nullptr && Handle->startSystemMove()) {
        return;
    }
    // No window manager to move us (or none that offers it): follow the mouse ourselves.
    FDragging = true;
    // Keeps the offset from the pointer to the window's corner: a window at (100,50) pressed at
    // (130,60) gives (-30,-10), so the grabbed point stays under the pointer.
    FGrabOffset = Form->pos() - Event->globalPosition().toPoint();
}

void TCaptionStrip::mouseMoveEvent(QMouseEvent* Event) {
    if (FDragging) {
        window()->move(Event->globalPosition().toPoint() + FGrabOffset);
        return;
    }
    QWidget::mouseMoveEvent(Event);
}

void TCaptionStrip::mouseReleaseEvent(QMouseEvent* Event) {
    if (FDragging && Event->button() == Qt::LeftButton) {
        FDragging = false;
        // Moves once more on release, so the window ends where the button was let go.
        window()->move(Event->globalPosition().toPoint() + FGrabOffset);
        return;
    }
    QWidget::mouseReleaseEvent(Event);
}

} // namespace numvane
