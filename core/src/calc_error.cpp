// SPDX-License-Identifier: MIT
#include "core/calc_error.h"

namespace numvane {

namespace {
// Gives the fixed English message for each failure kind; it becomes the what() text of the
// runtime_error base.
const char* Describe(TCalcFailure Failure) {
    switch (Failure) {
    case TCalcFailure::DivideByZero:
        return "division by zero";
    case TCalcFailure::Invalid:
        return "invalid operation";
    case TCalcFailure::Overflow:
        return "overflow";
    case TCalcFailure::NotANumber:
        return "not a number";
    }
    // Reached for a Failure value that matches none of the cases above.
    return "calculation failure";
}
} // namespace

// Keeps the failure kind in FFailure next to the message that Describe built.
ECalcError::ECalcError(TCalcFailure Failure) : std::runtime_error(Describe(Failure)), FFailure(Failure) {}

} // namespace numvane
