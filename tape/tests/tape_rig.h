// SPDX-License-Identifier: MIT
#pragma once

#include "core/calculator_core.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "tape/tape.h"
#include "testing/fake_tape_view.h"
#include "testing/recording_host.h"

#include <memory>

namespace numvane::test {

// The calculator machine on the recording host with its tape at 20 characters a line; WithView gives
// the tape the fake list view, made when the tape first needs its list.
struct TTapeRig {
    explicit TTapeRig(bool WithView)
        : Machine(Host, Clipboard,
                  WithView ? TCalcTape::TViewFactory([this] {
                      View = std::make_unique<TFakeView>(Machine.Tape());
                      return View.get();
                  })
                           : TCalcTape::TViewFactory()) {
        Tape.SetLineWidth(20);
    }

    TRecordingHost Host;
    TMemoryClipboard Clipboard;
    std::unique_ptr<TFakeView> View;
    TCalculatorMachine Machine;
    TCalculatorCore& Core = Machine.Core();
    TCalcTape& Tape = Machine.Tape();
};

} // namespace numvane::test
