// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

// The most characters of a user's text that a message quotes; more is shown as "...".
inline constexpr std::size_t MaxQuotedLength = 40;

// A user's text in single quotes for a one-line message: at most MaxQuotedLength of its bytes,
// followed by "..." when there were more; control and non-ASCII bytes as \xNN, a backslash doubled.
std::string Quoted(std::string_view Text);

// A whole number as text, without the streams' or the C library's locale.
std::string WholeNumberText(std::uint64_t Value);

} // namespace numvane
