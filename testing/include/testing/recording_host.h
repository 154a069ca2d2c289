// SPDX-License-Identifier: MIT
#pragma once

#include "core/calculator_host.h"

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace numvane::test {

// The one plain host of the tests and the fuzzer: it answers as its fields say, keeps the display text
// and records what press processing asked of it.
class TRecordingHost final : public TCalculatorHost {
public:
    // --- What the host answers
    bool FWindow = true;
    bool FDisplayWindow = true;
    bool FFocus = false;
    bool FMouseDown = false;
    char FSeparator = '.';
    // A longer display text fails as if memory ran out.
    std::size_t FLongestDisplay = std::string::npos;
    // Runs after each display change is taken (the fuzz rig notes what it was formatted with).
    std::function<void(const TDisplayText& Display)> FOnDisplay;

    // --- What it was asked
    // The display text as last shown, padding included; empty until the core first shows one.
    const std::string& Display() const {
        if (!FDisplayKnown) {
            FDisplay = FShown != nullptr ? FShown->ToString() : std::string();
            FDisplayKnown = true;
        }
        return FDisplay;
    }
    int FBeeps = 0;
    int FDisplayChanges = 0;
    int FRepaints = 0;
    int FMemoryChanges = 0;
    std::vector<TCalculatorButton> FInvalidated;

    bool HasWindow() const override { return FWindow; }
    bool Focused() const override { return FFocus; }
    bool PrimaryMouseButtonDown() const override { return FMouseDown; }
    void InvalidateKey(TCalculatorButton Button) override { FInvalidated.push_back(Button); }
    void RepaintNow() override { ++FRepaints; }
    void Beep() noexcept override { ++FBeeps; }
    bool DisplayHasWindow() const override { return FDisplayWindow; }
    void DisplayChanged(const TDisplayText& Shown) override {
        if (Shown.Size() > FLongestDisplay) {
            throw std::bad_alloc();
        }
        FShown = &Shown;
        FDisplayKnown = false;
        ++FDisplayChanges;
        if (FOnDisplay) {
            FOnDisplay(Shown);
        }
    }
    char DecimalSeparator() const override { return FSeparator; }
    void MemoryChanged() override { ++FMemoryChanges; }

private:
    const TDisplayText* FShown = nullptr;
    mutable std::string FDisplay;
    mutable bool FDisplayKnown = true;
};

} // namespace numvane::test
