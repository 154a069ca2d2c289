#pragma once

// A headless calculator for the fuzzer and the stress tests: the core and the tape wired as the control
// wires them, a plain host, a list view with a selection, a clipboard, and the glue of the keyboard,
// paste and window-text paths. CheckInvariants states what must hold after every step.

#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "core/key_map.h"
#include "core/number_text.h"
#include "tape/tape.h"
#include "tape/tape_view.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace numvane::rig {

class TRigHost final : public TCalculatorHost {
public:
    bool HasWindow() const override { return true; }
    bool Focused() const override { return true; }
    bool PrimaryMouseButtonDown() const override { return false; }
    void InvalidateKey(TCalculatorButton) override {}
    void RepaintNow() override {}
    void Beep() override { ++FBeeps; }
    bool DisplayHasWindow() const override { return true; }
    void SetDisplayPanelText(const std::string& Text) override {
        FDisplay = Text;
        // What the text was padded and formatted with, since both may change before the next check.
        FDisplayWidth = FWidthSource != nullptr ? *FWidthSource : 0;
        FDisplayDecimals = FCore != nullptr ? FCore->Decimals() : 0;
    }
    char DecimalSeparator() const override { return FSeparator; }
    void MemoryChanged() override { ++FMemoryChanges; }

    char FSeparator = '.';
    const std::int32_t* FWidthSource = nullptr;
    const TCalculatorCore* FCore = nullptr;
    std::string FDisplay;
    std::int32_t FDisplayWidth = 0;
    std::int32_t FDisplayDecimals = 0;
    std::size_t FBeeps = 0;
    std::size_t FMemoryChanges = 0;
};

// The list as the tape sees it: a window, 16-pixel rows, a selection the test sets.
class TRigView final : public TTapeView {
public:
    bool HasWindow() const override { return true; }
    void SetVisible(bool Visible) override { FVisible = Visible; }
    void SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) override {
        (void)Left;
        FTop = Top;
        FWidth = Width;
        FHeight = Height;
    }
    std::int32_t Top() const override { return FTop; }
    std::int32_t Width() const override { return FWidth; }
    std::int32_t Height() const override { return FHeight; }
    void SetHeight(std::int32_t Height) override { FHeight = Height; }
    std::int32_t ClientHeight() const override { return FHeight; }
    void SetColor(TColor) override {}
    std::int32_t SampleTextHeight() const override { return 16; }
    void SetTopIndex(std::int32_t Index) override {
        if (Index >= 0) {
            FTopIndex = Index;
        }
    }
    std::int32_t SelectedIndex() const override { return FSelected; }
    void LinesChanged() override { ++FChanges; }

    bool FVisible = false;
    std::int32_t FTop = 0;
    std::int32_t FWidth = 200;
    std::int32_t FHeight = 261;
    std::int32_t FTopIndex = 0;
    std::int32_t FSelected = -1;
    std::size_t FChanges = 0;
};

// Sits between the core and the tape and remembers what kind each line is, so that the block rule
// of the tape can be checked: only separators may be blank below the first printed line.
class TKindTrackingSink final : public TTapeSink {
public:
    enum TKind : std::uint8_t { Paper, Entry, TextLine, Separator };

    explicit TKindTrackingSink(TCalcTape& Tape) : FTape(Tape) {}

    std::int32_t LineWidth() const override { return FTape.LineWidth(); }
    void AddEntry(const std::string& Text, std::string_view Operator) override {
        const TBefore Before = Snapshot();
        FTape.AddEntry(Text, Operator);
        Appended(Before, Entry);
    }
    void AddText(const std::string& Text) override {
        const TBefore Before = Snapshot();
        FTape.AddText(Text);
        Appended(Before, TextLine);
    }
    void AddSeparator(char Ch) override {
        const TBefore Before = Snapshot();
        FTape.AddSeparator(Ch);
        FSeparatorChars.push_back(Ch);
        Appended(Before, Separator);
    }
    void PrepareLines() override {
        FTape.PrepareLines();
        Sync();
    }
    void ClearLines() override {
        FTape.ClearLines();
        Cleared();
    }

    // Every line became blank paper (the clear-tape press, or a direct clear).
    void Cleared() { std::fill(FKinds.begin(), FKinds.end(), Paper); }
    // After a re-fit: an entry line narrowed to nothing but its operator is one repeated character, and
    // the re-fit treats such a line as a separator from then on (widens it with copies, cuts it to
    // nothing at width 0).
    void Refitted() {
        const auto& Lines = FTape.Lines();
        for (std::size_t i = 0; i < Lines.size() && i < FKinds.size(); ++i) {
            const std::string_view Line = Lines[i];
            if (FKinds[i] == Entry && !Line.empty() && (Line.front() < '0' || Line.front() > '9') &&
                Line.find_first_not_of(Line.front()) == std::string_view::npos) {
                FKinds[i] = Separator;
                FSeparatorChars.push_back(Line.front());
            }
        }
    }
    // Adopts lines laid outside the sink (the blank paper).
    void Sync() {
        while (FKinds.size() < Count()) {
            FKinds.push_front(Paper);
        }
    }

    const std::deque<TKind>& Kinds() const { return FKinds; }
    bool Broken() const { return FBroken; }
    const std::string& SeparatorChars() const { return FSeparatorChars; }

private:
    struct TBefore {
        std::size_t Count;
        bool TopBlank;
    };

    std::size_t Count() { return FTape.Lines().size(); }
    TBefore Snapshot() {
        const auto& Lines = FTape.Lines();
        return {Lines.size(), !Lines.empty() && Lines.front().empty()};
    }
    void Appended(TBefore Before, TKind Kind) {
        const std::size_t After = Count();
        if (After == Before.Count) {
            // The paper advanced: the top line went, which only a blank one may (paper, a cleared line or
            // a separator printed at width 0).
            if (!Before.TopBlank || FKinds.empty()) {
                FBroken = true;
            }
            if (!FKinds.empty()) {
                FKinds.pop_front();
            }
        } else if (After != Before.Count + 1) {
            FBroken = true;
        }
        FKinds.push_back(Kind);
    }

    TCalcTape& FTape;
    std::deque<TKind> FKinds;
    std::string FSeparatorChars;
    bool FBroken = false;
};

class TCalculatorRig {
public:
    explicit TCalculatorRig(char Separator = '.', std::int32_t LineWidth = 20)
        : FCore(FHost), FTape(FCore, static_cast<std::int32_t>(BlankOperatorText.size())), FSink(FTape) {
        FHost.FSeparator = Separator;
        FHost.FCore = &FCore;
        FHost.FWidthSource = &FTape.FLineWidth;
        FCore.FOnButtonPressed = [this](TCalculatorButton Button) {
            ++FEvents;
            FLastReported = Button;
        };
        FTape.SetViewFactory([this] { return &FView; });
        FTape.FShowTape = true;
        FTape.FMaxPaperCount = 9999;
        FTape.FLineWidth = LineWidth;
        FCore.SetTape(&FSink);
        FTape.SetVisible(true);
        FTape.PrepareLines();
        FSink.Sync();
        FMinLines = FTape.Lines().size();
        FCore.ClearCalculator();
    }
    TCalculatorRig(const TCalculatorRig&) = delete;
    TCalculatorRig& operator=(const TCalculatorRig&) = delete;

    // One press through the press entry; nothing may escape it.
    void Press(TCalculatorButton Button) {
        try {
            FCore.ProcessButton(Button);
        } catch (...) {
            FEscaped = true;
        }
    }

    // A typed character, as the control's key-press handler maps it.
    void TypeCharacter(char32_t Character) {
        const TKeyAction Action = CharacterAction(Character, FHost.FSeparator);
        switch (Action.Kind) {
        case TKeyActionKind::Press:
            Press(Action.Button);
            break;
        case TKeyActionKind::Copy:
            FClipboard = FHost.FDisplay;
            break;
        case TKeyActionKind::Paste:
            Paste();
            break;
        case TKeyActionKind::Nothing:
            break;
        }
    }

    // Ctrl+V: an empty clipboard changes nothing; else a reset, then the accepted characters typed.
    void Paste() {
        if (FClipboard.empty()) {
            return;
        }
        ClearCalculator();
        const std::string Typed = FilterPasteText(FClipboard, FHost.FSeparator);
        for (char Ch : Typed) {
            TypeCharacter(static_cast<unsigned char>(Ch));
        }
    }

    // The control's text set from outside: a reset, then every character typed unfiltered up to a zero.
    void SetText(std::string_view Text) {
        ClearCalculator();
        for (char Ch : Text) {
            if (Ch == '\0') {
                break;
            }
            TypeCharacter(static_cast<unsigned char>(Ch));
        }
    }

    void ClearCalculator() {
        try {
            FCore.ClearCalculator();
        } catch (...) {
            FEscaped = true;
        }
    }

    void ClearTapeLines() {
        FTape.ClearLines();
        FSink.Cleared();
    }

    // A double click on row Row (-1: no selection).
    void Recall(std::int32_t Row) {
        FView.FSelected = Row;
        try {
            (void)FTape.ListBoxDblClick();
        } catch (...) {
            FEscaped = true;
        }
    }

    // The layout giving the tape a new width, then the re-fit.
    void SetLineWidth(std::int32_t Width) {
        FTape.FLineWidth = Width;
        FTape.Reformat();
        FSink.Refitted();
    }

    // Empty when every invariant holds, else what broke.
    std::string CheckInvariants() {
        if (FEscaped) {
            return "an exception escaped the press entry";
        }
        const TEngineStates States = FCore.Engine().FStates;
        if (!(States == TEngineStates{} || States == TEngineStates{esReady, esNewEntry} ||
              States == TEngineStates{esReady} || States == TEngineStates{esError})) {
            return "engine states outside the four allowed sets: " + std::to_string(States.ToBits());
        }
        const TEngineOp Pending = FCore.Engine().FPendingOp;
        if (!(Pending == eoNone || (Pending >= eoAdd && Pending <= eoEquals))) {
            return "pending operation " + std::to_string(static_cast<int>(Pending));
        }
        if (std::string Fault = CheckTape(); !Fault.empty()) {
            return Fault;
        }
        return CheckDisplay();
    }

    std::string CheckTape() {
        const TTapeLines& Lines = FTape.Lines();
        if (FTape.LineCount() < 0 || static_cast<std::size_t>(FTape.LineCount()) != Lines.size()) {
            return "FLineCount " + std::to_string(FTape.LineCount()) + " but " + std::to_string(Lines.size()) +
                   " lines";
        }
        if (Lines.size() < FMinLines) {
            return "the number of lines fell from " + std::to_string(FMinLines) + " to " + std::to_string(Lines.size());
        }
        FMinLines = Lines.size();
        if (FSink.Broken()) {
            return "an append did not add one line or advance the paper by one blank line";
        }
        const auto& Kinds = FSink.Kinds();
        if (Kinds.size() != Lines.size()) {
            return "line kinds out of step with the lines";
        }
        bool Printed = false;
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const std::string_view Line = Lines[i];
            switch (Kinds[i]) {
            case TKindTrackingSink::Paper:
                if (!Line.empty()) {
                    return "blank paper at line " + std::to_string(i) + " holds text";
                }
                if (Printed) {
                    return "blank paper at line " + std::to_string(i) + " below printed lines";
                }
                break;
            case TKindTrackingSink::Entry:
                // Padding only ever changes at the front: the operator stays at the end. (An entry line of
                // an empty entry, narrowed far enough, keeps only its operator; see Refitted.)
                if (Line.empty() || Line.back() == ' ') {
                    return "entry line " + std::to_string(i) + " lost its operator column: \"" + std::string(Line) +
                           "\"";
                }
                Printed = true;
                break;
            case TKindTrackingSink::TextLine:
                if (Line.empty()) {
                    return "text line " + std::to_string(i) + " is blank";
                }
                Printed = true;
                break;
            case TKindTrackingSink::Separator:
                if (!Line.empty()) {
                    if (Line.find_first_not_of(Line.front()) != std::string::npos ||
                        FSink.SeparatorChars().find(Line.front()) == std::string::npos) {
                        return "separator line " + std::to_string(i) + " is not one repeated character";
                    }
                    Printed = true;
                }
                break;
            }
        }
        return {};
    }

    std::string CheckDisplay() const {
        const std::string& Display = FHost.FDisplay;
        // Strip the operator column and the padding; what is left must pad back to the same text.
        if (Display.size() < BlankOperatorText.size() ||
            Display.compare(Display.size() - BlankOperatorText.size(), BlankOperatorText.size(), BlankOperatorText) !=
                0) {
            return "display \"" + Display + "\" lacks the blank operator column";
        }
        std::string Shown = Display.substr(0, Display.size() - BlankOperatorText.size());
        Shown.erase(0, std::min(Shown.find_first_not_of(' '), Shown.size()));
        if (PadDisplayText(Shown, FHost.FDisplayWidth) != Display) {
            return "display \"" + Display + "\" is not padded to width " + std::to_string(FHost.FDisplayWidth);
        }
        if (Shown == ErrorText || Shown == FCore.FEntryText) {
            return {};
        }
        if (Shown == FormatDisplayNumber(FCore.FDisplayValue, FHost.FDisplayDecimals, FHost.FSeparator)) {
            return {};
        }
        return "display \"" + Display + "\" is neither the entry \"" + FCore.FEntryText +
               "\", the error text nor the formatted display value";
    }

    TRigHost FHost;
    TCalculatorCore FCore;
    TCalcTape FTape;
    TRigView FView;
    TKindTrackingSink FSink;
    std::string FClipboard;
    std::size_t FEvents = 0;
    TCalculatorButton FLastReported = cbtNone;
    bool FEscaped = false;
    std::size_t FMinLines = 0;
};

} // namespace numvane::rig
