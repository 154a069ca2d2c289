// SPDX-License-Identifier: MIT
#pragma once

#include "core/canvas.h"
#include "core/color.h"

#include <cstdint>

namespace numvane {

// The list that shows the tape's lines, as the tape sees it. The control implements it with a
// scroll area that asks the tape to draw each visible row; without a view the tape runs headless.
class TTapeView {
public:
    virtual ~TTapeView() = default;

    virtual bool HasWindow() const = 0;
    virtual void SetVisible(bool Visible) = 0;
    virtual void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) = 0;
    virtual std::int32_t Top() const = 0;
    virtual std::int32_t Width() const = 0;
    virtual std::int32_t Height() const = 0;
    virtual void SetHeight(std::int32_t Height) = 0;
    virtual std::int32_t ClientHeight() const = 0;
    virtual void SetColor(TColor Color) = 0;
    // Height in pixels of the text " 0123456789" in the list's font.
    virtual std::int32_t SampleTextHeight() const = 0;
    // Asks for a top row; the view limits it to its scroll range (a negative request changes nothing).
    virtual void SetTopIndex(std::int32_t Index) = 0;
    // The tape's selected line changed (TCalcTape::Selected): redraw the rows it left and reached.
    virtual void SelectionChanged() = 0;
    // The number of lines or their texts changed: update the scroll range and repaint. The view reads
    // them with TCalcTape::LineCount and TCalcTape::Line, and draws a row with ListBoxDrawItem.
    virtual void LinesChanged() = 0;
};

} // namespace numvane
