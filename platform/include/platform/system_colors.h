#pragma once

#include "core/color.h"

#include <QColor>

class QPalette;

namespace numvane {

// The QColor for Color: RGB colours as they are, system colours from the application palette
// (window and window text are the palette's base and text roles, button face the button role,
// shadow the dark role, dark shadow the shadow role, highlight the light role, light the midlight role).
QColor ResolveColor(TColor Color);
// The same against a given palette.
QColor ResolveColor(TColor Color, const QPalette& Palette);

} // namespace numvane
