// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"
#include "core/display_text.h"

namespace numvane {

// What press processing needs of the control that hosts it. The widget implements it over Qt;
// tests and the command-line tool implement it with plain objects.
class TCalculatorHost {
public:
    virtual ~TCalculatorHost() = default;

    // The control's window exists; until it does, presses and resets do nothing.
    virtual bool HasWindow() const = 0;
    // The control has the keyboard focus.
    virtual bool Focused() const = 0;
    // The primary mouse button is down at this moment.
    virtual bool PrimaryMouseButtonDown() const = 0;
    // Have one key's cell drawn again (no erase).
    virtual void InvalidateKey(TCalculatorButton Button) = 0;
    // Paint what is invalid now.
    virtual void RepaintNow() = 0;
    // One short warning sound; it cannot fail (ShowError relies on it).
    virtual void Beep() noexcept = 0;
    // The display panel's window exists.
    virtual bool DisplayHasWindow() const = 0;
    // The display panel's text is now Display's (told only while the panel has a window; an own text set
    // again unchanged is not told). Display belongs to the core and always answers the current text: keep a
    // reference and read the part needed when it is needed; a long entry is never copied into a host per
    // digit. A failure counts as a failure to set the text (ShowError follows).
    virtual void DisplayChanged(const TDisplayText& Display) = 0;
    // The locale's decimal separator, one character.
    virtual char DecimalSeparator() const = 0;
    // The memory changed between zero and non-zero or value: lay the keys out again and repaint all.
    virtual void MemoryChanged() = 0;
};

} // namespace numvane
