// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

namespace numvane {

// The kind of a printed line, by the builder that made it.
enum class TTapeLineKind : std::uint8_t {
    Blank,     // blank paper, or a line the clear-tape press emptied; never reported as added
    Entry,     // AddEntry: a number right-aligned with its operator last
    Total,     // AddTotal: an entry line of the sum with the total mark
    Text,      // AddText: the item count of a sum
    Separator, // AddSeparator: one character over the line width (empty at width 0 or less)
};

// Someone who follows what is printed on a tape: the command-line tool prints each line, the fuzzer
// checks the tape's block rule, a journal keeps the lines. A tape has any number of observers; they are
// told after the tape's own work is done, in the order they were added, and must not add or remove
// observers from within a notification.
class TTapeObserver {
public:
    virtual ~TTapeObserver() = default;

    // Line was appended at the bottom as the tape stored it (the paper advanced first if it could).
    virtual void LineAdded(TTapeLineKind Kind, std::string_view Line) = 0;
    // Every line became empty (the clear-tape press); the number of lines stayed.
    virtual void LinesCleared() {}
};

} // namespace numvane
