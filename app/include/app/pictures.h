// SPDX-License-Identifier: MIT
#pragma once

#include "platform/look.h"

#include <QPixmap>
#include <QSize>
#include <string_view>

namespace numvane {

// A picture drawn for the device pixel ratio and the look it is shown in, so that it stays sharp at any scale
// factor and takes the look's colours; or a fixed pixmap, shown as it is whatever the ratio and the look.
class TPicture {
public:
    using TRender = QPixmap (*)(qreal DevicePixelRatio, TLook Look);

    TPicture() = default;
    // A fixed picture of Fixed's size.
    explicit TPicture(QPixmap Fixed);
    // A picture of Size logical pixels that Render draws for each ratio and look.
    TPicture(TRender Render, QSize Size);

    bool IsNull() const { return FSize.isEmpty(); }
    // The size in logical pixels.
    QSize Size() const { return FSize; }
    // The pixmap for DevicePixelRatio and Look, its device pixel ratio set; drawn on the first call for each
    // pair and kept until another pair is asked for.
    const QPixmap& Pixmap(qreal DevicePixelRatio, TLook Look) const;

private:
    TRender FRender = nullptr;
    QSize FSize;
    mutable QPixmap FPixmap;
    mutable qreal FRatio = 0;
    mutable TLook FLook = TLook::Classic;
};

// The caption strip's picture, 196 x 33: the program's name in dark lettering on a light panel centred on navy
// (light lettering on a dark panel in the dark look). At the ratio 1 it is the stored picture (recoloured for
// the dark look); at any other ratio it is drawn on device pixels, the name with the font.
QPixmap CaptionGlyphPicture(qreal DevicePixelRatio = 1, TLook Look = TLook::Classic);
// The close picture, 29 x 22: a small calculator with display bar and keys, framed in blue; each of its
// rectangles lands on whole device pixels at any ratio.
QPixmap ClosePicture(qreal DevicePixelRatio = 1, TLook Look = TLook::Classic);
// The program's icon, 32 x 32: a printing calculator with a paper roll.
QPixmap NumvaneIconPicture();

// The colours of the caption strip's name panel in a look: strip, panel, its light and dark edges, lettering.
struct TCaptionGlyphColors {
    TRgb Strip, Panel, LightEdge, DarkEdge, Lettering;
};
TCaptionGlyphColors CaptionGlyphColors(TLook Look);

// The picture a form description names (CaptionGlyph, ClosePicture, NumvaneIcon, under the case rule of names);
// false for another name.
bool PictureByName(std::string_view Name, TPicture& Picture);

} // namespace numvane
