#include "core/calculator_core.h"

#include "core/calc_error.h"
#include "core/number_text.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <string_view>

namespace numvane {

namespace {

constexpr TEngineStates ReadyForNewEntry{esReady, esNewEntry};
constexpr TEngineStates ReadyTyping{esReady};

// The item count as printed: at least three digits, zero-padded, a sign in front when negative.
std::string FormatItemCount(std::int32_t Count) {
    const std::int64_t wide = Count;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    std::string line;
    if (Count < 0) {
        line += '-';
    }
    if (text.size() < 3) {
        line.append(3 - text.size(), '0');
    }
    line += text;
    return line;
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
    const std::int32_t decimals = Decimals();
    if (decimals >= 0) {
        return 0;
    }
    // As the display does for more than 18 places; this also keeps -Decimals from overflowing.
    return decimals < -18 ? 2 : -decimals;
}

long double TCalculatorCore::EntryValue() const {
    return TextToNumber(FEntryText, FHost.DecimalSeparator());
}

bool TCalculatorCore::EntryHasSeparator() const {
    return FEntryText.find(FHost.DecimalSeparator()) != std::string::npos;
}

bool TCalculatorCore::StartsNewEntry() const {
    // A number typed while the error is shown starts afresh, as after an operation key: appending to
    // the entry that failed would continue a number the user never meant.
    return FEngine.States().Contains(esNewEntry) || FEngine.States().Contains(esError);
}

void TCalculatorCore::ProcessButton(TCalculatorButton Button) {
    if (!FHost.HasWindow() || Button >= ButtonCount) {
        return;
    }
    if (FPressedButton == cbtNone && Button != cbtNone) {
        FPressedButton = Button;
        FHost.InvalidateKey(Button);
        FHost.RepaintNow();
    }
    try {
        EngineStep(Button);
        switch (Button) {
        case cbtClearTape:
            ClearTape();
            break;
        case cbtBackspace:
            Backspace();
            break;
        case cbtClearEntry:
            ClearEntry();
            break;
        case cbtDigit0:
        case cbtDigit1:
        case cbtDigit2:
        case cbtDigit3:
        case cbtDigit4:
        case cbtDigit5:
        case cbtDigit6:
        case cbtDigit7:
        case cbtDigit8:
        case cbtDigit9:
            EnterDigit(Button);
            break;
        case cbtPoint:
            EnterPoint();
            break;
        case cbtPlusMinus:
            ChangeSign();
            break;
        case cbtMemoryClear:
        case cbtMemoryStore:
        case cbtMemoryPlus:
        case cbtMemoryMinus:
            InvalidateMemoryKeys();
            break;
        default:
            break;
        }
    } catch (const std::exception&) {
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
        // The handler is the host's code; a failure there still must not leave the press entry.
        try {
            FOnButtonPressed(Button);
        } catch (const std::exception&) {
            ShowError();
        }
    }
}

void TCalculatorCore::EngineStep(TCalculatorButton& Button) {
    const TCalculatorButton last = FLastButton;
    if (Button == cbtClearAll && last != cbtClearAll) {
        ClearCalculator();
        if (FTape != nullptr) {
            FTape->AddSeparator(FTapeSeparatorChar);
        }
    }
    if (FEngine.States().Contains(esError)) {
        FHost.Beep();
        return;
    }
    if (Button == cbtEquals && (last == cbtNone || last == cbtClearAll || last == cbtEquals)) {
        Button = cbtClearAll;
        ClearCalculator();
        return;
    }
    if (last == cbtPercent) {
        if (IsArithmeticButton(Button) || Button == cbtEquals) {
            RunOperation(Button);
            return;
        }
        // The shown result of the percent, not the typed percentage, is what these keys work on.
        if (Button == cbtReciprocal || Button == cbtSquareRoot || Button == cbtMemoryPlus || Button == cbtMemoryMinus) {
            if (FEngine.EnterValue(OperationOfButton[Button], EntryValue())) {
                RunOperation(Button);
                FOperand = FEngine.PopValue();
            }
            return;
        }
    }
    if ((last == cbtEquals || last == cbtMemoryRecall) && IsArithmeticButton(Button)) {
        FEngine.EnterValue(OperationOfButton[Button], EntryValue());
        RunOperation(Button);
        return;
    }
    if (Button == cbtMemoryStore) {
        if (last != cbtEquals) {
            RunOperation(Button);
        }
        SetMemoryValue(FDisplayValue);
        return;
    }
    if (FEngine.EnterValue(OperationOfButton[Button], FOperand)) {
        RunOperation(Button);
        switch (Button) {
        case cbtEquals:
        case cbtReciprocal:
        case cbtSquareRoot:
        case cbtMemoryClear:
        case cbtMemoryRecall:
        case cbtMemoryPlus:
        case cbtMemoryMinus:
            FOperand = FEngine.PopValue();
            break;
        default:
            break;
        }
    }
}

void TCalculatorCore::RunOperation(TCalculatorButton Button) {
    if (!FEngine.States().Contains(esReady)) {
        return;
    }
    try {
        if (FEngine.ApplyOperation(OperationOfButton[Button])) {
            ShowValue(FEngine.PeekValue());
            TapeStep(Button);
            FEntryText = FormatDisplayNumber(FDisplayValue);
        }
    } catch (const std::exception&) {
        ShowError();
    }
}

void TCalculatorCore::TapeStep(TCalculatorButton Button) {
    if (FTape == nullptr) {
        return;
    }
    const std::string_view symbol = TapeSymbol(Button);
    if (!symbol.empty()) {
        if (IsArithmeticButton(Button) && Button == FLastButton) {
            FTape->AddEntry(FormatDisplayNumber(FOperand), symbol);
        } else {
            FTape->AddEntry(FEntryText, symbol);
        }
    }
    if (Button == cbtEquals && FEngine.PendingOp() == eoEquals) {
        if (FOptions.Contains(coShowItemCount)) {
            FTape->AddText(
                FormatItemCount(static_cast<std::int32_t>(static_cast<std::uint32_t>(FEngine.ItemCount()) + 1u)));
        }
        FTape->AddEntry(FormatDisplayNumber(FDisplayValue), TapeTotalSymbol);
        FTape->AddSeparator(FTapeSeparatorChar);
    }
}

void TCalculatorCore::EnterDigit(TCalculatorButton Button) {
    if (FEngine.PendingOp() == eoEquals) {
        ClearCalculator();
    }
    const char separator = FHost.DecimalSeparator();
    const std::int32_t places = FixedPointPlaces();
    if (StartsNewEntry()) {
        FPointTyped = false;
        FEntryText.clear();
        if (places > 0) {
            FEntryText += '0';
            FEntryText += separator;
            FEntryText.append(static_cast<std::size_t>(places), '0');
        }
    }
    FEntryText += static_cast<char>('0' + (Button - cbtDigit0));
    if (FPendingMinus) {
        FEntryText.insert(FEntryText.begin(), '-');
        FPendingMinus = false;
    }
    if (places > 0 && !FPointTyped) {
        const bool negative = !FEntryText.empty() && FEntryText.front() == '-';
        const std::string_view text = std::string_view(FEntryText).substr(negative ? 1 : 0);
        const std::size_t p = text.find(separator);
        if (p != std::string_view::npos && p + 1 < text.size()) {
            // The new digit pushes the separator one place to the right, cash-register style.
            std::string shifted;
            shifted.reserve(FEntryText.size());
            if (negative) {
                shifted += '-';
            }
            const std::string_view head = text.substr(0, p);
            shifted += head.starts_with('0') ? head.substr(1) : head;
            shifted += text[p + 1];
            shifted += separator;
            shifted += text.substr(p + 2);
            FEntryText = std::move(shifted);
        }
    }
    const long double value = EntryValue();
    FOperand = value;
    if (value == 0 && !EntryHasSeparator()) {
        FEntryText.assign(1, '0');
        // States before the display, so that a display failure leaves the error state standing.
        FEngine.SetStates(ReadyForNewEntry);
        ShowValue(value);
    } else {
        // The entry as typed replaces the formatted value at once; formatting it first (costly for a long
        // entry) would only be thrown away.
        FDisplayValue = value;
        FEngine.SetStates(ReadyTyping);
        SetDisplayText(FEntryText);
    }
}

void TCalculatorCore::EnterPoint() {
    const char separator = FHost.DecimalSeparator();
    if (StartsNewEntry()) {
        FEntryText = {'0', separator};
        FOperand = 0;
        FPointTyped = true;
        FEngine.SetStates(ReadyTyping);
        ShowValue(0);
        SetDisplayText(FEntryText);
    }
    if (!EntryHasSeparator()) {
        FEntryText += separator;
        if (FEntryText.front() == separator) {
            FEntryText.insert(FEntryText.begin(), '0');
        }
        FOperand = EntryValue();
        FEngine.SetStates(ReadyTyping);
        FPointTyped = true;
        SetDisplayText(FEntryText);
    }
}

void TCalculatorCore::ResetEntryToZero() {
    FEntryText.clear();
    FOperand = 0;
    FPendingMinus = false;
    FEngine.SetStates(ReadyForNewEntry);
    ShowValue(0);
}

void TCalculatorCore::Backspace() {
    if (FEntryText.empty()) {
        return;
    }
    // A lone minus waits for a digit; taking it back leaves the empty entry, not a conversion failure.
    if (FEntryText == "-") {
        ResetEntryToZero();
        return;
    }
    if (EntryValue() == 0) {
        return;
    }
    const bool negative = FEntryText.front() == '-';
    if (FEntryText.size() - (negative ? 1u : 0u) <= 1) {
        ResetEntryToZero();
        return;
    }
    const char separator = FHost.DecimalSeparator();
    if (FixedPointPlaces() > 0 && !FPointTyped) {
        const std::string_view text = std::string_view(FEntryText).substr(negative ? 1 : 0);
        const std::size_t p = text.find(separator);
        if (p != std::string_view::npos && p > 0) {
            // The separator moves one place to the left; the digit removed below is the last one.
            std::string shifted;
            shifted.reserve(FEntryText.size() + 2);
            shifted += '0';
            shifted += text.substr(0, p - 1);
            shifted += separator;
            shifted += text[p - 1];
            shifted += text.substr(p + 1);
            if (shifted.size() > 1 && shifted[1] != separator) {
                shifted.erase(0, 1);
            }
            if (negative) {
                shifted.insert(shifted.begin(), '-');
            }
            FEntryText = std::move(shifted);
        }
    }
    FEntryText.pop_back();
    FOperand = EntryValue();
    FDisplayValue = FOperand; // shown as typed, as in EnterDigit
    SetDisplayText(FEntryText);
}

void TCalculatorCore::ClearEntry() {
    FEntryText.clear();
    FOperand = 0;
    FPendingMinus = false;
    ShowValue(0);
}

void TCalculatorCore::ChangeSign() {
    if (FEntryText.empty()) {
        FOperand = 0;
        FPendingMinus = !FPendingMinus;
        if (FPendingMinus) {
            FEntryText.assign(1, '-');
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
    if (FEntryText.front() == '-') {
        FEntryText.erase(0, 1);
    } else {
        FEntryText.insert(FEntryText.begin(), '-');
    }
    FOperand = EntryValue();
    SetDisplayText(FEntryText);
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
    FEntryText.assign(1, '0');
    FPendingMinus = false;
    if (FTape != nullptr) {
        FTape->PrepareLines();
    }
    SetDisplayText(FEntryText);
}

void TCalculatorCore::PutDisplayText(std::string_view Text) {
    if (FHost.DisplayHasWindow()) {
        FHost.SetDisplayPanelText(PadDisplayText(Text, FTape != nullptr ? FTape->LineWidth() : 0));
    }
}

void TCalculatorCore::SetDisplayText(const std::string& Text) {
    try {
        PutDisplayText(Text);
    } catch (const std::exception&) {
        ShowError();
    }
}

void TCalculatorCore::ShowError() noexcept {
    try {
        PutDisplayText(ErrorText);
    } catch (...) {
        // The error state and the beep below still tell the user; there is nothing left to show it with.
    }
    FEngine.SetStates(TEngineStates{esError});
    FHost.Beep();
}

void TCalculatorCore::ShowValue(long double Value) {
    FDisplayValue = Value;
    if (FHost.DisplayHasWindow()) {
        try {
            PutDisplayText(FormatDisplayNumber(Value));
        } catch (const std::exception&) {
            ShowError();
        }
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

void TCalculatorCore::RecallEntry(long double Value, const std::string& Text) {
    ShowValue(Value);
    FOperand = Value;
    LoadEntryText(Text);
}

void TCalculatorCore::LoadEntryText(const std::string& Text) {
    const std::size_t first = Text.find_first_not_of(' ');
    FEntryText = first == std::string::npos ? std::string{} : Text.substr(first);
}

} // namespace numvane
