#include "cli/tape_cli.h"
#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "tape/tape.h"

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
constexpr std::int32_t TapeOperatorWidth = 2;

// Whole numbers as text without the streams' or the C library's locale.
std::string WholeNumberText(std::uint64_t Value) {
    std::array<char, 24> Buffer{};
    const auto Result = std::to_chars(Buffer.data(), Buffer.data() + Buffer.size(), Value);
    return std::string(Buffer.data(), Result.ptr);
}

// The calculator's window on a terminal: always there, never focused, no mouse, silent; the display
// is only remembered.
class TTerminalHost final : public TCalculatorHost {
public:
    explicit TTerminalHost(char Separator) : FSeparator(Separator) {}

    bool HasWindow() const override { return true; }
    bool Focused() const override { return false; }
    bool PrimaryMouseButtonDown() const override { return false; }
    void InvalidateKey(TCalculatorButton) override {}
    void RepaintNow() override {}
    void Beep() override {}
    bool DisplayHasWindow() const override { return true; }
    void SetDisplayPanelText(const std::string& Text) override { FDisplayText = Text; }
    char DecimalSeparator() const override { return FSeparator; }
    void MemoryChanged() override {}

    const std::string& DisplayText() const { return FDisplayText; }

private:
    char FSeparator;
    std::string FDisplayText;
};

// Hands every line to the tape and then prints it as the tape stored it. Clearing prints nothing.
class TPrintingTape final : public TTapeSink {
public:
    TPrintingTape(TCalcTape& Tape, std::ostream* Out) : FTape(Tape), FOut(Out) {}

    std::int32_t LineWidth() const override { return FTape.LineWidth(); }
    void AddEntry(const std::string& Text, std::string_view Operator) override {
        FTape.AddEntry(Text, Operator);
        PrintNewest();
    }
    void AddText(const std::string& Text) override {
        FTape.AddText(Text);
        PrintNewest();
    }
    void AddSeparator(char Ch) override {
        FTape.AddSeparator(Ch);
        PrintNewest();
    }
    void PrepareLines() override { FTape.PrepareLines(); }
    void ClearLines() override { FTape.ClearLines(); }

private:
    void PrintNewest() {
        if (FOut != nullptr) {
            const auto& Lines = FTape.Lines();
            if (!Lines.empty()) {
                *FOut << Lines.back() << '\n';
            }
        }
    }

    TCalcTape& FTape;
    std::ostream* FOut;
};

// One calculator with its tape, set up as the options say and reset, ready for presses.
class TTapeMachine {
public:
    TTapeMachine(const TTapeOptions& Options, std::ostream& Out)
        : FHost(Options.DecimalPoint), FCore(FHost), FTape(FCore, TapeOperatorWidth),
          FPrinter(FTape, Options.Display ? nullptr : &Out) {
        FCore.SetDecimals(Options.Decimals);
        TCalculatorOptions CoreOptions = DefaultCalculatorOptions;
        CoreOptions.Include(coShowTape);
        if (!Options.ItemCount) {
            CoreOptions.Exclude(coShowItemCount);
        }
        if (Options.SeparatePercent) {
            CoreOptions.Include(coShowSeparatePercent);
        }
        FCore.SetOptions(CoreOptions);
        FCore.FTapeSeparatorChar = Options.SeparatorChar;
        FTape.FShowTape = true;
        FTape.FLineWidth = Options.Width;
        FTape.FMaxPaperCount = TCalcTape::DefaultMaxPaperCount;
        FCore.SetTape(&FPrinter);
        // Makes the headless list, which lays the blank paper; the printer does not see it.
        FTape.SetVisible(true);
        FTape.PrepareLines();
        FCore.ClearCalculator();
    }

    void Type(const std::vector<TCalculatorButton>& Presses) {
        for (TCalculatorButton Button : Presses) {
            FCore.ProcessButton(Button);
        }
    }

    const std::string& DisplayText() const { return FHost.DisplayText(); }

private:
    TTerminalHost FHost;
    TCalculatorCore FCore;
    TCalcTape FTape;
    TPrintingTape FPrinter;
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
