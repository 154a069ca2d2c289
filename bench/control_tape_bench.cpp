// SPDX-License-Identifier: MIT
// The calculator's tape list with 1,000 and 1,000,000 lines: appending a line (with the scroll to the
// end) and repainting the visible rows must cost the same at both sizes.
#include "control/calculator.h"
#include "control/tape_list_view.h"
#include "platform/font_substitutions.h"
#include "tape/tape.h"
#include "testing/calculator_probe.h"

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace numvane;

// benchmark_main owns main(), so the application object is made on first use.
void EnsureApp() {
    static QApplication* App = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int Argc = 1;
        static char Name[] = "control_bench";
        static char* Argv[] = {Name, nullptr};
        auto* A = new QApplication(Argc, Argv);
        InstallFontSubstitutions();
        return A;
    }();
    (void)App;
}

// One shown calculator in the program's configuration per tape size, kept across the repeated runs
// of a benchmark so that the million lines are appended once.
struct TTapeSetup {
    std::unique_ptr<QWidget> Form;
    TCalculator* Calculator = nullptr;
};

TCalculator& CalculatorWithLines(std::int64_t Lines) {
    // Never freed: the widgets must not outlive Qt's own globals at exit.
    static auto* Setups = new std::map<std::int64_t, TTapeSetup>;
    TTapeSetup& S = (*Setups)[Lines];
    if (S.Calculator == nullptr) {
        EnsureApp();
        S.Form = std::make_unique<QWidget>();
        S.Form->resize(196, 442);
        S.Calculator = new TCalculator(S.Form.get());
        const std::pair<const char*, const char*> Properties[] = {
            {"Width", "196"},
            {"Height", "409"},
            {"Ctl3D", "False"},
            {"Font.Color", "clNavy"},
            {"TapeFont.Name", "'Courier New'"},
            {"TapeFont.Height", "-16"},
            {"Colors.ColorScheme", "cscalcPlain"},
            {"TapeHeight", "261"},
            {"Options", "[coShowMemoryButtons, coShowClearTapeButton, coShowTape]"},
        };
        S.Calculator->BeginLoading();
        for (const auto& [Name, Value] : Properties) {
            std::string Error;
            S.Calculator->SetPropertyByName(Name, Value, Error);
        }
        S.Calculator->EndLoading();
        S.Form->show();
        QApplication::processEvents();
        TCalcTape& Tape = TCalculatorProbe::Tape(*S.Calculator);
        while (Tape.LineCount() < Lines) {
            Tape.AddEntry("-1234.50", "+");
            // The event loop runs between presses in the program; without it posted updates pile up.
            if (Tape.LineCount() % 1024 == 0) {
                QApplication::processEvents();
            }
        }
        QApplication::processEvents();
    }
    return *S.Calculator;
}

// One line appended as the core hands it over (the list scrolls to it), then the list painted and
// the events that asked for run, as the event loop runs them.
void BM_AppendLineAndPaint(benchmark::State& State) {
    TCalculator& C = CalculatorWithLines(State.range(0));
    TTapeListView& List = *TCalculatorProbe::TapeListView(C);
    for (auto _ : State) {
        TCalculatorProbe::Tape(C).AddEntry("98.76", "=");
        List.viewport()->repaint();
        QApplication::processEvents();
    }
    State.counters["top_index"] = List.TopIndex();
}
BENCHMARK(BM_AppendLineAndPaint)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The append alone: the line, the scroll range and the scroll to the end.
void BM_AppendLine(benchmark::State& State) {
    TCalculator& C = CalculatorWithLines(State.range(0));
    for (auto _ : State) {
        TCalculatorProbe::Tape(C).AddEntry("98.76", "=");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_AppendLine)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A whole press through the widget: the digit and the operator, which prints the entry line.
void BM_PressPrintingALine(benchmark::State& State) {
    TCalculator& C = CalculatorWithLines(State.range(0));
    TTapeListView& List = *TCalculatorProbe::TapeListView(C);
    for (auto _ : State) {
        C.ProcessButton(cbtDigit7);
        C.ProcessButton(cbtPlus);
        List.viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PressPrintingALine)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// A screen of rows painted, the tape scrolled to its middle.
void BM_PaintVisibleRows(benchmark::State& State) {
    TCalculator& C = CalculatorWithLines(State.range(0));
    TTapeListView& List = *TCalculatorProbe::TapeListView(C);
    List.SetTopIndex(TCalculatorProbe::Tape(C).LineCount() / 2);
    QApplication::processEvents();
    for (auto _ : State) {
        List.viewport()->repaint();
    }
}
BENCHMARK(BM_PaintVisibleRows)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace
