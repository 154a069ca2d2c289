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
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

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

// A journal whose header is followed by 10 MB of bad frames, each claiming all the bytes after it (every
// frame mark starts a checksum over the rest of the file), then the 0.2.0 format's worst, frames claiming
// 64 KiB each: opening reads what it can, moves the file aside and writes a new journal.
void BM_JournalOpenTenMegabytesOfBadFrames(benchmark::State& State) {
    const bool VersionOne = State.range(0) == 1;
    std::string Bytes(VersionOne ? std::string_view("NVTAPE\x01\n", 8) : journal_format::Header);
    constexpr std::size_t Size = std::size_t{10} << 20;
    if (VersionOne) {
        const std::string_view Bad("\xA5\x01\xFF\xFF\x00\x00\x00\x00", 8);
        while (Bytes.size() < Size) {
            Bytes += Bad;
        }
    } else {
        for (std::size_t Rest = Size; Rest >= 10; Rest -= 10) {
            const auto Claimed = static_cast<std::uint32_t>(Rest - 10);
            Bytes += '\xA5';
            Bytes += '\x01';
            for (int Byte = 0; Byte < 4; ++Byte) {
                Bytes += static_cast<char>((Claimed >> (8 * Byte)) & 0xFFU);
            }
            Bytes += std::string(4, '\0');
        }
    }
    const TKeptFolder Kept(0);
    const std::string Path = Kept.Folder() + "/" + std::string(TTapeJournal::FileName);
    for (auto _ : State) {
        State.PauseTiming();
        for (const auto& Entry : std::filesystem::directory_iterator(Kept.Folder())) {
            std::filesystem::remove(Entry.path());
        }
        {
            std::ofstream Out(Path, std::ios::binary);
            Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
        }
        std::filesystem::permissions(Path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        auto Bench = std::make_unique<TBenchMachine>();
        State.ResumeTiming();
        TTapeJournal Journal(Kept.Folder());
        const TJournalReport Report = Journal.Open(Bench->Machine.Tape(), true);
        State.PauseTiming();
        if (Report.MovedAside.empty() || Journal.State() != TJournalState::Kept) {
            State.SkipWithError("the damaged journal was not moved aside and replaced");
        }
        Journal.Close();
        Bench.reset();
        State.ResumeTiming();
    }
    State.SetBytesProcessed(State.iterations() * static_cast<std::int64_t>(Bytes.size()));
}
BENCHMARK(BM_JournalOpenTenMegabytesOfBadFrames)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
