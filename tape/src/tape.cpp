// SPDX-License-Identifier: MIT
#include "tape/tape.h"

#include "core/number_text.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace numvane {

namespace {

bool IsUniform(std::string_view S) {
    return std::all_of(S.begin(), S.end(), [&S](char C) { return C == S.front(); });
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// Operator symbols that end an entry line (the total mark * is among them).
bool IsOperatorSymbol(char C) {
    return C == '+' || C == '-' || C == '*' || C == '/' || C == '=' || C == '%';
}

// Blanks, then the parts, written straight into the line's own storage.
TTapeLine BlankedLine(std::size_t Blanks, std::initializer_list<std::string_view> Parts) {
    std::size_t Size = Blanks;
    for (const std::string_view Part : Parts) {
        Size += Part.size();
    }
    TTapeLine Line;
    Line.Build(Size, [&](char* Out) {
        std::fill_n(Out, Blanks, ' ');
        std::size_t At = Blanks;
        for (const std::string_view Part : Parts) {
            At += Part.copy(Out + At, Part.size());
        }
    });
    return Line;
}

void PrependBlanks(TTapeLine& Line, std::size_t Count) {
    const std::string_view Old = Line.View();
    Line.Build(Old.size() + Count, [&](char* Out) {
        std::fill_n(Out, Count, ' ');
        Old.copy(Out + Count, Old.size());
    });
}

// Count copies of Ch.
void FillLine(TTapeLine& Line, std::size_t Count, char Ch) {
    Line.Build(Count, [&](char* Out) { std::fill_n(Out, Count, Ch); });
}

// How re-fitting changes a line at a width: the one rule of re-fitting, which Reformat applies and appending
// asks about (whether the tape stays fitted).
struct TFit {
    enum class TAction : std::uint8_t {
        Keep,    // the line stands as it is
        Prepend, // Count blanks go in front (a right-aligned line, or a lone "0.…" value, on a wider tape)
        Drop,    // its first Count characters go, all blanks (a right-aligned line on a narrower tape)
        Fill,    // it becomes Count copies of its character (a separator line at another width)
    };
    TAction Action = TAction::Keep;
    std::size_t Count = 0;
};

TFit FitOf(std::string_view Line, std::int64_t Width) {
    if (Line.empty()) {
        return {};
    }
    const std::int64_t D = Width - static_cast<std::int64_t>(Line.size());
    if (Line.front() == ' ') {
        if (D > 0) {
            return {TFit::TAction::Prepend, static_cast<std::size_t>(D)};
        }
        const auto Surplus = static_cast<std::size_t>(-D);
        if (D < 0 && Line.find_first_not_of(' ') >= Surplus) {
            // A width below 0 takes more than the line has: all of it goes.
            return {TFit::TAction::Drop, std::min(Surplus, Line.size())};
        }
        return {};
    }
    if (IsUniform(Line) && !IsDigit(Line.front())) {
        // A separator fitted to a width of 0 or less becomes empty.
        return D != 0 ? TFit{TFit::TAction::Fill, Width > 0 ? static_cast<std::size_t>(Width) : 0} : TFit{};
    }
    if (D > 0 && Line.starts_with("0.")) {
        return {TFit::TAction::Prepend, static_cast<std::size_t>(D)};
    }
    return {};
}

bool NeedsFit(std::string_view Line, std::int64_t Width) {
    return FitOf(Line, Width).Action != TFit::TAction::Keep;
}

// Applies the fit to the line in Slot.
void Fit(TTapeLine& Slot, const TFit& How) {
    const std::string_view Line = Slot.View();
    switch (How.Action) {
    case TFit::TAction::Keep:
        break;
    case TFit::TAction::Prepend:
        PrependBlanks(Slot, How.Count);
        break;
    case TFit::TAction::Drop:
        Slot = Line.substr(How.Count);
        break;
    case TFit::TAction::Fill:
        FillLine(Slot, How.Count, Line.front());
        break;
    }
}

std::int32_t ToIndex(std::size_t Value) {
    return static_cast<std::int32_t>(Value);
}

} // namespace

TCalcTape::TCalcTape(std::int32_t OperatorWidth) : FOperatorWidth(OperatorWidth) {}

bool TCalcTape::ListHasWindow() const {
    return FListMade && (FListBox == nullptr || FListBox->HasWindow());
}

void TCalcTape::ListBoxNeeded() {
    if (!FListMade) {
        FListMade = true;
        FListBox = FViewFactory ? FViewFactory() : nullptr;
        if (FListBox != nullptr) {
            FListBox->SetColor(FColor);
            FListBox->SetBounds(0, 0, 0, FHeight);
            FListBox->SetVisible(FVisible);
        }
        FListShown = FVisible;
        FFilled = false;
    }
    PrepareLines();
}

void TCalcTape::PrepareLines() {
    if (FListMade && !FFilled) {
        ResetLines();
        FFilled = true;
    }
}

void TCalcTape::ResetLines() {
    if (!FListMade) {
        return;
    }
    FLineCount = BlankPaperLines;
    FLines.AssignBlank(static_cast<std::size_t>(BlankPaperLines));
    FFirstPrinted = -1;
    FFittedWidth = NoFittedWidth;
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
}

void TCalcTape::AddEntry(const std::string& Text, std::string_view Operator) {
    AppendEntryLine(Text, Operator, TTapeLineKind::Entry);
}

void TCalcTape::AddTotal(const std::string& Text) {
    AppendEntryLine(Text, TapeTotalSymbol, TTapeLineKind::Total);
}

void TCalcTape::AppendEntryLine(std::string_view Text, std::string_view Operator, TTapeLineKind Kind) {
    ListBoxNeeded();
    const auto Width = static_cast<std::int64_t>(FLineWidth);
    const std::int64_t Pad = Width - static_cast<std::int64_t>(Text.size()) - FOperatorWidth;
    const std::size_t Blanks = Pad > 0 ? static_cast<std::size_t>(Pad) : 0;
    AppendLine(BlankedLine(Blanks, {Text, " ", Operator}), Kind);
}

void TCalcTape::AddText(const std::string& Text) {
    ListBoxNeeded();
    AppendLine(TTapeLine(Text), TTapeLineKind::Text);
}

void TCalcTape::AddSeparator(char Ch) {
    ListBoxNeeded();
    TTapeLine Line;
    FillLine(Line, FLineWidth > 0 ? static_cast<std::size_t>(FLineWidth) : 0, Ch);
    AppendLine(std::move(Line), TTapeLineKind::Separator);
}

void TCalcTape::AddObserver(TTapeObserver& Observer) {
    FObservers.push_back(&Observer);
}

void TCalcTape::RemoveObserver(TTapeObserver& Observer) {
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), &Observer), FObservers.end());
}

void TCalcTape::PushLine(TTapeLine&& Line, TTapeLineKind Kind) {
    if (FFittedWidth != FLineWidth || NeedsFit(Line.View(), FLineWidth)) {
        FFittedWidth = NoFittedWidth;
    }
    if (FFirstPrinted < 0 && !Line.Empty()) {
        FFirstPrinted = ToIndex(FLines.size());
    }
    FLines.PushBack(std::move(Line), Kind);
    AdvancePaper();
}

void TCalcTape::AppendLine(TTapeLine Line, TTapeLineKind Kind) {
    PushLine(std::move(Line), Kind);
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
    for (TTapeObserver* Observer : FObservers) {
        Observer->LineAdded(Kind, FLines.Back());
    }
}

void TCalcTape::AdvancePaper() {
    if (!FLines.empty() && FLines.Front().empty()) {
        FLines.PopFront();
        if (FFirstPrinted > 0) {
            --FFirstPrinted;
        }
    } else {
        ++FLineCount;
    }
}

std::int32_t TCalcTape::VisibleLines() const {
    if (FListBox == nullptr) {
        return 0;
    }
    const std::int32_t TextHeight = FListBox->SampleTextHeight();
    const std::int32_t N = TextHeight > 0 ? FListBox->ClientHeight() / TextHeight : 0;
    return std::max(N, 3);
}

void TCalcTape::ScrollToEnd() {
    if (FListBox != nullptr) {
        FListBox->SetTopIndex(FLineCount - VisibleLines() + 2);
    }
}

void TCalcTape::Reformat() {
    if (!ListHasWindow() || !FShowTape) {
        return;
    }
    if (FFittedWidth == FLineWidth) {
        // Every line already stands as re-fitting would leave it: a memory key or a resize that keeps
        // the width must not cost a pass over a long tape.
        ScrollToEnd();
        return;
    }
    const auto Width = static_cast<std::int64_t>(FLineWidth);
    std::int32_t FirstPrinted = -1;
    bool Fitted = true;
    FLines.ForEachSlot([&](std::size_t Index, TTapeLine& Slot) {
        if (Slot.Empty()) {
            return;
        }
        Fit(Slot, FitOf(Slot.View(), Width));
        if (FirstPrinted < 0 && !Slot.Empty()) {
            FirstPrinted = ToIndex(Index);
        }
        // At tiny widths one pass may not settle a line ("  =" cut to "=" is then a separator).
        Fitted = Fitted && !NeedsFit(Slot.View(), Width);
    });
    FFirstPrinted = FirstPrinted;
    FFittedWidth = Fitted ? static_cast<std::int64_t>(FLineWidth) : NoFittedWidth;
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
}

void TCalcTape::ClearLines() {
    ListBoxNeeded();
    FLines.BlankAll();
    FFirstPrinted = -1;
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    Reformat();
    for (TTapeObserver* Observer : FObservers) {
        Observer->LinesCleared();
    }
}

void TCalcTape::RestorePrinted(TTapeLines&& Printed) {
    ListBoxNeeded();
    const bool AllBlank = FFirstPrinted < 0 &&
                          std::all_of(FLines.begin(), FLines.end(), [](std::string_view Line) { return Line.empty(); });
    const bool NoneBlank =
        std::none_of(Printed.begin(), Printed.end(), [](std::string_view Line) { return Line.empty(); });
    if (AllBlank && NoneBlank) {
        // Blank paper only, as at start: the lines take its place whole instead of one by one, which is
        // what appending them would leave (paper pushed off the top until the count grows).
        const std::size_t Count = Printed.size();
        const std::size_t Paper = FLines.size();
        FLines = std::exchange(Printed, TTapeLines());
        if (Count < Paper) {
            FLines.PrependBlank(Paper - Count);
        }
        FLineCount = ToIndex(FLines.size());
        FFirstPrinted = Count == 0 ? -1 : ToIndex(FLines.size() - Count);
        FFittedWidth = NoFittedWidth;
    } else {
        Printed.ForEachSlot(
            [&](std::size_t Index, TTapeLine& Line) { PushLine(std::move(Line), Printed.Kind(Index)); });
        Printed.Clear();
    }
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
}

void TCalcTape::SetBounds(std::int32_t Left, std::int32_t Top, std::int32_t Width, std::int32_t Height) {
    ListBoxNeeded();
    if (FListBox != nullptr) {
        FListBox->SetBounds(Left, Top, Width, Height);
    }
}

void TCalcTape::SetTopIndex(std::int32_t Index) {
    ListBoxNeeded();
    if (FListBox != nullptr) {
        FListBox->SetTopIndex(Index);
    }
}

std::int32_t TCalcTape::Height() const {
    if (FVisible && FListBox != nullptr) {
        return FListBox->Height();
    }
    return FHeight;
}

void TCalcTape::SetHeight(std::int32_t Value) {
    FHeight = Value;
    if (FVisible && FListBox != nullptr) {
        FListBox->SetHeight(Value);
    }
}

std::int32_t TCalcTape::Width() const {
    return FVisible && FListBox != nullptr ? FListBox->Width() : 0;
}

std::int32_t TCalcTape::Top() {
    ListBoxNeeded();
    return FListBox != nullptr ? FListBox->Top() : 0;
}

void TCalcTape::SetColor(TColor Value) {
    FColor = Value;
    if (FVisible && FListBox != nullptr) {
        FListBox->SetColor(Value);
    }
}

void TCalcTape::SetShowTape(bool Value) {
    FShowTape = Value;
    SetVisible(Value);
}

void TCalcTape::SetVisible(bool Value) {
    FVisible = Value;
    if (!FListMade) {
        if (Value) {
            ListBoxNeeded();
        }
        return;
    }
    if (Value && !FListShown) {
        FListShown = true;
        if (FListBox != nullptr) {
            FListBox->SetVisible(true);
            FListBox->SetHeight(FHeight);
        }
    } else if (!Value && FListShown) {
        FListShown = false;
        if (FListBox != nullptr) {
            FListBox->SetVisible(false);
        }
    }
}

const TTapeLines& TCalcTape::Lines() {
    ListBoxNeeded();
    return FLines;
}

std::string_view TCalcTape::Line(std::int32_t Index) const {
    if (Index < 0 || static_cast<std::size_t>(Index) >= FLines.size()) {
        return {};
    }
    return FLines[static_cast<std::size_t>(Index)];
}

std::string TCalcTape::Text() {
    ListBoxNeeded();
    std::size_t Size = 0;
    for (const std::string_view Line : FLines) {
        Size += Line.size() + 2;
    }
    std::string Result;
    Result.reserve(Size);
    for (const std::string_view Line : FLines) {
        Result.append(Line);
        Result.append("\r\n");
    }
    return Result;
}

std::optional<std::string_view> TCalcTape::EntryNumber(std::int32_t Index) const {
    const std::string_view S = Line(Index);
    // Only an entry line ends in a blank and an operator symbol: an item count such as 123 would
    // otherwise read as a number.
    const std::size_t N = S.size();
    if (N < 2 || S[N - 2] != ' ' || !IsOperatorSymbol(S[N - 1])) {
        return std::nullopt;
    }
    const auto Cut = std::min(N, static_cast<std::size_t>(std::max(FOperatorWidth, 0)));
    return S.substr(0, N - Cut);
}

std::int32_t TCalcTape::FirstPrintedLine(std::int32_t Index) const {
    return FFirstPrinted >= 0 && FFirstPrinted <= Index ? FFirstPrinted : 0;
}

} // namespace numvane
