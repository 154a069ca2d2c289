// A megabyte of pasted or window-set text through the keyboard path: the time until the calculator
// is free again. The outcomes are checked by stress/paste_stress_test.cpp.
#include "bench_host.h"
#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "core/key_map.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {
namespace {

// 1 << 20 is 1,048,576 bytes, the size that both texts are built against.
constexpr std::size_t MegaByte = 1u << 20;

using bench::TBenchHost;

// Keeps every line, as the tape does.
class TStressTape final : public TTapeSink {
public:
    // Lines gets the text of every call with a newline after it, and Count goes up by one on each
    // of the three add calls, so Count is the number of lines printed.
    std::string Lines;
    std::int64_t Count = 0;

    // The width is fixed at 20 characters whatever the core asks for.
    std::int32_t LineWidth() const override { return 20; }
    void AddEntry(const std::string& Text, std::string_view Operator) override {
        Lines += Text;
        Lines += Operator;
        Lines += '\n';
        ++Count;
    }
    void AddText(const std::string& Text) override {
        Lines += Text;
        Lines += '\n';
        ++Count;
    }
    void AddSeparator(char Ch) override {
        Lines += Ch;
        Lines += '\n';
        ++Count;
    }
    // Neither hook does anything, so Lines and Count only ever grow while a core is using this
    // tape.
    void PrepareLines() override {}
    void ClearLines() override {}
};

// Whole blocks are added while the text stays at or under MegaByte - 8 bytes, and then the 6-byte
// tail is added, so the result is at most MegaByte - 2 bytes and ends with " 1 =".
std::string MixedText() {
    constexpr std::string_view Block = "Zahl 1\xE2\x82\xAC,\t+ R \xC3\x97\r\n";
    std::string Text;
    while (Text.size() + Block.size() <= MegaByte - 8) {
        Text.append(Block);
    }
    return Text + " 1 =\r\n";
}

std::string DigitText() {
    std::string Text;
    Text.reserve(MegaByte);
    // The byte at index i is '1' + i % 9, so the digits cycle 1 to 9 (index 8 is '9', index 9 is
    // '1') and no '0' appears; the text is exactly MegaByte bytes long.
    while (Text.size() < MegaByte) {
        Text += static_cast<char>('1' + Text.size() % 9);
    }
    return Text;
}

void Type(TCalculatorCore& Core, char Ch) {
    // The cast to unsigned char keeps bytes above 0x7F from going negative, and the '.' matches
    // the one given to FilterPasteText.
    const TKeyAction Action = CharacterAction(static_cast<unsigned char>(Ch), '.');
    // Only Press actions reach the core; a character that maps to any other kind is dropped
    // without a sound.
    if (Action.Kind == TKeyActionKind::Press) {
        Core.ProcessButton(Action.Button);
    }
}

// Paste: a reset, then the characters the paste filter lets through. Window text: a reset, then every
// character through the character map.
template <bool Filtered> void Deliver(benchmark::State& State, const std::string& Text) {
    // Host, tape and core are built fresh on each iteration, so no display, tape line or beep
    // carries over from the run before.
    for (auto _ : State) {
        TBenchHost Host;
        TStressTape Tape;
        TCalculatorCore Core(Host);
        // The tape is attached before the reset, so every line the core prints from the reset on
        // is counted.
        Core.SetTape(&Tape);
        Core.ClearCalculator();
        if constexpr (Filtered) {
            for (char Ch : FilterPasteText(Text, '.')) {
                Type(Core, Ch);
            }
        } else {
            for (char Ch : Text) {
                Type(Core, Ch);
            }
        }
        benchmark::DoNotOptimize(Host.Display.data());
        // The counters are overwritten on each iteration, so they show the last run's lines and
        // beeps.
        State.counters["lines"] = static_cast<double>(Tape.Count);
        State.counters["beeps"] = static_cast<double>(Host.Beeps);
    }
    // The whole unfiltered text size is counted even when pasting, so the paste rate also includes
    // the bytes the filter removed.
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * static_cast<std::int64_t>(Text.size()));
}

void BM_PasteMixedMegabyte(benchmark::State& State) {
    Deliver<true>(State, MixedText());
}
void BM_SetTextMixedMegabyte(benchmark::State& State) {
    Deliver<false>(State, MixedText());
}
void BM_PasteDigitsMegabyte(benchmark::State& State) {
    Deliver<true>(State, DigitText());
}
void BM_SetTextDigitsMegabyte(benchmark::State& State) {
    Deliver<false>(State, DigitText());
}

// The mixed texts run a fixed 3 iterations and the digit texts run 1, with no automatic
// calibration.
BENCHMARK(BM_PasteMixedMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetTextMixedMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteDigitsMegabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetTextDigitsMegabyte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace numvane
