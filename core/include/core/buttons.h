#pragma once

#include <array>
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

inline constexpr int ButtonCount = 30; // cbtNone .. cbtMemoryMinus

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

// The engine operation each key hands to the engine (eoNone for editing keys).
inline constexpr std::array<TEngineOp, ButtonCount> OperationOfButton = {
    eoNone,           // cbtNone
    eoNone,           // cbtClearTape
    eoNone,           // cbtBackspace
    eoNone,           // cbtClearEntry
    eoNone,           // cbtClearAll
    eoAdd,            // cbtPlus
    eoSubtract,       // cbtMinus
    eoMultiply,       // cbtTimes
    eoDivide,         // cbtDivide
    eoNone,           // cbtDigit0
    eoNone,           // cbtDigit1
    eoNone,           // cbtDigit2
    eoNone,           // cbtDigit3
    eoNone,           // cbtDigit4
    eoNone,           // cbtDigit5
    eoNone,           // cbtDigit6
    eoNone,           // cbtDigit7
    eoNone,           // cbtDigit8
    eoNone,           // cbtDigit9
    eoNone,           // cbtPoint
    eoEquals,         // cbtEquals
    eoReciprocal,     // cbtReciprocal
    eoNone,           // cbtPlusMinus
    eoPercent,        // cbtPercent
    eoSquareRoot,     // cbtSquareRoot
    eoMemoryClear,    // cbtMemoryClear
    eoMemoryRecall,   // cbtMemoryRecall
    eoMemoryStore,    // cbtMemoryStore
    eoMemoryAdd,      // cbtMemoryPlus
    eoMemorySubtract, // cbtMemoryMinus
};

// The fixed caption of a key. cbtPoint has none here (it is the locale's separator) and cbtNone is "".
std::string_view ButtonCaption(TCalculatorButton Button);

// True for cbtDigit0..cbtDigit9.
constexpr bool IsDigitButton(TCalculatorButton Button) {
    return Button >= cbtDigit0 && Button <= cbtDigit9;
}

// True for + - * /.
constexpr bool IsArithmeticButton(TCalculatorButton Button) {
    return Button >= cbtPlus && Button <= cbtDivide;
}

} // namespace numvane
