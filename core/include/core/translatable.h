// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace numvane {

// Marks Text as a source string of the program's translation catalogues, in Context, and gives it back
// untranslated: the layers that never link Qt keep their English texts, and whoever shows one translates it
// in the same context. The catalogue tools read these marks as they read QT_TRANSLATE_NOOP, so both
// arguments must be string literals.
consteval std::string_view Translatable(std::string_view /*Context*/, std::string_view Text) {
    return Text;
}

} // namespace numvane
