// SPDX-License-Identifier: MIT
#pragma once

#include "core/canvas.h"
#include "core/color.h"
#include "core/tape_sink.h"
#include "tape/tape_lines.h"
#include "tape/tape_observer.h"
#include "tape/tape_view.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// The paper roll: holds the one copy of the printed lines, lays the blank paper, pads and re-fits
// lines to the width and scrolls its view to the newest line. It is data: it knows nothing of the
// calculator (the machine wires the two and recalls a line's number into the core).
//
// "The list" exists once the tape first needed it (FListMade); the view is made then by the optional
// factory. Without a factory the tape runs headless: the list exists without a view, counts as having
// a window, shows no rows (VisibleLines is 0) and scrolls nothing.
class TCalcTape final : public TTapeSink {
public:
    using TViewFactory = std::function<TTapeView*()>;

    // Lines of blank paper laid when the list first exists.
    static constexpr std::int32_t BlankPaperLines = 30;
    // Default of FMaxPaperCount, as the control sets it.
    static constexpr std::int32_t DefaultMaxPaperCount = 9999;

    explicit TCalcTape(std::int32_t OperatorWidth);
    TCalcTape(const TCalcTape&) = delete;
    TCalcTape& operator=(const TCalcTape&) = delete;

    // Makes the view on first need; without a factory the tape runs headless (lines only). Set it
    // before anything makes the list: a list made headless stays headless.
    void SetViewFactory(TViewFactory Factory) { FViewFactory = std::move(Factory); }
    bool ListMade() const { return FListMade; }

    // Observer is told of every line appended and every clear, after the tape's own work (see
    // TTapeObserver). It must outlive the tape or be removed first; adding one twice tells it twice.
    void AddObserver(TTapeObserver& Observer);
    void RemoveObserver(TTapeObserver& Observer);

    // TTapeSink
    std::int32_t LineWidth() const override { return FLineWidth; }
    // Text right-aligned so that the line is FLineWidth long with the operator last; not cut when too long.
    void AddEntry(const std::string& Text, std::string_view Operator) override;
    // An entry line of Text with the total mark, reported to observers as a total.
    void AddTotal(const std::string& Text) override;
    // Text as it is (the drawing fills it out).
    void AddText(const std::string& Text) override;
    // FLineWidth copies of Ch; an empty line when FLineWidth <= 0.
    void AddSeparator(char Ch) override;
    // Lays the 30 lines of blank paper, once per tape, and only once the list exists.
    void PrepareLines() override;
    // Every line becomes empty (the count stays), then Reformat (which finds nothing to fit and scrolls).
    void ClearLines() override;
    // Puts back lines printed in an earlier run (oldest first, each with its kind) as if printed now, one
    // after the other: they push blank paper off the top, and the count of printed lines, so the
    // end-of-roll mark, comes back with them. Observers are not told (the lines are not printed again);
    // the view is told once. Printed is left empty.
    void RestorePrinted(TTapeLines&& Printed);

    // Re-pads every line to FLineWidth and scrolls to the end; nothing at all unless the list exists,
    // has a window and FShowTape is set.
    void Reformat();
    // Estimate of the lines that fit in the list: client height / sample text height, at least 3;
    // 0 without a list or without a view.
    std::int32_t VisibleLines() const;
    // Asks the view for the top row FLineCount - VisibleLines + 2 (the view limits it).
    void ScrollToEnd();
    void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);
    // Asks the view for a top row (the list is made if needed).
    void SetTopIndex(std::int32_t Index);

    // The view's height while visible, else the kept height.
    std::int32_t Height() const;
    void SetHeight(std::int32_t Value);
    // The view's width while visible, else 0.
    std::int32_t Width() const;
    // The view's top edge (the list is made if needed); 0 headless.
    std::int32_t Top();
    void SetColor(TColor Value);
    TColor Color() const { return FColor; }
    bool Visible() const { return FVisible; }
    // True makes the list if needed and shows it with the kept height; False hides it.
    void SetVisible(bool Value);

    // The lines, oldest first (the list is made if needed).
    const TTapeLines& Lines();
    // Line Index as stored, or an empty text out of range; makes nothing (for the view's painting).
    std::string_view Line(std::int32_t Index) const;
    std::int32_t LineCount() const { return FLineCount; }
    // Index of the first printed (non-empty) line; -1 while every line is blank paper or cleared. The lines
    // above it are always blank, so the printed lines are the ones from here to the last.
    std::int32_t FirstPrinted() const { return FFirstPrinted; }
    // Every line followed by CR LF, oldest first, blank lines included.
    std::string Text();

    // The number text of line Index when it is an entry line (one that ends in a blank and an operator
    // symbol): the line without its operator column, leading blanks included. Nothing for any other line
    // (blank, separator, item count) and out of range. Valid until the lines change.
    std::optional<std::string_view> EntryNumber(std::int32_t Index) const;
    // Draws row Index into Rect with the canvas's current brush (list colour or highlight): red text
    // for a negative amount, the line filled to FLineWidth, its last cell on red once FMaxPaperCount
    // lines were printed before it. Font and brush colours are set back even when drawing throws.
    void ListBoxDrawItem(TCanvas& Canvas, std::int32_t Index, const TRect& Rect) const;

    // Lines of paper printed before a row shows the end-of-roll mark.
    std::int32_t MaxPaperCount() const { return FMaxPaperCount; }
    void SetMaxPaperCount(std::int32_t Value) { FMaxPaperCount = Value; }
    // The calculator's coShowTape: Reformat works only while it is set.
    bool ShowTape() const { return FShowTape; }
    // Stores the flag, then shows or hides the list with it (see SetVisible).
    void SetShowTape(bool Value);
    // The width of a line in characters, which the layout sets; 0 until then.
    void SetLineWidth(std::int32_t Value) { FLineWidth = Value; }

private:
    void ListBoxNeeded();
    void ResetLines();
    // Text right-aligned so that the line is FLineWidth long with Operator last; not cut when too long.
    void AppendEntryLine(std::string_view Text, std::string_view Operator, TTapeLineKind Kind);
    void AppendLine(TTapeLine Line, TTapeLineKind Kind);
    // The bottom line is added and the paper advanced: what appending does before the view hears of it.
    void PushLine(TTapeLine&& Line, TTapeLineKind Kind);
    void AdvancePaper();
    bool ListHasWindow() const;
    std::int32_t FirstPrintedLine(std::int32_t Index) const;

    std::int32_t FMaxPaperCount = 0;
    bool FShowTape = false;
    std::int32_t FLineWidth = 0;
    TViewFactory FViewFactory;
    TTapeView* FListBox = nullptr; // owned by the control (the view's parent)
    bool FListMade = false;
    bool FListShown = false;
    bool FVisible = false;
    TColor FColor = 0;
    std::int32_t FHeight = 0;
    std::int32_t FOperatorWidth;
    std::int32_t FLineCount = 0;
    bool FFilled = false;
    // Index of the first non-empty line, -1 when every line is empty. Lines are appended only at the
    // bottom and only a blank top line is removed, so this is kept in O(1) per append.
    std::int32_t FFirstPrinted = -1;
    // The width every line is known to be fitted to (re-fitting at it changes nothing), or none.
    static constexpr std::int64_t NoFittedWidth = INT64_MIN;
    std::int64_t FFittedWidth = NoFittedWidth;
    TTapeLines FLines;
    std::vector<TTapeObserver*> FObservers;
};

} // namespace numvane
