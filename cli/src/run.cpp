#include "cli/tape_cli.h"
#include "core/options.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "tape/tape_observer.h"

#include <array>
#include <charconv>
#include <istream>
#include <ostream>

#ifndef NUMVANE_VERSION
#define NUMVANE_VERSION "0"
#endif

namespace numvane {

namespace {

constexpr std::string_view ProgramName = "numvane-tape";

// Whole numbers as text without the streams' or the C library's locale.
std::string WholeNumberText(std::uint64_t Value) {
    std::array<char, 24> Buffer{};
    const auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value);
    return std::string(Buffer.data(), Result.ptr);
}

// Prints every line as the tape stores it; the blank paper and clearing print nothing.
class TLinePrinter final : public TTapeObserver {
public:
    explicit TLinePrinter(std::ostream& Out) : FOut(Out) {}

    void LineAdded(TTapeLineKind, std::string_view Line) override { FOut << Line << '\n'; }

private:
    std::ostream& FOut;
};

// One calculator machine with its tape, set up as the options say and reset, ready for presses.
class TTapeMachine {
public:
    TTapeMachine(const TTapeOptions& Options, std::ostream& Out)
        : FHost(Options.DecimalPoint), FPrinter(Out), FMachine(FHost, FClipboard) {
        FMachine.Core().SetDecimals(Options.Decimals);
        TCalculatorOptions CoreOptions = DefaultCalculatorOptions;
        CoreOptions.Include(coShowTape);
        if (!Options.ItemCount) {
            CoreOptions.Exclude(coShowItemCount);
        }
        if (Options.SeparatePercent) {
            CoreOptions.Include(coShowSeparatePercent);
        }
        FMachine.SetOptions(CoreOptions);
        FMachine.Core().SetTapeSeparatorChar(Options.SeparatorChar);
        if (!Options.Display) {
            FMachine.AddTapeObserver(FPrinter);
        }
        FMachine.StartHeadless(Options.Width);
    }

    void Type(const std::vector<TCalculatorButton>& Presses) {
        for (TCalculatorButton Button : Presses) {
            FMachine.Press(Button);
        }
    }

    const std::string& DisplayText() const { return FHost.DisplayText(); }

private:
    THeadlessHost FHost;
    // Key names type no copy or paste, so the clipboard stays empty.
    TMemoryClipboard FClipboard;
    TLinePrinter FPrinter;
    TCalculatorMachine FMachine;
};

} // namespace

int RunTape(const std::vector<std::string>& Args, std::istream& In, std::ostream& Out, std::ostream& Err,
            char LocaleSeparator) {
    TTapeOptions Options;
    std::string Error;
    if (!ParseTapeArguments(Args, LocaleSeparator, Options, Error)) {
        Err << ProgramName << ": " << Error << " (see --help)\n";
        return 2;
    }
    if (Options.Help) {
        Out << TapeHelpText();
        return Out ? 0 : 1;
    }
    if (Options.Version) {
        Out << ProgramName << ' ' << NUMVANE_VERSION << '\n';
        return Out ? 0 : 1;
    }

    int Status = 0;
    if (Options.HasKeys) {
        // The whole sequence is checked before the first press, so a bad name types nothing.
        std::vector<TCalculatorButton> Presses;
        if (!ParseKeySequence(Options.Keys, Options.DecimalPoint, Presses, Error)) {
            Err << ProgramName << ": " << Error << " in KEYS\n";
            return 2;
        }
        TTapeMachine Machine(Options, Out);
        Machine.Type(Presses);
        if (Options.Display) {
            Out << Machine.DisplayText() << '\n';
        }
    } else {
        TTapeMachine Machine(Options, Out);
        std::string Line;
        std::vector<TCalculatorButton> Presses;
        for (std::uint64_t LineNumber = 1; std::getline(In, Line); ++LineNumber) {
            Presses.clear();
            if (ParseKeySequence(Line, Options.DecimalPoint, Presses, Error)) {
                Machine.Type(Presses);
            } else {
                Err << ProgramName << ": line " << WholeNumberText(LineNumber) << ": " << Error << "; line not typed\n";
                Status = 2;
            }
            if (Options.Display) {
                Out << Machine.DisplayText() << '\n';
            }
            // Someone may be typing at a terminal and waiting for the tape.
            Out.flush();
        }
    }
    Out.flush();
    if (!Out) {
        Err << ProgramName << ": cannot write the output\n";
        return 1;
    }
    return Status;
}

} // namespace numvane
