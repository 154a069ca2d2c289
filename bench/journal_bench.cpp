// SPDX-License-Identifier: MIT
// The kept tape's costs: putting back 1,000 lines must stay under a millisecond and 1,000,000 under a
// tenth of a second (reading the file, checking every record, rebuilding the roll); appending a line
// must cost the same at a million lines as at a thousand.

#include "core/options.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "machine/tape_journal.h"
#include "tape/tape.h"
#include "testing/fake_tape_view.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using namespace numvane;

// The machine as the program runs it: tape shown at the program's 16 columns, on the fake list view.
struct TBenchMachine {
    TBenchMachine()
        : Machine(Host, Clipboard, [this] {
              View = std::make_unique<test::TFakeView>(Machine.Tape());
              return View.get();
          }) {
        TCalculatorOptions Options = DefaultCalculatorOptions;
        Options.Include(coShowTape);
        Machine.SetOptions(Options);
        Machine.StartHeadless(16);
    }

    // Sums of four entries as the calculator prints them.
    void Print(std::int64_t Lines) {
        TCalcTape& Tape = Machine.Tape();
        for (std::int64_t I = 0; I < Lines; ++I) {
            switch (I % 7) {
            case 4:
                Tape.AddText("004");
                break;
            case 5:
                Tape.AddTotal("1234.56");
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
};

// A private folder holding a journal of Lines printed lines, removed at the end.
class TKeptFolder {
public:
    explicit TKeptFolder(std::int64_t Lines) {
        std::string Template = (std::filesystem::temp_directory_path() / "numvane-bench.XXXXXX").string();
        if (::mkdtemp(Template.data()) == nullptr) {
            std::abort();
        }
        FRoot = Template;
        TBenchMachine Bench;
        Bench.Print(Lines);
        TTapeJournal Journal(Folder());
        Journal.Open(Bench.Machine.Tape(), false);
    }
    ~TKeptFolder() { std::filesystem::remove_all(FRoot); }
    TKeptFolder(const TKeptFolder&) = delete;
    TKeptFolder& operator=(const TKeptFolder&) = delete;

    std::string Folder() const { return (FRoot / "numvane").string(); }

private:
    std::filesystem::path FRoot;
};

// Opening the journal reads it, checks every record and rebuilds the roll; making the machine and
// freeing it are not counted.
void BM_JournalRestore(benchmark::State& State) {
    const TKeptFolder Kept(State.range(0));
    for (auto _ : State) {
        State.PauseTiming();
        auto Bench = std::make_unique<TBenchMachine>();
        State.ResumeTiming();
        TTapeJournal Journal(Kept.Folder());
        const TJournalReport Report = Journal.Open(Bench->Machine.Tape(), true);
        benchmark::DoNotOptimize(Report.Restored);
        State.PauseTiming();
        if (Report.Restored != static_cast<std::size_t>(State.range(0))) {
            State.SkipWithError("the journal did not give back every line");
        }
        Journal.Close();
        Bench.reset();
        State.ResumeTiming();
    }
    State.SetItemsProcessed(State.iterations() * State.range(0));
}
BENCHMARK(BM_JournalRestore)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

void BM_JournalAppend(benchmark::State& State) {
    const TKeptFolder Kept(State.range(0));
    TBenchMachine Bench;
    TTapeJournal Journal(Kept.Folder());
    Journal.Open(Bench.Machine.Tape(), true);
    for (auto _ : State) {
        Journal.LineAdded(TTapeLineKind::Entry, "      123.25 +");
    }
    if (Journal.State() != TJournalState::Kept) {
        State.SkipWithError("the journal stopped keeping the tape");
    }
}
BENCHMARK(BM_JournalAppend)->Arg(1000)->Arg(1000000);

} // namespace
