// SPDX-License-Identifier: MIT
#include "string_table.h"

#include "core/buttons.h"

#include <array>

namespace numvane {

namespace {

// Pairs a caption number from core/buttons.h with its text. The view points at a string literal,
// so it stays valid for the whole program.
struct TStringEntry {
    int Id;
    std::string_view Text;
};

constexpr std::array<TStringEntry, 10> StringTable = {{
    {SCalcBackspace, "Back"},
    {SCalcMemoryClear, "MC"},
    {SCalcMemoryRecall, "MR"},
    {SCalcMemoryStore, "MS"},
    {SCalcMemoryPlus, "M+"},
    {SCalcMemoryMinus, "M-"},
    {SCalcClearTape, "CT"},
    {SCalcClearEntry, "CE"},
    {SCalcClearAll, "C"},
    {SCalcSquareRoot, "Sqrt"},
}};

} // namespace

// Searches the ten entries in order and returns the first with a matching Id. An unknown Id falls
// through to an empty view, which callers can test with empty().
std::string_view LoadStr(int Id) {
    for (const TStringEntry& E : StringTable) {
        if (E.Id == Id) {
            return E.Text;
        }
    }
    return {};
}

} // namespace numvane
