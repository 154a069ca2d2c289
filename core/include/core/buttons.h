// SPDX-License-Identifier: MIT
#pragma once

#include "core/set.h"
#include "core/translatable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace numvane {

// The identity of a key, in the fixed order the whole program relies on.
enum TCalculatorButton : std::uint8_t {
    cbtNone,
    cbtClearTape,
    cbtBackspace,
    cbtClearEntry,
    cbtClearAll,
    cbtPlus,
    cbtMinus,
    cbtTimes,
    cbtDivide,
    cbtDigit0,
    cbtDigit1,
    cbtDigit2,
    cbtDigit3,
    cbtDigit4,
    cbtDigit5,
    cbtDigit6,
    cbtDigit7,
    cbtDigit8,
    cbtDigit9,
    cbtPoint,
    cbtEquals,
    cbtReciprocal,
    cbtPlusMinus,
    cbtPercent,
    cbtSquareRoot,
    cbtMemoryClear,
    cbtMemoryRecall,
    cbtMemoryStore,
    cbtMemoryPlus,
    cbtMemoryMinus,
};

// Engine operation codes; only eoNone, eoAdd..eoDivide and eoEquals are ever pending.
enum TEngineOp : std::uint8_t {
    eoNone,
    eoAdd,
    eoSubtract,
    eoMultiply,
    eoDivide,
    eoEquals,
    eoReciprocal,
    eoPercent,
    eoSquareRoot,
    eoMemoryClear,
    eoMemoryRecall,
    eoMemoryStore,
    eoMemoryAdd,
    eoMemorySubtract,
    eoEnd, // not an operation: the end of the codes, which the engine refuses
};

// Numbers of the key captions held in the string table (the control's string table maps them to texts).
inline constexpr int SCalcBackspace = 30293;
inline constexpr int SCalcMemoryClear = 30294;
inline constexpr int SCalcMemoryRecall = 30295;
inline constexpr int SCalcMemoryStore = 30296;
inline constexpr int SCalcMemoryPlus = 30297;
inline constexpr int SCalcMemoryMinus = 30298;
inline constexpr int SCalcClearTape = 30299;
inline constexpr int SCalcClearEntry = 30300;
inline constexpr int SCalcClearAll = 30301;
inline constexpr int SCalcSquareRoot = 30302;

// Where a key's caption comes from: a fixed text, an entry of the string table, or the locale's decimal
// separator (taken anew at every layout).
struct TKeyCaption {
    std::string_view Text;         // the fixed caption; empty when one of the two below gives it
    int StringId = 0;              // nonzero: the string table's entry with this number
    bool DecimalSeparator = false; // the locale's decimal separator
};

inline constexpr TKeyCaption SeparatorCaption{{}, 0, true};
constexpr TKeyCaption StringCaption(int StringId) {
    return {{}, StringId, false};
}

// The colour group of a key's caption; the painting maps each group to one colour of the colour set.
enum TKeyGroup : std::uint8_t { kgNone, kgEdit, kgOperator, kgNumber, kgFunction, kgMemory };

// What press processing does to the entry after the engine's part of a key (keNone: nothing).
enum TKeyEdit : std::uint8_t { keNone, keClearTape, keBackspace, keClearEntry, keDigit, kePoint, keChangeSign };

// How press processing treats a key beyond its operation.
enum TKeyTrait : std::uint8_t {
    ktTakesResult,    // the value it hands to the engine comes back as the operand once the operation ran
    ktOnPercentShown, // right after %, it works on the shown result of the percent, not the typed percentage
    ktRedrawsMemory,  // it may change the memory: MR and MC are drawn again
};
using TKeyTraits = TSet<TKeyTrait, std::uint8_t>;

// Everything the program knows about one key.
struct TKeyInfo {
    TCalculatorButton Button;
    TKeyCaption Caption;
    TEngineOp Operation; // what the key hands to the engine; eoNone for editing keys
    TKeyEdit Edit;
    TKeyTraits Traits;
    std::string_view TapeSymbol; // operator column of the entry line it writes; empty: it writes none
    TKeyGroup Group;
    std::string_view CommandName; // its name in braces on the command line; empty: typed by its character
    std::string_view SpokenName;  // what a screen reader says for it and the keyboard keys window calls it, in English
};

// The sets of traits the rows of KeyTable use.
inline constexpr TKeyTraits ktsResult{ktTakesResult};
inline constexpr TKeyTraits ktsShown{ktTakesResult, ktOnPercentShown};
inline constexpr TKeyTraits ktsMemory{ktRedrawsMemory};
inline constexpr TKeyTraits ktsMemoryResult{ktTakesResult, ktRedrawsMemory};
inline constexpr TKeyTraits ktsMemoryShown{ktTakesResult, ktOnPercentShown, ktRedrawsMemory};

// One row per key, in the order of TCalculatorButton: a new key is its enumerator above and its row here.
// clang-format off
inline constexpr auto KeyTable = std::to_array<TKeyInfo>({
    // button         caption                           operation         edit          traits           tape group       command spoken name (English)
    {cbtNone,         {},                               eoNone,           keNone,       {},              "",  kgNone,     "",     ""},
    {cbtClearTape,    StringCaption(SCalcClearTape),    eoNone,           keClearTape,  {},              "",  kgEdit,     "CT",   Translatable("numvane::TKeyHelp", "clear tape")},
    {cbtBackspace,    StringCaption(SCalcBackspace),    eoNone,           keBackspace,  {},              "",  kgEdit,     "Back", Translatable("numvane::TKeyHelp", "backspace")},
    {cbtClearEntry,   StringCaption(SCalcClearEntry),   eoNone,           keClearEntry, {},              "",  kgEdit,     "CE",   Translatable("numvane::TKeyHelp", "clear entry")},
    {cbtClearAll,     StringCaption(SCalcClearAll),     eoNone,           keNone,       {},              "",  kgEdit,     "C",    Translatable("numvane::TKeyHelp", "clear")},
    {cbtPlus,         {"+"},                            eoAdd,            keNone,       {},              "+", kgOperator, "",     Translatable("numvane::TKeyHelp", "plus")},
    {cbtMinus,        {"-"},                            eoSubtract,       keNone,       {},              "-", kgOperator, "",     Translatable("numvane::TKeyHelp", "minus")},
    {cbtTimes,        {"*"},                            eoMultiply,       keNone,       {},              "*", kgOperator, "",     Translatable("numvane::TKeyHelp", "times")},
    {cbtDivide,       {"/"},                            eoDivide,         keNone,       {},              "/", kgOperator, "",     Translatable("numvane::TKeyHelp", "divided by")},
    {cbtDigit0,       {"0"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "0"},
    {cbtDigit1,       {"1"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "1"},
    {cbtDigit2,       {"2"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "2"},
    {cbtDigit3,       {"3"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "3"},
    {cbtDigit4,       {"4"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "4"},
    {cbtDigit5,       {"5"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "5"},
    {cbtDigit6,       {"6"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "6"},
    {cbtDigit7,       {"7"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "7"},
    {cbtDigit8,       {"8"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "8"},
    {cbtDigit9,       {"9"},                            eoNone,           keDigit,      {},              "",  kgNumber,   "",     "9"},
    {cbtPoint,        SeparatorCaption,                 eoNone,           kePoint,      {},              "",  kgNumber,   "",     Translatable("numvane::TKeyHelp", "decimal point")},
    {cbtEquals,       {"="},                            eoEquals,         keNone,       ktsResult,       "=", kgOperator, "",     Translatable("numvane::TKeyHelp", "equals")},
    {cbtReciprocal,   {"1/x"},                          eoReciprocal,     keNone,       ktsShown,        "",  kgFunction, "1/x",  Translatable("numvane::TKeyHelp", "reciprocal")},
    {cbtPlusMinus,    {"+/-"},                          eoNone,           keChangeSign, {},              "",  kgFunction, "+/-",  Translatable("numvane::TKeyHelp", "change sign")},
    {cbtPercent,      {"%"},                            eoPercent,        keNone,       {},              "%", kgFunction, "",     Translatable("numvane::TKeyHelp", "percent")},
    {cbtSquareRoot,   StringCaption(SCalcSquareRoot),   eoSquareRoot,     keNone,       ktsShown,        "",  kgFunction, "Sqrt", Translatable("numvane::TKeyHelp", "square root")},
    {cbtMemoryClear,  StringCaption(SCalcMemoryClear),  eoMemoryClear,    keNone,       ktsMemoryResult, "",  kgMemory,   "MC",   Translatable("numvane::TKeyHelp", "memory clear")},
    {cbtMemoryRecall, StringCaption(SCalcMemoryRecall), eoMemoryRecall,   keNone,       ktsResult,       "",  kgMemory,   "MR",   Translatable("numvane::TKeyHelp", "memory recall")},
    {cbtMemoryStore,  StringCaption(SCalcMemoryStore),  eoMemoryStore,    keNone,       ktsMemory,       "",  kgMemory,   "MS",   Translatable("numvane::TKeyHelp", "memory store")},
    {cbtMemoryPlus,   StringCaption(SCalcMemoryPlus),   eoMemoryAdd,      keNone,       ktsMemoryShown,  "",  kgMemory,   "M+",   Translatable("numvane::TKeyHelp", "memory add")},
    {cbtMemoryMinus,  StringCaption(SCalcMemoryMinus),  eoMemorySubtract, keNone,       ktsMemoryShown,  "",  kgMemory,   "M-",   Translatable("numvane::TKeyHelp", "memory subtract")},
});
// clang-format on

// The number of keys, cbtNone included: the rows of KeyTable.
inline constexpr int ButtonCount = static_cast<int>(KeyTable.size());

static_assert(
    [] {
        for (std::size_t Index = 0; Index < KeyTable.size(); ++Index) {
            if (static_cast<std::size_t>(KeyTable[Index].Button) != Index) {
                return false;
            }
        }
        return true;
    }(),
    "KeyTable holds one row per key, in the order of TCalculatorButton");
static_assert(
    [] {
        for (std::size_t Index = 1; Index < KeyTable.size(); ++Index) {
            const TKeyCaption& Caption = KeyTable[Index].Caption;
            const int Sources =
                (Caption.Text.empty() ? 0 : 1) + (Caption.StringId != 0 ? 1 : 0) + (Caption.DecimalSeparator ? 1 : 0);
            if (Sources != 1) {
                return false;
            }
        }
        return true;
    }(),
    "every key takes its caption from exactly one source");

static_assert(
    [] {
        for (const TKeyInfo& Key : KeyTable) {
            if (Key.Operation >= eoEnd || (Key.Button != cbtNone && Key.SpokenName.empty())) {
                return false;
            }
            // A digit key types its caption.
            if (Key.Edit == keDigit &&
                (Key.Caption.Text.size() != 1 || Key.Caption.Text[0] < '0' || Key.Caption.Text[0] > '9')) {
                return false;
            }
        }
        return true;
    }(),
    "every key hands the engine an operation it knows, has a spoken name, and a digit key a digit caption");

// OperationOfButton[Button]: the engine operation a key hands to the engine, a view of KeyTable.
struct TOperationOfButton {
    constexpr TEngineOp operator[](TCalculatorButton Button) const { return KeyTable[Button].Operation; }
};
inline constexpr TOperationOfButton OperationOfButton{};

// The operator text of the entry line Button writes; empty for keys that write none and for values
// outside the key set.
constexpr std::string_view TapeSymbol(TCalculatorButton Button) {
    return Button < ButtonCount ? KeyTable[Button].TapeSymbol : std::string_view{};
}

// The spoken name of Button; empty for cbtNone and values outside the key set.
constexpr std::string_view KeySpokenName(TCalculatorButton Button) {
    return Button < ButtonCount ? KeyTable[Button].SpokenName : std::string_view{};
}

// True for the keys of + - * /: those that hand the engine one of the four arithmetic operations.
constexpr bool IsArithmeticButton(TCalculatorButton Button) {
    if (Button >= ButtonCount) {
        return false;
    }
    const TEngineOp Op = KeyTable[Button].Operation;
    return Op == eoAdd || Op == eoSubtract || Op == eoMultiply || Op == eoDivide;
}

} // namespace numvane
