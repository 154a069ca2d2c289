// SPDX-License-Identifier: MIT
// The tape's costs: appending must not grow with the tape, re-fitting and the text of a million
// lines must stay well under a tenth of a second, and a stored line must stay small.

#include "core/options.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "tape/tape.h"
#include "testing/fake_tape_view.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <malloc.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace numvane;

// The calculator machine with its tape shown at Width characters and the fake list view, which keeps
// only what a scroll area would: the limited top row.
struct TBenchTape {
    explicit TBenchTape(std::int32_t Width)
        : Machine(Host, Clipboard, [this] {
              View = std::make_unique<test::TFakeView>(Machine.Tape());
              return View.get();
          }) {
        TCalculatorOptions Options = DefaultCalculatorOptions;
        Options.Include(coShowTape);
        Machine.SetOptions(Options);
        Machine.StartHeadless(Width);
    }

    // Sums of four entries, as the calculator prints them: entries, item count, total, separator.
    void Print(std::int64_t Lines) {
        for (std::int64_t I = 0; I < Lines; ++I) {
            switch (I % 7) {
            case 4:
                Tape.AddText("004");
                break;
            case 5:
                Tape.AddEntry("1234.56", "*");
                break;
            case 6:
                Tape.AddSeparator('_');
                break;
            default:
                Tape.AddEntry(std::to_string(I % 1000) + ".25", "+");
                break;
            }
        }
    }

    THeadlessHost Host;
    TMemoryClipboard Clipboard;
    std::unique_ptr<test::TFakeView> View;
    TCalculatorMachine Machine;
    TCalcTape& Tape = Machine.Tape();
};

void BM_TapeAddEntry(benchmark::State& State) {
    TBenchTape Bench(20);
    Bench.Print(State.range(0));
    const std::string Text = "12.50";
    for (auto _ : State) {
        Bench.Tape.AddEntry(Text, "+");
    }
    State.counters["lines"] = static_cast<double>(Bench.Tape.LineCount());
}
// A fixed number of appends, so that both tapes grow by the same amount while measured.
BENCHMARK(BM_TapeAddEntry)->Arg(1000)->Arg(1000000)->Iterations(500000)->Repetitions(3);

// Every line changes: the width alternates between the program's 16 and 20 characters.
void BM_TapeReformat(benchmark::State& State) {
    TBenchTape Bench(20);
    Bench.Print(State.range(0));
    bool Narrow = true;
    for (auto _ : State) {
        Bench.Tape.SetLineWidth(Narrow ? 16 : 20);
        Narrow = !Narrow;
        Bench.Tape.Reformat();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
    State.SetLabel("16 <-> 20 characters");
}
BENCHMARK(BM_TapeReformat)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TapeReformatSameWidth(benchmark::State& State) {
    TBenchTape Bench(20);
    Bench.Print(State.range(0));
    for (auto _ : State) {
        Bench.Tape.Reformat();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_TapeReformatSameWidth)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_TapeText(benchmark::State& State) {
    TBenchTape Bench(20);
    Bench.Print(State.range(0));
    for (auto _ : State) {
        std::string Text = Bench.Tape.Text();
        benchmark::DoNotOptimize(Text.data());
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_TapeText)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Heap bytes per stored line, measured by the allocator before and after printing a million lines of
// one width; "beyond_chars" takes the characters off. Not a timing: one iteration.
void BM_TapeMemoryPerLine(benchmark::State& State) {
    const auto Width = static_cast<std::int32_t>(State.range(0));
    constexpr std::int64_t Lines = 1000000;
    double PerLine = 0;
    double Chars = 0;
    for (auto _ : State) {
        malloc_trim(0);
        const std::size_t Before = mallinfo2().uordblks;
        auto Bench = std::make_unique<TBenchTape>(Width);
        Bench->Print(Lines);
        const std::size_t After = mallinfo2().uordblks;
        std::size_t Stored = 0;
        for (const std::string_view Line : Bench->Tape.Lines()) {
            Stored += Line.size();
        }
        PerLine = static_cast<double>(After - Before) / static_cast<double>(Bench->Tape.LineCount());
        Chars = static_cast<double>(Stored) / static_cast<double>(Bench->Tape.LineCount());
    }
    State.counters["bytes_per_line"] = PerLine;
    State.counters["chars_per_line"] = Chars;
    State.counters["beyond_chars"] = PerLine - Chars;
}
BENCHMARK(BM_TapeMemoryPerLine)
    ->Arg(16)
    ->Arg(20)
    ->Arg(24)
    ->Arg(32)
    ->Arg(40)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
