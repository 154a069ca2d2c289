// SPDX-License-Identifier: MIT
#include "machine/calculator_machine.h"

#include "core/color.h"
#include "machine/decimal_marks.h"

#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace numvane {

TCalculatorMachine::TCalculatorMachine(TCalculatorHost& Host, TClipboard& Clipboard,
                                       TCalcTape::TViewFactory ViewFactory)
    : FHost(Host), FClipboard(Clipboard), FCore(Host), FTape(OperatorWidth) {
    FCore.SetTapeSeparatorChar(DefaultTapeSeparatorChar);
    FCore.SetOptions(DefaultCalculatorOptions);
    // Before anything can make the list: a list made without the factory stays headless.
    FTape.SetViewFactory(std::move(ViewFactory));
    FCore.SetTape(&FTape);
    FTape.SetShowTape(FCore.Options().Contains(coShowTape));
    FTape.SetColor(clWindow);
    FTape.SetMaxPaperCount(TCalcTape::DefaultMaxPaperCount);
    FCore.SetDecimals(DefaultDecimals);
}

TCalculatorMachine::~TCalculatorMachine() {
    FCore.SetTape(nullptr);
}

void TCalculatorMachine::SetOptions(TCalculatorOptions Value) {
    FCore.SetOptions(Value);
    FTape.SetShowTape(Value.Contains(coShowTape));
}

void TCalculatorMachine::StartHeadless(std::int32_t LineWidth) {
    FTape.SetVisible(FTape.ShowTape());
    FTape.SetLineWidth(LineWidth);
    FTape.PrepareLines();
    FTape.Reformat();
    FCore.ClearCalculator();
}

bool TCalculatorMachine::RecallLine(std::int32_t Index) {
    const std::optional<std::string_view> Number = FTape.EntryNumber(Index);
    long double Value = 0;
    if (!Number || !TryTextToNumber(*Number, FHost.DecimalSeparator(), Value)) {
        return false;
    }
    FCore.RecallEntry(Value, *Number);
    return true;
}

bool TCalculatorMachine::KeyDown(TVirtualKey Key, TKeyModifiers Modifiers, TKeyStage Stage) {
    const TCalculatorButton Button = VirtualKeyButton(Key, Modifiers, Stage);
    if (Button == cbtNone) {
        return false;
    }
    FCore.ProcessButton(Button);
    return true;
}

void TCalculatorMachine::Type(char32_t Character) {
    if (FOnKeyPress) {
        // The handler is the host's code: a failure there ends in the error state, and the character does
        // nothing.
        try {
            FOnKeyPress(Character);
        } catch (const std::exception&) {
            FCore.ShowError();
            return;
        }
    }
    if (Character == 0) {
        return;
    }
    const TKeyAction Action = CharacterAction(Character, FHost.DecimalSeparator());
    switch (Action.Kind) {
    case TKeyActionKind::Press:
        FCore.ProcessButton(Action.Button);
        break;
    case TKeyActionKind::Copy:
        CopyDisplayText();
        break;
    case TKeyActionKind::Paste:
        Paste();
        break;
    case TKeyActionKind::Nothing:
        break;
    }
}

void TCalculatorMachine::CopyDisplayText() {
    FClipboard.SetText(DisplayText());
}

void TCalculatorMachine::Paste() {
    const std::string Text = FClipboard.Text();
    if (Text.empty()) {
        return;
    }
    TTypingJob Job;
    Job.Narrow = FilterPasteText(DropGroupingMarks(Text, FHost.DecimalSeparator()), FHost.DecimalSeparator());
    StartTyping(std::move(Job));
}

void TCalculatorMachine::SetText(std::u32string_view Text) {
    TTypingJob Job;
    Job.Wide = DropGroupingMarks(Text.substr(0, Text.find(U'\0')), FHost.DecimalSeparator());
    StartTyping(std::move(Job));
}

void TCalculatorMachine::SetTypingScheduler(TTypingScheduler Scheduler, std::chrono::microseconds SliceTime) {
    FTypingScheduler = std::move(Scheduler);
    FSliceTime = SliceTime;
}

void TCalculatorMachine::StartTyping(TTypingJob Job) {
    if (FSliceDepth == 0 && !FJobs.empty()) {
        // A new text from outside comes after the one still being typed, as it would have unsliced.
        FinishTyping();
    }
    if (FJobs.empty() && FOnTypingBatch) {
        FOnTypingBatch(true);
    }
    FCore.ClearCalculator();
    FRunSize += Job.Size();
    FJobs.push_back(std::move(Job));
    if (FSliceDepth > 0) {
        return;
    }
    if (!FTypingScheduler) {
        FinishTyping();
    } else if (TypeSlice()) {
        FTypingScheduler();
    }
}

bool TCalculatorMachine::TypeSlice() {
    return TypeUntil(TClock::now() + FSliceTime);
}

void TCalculatorMachine::FinishTyping() {
    TypeUntil(TClock::time_point::max());
}

bool TCalculatorMachine::TypeUntil(TClock::time_point Deadline) {
    if (FJobs.empty()) {
        return false;
    }
    // The clock is read once per this many characters: a press costs about a microsecond.
    constexpr std::size_t ClockEvery = 256;
    ++FSliceDepth;
    std::size_t Typed = 0;
    while (!FJobs.empty()) {
        TTypingJob& Job = FJobs.back();
        if (Job.Next == Job.Size()) {
            FJobs.pop_back();
            continue;
        }
        // Type may start a paste (character 22 of a window text): Job is not used after it.
        Type(Job.Take());
        if (++Typed % ClockEvery == 0 && TClock::now() >= Deadline) {
            break;
        }
    }
    --FSliceDepth;
    if (FJobs.empty()) {
        EndTyping();
        return false;
    }
    return true;
}

void TCalculatorMachine::EndTyping() {
    std::vector<TTypingJob>().swap(FJobs);
#if defined(__GLIBC__)
    // A long text's copies are freed now: give their pages back instead of keeping them for a next one. A
    // short text left nothing worth the walk over the heap.
    constexpr std::size_t TrimAfter = std::size_t{256} * 1024;
    if (FRunSize >= TrimAfter) {
        malloc_trim(0);
    }
#endif
    FRunSize = 0;
    if (FOnTypingBatch) {
        FOnTypingBatch(false);
    }
}

std::string TCalculatorMachine::DisplayText() const {
    return FHost.DisplayHasWindow() ? FCore.Display().ToString() : std::string();
}

} // namespace numvane
