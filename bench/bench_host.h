#pragma once

#include "core/calculator_host.h"

#include <cstdint>
#include <string>

namespace numvane::bench {

// A host that keeps the display text, as a panel would, and counts the beeps.
class TBenchHost final : public TCalculatorHost {
public:
    std::string Display;
    std::int64_t Beeps = 0;

    bool HasWindow() const override { return true; }
    bool Focused() const override { return false; }
    bool PrimaryMouseButtonDown() const override { return false; }
    void InvalidateKey(TCalculatorButton) override {}
    void RepaintNow() override {}
    void Beep() override { ++Beeps; }
    bool DisplayHasWindow() const override { return true; }
    void SetDisplayPanelText(const std::string& Text) override { Display = Text; }
    char DecimalSeparator() const override { return '.'; }
    void MemoryChanged() override {}
};

} // namespace numvane::bench
