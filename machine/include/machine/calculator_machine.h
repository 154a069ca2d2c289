// SPDX-License-Identifier: MIT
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

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace numvane {

// The adding machine without its window: the press processing and the paper tape, made with their
// defaults and wired once in the one right order, the typing, paste and window-text paths that turn
// characters into presses, and the recall of a tape line into the calculator. It is the one owner of
// what joins core and tape: the core prints through the tape sink, the tape is data that knows no core.
// The widget translates toolkit events into it; the command-line tool, the fuzzer, the benchmarks and
// the tests construct it.
//
// Made: Decimals 2, Options coShowItemCount and coShowMemoryButtons, separator character "_", a hidden
// tape of MaxPaperCount 9999 on the window colour with no list yet (the first need makes it through
// the view factory, or headless without one).
class TCalculatorMachine {
public:
    // Sees every character before the character map, typed, pasted or set as text; may change it or
    // clear it to 0 (then the character does nothing). A handler that throws is a failure of the press:
    // the error shows (ShowError) and the character does nothing.
    using TKeyPressEvent = std::function<void(char32_t& Character)>;
    // True when a paste or a window text starts typing its characters, false when it is done. A run
    // inside a run reports nothing more. Must not throw (nor the scheduler below): both run from the
    // host's event loop.
    using TTypingBatchEvent = std::function<void(bool Typing)>;
    // Asked after a slice of a paste or window text when more is left: the host calls TypeSlice again
    // after its event loop had a turn.
    using TTypingScheduler = std::function<void()>;
    using TClock = std::chrono::steady_clock;

    // The width of the tape's operator column: that of the display's blank operator text.
    static constexpr std::int32_t OperatorWidth = static_cast<std::int32_t>(BlankOperatorText.size());
    static constexpr std::int32_t DefaultDecimals = 2;
    static constexpr char DefaultTapeSeparatorChar = '_';
    // About the work a host may do between two turns of its event loop and stay responsive.
    static constexpr std::chrono::microseconds DefaultSliceTime{20'000};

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
    // A double click on tape line Index, or Enter on it: an entry line whose number reads with the host's
    // separator becomes the current entry (the display shows it, it is the operand and the entry text;
    // the engine is not touched). Anything else (blank, separator, item count, a number out of range, an
    // index out of range) changes nothing and returns false. True when a number was recalled.
    bool RecallLine(std::int32_t Index);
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
    // paste accepts (digits, operators, points) is typed; the rest is skipped. With a scheduler only the
    // first slice is typed now (see SetTypingScheduler).
    void Paste();
    // The window text set: the calculator is cleared, then every character up to the first zero is
    // typed unfiltered (Esc clears, character 22 pastes). Sliced as Paste.
    void SetText(std::u32string_view Text);

    // With a scheduler, a paste or window text types about SliceTime of work at a time: the first slice
    // at once, then one per TypeSlice, the scheduler being asked whenever more is left; the presses are
    // those of typing it all at once. Without one (the default) it is typed at once. A paste or text
    // started from outside while one is left first finishes the one left.
    void SetTypingScheduler(TTypingScheduler Scheduler, std::chrono::microseconds SliceTime = DefaultSliceTime);
    // The work of one slice; 0 types a few hundred characters a slice (tests make many slices so).
    void SetSliceTime(std::chrono::microseconds Value) { FSliceTime = Value; }
    // Types what is left of a paste or window text until the slice's time is used up; true while more is
    // left (the scheduler is not asked: the caller goes on).
    bool TypeSlice();
    // A paste or window text is not typed to its end yet.
    bool TypingPending() const { return !FJobs.empty(); }
    // Types all that is left at once.
    void FinishTyping();
    // The display's text, padding included; empty while the display has no window.
    std::string DisplayText() const;

    void SetOnKeyPress(TKeyPressEvent Event) { FOnKeyPress = std::move(Event); }
    void SetOnTypingBatch(TTypingBatchEvent Event) { FOnTypingBatch = std::move(Event); }

    // Observer is told of every line printed and every clear from now on; it must outlive the machine
    // or be removed first.
    void AddTapeObserver(TTapeObserver& Observer) { FTape.AddObserver(Observer); }
    void RemoveTapeObserver(TTapeObserver& Observer) { FTape.RemoveObserver(Observer); }

private:
    // A paste's accepted characters or a window text, and how far they are typed.
    struct TTypingJob {
        std::string Narrow;
        std::u32string Wide;
        std::size_t Next = 0;
        std::size_t Size() const { return Wide.empty() ? Narrow.size() : Wide.size(); }
        char32_t Take() { return Wide.empty() ? static_cast<unsigned char>(Narrow[Next++]) : Wide[Next++]; }
    };
    // Clears the calculator and types Job: at once, its first slice, or (inside a slice, a paste typed by
    // a window text) before the rest of the job that typed it.
    void StartTyping(TTypingJob Job);
    bool TypeUntil(TClock::time_point Deadline);
    // The run is over (done or failed): the batch ends and what it held is given back.
    void EndTyping();

    TCalculatorHost& FHost;
    TClipboard& FClipboard;
    // The core prints on the tape (its sink is set in the constructor and cleared in the destructor).
    TCalculatorCore FCore;
    TCalcTape FTape;
    TKeyPressEvent FOnKeyPress;
    TTypingBatchEvent FOnTypingBatch;
    TTypingScheduler FTypingScheduler;
    std::chrono::microseconds FSliceTime = DefaultSliceTime;
    // Innermost last: a paste typed by a window text runs before the rest of that text.
    std::vector<TTypingJob> FJobs;
    int FSliceDepth = 0;
    // Characters of the texts of the run being typed.
    std::size_t FRunSize = 0;
};

} // namespace numvane
