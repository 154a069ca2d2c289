// SPDX-License-Identifier: MIT
#include "control/tape_list_view.h"

#include "calculator_accessible.h"
#include "control/calculator.h"
#include "control/layout.h"
#include "machine/calculator_machine.h"
#include "platform/qt_canvas.h"
#include "platform/system_colors.h"
#include "platform/text_metrics.h"
#include "tape/tape.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace numvane {

// Owner is also the Qt parent. The tape is held as a pointer: LineCount and paintEvent treat a
// null tape as having no lines.
TTapeListView::TTapeListView(TCustomCalculator& Owner, TCalcTape& Tape)
    : QAbstractScrollArea(&Owner), FOwner(Owner), FTape(&Tape) {
    // The keyboard focus stays with the calculator.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    // The view may skip Qt's background clear because paintEvent fills every row it is asked for,
    // including rows below the last line.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll bar counts lines, not pixels: one step is one row, and its value is the index of
    // the top line.
    verticalScrollBar()->setSingleStep(1);
    // This sets the sunken frame and the first scroll range. The frame width enters ClientHeight
    // and so the number of full rows.
    SetCtl3DStyle(true);
}

// An FSampleHeight of -1 marks the cached height as stale, so the next SampleTextHeight measures
// the new font.
void TTapeListView::SetListFont(const TFont& Value) {
    FListFont.Assign(Value);
    FSampleHeight = -1;
    viewport()->update();
    if (OnListFontChange) {
        OnListFontChange();
    }
}

void TTapeListView::SetCtl3DStyle(bool Value) {
    FFlatFrame = !Value;
    if (Value) {
        setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    UpdateScrollRange();
}

// The answer comes from the owning calculator, not from this view.
bool TTapeListView::HasWindow() const {
    return FOwner.HandleAllocated();
}

void TTapeListView::SetVisible(bool Visible) {
    setVisible(Visible);
}

// Bounds are relative to the owner's client area and are shifted by its top-left corner. For
// example, a client area at (2, 2) with ALeft 10 places the view at x 12. Negative sizes become
// zero.
void TTapeListView::SetBounds(std::int32_t ALeft, std::int32_t ATop, std::int32_t AWidth, std::int32_t AHeight) {
    const QPoint Origin = FOwner.ClientRect().topLeft();
    setGeometry(Origin.x() + ALeft, Origin.y() + ATop, std::max(AWidth, 0), std::max(AHeight, 0));
    UpdateScrollRange();
}

// This is the inverse of SetBounds: a y of 30 with a client top of 2 gives 28.
std::int32_t TTapeListView::Top() const {
    return y() - FOwner.ClientRect().top();
}

void TTapeListView::SetHeight(std::int32_t AHeight) {
    resize(width(), std::max(AHeight, 0));
    UpdateScrollRange();
}

std::int32_t TTapeListView::ClientHeight() const {
    // From the frame rather than the viewport, whose geometry waits for a resize event while hidden.
    return std::max(height() - 2 * frameWidth(), 0);
}

void TTapeListView::SetColor(TColor Value) {
    if (Value != FColor) {
        FColor = Value;
        viewport()->update();
    }
}

// The height is measured on the first call after a font change and cached until the next change,
// although the method is const.
std::int32_t TTapeListView::SampleTextHeight() const {
    if (FSampleHeight < 0) {
        FSampleHeight = TextExtent(FListFont, DisplayCharSample).Height;
    }
    return FSampleHeight;
}

std::int32_t TTapeListView::LineCount() const {
    return FTape != nullptr ? FTape->LineCount() : 0;
}

// Only whole rows count: a client height of 50 with a row height of 16 gives 50 / 16 = 3.
std::int32_t TTapeListView::FullRows() const {
    return ClientHeight() / RowHeight;
}

// The page step is at least 1, so paging always moves even when no whole row fits. The maximum
// puts the last line at the bottom of a full page. For example, 10 lines and 3 rows give a range
// of 0 to 7, and it is 0 when every line fits.
void TTapeListView::UpdateScrollRange() {
    QScrollBar* Bar = verticalScrollBar();
    const std::int32_t Rows = std::max(FullRows(), 1);
    Bar->setPageStep(Rows);
    Bar->setRange(0, std::max(LineCount() - FullRows(), 0));
}

// While held with a position pending, the top comes from FHeldTop, because the scroll bar's range
// is not yet updated for the held lines. It is limited to the last page: FHeldTop 9 with 10 lines
// and 3 rows gives 7.
std::int32_t TTapeListView::TopIndex() const {
    if (FHeld && FHeldTop >= 0) {
        return std::min(FHeldTop, std::max(LineCount() - FullRows(), 0));
    }
    return verticalScrollBar()->value();
}

// Pending changes are flushed under the old state before switching, so leaving hold applies the
// held scroll and repaint at once.
void TTapeListView::SetHeld(bool Value) {
    if (Value != FHeld) {
        Flush();
        FHeld = Value;
    }
}

void TTapeListView::Flush() {
    if (!FHeldChanges) {
        return;
    }
    FHeldChanges = false;
    // FHeld is off while the range and position are applied, so anything reached from the scroll
    // bar's change finds TopIndex reading the scroll bar. It is restored before the accessibility
    // notice.
    const bool Held = FHeld;
    FHeld = false;
    UpdateScrollRange();
    // A FHeldTop of -1 means no position was asked for while held. It is reset after use so that a
    // later flush does not scroll again.
    if (FHeldTop >= 0) {
        verticalScrollBar()->setValue(FHeldTop);
        FHeldTop = -1;
    }
    viewport()->update();
    FHeld = Held;
    if (AccessibilityActive()) {
        AccessibleTapeChanged(*this);
    }
}

// Negative indices are ignored, both while held and otherwise.
void TTapeListView::SetTopIndex(std::int32_t Index) {
    if (Index < 0) {
        return;
    }
    if (FHeld) {
        // Each line of a paste scrolls to the end: only the last position asked for is set.
        FHeldTop = Index;
        FHeldChanges = true;
        return;
    }
    UpdateScrollRange();
    // The scroll bar limits the request to its range: past the last page shows the last page.
    verticalScrollBar()->setValue(Index);
}

// An index outside the lines highlights no row, because paintEvent compares the selection only
// with indices it draws.
void TTapeListView::SetSelectedIndex(std::int32_t Index) {
    if (Index != FSelected) {
        FSelected = Index;
        viewport()->update();
    }
}

void TTapeListView::Scroll(QAbstractSlider::SliderAction Action) {
    verticalScrollBar()->triggerAction(Action);
}

// While held, this only records that something changed. Flush later does the range update, the
// repaint and the notice once for all of the changes.
void TTapeListView::LinesChanged() {
    if (FHeld) {
        FHeldChanges = true;
        return;
    }
    UpdateScrollRange();
    viewport()->update();
    if (AccessibilityActive()) {
        AccessibleTapeChanged(*this);
    }
}

// Y is in viewport coordinates. With top index 5 and a row height of 16, Y 40 gives 5 + 40 / 16 =
// 7. A row at or past the end gives -1.
std::int32_t TTapeListView::RowAt(std::int32_t Y) const {
    if (Y < 0) {
        return -1;
    }
    const std::int32_t Row = TopIndex() + Y / RowHeight;
    return Row < LineCount() ? Row : -1;
}

// Only rows meeting the exposed rectangle are drawn: an area from y 20 to 47 with a row height of
// 16 gives rows 1 and 2. A partly visible last row is drawn too.
void TTapeListView::paintEvent(QPaintEvent* Event) {
    QPainter Painter(viewport());
    TQtCanvas Canvas(Painter);
    Canvas.SetFont(FListFont);
    const QRect Area = Event->rect();
    const std::int32_t Width = viewport()->width();
    const std::int32_t Top = TopIndex();
    const std::int32_t Count = LineCount();
    const std::int32_t FirstRow = std::max(Area.top(), 0) / RowHeight;
    const std::int32_t LastRow = std::max(Area.bottom(), 0) / RowHeight;
    for (std::int32_t Row = FirstRow; Row <= LastRow; ++Row) {
        const std::int32_t Index = Top + Row;
        const TRect R{0, Row * RowHeight, Width, (Row + 1) * RowHeight};
        if (FTape == nullptr || Index >= Count) {
            // Below the last line the list shows its own colour.
            Canvas.SetBrushColor(FColor);
            Canvas.FillRect(R);
            continue;
        }
        const bool Selected = Index == FSelected;
        Canvas.SetBrushColor(Selected ? clHighlight : FColor);
        Canvas.SetFontColor(Selected ? clHighlightText : FListFont.Color());
        // The clip keeps ListBoxDrawItem inside its row. Restoring the painter drops the clip
        // before the focus rectangle and the next row.
        Painter.save();
        Painter.setClipRect(QRect(R.Left, R.Top, R.Width(), R.Height()), Qt::IntersectClip);
        FTape->ListBoxDrawItem(Canvas, Index, R);
        Painter.restore();
        if (Selected && hasFocus()) {
            Canvas.DrawFocusRect(R);
        }
    }
}

bool TTapeListView::event(QEvent* Event) {
    // The flat frame is drawn here in the look's frame colour (the style would take the palette's text
    // colour), over the paper, so that no pixel between frame and rows is left unpainted at a fractional scale.
    if (Event->type() == QEvent::Paint && FFlatFrame) {
        // Paint events reach here for the scroll area itself; paintEvent handles the viewport's.
        // Returning true keeps the base class from drawing its own frame.
        QPainter Painter(this);
        TQtCanvas Canvas(Painter);
        const TRect R{0, 0, width(), height()};
        Canvas.SetBrushColor(FColor);
        Canvas.FillRect(R);
        Canvas.FrameRect(R, clBlack);
        return true;
    }
    return QAbstractScrollArea::event(Event);
}

// This keeps the range right after size changes made by layouts or the window, not only those made
// through SetBounds and SetHeight.
void TTapeListView::resizeEvent(QResizeEvent* Event) {
    QAbstractScrollArea::resizeEvent(Event);
    UpdateScrollRange();
}

// Any button gives focus back to the calculator. Only the left button selects, and a click below
// the last line keeps the old selection.
void TTapeListView::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        const std::int32_t Row = RowAt(Event->position().toPoint().y());
        if (Row >= 0) {
            SetSelectedIndex(Row);
        }
    }
    FOwner.setFocus(Qt::MouseFocusReason);
    Event->accept();
}

void TTapeListView::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton) {
        const std::int32_t Row = RowAt(Event->position().toPoint().y());
        if (Row >= 0) {
            SetSelectedIndex(Row);
        }
        // A recall in the middle of a paste would change what the paste types: it waits for the paste.
        FOwner.RunAfterTyping([this, Row] {
            // The selection is set again when the deferred call runs, since clicks during the
            // paste may have moved it. With Row -1, the line already selected is recalled.
            if (Row >= 0) {
                SetSelectedIndex(Row);
            }
            if (FTape != nullptr) {
                // The recalled index is read when the call runs, not when the click happened.
                FOwner.Machine().RecallLine(SelectedIndex());
            }
        });
    }
    FOwner.setFocus(Qt::MouseFocusReason);
    Event->accept();
}

} // namespace numvane
