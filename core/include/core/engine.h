// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"
#include "core/set.h"

#include <array>
#include <cstdint>

namespace numvane {

enum TEngineState : std::uint8_t { esReady, esError, esNewEntry };
using TEngineStates = TSet<TEngineState, std::uint8_t>;

// The adding machine's arithmetic: a four-value stack, the pending operation, the memory and the
// item count. Knows nothing of keys, texts or the tape. Its owner (press processing) sets its state
// through the setters; everyone else gets it read-only.
class TCustomCalculatorEngine {
public:
    TCustomCalculatorEngine() = default;
    virtual ~TCustomCalculatorEngine() = default;
    TCustomCalculatorEngine(const TCustomCalculatorEngine&) = delete;
    TCustomCalculatorEngine& operator=(const TCustomCalculatorEngine&) = delete;

    // Hands the engine the value that goes with Op; false (nothing changed) for eoNone or when not ready.
    virtual bool EnterValue(TEngineOp Op, long double Value) = 0;
    // Runs Op with its bookkeeping; true when the caller is to show the top value. False, with nothing done,
    // when not ready and for a code from eoEnd on. Throws ECalcError.
    virtual bool ApplyOperation(TEngineOp Op) = 0;

    // Values := 0, no pending op, count 0, states {esReady, esNewEntry}; keeps memory and settings.
    void ResetEngine();
    // Pushes Value on top; the fourth value is lost.
    void PushValue(long double Value);
    // Removes and returns the top value; 0 comes in at the bottom.
    long double PopValue();
    long double PeekValue() const { return FValues[0]; }

    std::int32_t DecimalPlaces() const { return FDecimalPlaces; }
    void SetDecimalPlaces(std::int32_t Value) { FDecimalPlaces = Value; }
    // Percent does not complete the pending operation: the calculator's coShowSeparatePercent.
    bool PercentApart() const { return FPercentApart; }
    void SetPercentApart(bool Value) { FPercentApart = Value; }
    TEngineOp PendingOp() const { return FPendingOp; }
    void SetPendingOp(TEngineOp Value) { FPendingOp = Value; }
    std::int32_t ItemCount() const { return FItemCount; }
    void SetItemCount(std::int32_t Value) { FItemCount = Value; }
    long double MemoryValue() const { return FMemoryValue; }
    void SetMemoryValue(long double Value) { FMemoryValue = Value; }
    // The stack, top first.
    const std::array<long double, 4>& Values() const { return FValues; }
    TEngineStates States() const { return FStates; }
    void SetStates(TEngineStates Value) { FStates = Value; }

protected:
    std::int32_t FDecimalPlaces = 0;
    bool FPercentApart = false;
    TEngineOp FPendingOp = eoNone;
    std::int32_t FItemCount = 0;
    long double FMemoryValue = 0;
    std::array<long double, 4> FValues{};
    TEngineStates FStates{};
};

class TBasicCalculatorEngine final : public TCustomCalculatorEngine {
public:
    bool EnterValue(TEngineOp Op, long double Value) override;
    bool ApplyOperation(TEngineOp Op) override;
    // The arithmetic of one code without bookkeeping; does nothing unless ready. Throws ECalcError on
    // division by zero, invalid operation or overflow, leaving every field as it was.
    void Compute(TEngineOp Op);
};

} // namespace numvane
