// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace numvane {

// The characters a text pasted, set or fed to the command line types once its grouping marks are
// left out. A run is a longest stretch of digits and marks ("." and DecimalSeparator); in a run that
// holds both marks the last mark is the decimal mark and every earlier mark groups digits and is
// dropped: with "," as the separator "1.234,56" gives "1234,56" and "1,234.56" gives "1234.56" (the
// point key types the separator). A run with one kind of mark, every character outside runs, and the
// whole text when DecimalSeparator is "." or not ASCII stay as they are. Linear in the text's length.
std::string DropGroupingMarks(std::string_view Text, char DecimalSeparator);
// The same for a text of code points (the window text).
std::u32string DropGroupingMarks(std::u32string_view Text, char DecimalSeparator);

} // namespace numvane
