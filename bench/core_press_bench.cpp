// SPDX-License-Identifier: MIT
// Presses through ProcessButton alone (a stub tape that keeps the newest line): a realistic mix of keys,
// and long runs of digits. The whole machine with its tape is measured by machine_paste_bench.cpp.
#include "core/buttons.h"
#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "core/number_text.h"
#include "machine/headless_host.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {
namespace {

// Pads lines as the tape does and keeps only the newest, so that memory stays flat over millions of presses.
class TBenchTape final : public TTapeSink {
public:
    std::string Last;
    std::int64_t Lines = 0;

    std::int32_t LineWidth() const override { return 20; }
    void AddEntry(const std::string& Text, std::string_view Operator) override {
        const auto Blanks = 20 - static_cast<std::int64_t>(Text.size()) - 2;
        Last.assign(Blanks > 0 ? static_cast<std::size_t>(Blanks) : 0u, ' ');
        Last += Text;
        Last += ' ';
        Last += Operator;
        ++Lines;
    }
    void AddTotal(const std::string& Text) override { AddEntry(Text, TapeTotalSymbol); }
    void AddText(const std::string& Text) override {
        Last = Text;
        ++Lines;
    }
    void AddSeparator(char Ch) override {
        Last.assign(20, Ch);
        ++Lines;
    }
    void PrepareLines() override {}
    void ClearLines() override {}
};

std::vector<TCalculatorButton> KeysOf(std::string_view Text) {
    std::vector<TCalculatorButton> Keys;
    for (char C : Text) {
        switch (C) {
        case '+':
            Keys.push_back(cbtPlus);
            break;
        case '-':
            Keys.push_back(cbtMinus);
            break;
        case '*':
            Keys.push_back(cbtTimes);
            break;
        case '/':
            Keys.push_back(cbtDivide);
            break;
        case '=':
            Keys.push_back(cbtEquals);
            break;
        case '.':
            Keys.push_back(cbtPoint);
            break;
        case '%':
            Keys.push_back(cbtPercent);
            break;
        case 'C':
            Keys.push_back(cbtClearAll);
            break;
        case 'E':
            Keys.push_back(cbtClearEntry);
            break;
        case 'B':
            Keys.push_back(cbtBackspace);
            break;
        case 'N':
            Keys.push_back(cbtPlusMinus);
            break;
        case 'S':
            Keys.push_back(cbtSquareRoot);
            break;
        case 'R':
            Keys.push_back(cbtReciprocal);
            break;
        case 'P':
            Keys.push_back(cbtMemoryPlus);
            break;
        case 'M':
            Keys.push_back(cbtMemoryRecall);
            break;
        default:
            if (C >= '0' && C <= '9') {
                Keys.push_back(static_cast<TCalculatorButton>(cbtDigit0 + (C - '0')));
            }
            break;
        }
    }
    return Keys;
}

// Mostly amounts and + with totals, as an adding machine is used, with some corrections, a percent, memory
// and the odd error (a division by zero) cleared with C.
constexpr std::string_view Mix = "12.50+7.25+3+104.99+=C"
                                 "1234*3=P"
                                 "99.9-45.17B6-=C"
                                 "200+15%"
                                 "5/0=C"
                                 "16SRN+M=C"
                                 "8E9+0.5*2=";

void BM_PressMix(benchmark::State& State) {
    THeadlessHost Host;
    TBenchTape Tape;
    TCalculatorCore Core{Host};
    Core.SetTape(&Tape);
    Core.ClearCalculator();
    const std::vector<TCalculatorButton> Keys = KeysOf(Mix);
    std::int64_t Presses = 0;
    for (auto _ : State) {
        for (TCalculatorButton Key : Keys) {
            Core.ProcessButton(Key);
        }
        Presses += static_cast<std::int64_t>(Keys.size());
    }
    benchmark::DoNotOptimize(Host.DisplayText());
    State.SetItemsProcessed(Presses);
    State.counters["presses_per_s"] = benchmark::Counter(static_cast<double>(Presses), benchmark::Counter::kIsRate);
    State.counters["tape_lines_per_round"] =
        static_cast<double>(Tape.Lines) / static_cast<double>(State.iterations() > 0 ? State.iterations() : 1);
}
BENCHMARK(BM_PressMix);

// Count digit keys cycling through 1 to 9.
std::vector<TCalculatorButton> DigitKeys(std::size_t Count) {
    std::vector<TCalculatorButton> Keys;
    Keys.reserve(Count);
    for (std::size_t I = 0; I < Count; ++I) {
        Keys.push_back(static_cast<TCalculatorButton>(cbtDigit0 + 1 + static_cast<int>(I % 9)));
    }
    return Keys;
}

// 20,000 digits in a row: each time the entry passes the range of the extended type the error is shown and
// the next digit starts a new entry, so the entry never grows past about 4,933 digits.
void BM_TypeDigits(benchmark::State& State) {
    const auto Count = static_cast<std::size_t>(State.range(0));
    THeadlessHost Host;
    TCalculatorCore Core{Host};
    Core.ClearCalculator();
    const std::vector<TCalculatorButton> Keys = DigitKeys(Count);
    for (auto _ : State) {
        Core.ProcessButton(cbtClearAll);
        for (TCalculatorButton Key : Keys) {
            Core.ProcessButton(Key);
        }
    }
    benchmark::DoNotOptimize(Host.DisplayText());
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Count));
    State.counters["errors_per_run"] =
        static_cast<double>(Host.BeepCount()) / static_cast<double>(State.iterations() > 0 ? State.iterations() : 1);
}
BENCHMARK(BM_TypeDigits)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

// Digits after the separator never leave the range: the entry grows with every digit.
void BM_TypeFractionDigits(benchmark::State& State) {
    const auto Count = static_cast<std::size_t>(State.range(0));
    THeadlessHost Host;
    TCalculatorCore Core{Host};
    Core.ClearCalculator();
    const std::vector<TCalculatorButton> Keys = DigitKeys(Count);
    for (auto _ : State) {
        Core.ProcessButton(cbtClearAll);
        Core.ProcessButton(cbtPoint);
        for (TCalculatorButton Key : Keys) {
            Core.ProcessButton(Key);
        }
    }
    benchmark::DoNotOptimize(Host.DisplayText());
    State.SetItemsProcessed(State.iterations() * static_cast<std::int64_t>(Count));
}
BENCHMARK(BM_TypeFractionDigits)->Arg(5'000)->Arg(20'000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace numvane
