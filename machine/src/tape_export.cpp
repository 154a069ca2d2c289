// SPDX-License-Identifier: MIT
#include "machine/tape_export.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace numvane {

namespace {

// Only spaces are trimmed: "  12.50 +" gives "12.50 +". An empty or all-blank text gives an empty
// view.
std::string_view TrimBlanks(std::string_view Text) {
    const std::size_t First = Text.find_first_not_of(' ');
    if (First == std::string_view::npos) {
        return {};
    }
    return Text.substr(First, Text.find_last_not_of(' ') - First + 1);
}

bool AllDigits(std::string_view Text) {
    // Empty text is not all digits, so a blank text line stays "text" and is not counted as an
    // item count.
    return !Text.empty() && std::all_of(Text.begin(), Text.end(), [](char Ch) { return Ch >= '0' && Ch <= '9'; });
}

// A field as RFC 4180 writes it: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line end (a comma-locale amount such as 12,50 among them).
void AppendField(std::string& Out, std::string_view Field) {
    // A field with no comma, quote, CR or LF goes out bare. Otherwise it is quoted and each quote
    // is doubled: a"b becomes "a""b".
    if (Field.find_first_of(",\"\r\n") == std::string_view::npos) {
        Out += Field;
        return;
    }
    Out += '"';
    for (const char Ch : Field) {
        if (Ch == '"') {
            Out += '"';
        }
        Out += Ch;
    }
    Out += '"';
}

} // namespace

TExportFields ExportFieldsOf(TTapeLineKind Kind, std::string_view Line) {
    switch (Kind) {
    case TTapeLineKind::Entry:
    case TTapeLineKind::Total: {
        // The number stands before a blank and the operator, which is the line's last word.
        const std::string_view Trimmed = TrimBlanks(Line);
        // The last blank splits the line: "-30.00 -" gives amount "-30.00" and mark "-". A single
        // word, as after CE, gives an empty amount with the word as mark.
        const std::size_t Gap = Trimmed.rfind(' ');
        if (Gap == std::string_view::npos) {
            return {{}, Trimmed, Kind == TTapeLineKind::Total ? "total" : "entry"};
        }
        // The amount is trimmed again because padding may stand between the number and the
        // operator.
        return {TrimBlanks(Trimmed.substr(0, Gap)), Trimmed.substr(Gap + 1),
                Kind == TTapeLineKind::Total ? "total" : "entry"};
    }
    case TTapeLineKind::Separator:
        // The mark is the line's first character; an empty separator line gives an empty mark.
        return {{}, Line.substr(0, Line.empty() ? 0 : 1), "separator"};
    case TTapeLineKind::Text:
    case TTapeLineKind::Blank:
        break;
    }
    const std::string_view Text = TrimBlanks(Line);
    // A text line of digits only, such as "12", is reported as an item count.
    return {Text, {}, AllDigits(Text) ? "count" : "text"};
}

std::string_view TapeCsvHeader() {
    return "line,amount,operator,kind\n";
}

std::string TapeCsvRecord(std::size_t Number, TTapeLineKind Kind, std::string_view Line) {
    const TExportFields Fields = ExportFieldsOf(Kind, Line);
    // 24 characters are enough for any 64-bit size_t in decimal (at most 20 digits), so to_chars
    // has room for every Number.
    std::array<char, 24> Digits{};
    const auto Written = std::to_chars(Digits.data(), Digits.data() + Digits.size(), Number);
    std::string Out(Digits.data(), Written.ptr);
    Out += ',';
    AppendField(Out, Fields.Amount);
    Out += ',';
    AppendField(Out, Fields.Mark);
    Out += ',';
    // Kind is always one of five fixed words with no comma in them, so it goes out unquoted.
    Out += Fields.Kind;
    Out += '\n';
    return Out;
}

std::string TapeAsText(const TTapeLines& Lines) {
    std::string Out;
    // Lines are written as stored, padding included; only Blank lines are left out.
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (Lines.Kind(I) != TTapeLineKind::Blank) {
            Out += Lines[I];
            Out += '\n';
        }
    }
    return Out;
}

std::string TapeAsCsv(const TTapeLines& Lines) {
    std::string Out(TapeCsvHeader());
    // Only printed lines are counted, so skipped Blank lines leave no gaps in the numbering: 1, 2,
    // 3 in order.
    std::size_t Number = 0;
    for (std::size_t I = 0; I < Lines.size(); ++I) {
        if (Lines.Kind(I) != TTapeLineKind::Blank) {
            Out += TapeCsvRecord(++Number, Lines.Kind(I), Lines[I]);
        }
    }
    return Out;
}

} // namespace numvane
