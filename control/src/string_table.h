#pragma once

#include <string_view>

namespace numvane {

// Numbers of the key captions held in the string table.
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

// The text of string Id; empty for a number the table does not hold.
std::string_view LoadStr(int Id);

} // namespace numvane
