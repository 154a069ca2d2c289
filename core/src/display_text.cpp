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

bool TDisplayText::SetOwn(std::string_view Text, std::int32_t LineWidth) {
    const std::size_t Blanks = BlanksFor(Text.size(), LineWidth);
    if (FSet && FEntry == nullptr && FBlanks == Blanks && FOwn == Text) {
        return false;
    }
    FSet = true;
    FEntry = nullptr;
    FBlanks = Blanks;
    FOwn.assign(Text);
    return true;
}

void TDisplayText::SetEntry(const TEntryText& Entry, std::int32_t LineWidth) {
    FSet = true;
    FEntry = &Entry;
    FBlanks = BlanksFor(Entry.Size(), LineWidth);
    FOwn.clear();
}

void TDisplayText::Detach() {
    if (FEntry != nullptr) {
        FOwn.assign(FEntry->View());
        FEntry = nullptr;
    }
}

} // namespace numvane
