// SPDX-License-Identifier: MIT
#include "core/display_text.h"

#include "core/entry_text.h"
#include "core/number_text.h"

#include <algorithm>

namespace numvane {

namespace {

// The blanks that right-align a body of Length characters before the operator column of a LineWidth line;
// none when it does not fit.
std::size_t BlanksFor(std::size_t Length, std::int32_t LineWidth) {
    constexpr std::string_view Tail = BlankOperatorText;
    const std::int64_t Blanks = static_cast<std::int64_t>(LineWidth) - static_cast<std::int64_t>(Length) -
                                static_cast<std::int64_t>(Tail.size());
    return Blanks > 0 ? static_cast<std::size_t>(Blanks) : 0;
}

} // namespace

std::string_view TDisplayText::Body() const {
    return FEntry != nullptr ? FEntry->View() : std::string_view(FOwn);
}

std::string TDisplayText::Slice(std::size_t From, std::size_t Count) const {
    std::string Result;
    const std::size_t End = std::min(Size(), From + std::min(Count, Size()));
    if (From >= End) {
        return Result;
    }
    Result.reserve(End - From);
    const std::string_view Text = Body();
    // The three parts, each clipped to [From, End).
    const std::size_t BodyEnd = FBlanks + Text.size();
    if (From < FBlanks) {
        Result.append(std::min(FBlanks, End) - From, ' ');
    }
    if (End > FBlanks && From < BodyEnd) {
        const std::size_t First = std::max(From, FBlanks);
        Result.append(Text.substr(First - FBlanks, std::min(End, BodyEnd) - First));
    }
    if (End > BodyEnd) {
        Result.append(End - std::max(From, BodyEnd), ' ');
    }
    return Result;
}

std::string TDisplayText::Fitted(std::size_t Columns) const {
    if (!FSet) {
        return {};
    }
    const std::size_t Width = std::min(static_cast<std::size_t>(std::max<std::int32_t>(FLineWidth, 0)), Columns);
    const std::size_t Field = Width > Tail.size() + 1 ? Width - Tail.size() : 1;
    const std::string_view Text = Body();
    if (Text.size() <= Field) {
        return ToString();
    }
    std::string Shown;
    std::size_t ShownColumns = Field;
    if (FHasValue) {
        Shown = FitDisplayNumber(FValue, FDecimals, FSeparator, Field);
        ShownColumns = Shown.size();
        if (Shown.empty()) {
            // Not even one digit with its exponent fits: the mark alone, as the newest characters of a value (its
            // exponent) would read as a number.
            Shown = ElisionMark;
            ShownColumns = 1;
        }
    } else {
        Shown = ElideFront(Text, Field);
    }
    std::string Result(Field - std::min(ShownColumns, Field), ' ');
    Result += Shown;
    Result += Tail;
    return Result;
}

bool TDisplayText::SetOwn(std::string_view Text, std::int32_t LineWidth) {
    const bool Changed = PutOwn(Text, LineWidth) || FHasValue;
    FHasValue = false;
    return Changed;
}

bool TDisplayText::SetValue(std::string_view Text, TExtended Value, std::int32_t Decimals, char Separator,
                            std::int32_t LineWidth) {
    // The same text may stand for values that round differently to fewer digits.
    const bool SameValue = FHasValue && FValue == Value && FDecimals == Decimals && FSeparator == Separator;
    const bool Changed = PutOwn(Text, LineWidth) || !SameValue;
    FHasValue = true;
    FValue = Value;
    FDecimals = Decimals;
    FSeparator = Separator;
    return Changed;
}

bool TDisplayText::PutOwn(std::string_view Text, std::int32_t LineWidth) {
    const std::size_t Blanks = BlanksFor(Text.size(), LineWidth);
    if (FSet && FEntry == nullptr && FBlanks == Blanks && FLineWidth == LineWidth && FOwn == Text) {
        return false;
    }
    FSet = true;
    FEntry = nullptr;
    FBlanks = Blanks;
    FLineWidth = LineWidth;
    FOwn.assign(Text);
    return true;
}

void TDisplayText::SetEntry(const TEntryText& Entry, std::int32_t LineWidth) {
    FSet = true;
    FEntry = &Entry;
    FHasValue = false;
    FBlanks = BlanksFor(Entry.Size(), LineWidth);
    FLineWidth = LineWidth;
    FOwn.clear();
}

void TDisplayText::Detach() {
    if (FEntry != nullptr) {
        FOwn.assign(FEntry->View());
        FEntry = nullptr;
    }
}

} // namespace numvane
