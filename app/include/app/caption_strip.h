// SPDX-License-Identifier: MIT
#pragma once

#include "app/pictures.h"
#include "core/color.h"

#include <QPoint>
#include <QWidget>

namespace numvane {

// Stands in for the title bar of a borderless window: paints its Glyph tiled from the top-left over its
// whole area (drawn for the screen's scale factor and the active look), always laid out left to right, and a left press
// on it moves the window with the mouse (the window system's own move where it offers one, else the strip follows the
// mouse itself until the button is released).
class TCaptionStrip : public QWidget {
    Q_OBJECT

public:
    explicit TCaptionStrip(QWidget* Parent = nullptr);

    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Whether a left press moves the window.
    bool FormDrag() const { return FFormDrag; }
    void SetFormDrag(bool Value) { FFormDrag = Value; }
    const TPicture& Glyph() const { return FGlyph; }
    void SetGlyph(const TPicture& Value);

    // True while the strip moves the window itself (no window-system move was available).
    bool Dragging() const { return FDragging; }

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TColor FColor = clBtnFace;
    bool FFormDrag = false;
    TPicture FGlyph;
    bool FDragging = false;
    // The window's top-left relative to the mouse while the strip moves it.
    QPoint FGrabOffset;
};

} // namespace numvane
