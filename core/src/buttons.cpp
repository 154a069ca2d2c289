/*
 * Looks up a calculator button's caption in a table indexed by the button's value.
 */
#include "core/buttons.h"

namespace numvane {

namespace {
constexpr std::array<std::string_view, ButtonCount> Captions = {
    "",  "CT", "Back", "CE", "C", "+", "-",   "*",   "/", "0",    "1",  "2",  "3",  "4",  "5",
    "6", "7",  "8",    "9",  "",  "=", "1/x", "+/-", "%", "Sqrt", "MC", "MR", "MS", "M+", "M-",
};
} // namespace

std::string_view ButtonCaption(TCalculatorButton Button) {
    // Out-of-range values give an empty caption rather than reading past the table.
    return Button < ButtonCount ? Captions[Button] : std::string_view{};
}

} // namespace numvane
