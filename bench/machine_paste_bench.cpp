// SPDX-License-Identifier: MIT
// A megabyte of pasted or window-set text through the calculator machine's typing path: the time until
// the calculator is free again, the tape's lines included. The outcomes are checked by
// stress/paste_stress_test.cpp.
#include "core/options.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"

#include <benchmark/benchmark.h>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {
namespace {

constexpr std::size_t MegaByte = 1u << 20;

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
    while (Text.size() < MegaByte) {
        Text += static_cast<char>('1' + Text.size() % 9);
    }
    return Text;
}

// Paste: a reset, then the characters the paste filter lets through. Window text: a reset, then every
// character through the character map. A fresh machine each time, its tape shown at 20 characters.
template <bool Filtered> void Deliver(benchmark::State& State, const std::string& Text) {
    // The window text as the bytes of the UTF-8 text, one character each.
    std::u32string Characters;
    for (const char Ch : Text) {
        Characters.push_back(static_cast<unsigned char>(Ch));
    }
    for (auto _ : State) {
        THeadlessHost Host;
        TMemoryClipboard Clipboard;
        TCalculatorMachine Machine(Host, Clipboard);
        TCalculatorOptions Options = DefaultCalculatorOptions;
        Options.Include(coShowTape);
        Machine.SetOptions(Options);
        Machine.StartHeadless(20);
        if constexpr (Filtered) {
            Clipboard.SetText(Text);
            Machine.Paste();
        } else {
            Machine.SetText(Characters);
        }
        benchmark::DoNotOptimize(Host.DisplayText().data());
        State.counters["lines"] = static_cast<double>(Machine.Tape().LineCount());
        State.counters["beeps"] = static_cast<double>(Host.BeepCount());
    }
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

BENCHMARK(BM_PasteMixedMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SetTextMixedMegabyte)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PasteDigitsMegabyte)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SetTextDigitsMegabyte)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace numvane
