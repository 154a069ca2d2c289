// SPDX-License-Identifier: MIT
#pragma once

#include "tape/tape_lines.h"
#include "tape/tape_observer.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace numvane {

// One printed line as the exports show it.
struct TExportFields {
    // Entry and total lines: the number without its padding ("-30.00"; empty after CE). Item counts
    // and other text lines: their text. Separator lines: empty.
    std::string_view Amount;
    // An entry's operator, a total's mark "*", a separator's character; empty for text lines.
    std::string_view Mark;
    // "entry", "total", "count", "separator" or "text".
    std::string_view Kind;
};

// The fields of Line printed as Kind (never Blank). An item count is a text line of digits only.
TExportFields ExportFieldsOf(TTapeLineKind Kind, std::string_view Line);

// The header row of the CSV export, with its line end.
std::string_view TapeCsvHeader();
// One CSV record (RFC 4180 quoting, LF line end): Number (counted from 1 over the printed lines), then
// the fields of Line.
std::string TapeCsvRecord(std::size_t Number, TTapeLineKind Kind, std::string_view Line);

// The printed lines of Lines (blank paper and cleared lines left out), each followed by LF.
std::string TapeAsText(const TTapeLines& Lines);
// The header and one record per printed line of Lines.
std::string TapeAsCsv(const TTapeLines& Lines);

} // namespace numvane
