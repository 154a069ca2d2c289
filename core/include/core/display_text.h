// SPDX-License-Identifier: MIT
#pragma once

#include "core/number_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

class TEntryText;

// The display panel's text as press processing last set it: blanks, a body, then the two blanks of the operator
// column (SetDisplayText's padding). The body is a short text of the core's own (a formatted value, the error
// text) or the entry as typed, which is read where it stands and never copied here, so that showing a long
// entry after each digit costs O(1). Hosts keep a reference and read what they need when they need it: a
// panel its visible part, a copy command the whole text.
class TDisplayText {
public:
    // Characters in all, padding included; 0 until a text was first set.
    std::size_t Size() const { return FSet ? FBlanks + Body().size() + Tail.size() : 0; }
    bool Empty() const { return !FSet; }
    // The text without its padding.
    std::string_view Body() const;
    // Up to Count characters from From on (clipped at the end): what a panel of Count columns shows.
    std::string Slice(std::size_t From, std::size_t Count) const;
    // The whole text, padding included.
    std::string ToString() const { return Slice(0, Size()); }
    // What a panel Columns characters wide draws (UTF-8): the text itself when its body fits in the number's
    // columns (LineWidth - 2, at most Columns - 2, at least 1), else a body that fits there, padded as any
    // other: a shown value rounded to the digits that fit (FitDisplayNumber; ElisionMark alone where not even
    // one digit and the exponent fit), an entry or other text its newest characters after ElisionMark (see
    // ElideFront). Costs O(LineWidth) however long the entry.
    std::string Fitted(std::size_t Columns) const;

private:
    friend class TCalculatorCore;
    static constexpr std::string_view Tail = BlankOperatorText;

    // Shows Text (padded to LineWidth); false when the text was that already.
    bool SetOwn(std::string_view Text, std::int32_t LineWidth);
    // Shows Text, the formatted Value; a panel too narrow for it shows Value rounded to fit. False when the
    // text and the value were these already.
    bool SetValue(std::string_view Text, TExtended Value, std::int32_t Decimals, char Separator,
                  std::int32_t LineWidth);
    // The own text and its padding without the value; false when they were these already.
    bool PutOwn(std::string_view Text, std::int32_t LineWidth);
    // Shows the entry, as it stands whenever it is read.
    void SetEntry(const TEntryText& Entry, std::int32_t LineWidth);
    // Keeps the entry's text as it stands now, for an entry about to change with no display to follow it.
    void Detach();

    bool FSet = false;
    std::size_t FBlanks = 0;
    std::int32_t FLineWidth = 0;
    std::string FOwn;
    const TEntryText* FEntry = nullptr;
    // The own text is FValue formatted with FDecimals and FSeparator.
    bool FHasValue = false;
    TExtended FValue = 0;
    std::int32_t FDecimals = 0;
    char FSeparator = '.';
};

} // namespace numvane
