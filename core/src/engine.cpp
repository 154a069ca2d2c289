// SPDX-License-Identifier: MIT
#include "core/engine.h"

#include "core/calc_error.h"

#include <cmath>
#include <cstdint>

namespace numvane {

namespace {

// A result computed from finite operands is checked before it is stored, so that a failing step
// writes nothing. NaN only arises from an invalid operation; infinity only from an overflow.
long double Checked(long double Result) {
    if (std::isnan(Result)) {
        throw ECalcError(TCalcFailure::Invalid);
    }
    if (std::isinf(Result)) {
        throw ECalcError(TCalcFailure::Overflow);
    }
    return Result;
}

// Zero divisors split two ways: 0/0 or NaN/0 is Invalid, and any other dividend is DivideByZero.
// For example, 5/0 gives DivideByZero and 0/0 gives Invalid. Every other quotient still goes
// through Checked.
long double Divide(long double Dividend, long double Divisor) {
    if (Divisor == 0) {
        throw ECalcError(Dividend == 0 || std::isnan(Dividend) ? TCalcFailure::Invalid : TCalcFailure::DivideByZero);
    }
    return Checked(Dividend / Divisor);
}

// The counts only ever grow by one per step; wrap like a machine word instead of overflowing the
// signed type after two billion steps.
std::int32_t Incremented(std::int32_t Count) {
    // The add is done in uint32, so 2147483647 + 1 gives 2147483648, and converting that back
    // gives the wrapped negative count.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Count) + 1u);
}

// The state left after a result: the engine accepts input, and the next digit starts a new entry.
constexpr TEngineStates ReadyForNewEntry{esReady, esNewEntry};

} // namespace

// Clears the four stack slots, the pending operation and the item count, but leaves FMemoryValue
// as it was.
void TCustomCalculatorEngine::ResetEngine() {
    FValues.fill(0);
    FPendingOp = eoNone;
    FItemCount = 0;
    FStates = ReadyForNewEntry;
}

// FValues is a four-slot stack with FValues[0] on top; pushing drops whatever was in FValues[3].
void TCustomCalculatorEngine::PushValue(long double Value) {
    FValues[3] = FValues[2];
    FValues[2] = FValues[1];
    FValues[1] = FValues[0];
    FValues[0] = Value;
}

// Everything shifts down one slot, and the bottom slot refills with 0.
long double TCustomCalculatorEngine::PopValue() {
    const long double Top = FValues[0];
    FValues[0] = FValues[1];
    FValues[1] = FValues[2];
    FValues[2] = FValues[3];
    FValues[3] = 0;
    return Top;
}

// Returns false and pushes nothing for eoNone or when the engine is not ready.
bool TBasicCalculatorEngine::EnterValue(TEngineOp Op, long double Value) {
    if (Op == eoNone || !FStates.Contains(esReady)) {
        return false;
    }
    PushValue(Value);
    return true;
}

// Binary operations take Second op Top. For example, after pushing 8 and then 2, eoDivide computes
// 8/2 = 4 into FValues[1], and PopValue moves it to the top.
void TBasicCalculatorEngine::Compute(TEngineOp Op) {
    if (!FStates.Contains(esReady)) {
        return;
    }
    long double& Top = FValues[0];
    long double& Second = FValues[1];
    switch (Op) {
    case eoAdd:
    case eoSubtract:
    case eoMultiply:
    case eoDivide: {
        long double Result = 0;
        if (Op == eoAdd) {
            Result = Checked(Second + Top);
        } else if (Op == eoSubtract) {
            Result = Checked(Second - Top);
        } else if (Op == eoMultiply) {
            Result = Checked(Second * Top);
        } else {
            Result = Divide(Second, Top);
        }
        // The result is stored only after Checked or Divide returns, so a failure leaves both
        // operands in place.
        Second = Result;
        PopValue();
        break;
    }
    case eoReciprocal:
        Top = Divide(1, Top);
        break;
    case eoPercent: {
        // The division first, then the multiplication, as the percentage is read "of" the value before.
        long double Result = Checked(Top / 100);
        if (FPendingOp == eoAdd || FPendingOp == eoSubtract) {
            Result = Checked(Result * Second);
        }
        Top = Result;
        FStates = ReadyForNewEntry;
        break;
    }
    case eoSquareRoot:
        if (Top < 0 || std::isnan(Top)) {
            throw ECalcError(TCalcFailure::Invalid);
        }
        Top = Checked(std::sqrt(Top));
        break;
    case eoMemoryClear:
        FMemoryValue = 0;
        break;
    case eoMemoryRecall:
        Top = FMemoryValue;
        FStates = ReadyForNewEntry;
        break;
    case eoMemoryStore:
        FMemoryValue = Top;
        FStates.Include(esNewEntry);
        break;
    case eoMemoryAdd:
    case eoMemorySubtract: {
        // A memory that cannot hold the sum is cleared silently rather than failing the press.
        const long double Sum = Op == eoMemoryAdd ? FMemoryValue + Top : FMemoryValue - Top;
        // An infinite or NaN sum resets the memory to 0.
        FMemoryValue = std::isfinite(Sum) ? Sum : 0;
        FStates.Include(esNewEntry);
        break;
    }
    case eoNone:
    case eoEquals:
    case eoEnd:
        break;
    }
}

// Returns false when not ready, when Op is eoEnd or beyond, and after any memory operation.
bool TBasicCalculatorEngine::ApplyOperation(TEngineOp Op) {
    if (!FStates.Contains(esReady) || Op >= eoEnd) {
        return false;
    }
    switch (Op) {
    case eoAdd:
    case eoSubtract:
    case eoMultiply:
    case eoDivide: {
        // The earlier operator is evaluated first, so chains run left to right: in 2 + 3 ×, the
        // sum 5 is computed when × is pressed. FItemCount counts operands in a run of the same
        // kind, with + and − counted together.
        Compute(FPendingOp);
        FStates = ReadyForNewEntry;
        const bool Continues =
            (Op == eoAdd || Op == eoSubtract) ? (FPendingOp == eoAdd || FPendingOp == eoSubtract) : FPendingOp == Op;
        FItemCount = Continues ? Incremented(FItemCount) : 1;
        FPendingOp = Op;
        return true;
    }
    case eoEquals:
        FStates.Include(esNewEntry);
        if (FPendingOp != eoNone) {
            Compute(FPendingOp);
            FStates = ReadyForNewEntry;
            // The first = applies the pending operation and leaves eoEquals pending. A second =
            // calls Compute(eoEquals), which does nothing, and clears the pending operation to
            // eoNone.
            FPendingOp = FPendingOp == eoEquals ? eoNone : eoEquals;
        }
        return true;
    case eoNone:
        return true;
    case eoReciprocal:
    case eoSquareRoot:
    case eoMemoryRecall:
        Compute(Op);
        return true;
    case eoPercent:
        Compute(eoPercent);
        // Unless FPercentApart is set, the percentage completes the pending operation at once, as
        // = would: 200 + 10% gives 20, then 220.
        if (!FPercentApart) {
            Compute(FPendingOp);
            FStates = ReadyForNewEntry;
            FPendingOp = eoEquals;
        }
        FItemCount = 0;
        return true;
    case eoMemoryClear:
    case eoMemoryStore:
    case eoMemoryAdd:
    case eoMemorySubtract:
        Compute(Op);
        return false;
    case eoEnd:
        break;
    }
    return false;
}

} // namespace numvane
