// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>

namespace numvane {

enum class TCalcFailure { DivideByZero, Invalid, Overflow, NotANumber };

// The one exception type of the core: an arithmetic or conversion failure of a press. Thrown inside
// the core and caught there, where calculator_core.h says; it never leaves a press.
class ECalcError : public std::runtime_error {
public:
    explicit ECalcError(TCalcFailure Failure);
    TCalcFailure Failure() const noexcept { return FFailure; }

private:
    TCalcFailure FFailure;
};

} // namespace numvane
