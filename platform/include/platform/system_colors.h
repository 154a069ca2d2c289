// SPDX-License-Identifier: MIT
#pragma once

#include "core/color.h"
#include "platform/look.h"

#include <QColor>

class QPalette;

namespace numvane {

// The QColor that Color shows as in the active look when used as Use (see LookColor): system colours from
// the look's own table, never from the desktop's palette.
QColor ResolveColor(TColor Color, TColorUse Use = TColorUse::Fill);

// The look our drawing resolves colours through; Classic until ApplyLook says otherwise.
TLook ActiveLook();

// Makes Look the active one: the control's and the form's drawing resolve through it, and the application's
// palette (menus, dialogs, tooltips, scroll bars) becomes LookPalette(Look). Widgets that exist repaint.
// Call it once before the first window is made, and again whenever the user chooses another look.
void ApplyLook(TLook Look);

// The complete palette of Look for the widgets Qt draws: every role of every group is set, so nothing is
// taken from the desktop's palette.
QPalette LookPalette(TLook Look);

// Whether a palette is a dark one: its window text is lighter than its window.
bool IsDarkPalette(const QPalette& Palette);

} // namespace numvane
