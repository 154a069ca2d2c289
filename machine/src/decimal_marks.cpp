// SPDX-License-Identifier: MIT
#include "machine/decimal_marks.h"

#include <cstddef>

namespace numvane {

namespace {

template <class TChar> std::basic_string<TChar> DropMarks(std::basic_string_view<TChar> Text, char DecimalSeparator) {
    const auto SeparatorByte = static_cast<unsigned char>(DecimalSeparator);
    // Only an ASCII separator can be typed as a character of its own (the core keeps it in one byte).
    if (SeparatorByte == '.' || SeparatorByte >= 0x80) {
        return std::basic_string<TChar>(Text);
    }
    const auto Point = static_cast<TChar>('.');
    const auto Separator = static_cast<TChar>(SeparatorByte);
    const auto IsMark = [&](TChar Ch) { return Ch == Point || Ch == Separator; };
    const auto InRun = [&](TChar Ch) {
        return (Ch >= static_cast<TChar>('0') && Ch <= static_cast<TChar>('9')) || IsMark(Ch);
    };

    std::basic_string<TChar> Result;
    Result.reserve(Text.size());
    std::size_t At = 0;
    while (At < Text.size()) {
        if (!InRun(Text[At])) {
            Result.push_back(Text[At++]);
            continue;
        }
        // One pass finds the run's end, its marks and its last mark; a second copies it.
        std::size_t End = At;
        bool HasPoint = false;
        bool HasSeparator = false;
        std::size_t LastMark = 0;
        for (; End < Text.size() && InRun(Text[End]); ++End) {
            if (Text[End] == Point) {
                HasPoint = true;
                LastMark = End;
            } else if (Text[End] == Separator) {
                HasSeparator = true;
                LastMark = End;
            }
        }
        const bool Grouped = HasPoint && HasSeparator;
        for (; At < End; ++At) {
            if (!Grouped || !IsMark(Text[At]) || At == LastMark) {
                Result.push_back(Text[At]);
            }
        }
    }
    return Result;
}

} // namespace

std::string DropGroupingMarks(std::string_view Text, char DecimalSeparator) {
    return DropMarks(Text, DecimalSeparator);
}

std::u32string DropGroupingMarks(std::u32string_view Text, char DecimalSeparator) {
    return DropMarks(Text, DecimalSeparator);
}

} // namespace numvane
