// SPDX-License-Identifier: MIT
#pragma once

#include "core/canvas.h"
#include "core/color.h"
#include "tape/tape.h"
#include "tape/tape_view.h"

#include <algorithm>
#include <cstdint>

namespace numvane::test {

// A list view as the tape sees it: a window, rows of 16 pixels, a requested top index limited to the
// scroll range as a list control limits it, and counts of the requests.
class TFakeView final : public TTapeView {
public:
    explicit TFakeView(const TCalcTape& Tape) : FTape(Tape) {}

    bool HasWindow() const override { return FHasWindow; }
    void SetVisible(bool Visible) override {
        FShown = Visible;
        ++FVisibleCalls;
    }
    void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) override {
        FBounds = {Left, Top, Left + Width, Top + Height};
    }
    std::int32_t Top() const override { return FBounds.Top; }
    std::int32_t Width() const override { return FBounds.Width(); }
    std::int32_t Height() const override { return FBounds.Height(); }
    void SetHeight(std::int32_t Height) override { FBounds.Bottom = FBounds.Top + Height; }
    std::int32_t ClientHeight() const override { return std::max(FBounds.Height() - 2, 0); }
    void SetColor(TColor Color) override { FColor = Color; }
    std::int32_t SampleTextHeight() const override { return FSampleTextHeight; }
    void SetTopIndex(std::int32_t Index) override {
        ++FTopRequests;
        FLastTopRequest = Index;
        if (Index >= 0) {
            FTopIndex = std::min(Index, std::max(FTape.LineCount() - WholeRows(), 0));
        }
    }
    void SelectionChanged() override { ++FSelectionChanges; }
    void LinesChanged() override { ++FLinesChanged; }

    std::int32_t WholeRows() const { return ClientHeight() / 16; }

    const TCalcTape& FTape;
    bool FHasWindow = true;
    bool FShown = false;
    int FVisibleCalls = 0;
    TRect FBounds;
    TColor FColor = 0;
    std::int32_t FSampleTextHeight = 16;
    // How many top rows were asked for, and the last one (a count, so that a long tape costs no memory).
    std::int64_t FTopRequests = 0;
    std::int32_t FLastTopRequest = 0;
    std::int32_t FTopIndex = 0;
    int FSelectionChanges = 0;
    int FLinesChanged = 0;
};

} // namespace numvane::test
