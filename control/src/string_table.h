// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace numvane {

// The text of string Id (the caption numbers SCalc... of core/buttons.h); empty for a number the table
// does not hold.
std::string_view LoadStr(int Id);

} // namespace numvane
