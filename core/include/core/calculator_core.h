// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"
#include "core/calculator_host.h"
#include "core/display_text.h"
#include "core/engine.h"
#include "core/entry_text.h"
#include "core/options.h"
#include "core/tape_sink.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace numvane {

// Press processing: the entry, the display value and the rules on the key before, around one engine.
// Every press, whatever its source, goes through ProcessButton. What a key does beyond its operation
// (its editing of the entry, its traits) is read from its row of KeyTable.
//
// Failures, and the only places they are caught; each catch ends in ShowError ("****** " on the display,
// the error state and one beep), which itself cannot fail:
// - ECalcError, the arithmetic and conversion failures of a press, thrown by the engine's operations and
//   by reading the entry: caught by RunOperation where an operation fails, so that the rest of the press
//   still runs (the key's editing, the release, the event), else by ProcessButton, the press entry.
// - A failure of the host's code that the core calls: the display (DisplayChanged, caught in
//   UpdateDisplay: a failure to set the text) and the OnButtonPressed handler (caught in ProcessButton).
// Nothing else throws (out of memory aside), so no exception leaves a press or a reset, and none crosses
// the toolkit's event loop.
class TCalculatorCore {
public:
    using TButtonPressedEvent = std::function<void(TCalculatorButton)>;

    explicit TCalculatorCore(TCalculatorHost& Host);
    TCalculatorCore(const TCalculatorCore&) = delete;
    TCalculatorCore& operator=(const TCalculatorCore&) = delete;

    void SetTape(TTapeSink* Tape) { FTape = Tape; }

    // The one entry of every press; does nothing while the host has no window.
    void ProcessButton(TCalculatorButton Button);
    // Full reset (engine, entry, display); keeps the memory and the tape. Nothing without a window.
    void ClearCalculator();
    // Shows "****** ", enters the error state and beeps once; a display that fails leaves the state
    // and the beep. The entry is kept: after an entry that passed the range, digits and separators still
    // go to it (and fail again); after any other failure the next one starts a new entry.
    void ShowError() noexcept;
    // The display panel's text as last set (empty until then); hosts read it from here.
    const TDisplayText& Display() const { return FDisplay; }
    // Stores a memory value; a different value relays the keys out through the host.
    void SetMemoryValue(long double Value);
    // FEntryText := Text without its leading blanks; the display keeps what it shows.
    void LoadEntryText(std::string_view Text);

    // A number recalled (from a tape line) becomes the current entry: the display shows Value, the operand
    // becomes Value and the entry text Text without its leading blanks. The engine is not touched.
    void RecallEntry(long double Value, std::string_view Text);

    std::int32_t Decimals() const { return FEngine.DecimalPlaces(); }
    void SetDecimals(std::int32_t Value) { FEngine.SetDecimalPlaces(Value); }
    TCalculatorOptions Options() const { return FOptions; }
    // Stores the options and copies coShowSeparatePercent into the engine: the engine's flag has no
    // other writer, as only a read-only engine is handed out.
    void SetOptions(TCalculatorOptions Value);
    const TBasicCalculatorEngine& Engine() const { return FEngine; }

    // The number last shown.
    long double DisplayValue() const { return FDisplayValue; }
    // The entry being typed, or the last result as shown.
    std::string_view EntryText() const { return FEntryText.View(); }
    // The same with what it reads as, kept up to date as it is typed.
    const TEntryText& Entry() const { return FEntryText; }
    // The entry itself passed the range of the extended type: the error stands while it is typed on.
    bool EntryOverflowed() const { return FEntryOverflowed; }
    // The current operand.
    long double Operand() const { return FOperand; }
    // The key processed last.
    TCalculatorButton LastButton() const { return FLastButton; }
    // Change sign was pressed on an empty entry and waits for a digit.
    bool PendingMinus() const { return FPendingMinus; }
    // The key drawn pressed; cbtNone when none.
    TCalculatorButton PressedButton() const { return FPressedButton; }
    // The mouse presses and releases a key; a keyboard press sets and clears it inside ProcessButton.
    void SetPressedButton(TCalculatorButton Value) { FPressedButton = Value; }
    // The character of separator lines.
    char TapeSeparatorChar() const { return FTapeSeparatorChar; }
    void SetTapeSeparatorChar(char Value) { FTapeSeparatorChar = Value; }
    // Raised after every processed press with the key (after a C-like =, cbtClearAll).
    void SetOnButtonPressed(TButtonPressedEvent Event) { FOnButtonPressed = std::move(Event); }

private:
    // The engine's part of a press; a = that clears changes Button to cbtClearAll.
    void EngineStep(TCalculatorButton& Button);
    // The key's editing of the entry and its redrawing of the memory keys, after the engine's part.
    void EditStep(const TKeyInfo& Key);
    void RunOperation(TCalculatorButton Button);
    void TapeStep(TCalculatorButton Button);
    // Digit is the key's caption, "0" to "9".
    void EnterDigit(char Digit);
    void EnterPoint();
    void Backspace();
    void ClearEntry();
    void ChangeSign();
    void ClearTape();
    // The entry's value; throws ECalcError (NotANumber, Overflow) when it reads as no number.
    long double EntryValue();
    // The same without an exception: false, with the error shown, when the entry reads as no number. An
    // overflowing entry typed on fails once per character, which must stay cheap.
    bool ReadEntry(long double& Value);
    bool EntryHasSeparator() const { return FEntryText.HasSeparator(); }
    // A digit or separator now begins a new entry (after an operation key, a reset or the error of an
    // operation).
    bool StartsNewEntry() const;
    // The entry becomes Text (a result, a recalled line): no longer one that passed the range.
    void ReplaceEntry(std::string_view Text);
    // Places of the fixed-point entry: 0 unless Decimals is negative.
    std::int32_t FixedPointPlaces() const;
    // Empty entry, operand 0, no waiting minus, display 0, ready for a new entry.
    void ResetEntryToZero();
    // FDisplayValue := Value and the display shows it formatted.
    void ShowValue(long double Value);
    // Puts Text right-aligned into the display panel (only when the panel has a window).
    void SetDisplayText(std::string_view Text);
    // The display shows the entry as typed (it is read in place).
    void ShowEntryText();
    // Sets the display to the text Own, or to the entry without one, and tells the host; the one place
    // the host's display is called, and where its failure is caught (ShowError).
    void UpdateDisplay(std::optional<std::string_view> Own);
    // UpdateDisplay's work without the catch (ShowError's own display); an own text set again unchanged is
    // not told again unless the host failed the last time.
    void TellDisplay(std::optional<std::string_view> Own);
    // Redraws MR, then MC.
    void InvalidateMemoryKeys();
    // The number as display text with the current Decimals and separator.
    std::string FormatDisplayNumber(long double Value) const;
    std::int32_t DisplayLineWidth() const { return FTape != nullptr ? FTape->LineWidth() : 0; }

    long double FDisplayValue = 0;
    TEntryText FEntryText;
    bool FEntryOverflowed = false;
    TDisplayText FDisplay;
    // The host was told of the display's last change (a host that failed is told again next time).
    bool FDisplayTold = false;
    long double FOperand = 0;
    bool FPointTyped = false;
    TCalculatorButton FLastButton = cbtNone;
    bool FPendingMinus = false;
    TCalculatorButton FPressedButton = cbtNone;
    char FTapeSeparatorChar = '_';
    TButtonPressedEvent FOnButtonPressed;

    TCalculatorHost& FHost;
    TTapeSink* FTape = nullptr;
    TBasicCalculatorEngine FEngine;
    TCalculatorOptions FOptions = DefaultCalculatorOptions;
};

} // namespace numvane
