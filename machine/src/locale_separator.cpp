// SPDX-License-Identifier: MIT
#include "machine/locale_separator.h"

#include "core/key_map.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <string_view>

namespace numvane {

namespace {

// The C library's order for the numeric category.
std::string NumericLocaleName() {
    // The first non-empty variable wins. With LANG=de_DE.UTF-8 and the other two unset, the name
    // is de_DE.UTF-8. An empty LC_ALL counts as unset.
    for (const char* Name : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* Value = std::getenv(Name);
        if (Value != nullptr && Value[0] != '\0') {
            return Value;
        }
    }
    return "C";
}

} // namespace

bool IsAcceptableDecimalSeparator(char Ch) {
    const auto Byte = static_cast<unsigned char>(Ch);
    // Control characters, the blank, DEL and every byte of 0x80 and up are refused, so no byte of
    // a multi-byte UTF-8 character passes.
    if (Byte <= 0x20 || Byte >= 0x7F || ExponentLetters.find(Ch) != std::string_view::npos ||
        SequenceSyntax.find(Ch) != std::string_view::npos) {
        return false;
    }
    // With "." as the separator only the character map's fixed rows decide.
    const TKeyAction Action = CharacterAction(Byte, '.');
    // Accepted when the character map ignores the character or already sends it to the point key;
    // a character mapped to any other key is refused.
    return Action == NoKeyAction || Action == TKeyAction::Press(cbtPoint);
}

TLocaleSeparator LocaleDecimalSeparator() {
    TLocaleSeparator Result;
    Result.LocaleName = NumericLocaleName();
    // The empty name makes newlocale read the environment, and the result is a private locale
    // object, so setlocale's state stays as it is. Null means the C library has no data for that
    // locale.
    const locale_t Locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (Locale == static_cast<locale_t>(nullptr)) {
        Result.Missing = true;
        return Result;
    }
    const std::string_view Point = nl_langinfo_l(RADIXCHAR, Locale);
    // A radix text of more than one byte, or one refused above, keeps ".".
    if (Point.size() == 1 && IsAcceptableDecimalSeparator(Point[0])) {
        Result.Separator = Point[0];
    }
    freelocale(Locale);
    return Result;
}

} // namespace numvane
