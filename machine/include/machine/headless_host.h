// SPDX-License-Identifier: MIT
#pragma once

#include "core/calculator_host.h"

#include <cstdint>
#include <string>

namespace numvane {

// The host of a calculator without a screen (the command-line tool, the benchmarks): its window is
// always there, it never has the focus or a mouse button down, it draws nothing and makes no sound.
// It keeps the display text and counts the beeps.
class THeadlessHost final : public TCalculatorHost {
public:
    explicit THeadlessHost(char DecimalSeparator = '.') : FSeparator(DecimalSeparator) {}

    bool HasWindow() const override { return true; }
    bool Focused() const override { return false; }
    bool PrimaryMouseButtonDown() const override { return false; }
    void InvalidateKey(TCalculatorButton) override {}
    void RepaintNow() override {}
    void Beep() noexcept override { ++FBeepCount; }
    bool DisplayHasWindow() const override { return true; }
    void DisplayChanged(const TDisplayText& Display) override {
        FDisplay = &Display;
        FTextKnown = false;
    }
    char DecimalSeparator() const override { return FSeparator; }
    void MemoryChanged() override {}

    // The display text as last shown, padding included (made when asked, so a long entry typed digit by digit
    // is not copied per digit).
    const std::string& DisplayText() const {
        if (!FTextKnown) {
            FText = FDisplay != nullptr ? FDisplay->ToString() : std::string();
            FTextKnown = true;
        }
        return FText;
    }
    // Beeps so far: one per failure, and one per press refused in the error state.
    std::int64_t BeepCount() const { return FBeepCount; }

private:
    char FSeparator;
    const TDisplayText* FDisplay = nullptr;
    mutable std::string FText;
    mutable bool FTextKnown = false;
    std::int64_t FBeepCount = 0;
};

} // namespace numvane
