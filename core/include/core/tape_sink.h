// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

// What press processing needs of the paper tape.
class TTapeSink {
public:
    virtual ~TTapeSink() = default;

    // Width of a tape line in characters; the display text is padded to it too.
    virtual std::int32_t LineWidth() const = 0;
    // An entry line: Text right-aligned to the line width with Operator in the last column.
    virtual void AddEntry(const std::string& Text, std::string_view Operator) = 0;
    // The total of a sum: an entry line of Text with the total mark (TapeTotalSymbol). Its own call, since
    // the mark is also the operator of the times key and a record of the tape must tell the two apart.
    virtual void AddTotal(const std::string& Text) = 0;
    // A text line (the item count of a sum) as it is.
    virtual void AddText(const std::string& Text) = 0;
    // A separator line: Ch over the line width.
    virtual void AddSeparator(char Ch) = 0;
    // Lays the blank paper, once per tape.
    virtual void PrepareLines() = 0;
    // Sets every line to the empty text, then re-fits (which only scrolls).
    virtual void ClearLines() = 0;
};

} // namespace numvane
