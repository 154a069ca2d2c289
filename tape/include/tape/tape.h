#pragma once

#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "core/canvas.h"
#include "core/color.h"
#include "tape/tape_view.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace numvane {

// The paper roll: holds the one copy of the printed lines, lays the blank paper, pads and re-fits
// lines to the width, scrolls its view to the newest line and recalls a line's number.
class TCalcTape final : public TTapeSink {
public:
    using TViewFactory = std::function<TTapeView*()>;

    TCalcTape(TCalculatorCore& Calculator, std::int32_t OperatorWidth);

    // Makes the view on first need; without a factory the tape runs headless (lines only).
    void SetViewFactory(TViewFactory Factory) { FViewFactory = std::move(Factory); }
    TTapeView* View() const { return FListBox; }

    // TTapeSink
    std::int32_t LineWidth() const override { return FLineWidth; }
    void AddEntry(const std::string& Text, std::string_view Operator) override;
    void AddText(const std::string& Text) override;
    void AddSeparator(char Ch) override;
    void PrepareLines() override;
    void ClearLines() override;

    // Re-pads every line to FLineWidth and scrolls to the end (only while shown and the list has a window).
    void Reformat();
    // Estimate of the lines that fit in the list; 0 without a list, else at least 3.
    std::int32_t VisibleLines() const;
    void ScrollToEnd();
    void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height);

    std::int32_t Height() const;
    void SetHeight(std::int32_t Value);
    std::int32_t Width() const;
    std::int32_t Top();
    void SetColor(TColor Value);
    TColor Color() const { return FColor; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);

    // The lines, oldest first (the list is made if needed).
    const std::deque<std::string>& Lines();
    std::int32_t LineCount() const { return FLineCount; }
    // Every line followed by CR LF, oldest first, blank lines included.
    std::string Text();

    // A double click on the selected row: recalls its number as the current entry; silent on failure.
    // Returns true when a number was recalled (the host then gives the calculator the focus).
    bool ListBoxDblClick();
    // Draws row Index into Rect with the canvas's current brush (list colour or highlight).
    void ListBoxDrawItem(TCanvas& Canvas, std::int32_t Index, const TRect& Rect) const;

    std::int32_t FMaxPaperCount = 0;
    bool FShowTape = false;
    std::int32_t FLineWidth = 0;

private:
    void ListBoxNeeded();
    void ResetLines();
    void AppendLine(std::string Line);
    void AdvancePaper();
    bool ListHasWindow() const;
    std::int32_t FirstPrintedLine(std::int32_t Index) const;

    TCalculatorCore& FCalculator;
    TViewFactory FViewFactory;
    TTapeView* FListBox = nullptr; // owned by the control (the view's parent)
    bool FListMade = false;
    bool FVisible = false;
    TColor FColor = 0;
    std::int32_t FHeight = 0;
    std::int32_t FOperatorWidth;
    std::int32_t FLineCount = 0;
    bool FFilled = false;
    std::deque<std::string> FLines;
};

} // namespace numvane
