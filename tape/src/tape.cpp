#include "tape/tape.h"

#include "core/number_text.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <initializer_list>

namespace numvane {

namespace {

bool IsUniform(const std::string& S) {
    return std::all_of(S.begin(), S.end(), [&S](char C) { return C == S.front(); });
}

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// Operator symbols that end an entry line (the total mark * is among them).
bool IsOperatorSymbol(char C) {
    return C == '+' || C == '-' || C == '*' || C == '/' || C == '=' || C == '%';
}

// Strings are built at their final size with the filling constructor: it allocates exactly, where
// reserve() on a fresh string would round the capacity up to 30 and cost a larger heap block.
std::string BlankedLine(std::size_t Blanks, std::initializer_list<std::string_view> Parts) {
    std::size_t Size = Blanks;
    for (const std::string_view Part : Parts) {
        Size += Part.size();
    }
    std::string Line(Size, ' ');
    std::size_t At = Blanks;
    for (const std::string_view Part : Parts) {
        At += Part.copy(Line.data() + At, Part.size());
    }
    return Line;
}

void PrependBlanks(std::string& Line, std::size_t Count) {
    if (Line.capacity() >= Line.size() + Count) {
        Line.insert(0, Count, ' ');
    } else {
        Line = BlankedLine(Count, {Line});
    }
}

// Gives back spare room after a line got shorter: a short line moves into the string's own buffer, a
// long one keeps its block unless a smaller one would do.
void ReleaseSpare(std::string& Line) {
    static const std::size_t LocalCapacity = std::string().capacity();
    if (Line.size() <= LocalCapacity || Line.capacity() - Line.size() >= 16) {
        Line.shrink_to_fit();
    }
}

std::int32_t ToIndex(std::size_t Value) {
    return static_cast<std::int32_t>(Value);
}

} // namespace

TCalcTape::TCalcTape(TCalculatorCore& Calculator, std::int32_t OperatorWidth)
    : FCalculator(Calculator), FOperatorWidth(OperatorWidth) {}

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
    FLines.clear();
    FLines.resize(static_cast<std::size_t>(BlankPaperLines));
    FFirstPrinted = -1;
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
}

void TCalcTape::AddEntry(const std::string& Text, std::string_view Operator) {
    ListBoxNeeded();
    const auto Width = static_cast<std::int64_t>(FLineWidth);
    const std::int64_t Pad = Width - static_cast<std::int64_t>(Text.size()) - FOperatorWidth;
    const std::size_t Blanks = Pad > 0 ? static_cast<std::size_t>(Pad) : 0;
    AppendLine(BlankedLine(Blanks, {Text, " ", Operator}));
}

void TCalcTape::AddText(const std::string& Text) {
    ListBoxNeeded();
    AppendLine(Text);
}

void TCalcTape::AddSeparator(char Ch) {
    ListBoxNeeded();
    AppendLine(FLineWidth > 0 ? std::string(static_cast<std::size_t>(FLineWidth), Ch) : std::string());
}

void TCalcTape::AppendLine(std::string Line) {
    if (FFirstPrinted < 0 && !Line.empty()) {
        FFirstPrinted = ToIndex(FLines.size());
    }
    FLines.push_back(std::move(Line));
    AdvancePaper();
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
}

void TCalcTape::AdvancePaper() {
    if (!FLines.empty() && FLines.front().empty()) {
        FLines.pop_front();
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
    const auto Width = static_cast<std::int64_t>(FLineWidth);
    std::int32_t FirstPrinted = -1;
    std::int32_t Index = 0;
    for (std::string& Line : FLines) {
        if (!Line.empty()) {
            const std::int64_t D = Width - static_cast<std::int64_t>(Line.size());
            if (Line.front() == ' ') {
                if (D > 0) {
                    PrependBlanks(Line, static_cast<std::size_t>(D));
                } else if (D < 0) {
                    const auto Surplus = static_cast<std::size_t>(-D);
                    if (Line.find_first_not_of(' ') >= Surplus) {
                        Line.erase(0, Surplus);
                        ReleaseSpare(Line);
                    }
                }
            } else if (IsUniform(Line) && !IsDigit(Line.front())) {
                if (D > 0) {
                    Line = std::string(Line.size() + static_cast<std::size_t>(D), Line.front());
                } else if (D < 0) {
                    Line.resize(Width > 0 ? static_cast<std::size_t>(Width) : 0);
                    ReleaseSpare(Line);
                }
            } else if (D > 0 && Line.starts_with("0.")) {
                PrependBlanks(Line, static_cast<std::size_t>(D));
            }
            // A separator cut to a width of 0 or less becomes empty.
            if (FirstPrinted < 0 && !Line.empty()) {
                FirstPrinted = Index;
            }
        }
        ++Index;
    }
    FFirstPrinted = FirstPrinted;
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    ScrollToEnd();
}

void TCalcTape::ClearLines() {
    ListBoxNeeded();
    for (std::string& Line : FLines) {
        std::string().swap(Line);
    }
    FFirstPrinted = -1;
    if (FListBox != nullptr) {
        FListBox->LinesChanged();
    }
    Reformat();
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

const std::deque<std::string>& TCalcTape::Lines() {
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
    for (const std::string& Line : FLines) {
        Size += Line.size() + 2;
    }
    std::string Result;
    Result.reserve(Size);
    for (const std::string& Line : FLines) {
        Result.append(Line);
        Result.append("\r\n");
    }
    return Result;
}

bool TCalcTape::ListBoxDblClick() {
    ListBoxNeeded();
    return FListBox != nullptr && RecallLine(FListBox->SelectedIndex());
}

bool TCalcTape::RecallLine(std::int32_t Index) {
    if (Index < 0 || static_cast<std::size_t>(Index) >= FLines.size()) {
        return false;
    }
    try {
        const std::string& S = FLines[static_cast<std::size_t>(Index)];
        // Only an entry line ends in a blank and an operator symbol: an item count such as 123 would
        // otherwise read as a number.
        const std::size_t N = S.size();
        if (N < 2 || S[N - 2] != ' ' || !IsOperatorSymbol(S[N - 1])) {
            return false;
        }
        const auto Cut = std::min(N, static_cast<std::size_t>(std::max(FOperatorWidth, 0)));
        const std::string T = S.substr(0, N - Cut);
        long double V = 0;
        if (!TryTextToNumber(T, FCalculator.DecimalSeparator(), V)) {
            return false;
        }
        FCalculator.ShowValue(V);
        FCalculator.FOperand = V;
        FCalculator.LoadEntryText(T);
        return true;
    } catch (const std::exception&) {
        // A recall that cannot be completed is dropped without a word.
        return false;
    }
}

std::int32_t TCalcTape::FirstPrintedLine(std::int32_t Index) const {
    return FFirstPrinted >= 0 && FFirstPrinted <= Index ? FFirstPrinted : 0;
}

} // namespace numvane
