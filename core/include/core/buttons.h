// SPDX-License-Identifier: MIT
#pragma once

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

inline constexpr int ButtonCount = cbtMemoryMinus + 1;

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

// Everything the program knows about one key.
struct TKeyInfo {
    TCalculatorButton Button;
    TKeyCaption Caption;
    TEngineOp Operation;         // what the key hands to the engine; eoNone for editing keys
    std::string_view TapeSymbol; // operator column of the entry line it writes; empty: it writes none
    TKeyGroup Group;
    std::string_view CommandName; // its name in braces on the command line; empty: typed by its character
};

// One row per key, in the order of TCalculatorButton. A new key is its enumerator above (and ButtonCount when it
// comes last) and its row here.
// clang-format off
inline constexpr std::array<TKeyInfo, ButtonCount> KeyTable = {{
    // button          caption                            operation          tape  group       command name
    {cbtNone,          {},                                eoNone,            "",   kgNone,     ""},
    {cbtClearTape,     StringCaption(SCalcClearTape),     eoNone,            "",   kgEdit,     "CT"},
    {cbtBackspace,     StringCaption(SCalcBackspace),     eoNone,            "",   kgEdit,     "Back"},
    {cbtClearEntry,    StringCaption(SCalcClearEntry),    eoNone,            "",   kgEdit,     "CE"},
    {cbtClearAll,      StringCaption(SCalcClearAll),      eoNone,            "",   kgEdit,     "C"},
    {cbtPlus,          {"+"},                             eoAdd,             "+",  kgOperator, ""},
    {cbtMinus,         {"-"},                             eoSubtract,        "-",  kgOperator, ""},
    {cbtTimes,         {"*"},                             eoMultiply,        "*",  kgOperator, ""},
    {cbtDivide,        {"/"},                             eoDivide,          "/",  kgOperator, ""},
    {cbtDigit0,        {"0"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit1,        {"1"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit2,        {"2"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit3,        {"3"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit4,        {"4"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit5,        {"5"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit6,        {"6"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit7,        {"7"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit8,        {"8"},                             eoNone,            "",   kgNumber,   ""},
    {cbtDigit9,        {"9"},                             eoNone,            "",   kgNumber,   ""},
    {cbtPoint,         SeparatorCaption,                  eoNone,            "",   kgNumber,   ""},
    {cbtEquals,        {"="},                             eoEquals,          "=",  kgOperator, ""},
    {cbtReciprocal,    {"1/x"},                           eoReciprocal,      "",   kgFunction, "1/x"},
    {cbtPlusMinus,     {"+/-"},                           eoNone,            "",   kgFunction, "+/-"},
    {cbtPercent,       {"%"},                             eoPercent,         "%",  kgFunction, ""},
    {cbtSquareRoot,    StringCaption(SCalcSquareRoot),    eoSquareRoot,      "",   kgFunction, "Sqrt"},
    {cbtMemoryClear,   StringCaption(SCalcMemoryClear),   eoMemoryClear,     "",   kgMemory,   "MC"},
    {cbtMemoryRecall,  StringCaption(SCalcMemoryRecall),  eoMemoryRecall,    "",   kgMemory,   "MR"},
    {cbtMemoryStore,   StringCaption(SCalcMemoryStore),   eoMemoryStore,     "",   kgMemory,   "MS"},
    {cbtMemoryPlus,    StringCaption(SCalcMemoryPlus),    eoMemoryAdd,       "",   kgMemory,   "M+"},
    {cbtMemoryMinus,   StringCaption(SCalcMemoryMinus),   eoMemorySubtract,  "",   kgMemory,   "M-"},
}};
// clang-format on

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

// True for cbtDigit0..cbtDigit9.
constexpr bool IsDigitButton(TCalculatorButton Button) {
    return Button >= cbtDigit0 && Button <= cbtDigit9;
}

// True for + - * /.
constexpr bool IsArithmeticButton(TCalculatorButton Button) {
    return Button >= cbtPlus && Button <= cbtDivide;
}

} // namespace numvane
