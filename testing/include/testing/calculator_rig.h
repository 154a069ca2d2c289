// SPDX-License-Identifier: MIT
#pragma once

// A headless calculator for the fuzzer and the stress tests: the calculator machine users run, on the
// tests' recording host, with the fake list view (for a selection to recall) and a clipboard in memory.
// The rig adds only what checks it: a tracker of each line's kind, and CheckInvariants, which states
// what must hold after every step.

#include "core/calc_error.h"
#include "core/calculator_core.h"
#include "core/engine.h"
#include "core/entry_text.h"
#include "core/key_map.h"
#include "core/number_text.h"
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "tape/tape.h"
#include "tape/tape_observer.h"
#include "testing/fake_tape_view.h"
#include "testing/recording_host.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace numvane::rig {

// Follows the tape and remembers what kind each line is, so that the block rule of the tape can be
// checked: only separators may be blank below the first printed line.
class TKindTracker final : public TTapeObserver {
public:
    enum TKind : std::uint8_t { Paper, Entry, TextLine, Separator };

    explicit TKindTracker(TCalcTape& Tape) : FTape(Tape) {}

    void LineAdded(TTapeLineKind Kind, std::string_view Line) override {
        const std::size_t After = Count();
        if (After == FCount) {
            // The paper advanced: the top line went, which only a blank one may (paper, a cleared line or
            // a separator printed at width 0).
            if (!FTopBlank || FKinds.empty()) {
                FBroken = true;
            }
            if (!FKinds.empty()) {
                FKinds.pop_front();
            }
        } else if (After != FCount + 1) {
            FBroken = true;
        }
        switch (Kind) {
        case TTapeLineKind::Blank:
            FBroken = true; // a blank line is never printed
            FKinds.push_back(Paper);
            break;
        case TTapeLineKind::Entry:
        case TTapeLineKind::Total:
            FKinds.push_back(Entry);
            break;
        case TTapeLineKind::Text:
            FKinds.push_back(TextLine);
            break;
        case TTapeLineKind::Separator:
            FKinds.push_back(Separator);
            if (!Line.empty()) {
                FSeparatorChars.push_back(Line.front());
            }
            break;
        }
        Snapshot();
    }

    // Every line became blank paper (the clear-tape press, or a direct clear).
    void LinesCleared() override {
        std::fill(FKinds.begin(), FKinds.end(), Paper);
        Snapshot();
    }

    // After a re-fit: an entry line narrowed to nothing but its operator is one repeated character, and
    // the re-fit treats such a line as a separator from then on (widens it with copies, cuts it to
    // nothing at width 0).
    void Refitted() {
        const auto& Lines = FTape.Lines();
        for (std::size_t I = 0; I < Lines.size() && I < FKinds.size(); ++I) {
            const std::string_view Line = Lines[I];
            if (FKinds[I] == Entry && !Line.empty() && (Line.front() < '0' || Line.front() > '9') &&
                Line.find_first_not_of(Line.front()) == std::string_view::npos) {
                FKinds[I] = Separator;
                FSeparatorChars.push_back(Line.front());
            }
        }
        Snapshot();
    }

    // Adopts lines laid without a notification (the blank paper).
    void Sync() {
        while (FKinds.size() < Count()) {
            FKinds.push_front(Paper);
        }
        Snapshot();
    }

    const std::deque<TKind>& Kinds() const { return FKinds; }
    bool Broken() const { return FBroken; }
    const std::string& SeparatorChars() const { return FSeparatorChars; }

private:
    std::size_t Count() { return FTape.Lines().size(); }
    // What the next append is checked against.
    void Snapshot() {
        const auto& Lines = FTape.Lines();
        FCount = Lines.size();
        FTopBlank = !Lines.empty() && Lines.Front().empty();
    }

    TCalcTape& FTape;
    std::deque<TKind> FKinds;
    std::string FSeparatorChars;
    std::size_t FCount = 0;
    bool FTopBlank = false;
    bool FBroken = false;
};

class TCalculatorRig {
public:
    explicit TCalculatorRig(char Separator = '.', std::int32_t LineWidth = 20)
        : FMachine(FHost, FClipboard,
                   [this] {
                       FView = std::make_unique<test::TFakeView>(FMachine.Tape());
                       return FView.get();
                   }),
          FKinds(FMachine.Tape()) {
        FHost.FSeparator = Separator;
        // What the display text was padded and formatted with, since both may change before the next check.
        FHost.FOnDisplay = [this](const TDisplayText&) {
            FDisplayWidth = FMachine.Tape().LineWidth();
            FDisplayDecimals.assign(1, FMachine.Core().Decimals());
        };
        FMachine.Core().SetOnButtonPressed([this](TCalculatorButton Button) {
            ++FEvents;
            FLastReported = Button;
        });
        TCalculatorOptions Options = DefaultCalculatorOptions;
        Options.Include(coShowTape);
        FMachine.SetOptions(Options);
        FMachine.AddTapeObserver(FKinds);
        FMachine.StartHeadless(LineWidth);
        FKinds.Sync();
        FMinLines = FMachine.Tape().Lines().size();
    }
    TCalculatorRig(const TCalculatorRig&) = delete;
    TCalculatorRig& operator=(const TCalculatorRig&) = delete;

    TCalculatorCore& Core() { return FMachine.Core(); }
    const TCalculatorCore& Core() const { return FMachine.Core(); }
    TCalcTape& Tape() { return FMachine.Tape(); }

    // One press through the press entry; nothing may escape it.
    void Press(TCalculatorButton Button) {
        Guarded([&] { FMachine.Press(Button); });
    }

    // A virtual key through the machine's virtual-key map; true when it pressed a key.
    bool KeyDown(TVirtualKey Key, TKeyModifiers Modifiers, TKeyStage Stage) {
        bool Pressed = false;
        Guarded([&] { Pressed = FMachine.KeyDown(Key, Modifiers, Stage); });
        return Pressed;
    }

    // A typed character through the machine's character map.
    void TypeCharacter(char32_t Character) {
        Guarded([&] { FMachine.Type(Character); });
    }

    // Ctrl+V with the rig's clipboard.
    void Paste() {
        Guarded([&] { FMachine.Paste(); });
    }

    // The control's text set from outside: a reset, then every byte typed unfiltered up to a zero.
    void SetText(std::string_view Text) {
        std::u32string Characters;
        Characters.reserve(Text.size());
        for (const char Ch : Text) {
            Characters.push_back(static_cast<unsigned char>(Ch));
        }
        Guarded([&] { FMachine.SetText(Characters); });
    }

    void ClearCalculator() {
        Guarded([&] { FMachine.Core().ClearCalculator(); });
    }

    void ClearTapeLines() { FMachine.Tape().ClearLines(); }

    // A double click on row Row (-1: no selection).
    void Recall(std::int32_t Row) {
        FView->FSelected = Row;
        Guarded([&] { (void)FMachine.RecallLine(FView->SelectedIndex()); });
    }

    // The number of decimals; the display may be formatted with it from now on.
    void SetDecimals(std::int32_t Decimals) {
        FMachine.Core().SetDecimals(Decimals);
        FDisplayDecimals.push_back(FMachine.Core().Decimals());
    }

    // The layout giving the tape a new width, then the re-fit.
    void SetLineWidth(std::int32_t Width) {
        FMachine.Tape().SetLineWidth(Width);
        FMachine.Tape().Reformat();
        FKinds.Refitted();
    }

    // Empty when every invariant holds, else what broke.
    std::string CheckInvariants() {
        if (FEscaped) {
            return "an exception escaped the press entry";
        }
        const TEngineStates States = FMachine.Core().Engine().States();
        if (!(States == TEngineStates{} || States == TEngineStates{esReady, esNewEntry} ||
              States == TEngineStates{esReady} || States == TEngineStates{esError})) {
            return "engine states outside the four allowed sets: " + std::to_string(States.ToBits());
        }
        const TEngineOp Pending = FMachine.Core().Engine().PendingOp();
        if (!(Pending == eoNone || (Pending >= eoAdd && Pending <= eoEquals))) {
            return "pending operation " + std::to_string(static_cast<int>(Pending));
        }
        if (std::string Fault = CheckTape(); !Fault.empty()) {
            return Fault;
        }
        if (std::string Fault = CheckEntryReading(); !Fault.empty()) {
            return Fault;
        }
        return CheckDisplay();
    }

    std::string CheckTape() {
        const TTapeLines& Lines = FMachine.Tape().Lines();
        if (FMachine.Tape().LineCount() < 0 || static_cast<std::size_t>(FMachine.Tape().LineCount()) != Lines.size()) {
            return "FLineCount " + std::to_string(FMachine.Tape().LineCount()) + " but " +
                   std::to_string(Lines.size()) + " lines";
        }
        if (Lines.size() < FMinLines) {
            return "the number of lines fell from " + std::to_string(FMinLines) + " to " + std::to_string(Lines.size());
        }
        FMinLines = Lines.size();
        if (FKinds.Broken()) {
            return "an append did not add one line or advance the paper by one blank line";
        }
        const auto& Kinds = FKinds.Kinds();
        if (Kinds.size() != Lines.size()) {
            return "line kinds out of step with the lines";
        }
        bool Printed = false;
        for (std::size_t I = 0; I < Lines.size(); ++I) {
            const std::string_view Line = Lines[I];
            switch (Kinds[I]) {
            case TKindTracker::Paper:
                if (!Line.empty()) {
                    return "blank paper at line " + std::to_string(I) + " holds text";
                }
                if (Printed) {
                    return "blank paper at line " + std::to_string(I) + " below printed lines";
                }
                break;
            case TKindTracker::Entry:
                // Padding only ever changes at the front: the operator stays at the end. (An entry line of
                // an empty entry, narrowed far enough, keeps only its operator; see Refitted.)
                if (Line.empty() || Line.back() == ' ') {
                    return "entry line " + std::to_string(I) + " lost its operator column: \"" + std::string(Line) +
                           "\"";
                }
                Printed = true;
                break;
            case TKindTracker::TextLine:
                if (Line.empty()) {
                    return "text line " + std::to_string(I) + " is blank";
                }
                Printed = true;
                break;
            case TKindTracker::Separator:
                if (!Line.empty()) {
                    if (Line.find_first_not_of(Line.front()) != std::string::npos ||
                        FKinds.SeparatorChars().find(Line.front()) == std::string::npos) {
                        return "separator line " + std::to_string(I) + " is not one repeated character";
                    }
                    Printed = true;
                }
                break;
            }
        }
        return {};
    }

    // The entry's value, kept as it was typed, is the one its whole text reads as.
    std::string CheckEntryReading() const {
        const TEntryText& Entry = FMachine.Core().Entry();
        long double Kept = 0;
        const TEntryReading Reading = Entry.Read(Kept);
        long double Read = 0;
        TEntryReading Expected = TEntryReading::Number;
        try {
            Read = TextToNumber(Entry.View(), Entry.Separator());
        } catch (const ECalcError& Error) {
            Expected = Error.Failure() == TCalcFailure::Overflow ? TEntryReading::Overflow : TEntryReading::NotANumber;
        }
        if (Reading != Expected || (Reading == TEntryReading::Number && std::memcmp(&Kept, &Read, 10) != 0)) {
            return "the entry \"" + std::string(Entry.View()) + "\" was kept as another value than it reads as";
        }
        return {};
    }

    std::string CheckDisplay() const {
        const std::string& Display = FHost.Display();
        // Strip the operator column and the padding; what is left must pad back to the same text.
        if (Display.size() < BlankOperatorText.size() ||
            Display.compare(Display.size() - BlankOperatorText.size(), BlankOperatorText.size(), BlankOperatorText) !=
                0) {
            return "display \"" + Display + "\" lacks the blank operator column";
        }
        std::string Shown = Display.substr(0, Display.size() - BlankOperatorText.size());
        Shown.erase(0, std::min(Shown.find_first_not_of(' '), Shown.size()));
        if (PadDisplayText(Shown, FDisplayWidth) != Display) {
            return "display \"" + Display + "\" is not padded to width " + std::to_string(FDisplayWidth);
        }
        if (Shown == ErrorText || Shown == FMachine.Core().EntryText()) {
            return {};
        }
        // A value shown again as the same text is not told to the host, so the text may have been formatted
        // with any of the decimals the core had since the host was last told.
        const long double Value = FMachine.Core().DisplayValue();
        for (const std::int32_t Decimals : FDisplayDecimals) {
            if (Shown == FormatDisplayNumber(Value, Decimals, FHost.FSeparator)) {
                return {};
            }
        }
        return "display \"" + Display + "\" is neither the entry \"" + std::string(FMachine.Core().EntryText()) +
               "\", the error text nor the formatted display value";
    }

    test::TRecordingHost FHost;
    TMemoryClipboard FClipboard;
    std::unique_ptr<test::TFakeView> FView;
    TCalculatorMachine FMachine;
    TKindTracker FKinds;
    std::int32_t FDisplayWidth = 0;
    // The decimals the core had since the host was last told of a display text, that one's first.
    std::vector<std::int32_t> FDisplayDecimals{0};
    std::size_t FEvents = 0;
    TCalculatorButton FLastReported = cbtNone;
    bool FEscaped = false;
    std::size_t FMinLines = 0;

private:
    template <typename TStep> void Guarded(TStep Step) {
        try {
            Step();
        } catch (...) {
            FEscaped = true;
        }
    }
};

} // namespace numvane::rig
