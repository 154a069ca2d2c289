// SPDX-License-Identifier: MIT
#include "core/key_map.h"

namespace numvane {

namespace {

// The core keeps the separator in one byte; only an ASCII one can equal a typed code point.
bool IsSeparator(char32_t Character, char DecimalSeparator) {
    // Reading the byte as unsigned keeps a non-ASCII separator at 0x80 or above, so it never
    // matches a typed character.
    const auto Byte = static_cast<unsigned char>(DecimalSeparator);
    return Byte < 0x80 && Character == static_cast<char32_t>(Byte);
}

} // namespace

// The first matching entry of CharacterMap wins, even over the decimal separator; only an unmapped
// character equal to the separator presses the point button.
TKeyAction CharacterAction(char32_t Character, char DecimalSeparator) {
    for (const TCharacterRule& Rule : CharacterMap) {
        if (Rule.Character == Character) {
            return Rule.Action;
        }
    }
    if (IsSeparator(Character, DecimalSeparator)) {
        return TKeyAction::Press(cbtPoint);
    }
    return NoKeyAction;
}

std::string CharacterKeyName(char32_t Character) {
    switch (Character) {
    case U'\b':
        return "Backspace";
    case U'\x1b':
        return "Esc";
    default:
        break;
    }
    // Control codes 1 to 26 are named by their letter: 3 gives 'A' + 2, "Ctrl+C".
    if (Character >= 1 && Character <= 26) {
        return std::string("Ctrl+") + static_cast<char>('A' + (Character - 1));
    }
    // Printable ASCII other than space is named by itself; anything else gets an empty name.
    if (Character > 32 && Character < 127) {
        return std::string(1, static_cast<char>(Character));
    }
    return {};
}

// The first rule with this key and stage whose modifier test passes wins; later rules are not
// tried.
TCalculatorButton VirtualKeyButton(TVirtualKey Key, TKeyModifiers Modifiers, TKeyStage Stage) {
    for (const TVirtualKeyRule& Rule : VirtualKeyMap) {
        if (Rule.Key != Key || Rule.Stage != Stage) {
            continue;
        }
        const auto Held = Modifiers.ToBits();
        const auto Required = Rule.Required.ToBits();
        const auto Permitted = static_cast<std::uint8_t>(Required | Rule.Allowed.ToBits());
        // Every required bit must be held, and no held bit may fall outside Required or Allowed:
        // with Required 0b01 and Allowed 0b10, held 0b11 matches, 0b10 and 0b101 do not.
        if ((Held & Required) == Required && (Held & ~Permitted) == 0) {
            return Rule.Button;
        }
    }
    return cbtNone;
}

bool PasteCharacterAccepted(char32_t Character, char DecimalSeparator) {
    switch (Character) {
    case U'%':
    case U'*':
    case U'+':
    case U'-':
    case U'.':
    case U'/':
    case U'=':
        return true;
    default:
        // '.' is always accepted above; the separator adds one more accepted character when it is
        // ASCII.
        return (Character >= U'0' && Character <= U'9') || IsSeparator(Character, DecimalSeparator);
    }
}

std::string FilterPasteText(std::string_view Text, char DecimalSeparator) {
    std::string Result;
    for (char Ch : Text) {
        // Every byte of a multi-byte sequence is 0x80 or above, so none of them is accepted.
        if (PasteCharacterAccepted(static_cast<unsigned char>(Ch), DecimalSeparator)) {
            Result.push_back(Ch);
        }
    }
    return Result;
}

} // namespace numvane
