// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <initializer_list>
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

// The catalogue of the program's messages for the C library's gettext.
inline constexpr char MessageDomain[] = "numvane-tape";

// English in the user's language, from the catalogue once UseUserLanguage has run (English before: the
// library's callers and tests), with %1, %2... replaced by Args in order. The English texts are the catalogue's
// source strings (xgettext reads the calls: English must be a string literal).
std::string Message(const char* English, std::initializer_list<std::string_view> Args = {});

// Turns on the user's language for messages: the locale's message and character categories from the
// environment, and the catalogues in LocaleFolder (LANG/LC_MESSAGES/numvane-tape.mo). Numbers keep our own
// locale-free routines.
void UseUserLanguage(const char* LocaleFolder);

} // namespace numvane
