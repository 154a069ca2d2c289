#pragma once

#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "tape/tape.h"
#include "tape/tape_view.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace numvane::testing {

// A host with a window and a display that only remembers what it was shown.
class TStubHost final : public TCalculatorHost {
public:
    bool HasWindow() const override { return true; }
    bool Focused() const override { return false; }
    bool PrimaryMouseButtonDown() const override { return false; }
    void InvalidateKey(TCalculatorButton) override {}
    void RepaintNow() override {}
    void Beep() override { ++FBeeps; }
    bool DisplayHasWindow() const override { return true; }
    void SetDisplayPanelText(const std::string& Text) override { FDisplay = Text; }
    char DecimalSeparator() const override { return FSeparator; }
    void MemoryChanged() override {}

    char FSeparator = '.';
    std::string FDisplay;
    int FBeeps = 0;
};

// A list view as the tape sees it: rows of 16 pixels, a requested top index limited to the scroll
// range like a list control does, and a record of every request.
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
        FTopRequests.push_back(Index);
        if (Index >= 0) {
            FTopIndex = std::min(Index, std::max(FTape.LineCount() - WholeRows(), 0));
        }
    }
    std::int32_t SelectedIndex() const override { return FSelected; }
    void LinesChanged() override { ++FLinesChanged; }

    std::int32_t WholeRows() const { return ClientHeight() / 16; }

    const TCalcTape& FTape;
    bool FHasWindow = true;
    bool FShown = false;
    int FVisibleCalls = 0;
    TRect FBounds;
    TColor FColor = 0;
    std::int32_t FSampleTextHeight = 16;
    std::vector<std::int32_t> FTopRequests;
    std::int32_t FTopIndex = 0;
    std::int32_t FSelected = -1;
    int FLinesChanged = 0;
};

// A core with its stub host and a tape of operator width 2 wired to it, as the control builds them.
struct TTapeRig {
    explicit TTapeRig(bool WithView) {
        Core.SetTape(&Tape);
        if (WithView) {
            Tape.SetViewFactory([this] {
                View = std::make_unique<TFakeView>(Tape);
                return View.get();
            });
        }
        Tape.FMaxPaperCount = TCalcTape::DefaultMaxPaperCount;
        Tape.FLineWidth = 20;
    }

    TStubHost Host;
    TCalculatorCore Core{Host};
    TCalcTape Tape{Core, 2};
    std::unique_ptr<TFakeView> View;
};

} // namespace numvane::testing
