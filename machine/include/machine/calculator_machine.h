#pragma once

#include "core/buttons.h"
#include "core/calculator_core.h"
#include "core/calculator_host.h"
#include "core/key_map.h"
#include "core/number_text.h"
#include "core/options.h"
#include "machine/clipboard.h"
#include "tape/tape.h"
#include "tape/tape_observer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace numvane {

// The adding machine without its window: the press processing and the paper tape, made with their
// defaults and wired once in the one right order, and the typing, paste and window-text paths that
// turn characters into presses. The widget translates toolkit events into it; the command-line tool,
// the fuzzer, the benchmarks and the tests construct it.
//
// Made: Decimals 2, Options coShowItemCount and coShowMemoryButtons, separator character "_", a hidden
// tape of MaxPaperCount 9999 on the window colour with no list yet (the first need makes it through
// the view factory, or headless without one).
class TCalculatorMachine {
public:
    // Sees every character before the character map, typed, pasted or set as text; may change it or
    // clear it to 0 (then the character does nothing).
    using TKeyPressEvent = std::function<void(char32_t& Character)>;
    // True when a paste or a window text starts typing its characters, false when it is done (also
    // when a press throws). A run inside a run reports nothing more.
    using TTypingBatchEvent = std::function<void(bool Typing)>;

    // The width of the tape's operator column: that of the display's blank operator text.
    static constexpr std::int32_t OperatorWidth = static_cast<std::int32_t>(BlankOperatorText.size());
    static constexpr std::int32_t DefaultDecimals = 2;
    static constexpr char DefaultTapeSeparatorChar = '_';

    // Host and Clipboard must outlive the machine. ViewFactory makes the tape's list view on first need;
    // without one the tape runs headless.
    TCalculatorMachine(TCalculatorHost& Host, TClipboard& Clipboard, TCalcTape::TViewFactory ViewFactory = {});
    ~TCalculatorMachine();
    TCalculatorMachine(const TCalculatorMachine&) = delete;
    TCalculatorMachine& operator=(const TCalculatorMachine&) = delete;

    TCalculatorCore& Core() { return FCore; }
    const TCalculatorCore& Core() const { return FCore; }
    TCalcTape& Tape() { return FTape; }
    const TCalcTape& Tape() const { return FTape; }

    TCalculatorOptions Options() const { return FCore.Options(); }
    // Stores the options in the core (which hands coShowSeparatePercent to the engine) and shows or
    // hides the tape by coShowTape: the one place that keeps the copies of an option in step.
    void SetOptions(TCalculatorOptions Value);

    // What a control's layout and window creation do, for a machine with no window around it: the tape
    // takes LineWidth and shows its list when coShowTape is set (which lays the blank paper), the lines
    // are fitted, and the calculator is cleared, ready for presses.
    void StartHeadless(std::int32_t LineWidth);

    // One key press (a mouse click on a key, a virtual key, a key named on the command line).
    void Press(TCalculatorButton Button) { FCore.ProcessButton(Button); }
    // A virtual key going down at Stage: presses the key the virtual-key map gives (Enter, Ctrl+M,
    // Delete, F9); false when it gives none.
    bool KeyDown(TVirtualKey Key, TKeyModifiers Modifiers, TKeyStage Stage);
    // One typed character through the key-press event and the character map: a key press, Ctrl+C
    // (CopyDisplayText), Ctrl+V (Paste), or nothing for an unmapped character.
    void Type(char32_t Character);
    // Puts the display text, padding included, on the clipboard; an empty text while the display has
    // no window.
    void CopyDisplayText();
    // An empty clipboard changes nothing. Else the calculator is cleared, then each character that a
    // paste accepts (digits, operators, points) is typed; the rest is skipped.
    void Paste();
    // The window text set: the calculator is cleared, then every character up to the first zero is
    // typed unfiltered (Esc clears, character 22 pastes).
    void SetText(std::u32string_view Text);
    // The display's text, padding included; empty while the display has no window.
    std::string DisplayText() const;

    void SetOnKeyPress(TKeyPressEvent Event) { FOnKeyPress = std::move(Event); }
    void SetOnTypingBatch(TTypingBatchEvent Event) { FOnTypingBatch = std::move(Event); }

    // Observer is told of every line printed and every clear from now on; it must outlive the machine
    // or be removed first.
    void AddTapeObserver(TTapeObserver& Observer) { FTape.AddObserver(Observer); }
    void RemoveTapeObserver(TTapeObserver& Observer) { FTape.RemoveObserver(Observer); }

private:
    class TTypingRun;

    TCalculatorHost& FHost;
    TClipboard& FClipboard;
    // The tape keeps a reference to the core, so the core comes first and goes last.
    TCalculatorCore FCore;
    TCalcTape FTape;
    TKeyPressEvent FOnKeyPress;
    TTypingBatchEvent FOnTypingBatch;
    int FTypingDepth = 0;
};

} // namespace numvane
