// SPDX-License-Identifier: MIT
#pragma once

#include "control/calculator.h"
#include "control/layout.h"
#include "core/buttons.h"
#include "core/calculator_core.h"
#include "machine/calculator_machine.h"
#include "tape/tape.h"

#include <cstdint>

namespace numvane {

class TCalcPanel;
class TTapeListView;

// The tests' one way into the calculator widget's internals, and the widget's only friend. The
// panel's and the list's own headers are private to the control; its tests include them.
struct TCalculatorProbe {
    static TCalculatorCore& Core(TCustomCalculator& C) { return C.FMachine->Core(); }
    static const TCalculatorCore& Core(const TCustomCalculator& C) { return C.FMachine->Core(); }
    static TCalcTape& Tape(TCustomCalculator& C) { return C.FMachine->Tape(); }
    static TCalculatorMachine& Machine(TCustomCalculator& C) { return *C.FMachine; }
    static const TCalcButtonCell& Cell(const TCustomCalculator& C, TCalculatorButton Button) {
        return C.FCells[Button];
    }
    static TCalcPanel& Panel(TCustomCalculator& C) { return *C.FPanel; }
    // The tape's list once made, else nullptr.
    static TTapeListView* TapeListView(const TCustomCalculator& C) { return C.FListView; }

    // Full layouts run, whole-control repaint requests, window creations and beeps so far.
    static std::int32_t LayoutCount(const TCustomCalculator& C) { return C.FLayoutCount; }
    static std::int32_t RepaintCount(const TCustomCalculator& C) { return C.FRepaintCount; }
    static std::int32_t WindowCreateCount(const TCustomCalculator& C) { return C.FWindowCreateCount; }
    static std::int32_t BeepCount(const TCustomCalculator& C) { return C.FBeepCount; }
};

} // namespace numvane
