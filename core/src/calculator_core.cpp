// SPDX-License-Identifier: MIT
#include "core/calculator_core.h"

#include "core/calc_error.h"
#include "core/number_text.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>

namespace numvane {

namespace {

constexpr TEngineStates ReadyForNewEntry{esReady, esNewEntry};
constexpr TEngineStates ReadyTyping{esReady};

// The item count as printed: at least three digits, zero-padded, a sign in front when negative.
std::string FormatItemCount(std::int32_t Count) {
    const std::int64_t Wide = Count;
    const auto Magnitude = static_cast<std::uint64_t>(Wide < 0 ? -Wide : Wide);
    char Digits[24];
    const auto Result = std::to_chars(Digits, Digits + sizeof Digits, Magnitude);
    const std::string_view Text(Digits, static_cast<std::size_t>(Result.ptr - Digits));
    std::string Line;
    if (Count < 0) {
        Line += '-';
    }
    if (Text.size() < 3) {
        Line.append(3 - Text.size(), '0');
    }
    Line += Text;
    return Line;
}

} // namespace

TCalculatorCore::TCalculatorCore(TCalculatorHost& Host) : FHost(Host) {
    FEngine.SetDecimalPlaces(2);
}

void TCalculatorCore::SetOptions(TCalculatorOptions Value) {
    FOptions = Value;
    FEngine.SetPercentApart(Value.Contains(coShowSeparatePercent));
}

std::string TCalculatorCore::FormatDisplayNumber(long double Value) const {
    return numvane::FormatDisplayNumber(Value, Decimals(), FHost.DecimalSeparator());
}

std::int32_t TCalculatorCore::FixedPointPlaces() const {
    const std::int32_t Places = Decimals();
    if (Places >= 0) {
        return 0;
    }
    // As the display does for more than 18 places; this also keeps -Places from overflowing.
    return Places < -18 ? 2 : -Places;
}

long double TCalculatorCore::EntryValue() {
    FEntryText.SetSeparator(FHost.DecimalSeparator());
    long double Value = 0;
    switch (FEntryText.Read(Value)) {
    case TEntryReading::Number:
        return Value;
    case TEntryReading::Overflow:
        throw ECalcError(TCalcFailure::Overflow);
    case TEntryReading::NotANumber:
        break;
    }
    throw ECalcError(TCalcFailure::NotANumber);
}

bool TCalculatorCore::ReadEntry(long double& Value) {
    FEntryText.SetSeparator(FHost.DecimalSeparator());
    if (FEntryText.Read(Value) == TEntryReading::Number) {
        return true;
    }
    ShowError();
    return false;
}

bool TCalculatorCore::StartsNewEntry() const {
    // A number typed while the error of an operation is shown starts afresh, as after an operation key:
    // appending to that entry would continue a number the user never meant. An entry that itself passed
    // the range is still being typed: its digits go on failing until it is cleared, rather than a new entry
    // silently taking its place (6,000 nines and then + 1 = must not give a total).
    return FEngine.States().Contains(esNewEntry) || (FEngine.States().Contains(esError) && !FEntryOverflowed);
}

void TCalculatorCore::ReplaceEntry(std::string_view Text) {
    FEntryText.SetSeparator(FHost.DecimalSeparator());
    FEntryText.Assign(Text);
    FEntryOverflowed = false;
}

void TCalculatorCore::ProcessButton(TCalculatorButton Button) {
    if (!FHost.HasWindow() || Button >= ButtonCount) {
        return;
    }
    if (!FHost.DisplayHasWindow()) {
        // Nothing shows the entry's edits now: the display keeps its text as it was last shown.
        FDisplay.Detach();
    }
    if (FPressedButton == cbtNone && Button != cbtNone) {
        FPressedButton = Button;
        FHost.InvalidateKey(Button);
        FHost.RepaintNow();
    }
    try {
        EngineStep(Button);
        EditStep(KeyTable[Button]);
    } catch (const ECalcError&) {
        ShowError();
    }
    if (!(FHost.Focused() && FHost.PrimaryMouseButtonDown())) {
        if (FPressedButton != cbtNone) {
            FHost.InvalidateKey(FPressedButton);
        }
        FPressedButton = cbtNone;
        FHost.RepaintNow();
    }
    FLastButton = Button;
    if (FOnButtonPressed) {
        // The handler is the host's code: a failure there ends in the error state, not outside the press.
        try {
            FOnButtonPressed(Button);
        } catch (const std::exception&) {
            ShowError();
        }
    }
}

void TCalculatorCore::EngineStep(TCalculatorButton& Button) {
    const TCalculatorButton Last = FLastButton;
    const TKeyInfo& Key = KeyTable[Button];
    if (Button == cbtClearAll && Last != cbtClearAll) {
        ClearCalculator();
        if (FTape != nullptr) {
            FTape->AddSeparator(FTapeSeparatorChar);
        }
    }
    if (FEngine.States().Contains(esError)) {
        FHost.Beep();
        return;
    }
    if (Button == cbtEquals && (Last == cbtNone || Last == cbtClearAll || Last == cbtEquals)) {
        Button = cbtClearAll;
        ClearCalculator();
        return;
    }
    if (Last == cbtPercent) {
        if (IsArithmeticButton(Button) || Button == cbtEquals) {
            RunOperation(Button);
            return;
        }
        if (Key.Traits.Contains(ktOnPercentShown)) {
            if (FEngine.EnterValue(Key.Operation, EntryValue())) {
                RunOperation(Button);
                FOperand = FEngine.PopValue();
            }
            return;
        }
    }
    if ((Last == cbtEquals || Last == cbtMemoryRecall) && IsArithmeticButton(Button)) {
        FEngine.EnterValue(Key.Operation, EntryValue());
        RunOperation(Button);
        return;
    }
    if (Button == cbtMemoryStore) {
        if (Last != cbtEquals) {
            RunOperation(Button);
        }
        SetMemoryValue(FDisplayValue);
        return;
    }
    if (FEngine.EnterValue(Key.Operation, FOperand)) {
        RunOperation(Button);
        if (Key.Traits.Contains(ktTakesResult)) {
            FOperand = FEngine.PopValue();
        }
    }
}

void TCalculatorCore::EditStep(const TKeyInfo& Key) {
    switch (Key.Edit) {
    case keClearTape:
        ClearTape();
        break;
    case keBackspace:
        Backspace();
        break;
    case keClearEntry:
        ClearEntry();
        break;
    case keDigit:
        EnterDigit(Key.Caption.Text.front());
        break;
    case kePoint:
        EnterPoint();
        break;
    case keChangeSign:
        ChangeSign();
        break;
    case keNone:
        break;
    }
    if (Key.Traits.Contains(ktRedrawsMemory)) {
        InvalidateMemoryKeys();
    }
}

void TCalculatorCore::RunOperation(TCalculatorButton Button) {
    if (!FEngine.States().Contains(esReady)) {
        return;
    }
    try {
        if (FEngine.ApplyOperation(KeyTable[Button].Operation)) {
            ShowValue(FEngine.PeekValue());
            TapeStep(Button);
            ReplaceEntry(FormatDisplayNumber(FDisplayValue));
        }
    } catch (const ECalcError&) {
        // The operation failed: the rest of the press (the key's editing, the release, the event) still runs.
        ShowError();
    }
}

void TCalculatorCore::TapeStep(TCalculatorButton Button) {
    if (FTape == nullptr) {
        return;
    }
    const std::string_view Symbol = TapeSymbol(Button);
    if (!Symbol.empty()) {
        if (IsArithmeticButton(Button) && Button == FLastButton) {
            FTape->AddEntry(FormatDisplayNumber(FOperand), Symbol);
        } else {
            FTape->AddEntry(std::string(FEntryText.View()), Symbol);
        }
    }
    if (Button == cbtEquals && FEngine.PendingOp() == eoEquals) {
        if (FOptions.Contains(coShowItemCount)) {
            FTape->AddText(
                FormatItemCount(static_cast<std::int32_t>(static_cast<std::uint32_t>(FEngine.ItemCount()) + 1u)));
        }
        FTape->AddTotal(FormatDisplayNumber(FDisplayValue));
        FTape->AddSeparator(FTapeSeparatorChar);
    }
}

void TCalculatorCore::EnterDigit(char Digit) {
    if (FEngine.PendingOp() == eoEquals) {
        ClearCalculator();
    }
    const char Separator = FHost.DecimalSeparator();
    FEntryText.SetSeparator(Separator);
    const std::int32_t Places = FixedPointPlaces();
    if (StartsNewEntry()) {
        FPointTyped = false;
        ReplaceEntry({});
        if (Places > 0) {
            FEntryText.Append('0');
            FEntryText.Append(Separator);
            for (std::int32_t I = 0; I < Places; ++I) {
                FEntryText.Append('0');
            }
        }
    }
    FEntryText.Append(Digit);
    if (FPendingMinus) {
        FEntryText.PushFront('-');
        FPendingMinus = false;
    }
    if (Places > 0 && !FPointTyped) {
        // The new digit pushes the separator one place to the right, cash-register style.
        FEntryText.ShiftSeparatorRight();
    }
    long double Value = 0;
    if (const TEntryReading Reading = FEntryText.Read(Value); Reading != TEntryReading::Number) {
        // Only the digit that takes the entry past the range makes it an overflowing entry; one that does not
        // read as a number at all is a failure like any other.
        FEntryOverflowed = FEntryOverflowed || Reading == TEntryReading::Overflow;
        ShowError();
        return;
    }
    FOperand = Value;
    if (Value == 0 && !EntryHasSeparator()) {
        ReplaceEntry("0");
        // States before the display, so that a display failure leaves the error state standing.
        FEngine.SetStates(ReadyForNewEntry);
        ShowValue(Value);
    } else {
        // The entry as typed replaces the formatted value at once; formatting it first (costly for a long
        // entry) would only be thrown away.
        FDisplayValue = Value;
        FEngine.SetStates(ReadyTyping);
        ShowEntryText();
    }
}

void TCalculatorCore::EnterPoint() {
    const char Separator = FHost.DecimalSeparator();
    FEntryText.SetSeparator(Separator);
    if (StartsNewEntry()) {
        ReplaceEntry(std::string{'0', Separator});
        FOperand = 0;
        FPointTyped = true;
        FEngine.SetStates(ReadyTyping);
        ShowValue(0);
        SetDisplayText(FEntryText.View());
    }
    if (!EntryHasSeparator()) {
        FEntryText.Append(Separator);
        if (FEntryText.Front() == Separator) {
            FEntryText.Assign(std::string{'0', Separator});
        }
        if (!ReadEntry(FOperand)) {
            return;
        }
        FEngine.SetStates(ReadyTyping);
        FPointTyped = true;
        ShowEntryText();
    }
}

void TCalculatorCore::ResetEntryToZero() {
    ReplaceEntry({});
    FOperand = 0;
    FPendingMinus = false;
    FEngine.SetStates(ReadyForNewEntry);
    ShowValue(0);
}

void TCalculatorCore::Backspace() {
    if (FEntryText.Empty()) {
        return;
    }
    // A lone minus waits for a digit; taking it back leaves the empty entry, not a conversion failure.
    if (FEntryText == "-") {
        ResetEntryToZero();
        return;
    }
    long double Value = 0;
    if (!ReadEntry(Value) || Value == 0) {
        return;
    }
    const bool Negative = FEntryText.Front() == '-';
    if (FEntryText.Size() - (Negative ? 1u : 0u) <= 1) {
        ResetEntryToZero();
        return;
    }
    if (FixedPointPlaces() > 0 && !FPointTyped) {
        // The separator moves one place to the left; the digit removed below is the last one.
        FEntryText.ShiftSeparatorLeft();
    }
    FEntryText.PopBack();
    if (!ReadEntry(FOperand)) {
        return;
    }
    FDisplayValue = FOperand; // shown as typed, as in EnterDigit
    ShowEntryText();
}

void TCalculatorCore::ClearEntry() {
    ReplaceEntry({});
    FOperand = 0;
    FPendingMinus = false;
    ShowValue(0);
}

void TCalculatorCore::ChangeSign() {
    if (FEntryText.Empty()) {
        FOperand = 0;
        FPendingMinus = !FPendingMinus;
        if (FPendingMinus) {
            FEntryText.Assign("-");
        }
        FEngine.SetStates(ReadyForNewEntry);
        ShowValue(0);
        return;
    }
    // A second change of sign takes the waiting minus back: the entry is empty again.
    if (FEntryText == "-") {
        ResetEntryToZero();
        return;
    }
    FEntryText.SetSeparator(FHost.DecimalSeparator());
    if (FEntryText.Front() == '-') {
        FEntryText.PopFront();
    } else {
        FEntryText.PushFront('-');
    }
    if (!ReadEntry(FOperand)) {
        return;
    }
    ShowEntryText();
    ShowValue(FOperand);
}

void TCalculatorCore::ClearTape() {
    if (FTape != nullptr) {
        FTape->ClearLines();
    }
}

void TCalculatorCore::ClearCalculator() {
    if (!FHost.HasWindow()) {
        return;
    }
    FEngine.ResetEngine();
    FOperand = 0;
    ShowValue(0);
    ReplaceEntry("0");
    FPendingMinus = false;
    if (FTape != nullptr) {
        FTape->PrepareLines();
    }
    SetDisplayText("0");
}

void TCalculatorCore::SetDisplayText(std::string_view Text) {
    UpdateDisplay(Text);
}

void TCalculatorCore::ShowEntryText() {
    UpdateDisplay(std::nullopt);
}

void TCalculatorCore::UpdateDisplay(std::optional<std::string_view> Own) {
    if (!FHost.DisplayHasWindow()) {
        return;
    }
    try {
        TellDisplay(Own);
    } catch (const std::exception&) {
        // The host failed to take the text (or memory ran out for it): a failure to set the text.
        ShowError();
    }
}

void TCalculatorCore::TellDisplay(std::optional<std::string_view> Own) {
    if (!Own) {
        FDisplay.SetEntry(FEntryText, DisplayLineWidth());
    } else if (!FDisplay.SetOwn(*Own, DisplayLineWidth()) && FDisplayTold) {
        return;
    }
    FDisplayTold = false;
    FHost.DisplayChanged(FDisplay);
    FDisplayTold = true;
}

void TCalculatorCore::ShowError() noexcept {
    try {
        if (FHost.DisplayHasWindow()) {
            TellDisplay(ErrorText);
        }
    } catch (...) {
        // The error state and the beep below still tell the user; there is nothing left to show it with.
    }
    FEngine.SetStates(TEngineStates{esError});
    FHost.Beep();
}

void TCalculatorCore::ShowValue(long double Value) {
    FDisplayValue = Value;
    if (FHost.DisplayHasWindow()) {
        SetDisplayText(FormatDisplayNumber(Value));
    }
}

void TCalculatorCore::SetMemoryValue(long double Value) {
    if (Value != FEngine.MemoryValue()) {
        FEngine.SetMemoryValue(Value);
        FHost.MemoryChanged();
    }
}

void TCalculatorCore::InvalidateMemoryKeys() {
    FHost.InvalidateKey(cbtMemoryRecall);
    FHost.InvalidateKey(cbtMemoryClear);
}

void TCalculatorCore::RecallEntry(long double Value, std::string_view Text) {
    ShowValue(Value);
    FOperand = Value;
    LoadEntryText(Text);
}

void TCalculatorCore::LoadEntryText(std::string_view Text) {
    // The display is not set here: it keeps the text it showed.
    FDisplay.Detach();
    const std::size_t First = Text.find_first_not_of(' ');
    ReplaceEntry(First == std::string_view::npos ? std::string_view{} : Text.substr(First));
}

} // namespace numvane
