// SPDX-License-Identifier: MIT
// Long pastes through the calculator widget (typed in slices with the event loop turning between them)
// next to the same text through the headless machine: a fraction of a megabyte of digits, 20,000 and 50 MB
// of digits (past the range after 4,932: the "beeps" counter is the bells rung) and 5 MB of "1+". Then the resident
// memory a tape line costs once a 5 MB paste of "1+" is typed, beyond its characters, in the widget and headless. The
// outcomes are checked by stress/.
#include "control/calculator.h"
#include "core/options.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "platform/font_substitutions.h"
#include "tape/tape.h"
#include "testing/calculator_probe.h"

#include <QApplication>
#include <QClipboard>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unistd.h>
#include <utility>

namespace {

using namespace numvane;

constexpr std::size_t MegaByte = 1U << 20;

// benchmark_main owns main(), so the application object is made on first use.
void EnsureApp() {
    static QApplication* App = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int Argc = 1;
        static char Name[] = "widget_paste_bench";
        static char* Argv[] = {Name, nullptr};
        auto* A = new QApplication(Argc, Argv);
        InstallFontSubstitutions();
        return A;
    }();
    (void)App;
}

std::string FractionText() {
    std::string Text = "0.";
    while (Text.size() < MegaByte) {
        Text += static_cast<char>('0' + (Text.size() * 7) % 10);
    }
    return Text;
}

std::string DigitText() {
    std::string Text;
    Text.reserve(50 * MegaByte);
    while (Text.size() < 50 * MegaByte) {
        Text += static_cast<char>('1' + Text.size() % 9);
    }
    return Text;
}

std::string OnePlusText() {
    std::string Text;
    Text.reserve(5 * MegaByte);
    while (Text.size() < 5 * MegaByte) {
        Text += "1+";
    }
    return Text;
}

// Resident bytes of this process, from /proc/self/statm (its second field, in pages).
std::int64_t ResidentBytes() {
    char Buffer[256];
    const int File = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (File < 0) {
        return 0;
    }
    const ssize_t Read = ::read(File, Buffer, sizeof Buffer);
    ::close(File);
    if (Read <= 0) {
        return 0;
    }
    const std::string_view Text(Buffer, static_cast<std::size_t>(Read));
    const std::size_t Second = Text.find(' ') + 1;
    std::int64_t Pages = 0;
    std::from_chars(Text.data() + Second, Text.data() + Text.size(), Pages);
    return Pages * ::sysconf(_SC_PAGESIZE);
}

// A shown calculator in the program's configuration, on a form of its own.
struct TWidget {
    std::unique_ptr<QWidget> Form;
    TCalculator* Calculator = nullptr;

    TWidget() {
        EnsureApp();
        Form = std::make_unique<QWidget>();
        Form->resize(196, 442);
        Calculator = new TCalculator(Form.get());
        const std::pair<const char*, const char*> Properties[] = {
            {"Width", "196"},
            {"Height", "409"},
            {"Ctl3D", "False"},
            {"TapeFont.Name", "'Courier New'"},
            {"TapeFont.Height", "-16"},
            {"TapeHeight", "261"},
            {"Options", "[coShowMemoryButtons, coShowClearTapeButton, coShowTape]"},
        };
        Calculator->BeginLoading();
        for (const auto& [Name, Value] : Properties) {
            std::string Error;
            Calculator->SetPropertyByName(Name, Value, Error);
        }
        Calculator->EndLoading();
        Form->show();
        QApplication::processEvents();
    }

    // Ctrl+V, then the event loop until the text is typed.
    std::int64_t Beeps() const { return TCalculatorProbe::BeepCount(*Calculator); }

    void Paste(const std::string& Text) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(Text.data(), static_cast<qsizetype>(Text.size())));
        Calculator->PasteClipboardText();
        while (Calculator->TypingPending()) {
            QApplication::processEvents(QEventLoop::AllEvents);
        }
        QApplication::processEvents();
    }
};

// A headless machine with its tape shown at the program's 16 columns.
struct THeadless {
    THeadlessHost Host;
    TMemoryClipboard Clipboard;
    TCalculatorMachine Machine{Host, Clipboard};

    THeadless() {
        TCalculatorOptions Options = DefaultCalculatorOptions;
        Options.Include(coShowTape);
        Machine.SetOptions(Options);
        Machine.StartHeadless(16);
    }

    std::int64_t Beeps() const { return Host.BeepCount(); }

    void Paste(const std::string& Text) {
        Clipboard.SetText(Text);
        Machine.Paste();
        Clipboard.SetText({});
    }
};

template <class TTarget> void PasteBench(benchmark::State& State, const std::string& Text) {
    for (auto _ : State) {
        State.PauseTiming();
        auto Target = std::make_unique<TTarget>();
        State.ResumeTiming();
        Target->Paste(Text);
        State.PauseTiming();
        State.counters["beeps"] = static_cast<double>(Target->Beeps());
        Target.reset();
        State.ResumeTiming();
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations()) * static_cast<std::int64_t>(Text.size()));
}

void BM_WidgetPasteFraction(benchmark::State& State) {
    PasteBench<TWidget>(State, FractionText());
}
void BM_HeadlessPasteFraction(benchmark::State& State) {
    PasteBench<THeadless>(State, FractionText());
}
void BM_WidgetPasteDigits20000(benchmark::State& State) {
    PasteBench<TWidget>(State, DigitText().substr(0, 20000));
}
void BM_HeadlessPasteDigits20000(benchmark::State& State) {
    PasteBench<THeadless>(State, DigitText().substr(0, 20000));
}
void BM_WidgetPasteDigits50MB(benchmark::State& State) {
    PasteBench<TWidget>(State, DigitText());
}
void BM_HeadlessPasteDigits50MB(benchmark::State& State) {
    PasteBench<THeadless>(State, DigitText());
}
void BM_WidgetPasteOnePlus5MB(benchmark::State& State) {
    PasteBench<TWidget>(State, OnePlusText());
}
void BM_HeadlessPasteOnePlus5MB(benchmark::State& State) {
    PasteBench<THeadless>(State, OnePlusText());
}

// Resident bytes per tape line beyond its characters after a 5 MB paste of "1+", the clipboard emptied.
template <class TTarget> void ResidentPerLine(benchmark::State& State, TCalcTape& (*TapeOf)(TTarget&)) {
    const std::string Text = OnePlusText();
    for (auto _ : State) {
        TTarget Target;
        if constexpr (std::is_same_v<TTarget, TWidget>) {
            QApplication::processEvents();
        }
        const std::int64_t Before = ResidentBytes();
        Target.Paste(Text);
        if constexpr (std::is_same_v<TTarget, TWidget>) {
            QGuiApplication::clipboard()->clear();
            QApplication::processEvents();
        }
        const std::int64_t After = ResidentBytes();
        TCalcTape& Tape = TapeOf(Target);
        std::int64_t Characters = 0;
        for (const std::string_view Line : Tape.Lines()) {
            Characters += static_cast<std::int64_t>(Line.size());
        }
        const auto Lines = static_cast<double>(Tape.LineCount());
        State.counters["lines"] = Lines;
        State.counters["resident_MB"] = static_cast<double>(After) / static_cast<double>(MegaByte);
        State.counters["bytes_per_line"] = static_cast<double>(After - Before - Characters) / Lines;
    }
}

void BM_WidgetResidentPerTapeLine(benchmark::State& State) {
    ResidentPerLine<TWidget>(State, [](TWidget& W) -> TCalcTape& { return TCalculatorProbe::Tape(*W.Calculator); });
}
void BM_HeadlessResidentPerTapeLine(benchmark::State& State) {
    ResidentPerLine<THeadless>(State, [](THeadless& H) -> TCalcTape& { return H.Machine.Tape(); });
}

BENCHMARK(BM_WidgetPasteFraction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessPasteFraction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WidgetPasteDigits20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HeadlessPasteDigits20000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WidgetPasteDigits50MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HeadlessPasteDigits50MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WidgetPasteOnePlus5MB)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HeadlessPasteOnePlus5MB)->Unit(benchmark::kMillisecond)->Iterations(1);
// Each in a process of its own gives the cleanest figure: --benchmark_filter=ResidentPerTapeLine.
BENCHMARK(BM_WidgetResidentPerTapeLine)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HeadlessResidentPerTapeLine)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
