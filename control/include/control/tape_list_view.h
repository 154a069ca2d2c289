// SPDX-License-Identifier: MIT
#pragma once

#include "core/color.h"
#include "platform/font.h"
#include "tape/tape_view.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <cstdint>
#include <functional>

namespace numvane {

class TCalcTape;
class TCustomCalculator;

// The tape's list: fixed 16-pixel rows under a vertical scroll bar, painting only the rows in view by
// asking the tape to draw each (row = scroll value + y / 16). It keeps no per-line state, so a tape of
// a million lines costs what a short one does. Not a tab stop: clicks select a row and hand the focus
// back to the calculator.
class TTapeListView final : public QAbstractScrollArea, public TTapeView {
    Q_OBJECT

public:
    static constexpr std::int32_t RowHeight = 16;

    TTapeListView(TCustomCalculator& Owner, TCalcTape& Tape);

    // The tape is going away: paint and clicks no longer reach it.
    void DetachTape() { FTape = nullptr; }
    // The tape whose lines the list shows; nullptr once detached.
    TCalcTape* Tape() const { return FTape; }

    const TFont& ListFont() const { return FListFont; }
    // Takes a copy of Value and raises OnListFontChange (the calculator's display-font reaction).
    void SetListFont(const TFont& Value);
    std::function<void()> OnListFontChange;

    // Flat one-pixel border when off, sunken 2-pixel edge when on (the calculator's Ctl3D).
    void SetCtl3DStyle(bool Value);
    TColor Color() const { return FColor; }
    std::int32_t TopIndex() const;
    // Rows that fit the list whole.
    std::int32_t FullRows() const;
    // The tape's selected line (see TCalcTape::Selected), -1 for none or once the tape is detached.
    std::int32_t SelectedIndex() const;
    void SetSelectedIndex(std::int32_t Index);
    // The row under a viewport point, or -1 above the first or past the last line.
    std::int32_t RowAt(std::int32_t Y) const;
    // Scrolls as the scroll bar's Action does (a page, the top, the end); the lines and the selection stay.
    void Scroll(QAbstractSlider::SliderAction Action);
    // While held (a paste being typed), new lines and scrolls are only noted; Flush, and the end of the
    // hold, set the scroll range and position once and repaint.
    void SetHeld(bool Value);
    void Flush();

    // TTapeView
    bool HasWindow() const override;
    void SetVisible(bool Visible) override;
    void SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) override;
    std::int32_t Top() const override;
    std::int32_t Width() const override { return width(); }
    std::int32_t Height() const override { return height(); }
    void SetHeight(std::int32_t AHeight) override;
    std::int32_t ClientHeight() const override;
    void SetColor(TColor Value) override;
    std::int32_t SampleTextHeight() const override;
    void SetTopIndex(std::int32_t Index) override;
    void SelectionChanged() override;
    void LinesChanged() override;

protected:
    bool event(QEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;

private:
    std::int32_t LineCount() const;
    void UpdateScrollRange();

    TCustomCalculator& FOwner;
    TCalcTape* FTape;
    TFont FListFont;
    TColor FColor = clWindow;
    bool FFlatFrame = false;
    bool FHeld = false;
    bool FHeldChanges = false;
    // The top index asked for while held; -1 for none.
    std::int32_t FHeldTop = -1;
    mutable std::int32_t FSampleHeight = -1;
};

} // namespace numvane
