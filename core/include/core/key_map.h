// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"
#include "core/set.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace numvane {

// What a keyboard character or virtual key asks of the calculator.
enum class TKeyActionKind : std::uint8_t {
    Nothing, // not mapped
    Press,   // one ProcessButton(Button)
    Copy,    // copy the display text to the clipboard
    Paste,   // type the clipboard's text (see PasteCharacterAccepted)
};

struct TKeyAction {
    TKeyActionKind Kind = TKeyActionKind::Nothing;
    TCalculatorButton Button = cbtNone; // only for Press

    static constexpr TKeyAction Press(TCalculatorButton B) { return {TKeyActionKind::Press, B}; }
    friend constexpr bool operator==(TKeyAction, TKeyAction) = default;
};

inline constexpr TKeyAction NoKeyAction{};
inline constexpr TKeyAction CopyKeyAction{TKeyActionKind::Copy, cbtNone};
inline constexpr TKeyAction PasteKeyAction{TKeyActionKind::Paste, cbtNone};

// One row of the character map.
struct TCharacterRule {
    char32_t Character;
    TKeyAction Action;
};

// The fixed rows of the character map. Character 13 (Enter, Ctrl+M) is deliberately absent: the
// virtual-key map presses = and MS for those keys, and mapping it here too would press twice.
inline constexpr auto CharacterMap = std::to_array<TCharacterRule>({
    {U'\x03', CopyKeyAction}, // Ctrl+C
    {U'\x08', TKeyAction::Press(cbtBackspace)},
    {U'\x0C', TKeyAction::Press(cbtMemoryClear)},  // Ctrl+L
    {U'\x10', TKeyAction::Press(cbtMemoryPlus)},   // Ctrl+P
    {U'\x12', TKeyAction::Press(cbtMemoryRecall)}, // Ctrl+R
    {U'\x13', TKeyAction::Press(cbtMemoryMinus)},  // Ctrl+S
    {U'\x14', TKeyAction::Press(cbtClearTape)},    // Ctrl+T
    {U'\x16', PasteKeyAction},                     // Ctrl+V
    {U'\x1B', TKeyAction::Press(cbtClearAll)},     // Esc
    {U'%', TKeyAction::Press(cbtPercent)},
    {U'*', TKeyAction::Press(cbtTimes)},
    {U'+', TKeyAction::Press(cbtPlus)},
    {U'-', TKeyAction::Press(cbtMinus)},
    {U'.', TKeyAction::Press(cbtPoint)},
    {U'/', TKeyAction::Press(cbtDivide)},
    {U'0', TKeyAction::Press(cbtDigit0)},
    {U'1', TKeyAction::Press(cbtDigit1)},
    {U'2', TKeyAction::Press(cbtDigit2)},
    {U'3', TKeyAction::Press(cbtDigit3)},
    {U'4', TKeyAction::Press(cbtDigit4)},
    {U'5', TKeyAction::Press(cbtDigit5)},
    {U'6', TKeyAction::Press(cbtDigit6)},
    {U'7', TKeyAction::Press(cbtDigit7)},
    {U'8', TKeyAction::Press(cbtDigit8)},
    {U'9', TKeyAction::Press(cbtDigit9)},
    {U'=', TKeyAction::Press(cbtEquals)},
    {U'@', TKeyAction::Press(cbtSquareRoot)},
    {U'r', TKeyAction::Press(cbtReciprocal)}, // lower case only
});

// The action of a typed character (a Unicode code point). The fixed rows win; otherwise a character
// equal to DecimalSeparator presses the point key too ("." presses it in every locale). A separator
// outside ASCII is never matched, since the core keeps it in one byte. Everything else: Nothing.
TKeyAction CharacterAction(char32_t Character, char DecimalSeparator);

// How a user types Character: its own glyph ("+"), or the key that gives a control character
// ("Backspace", "Esc", "Ctrl+T"); empty for a blank, Delete and characters outside ASCII.
std::string CharacterKeyName(char32_t Character);

// The few virtual keys the calculator reacts to; the widget translates its toolkit's keys into these.
enum class TVirtualKey : std::uint8_t { Other, Return, M, Delete, F9 };

enum TKeyModifier : std::uint8_t { kmShift, kmCtrl, kmAlt };
using TKeyModifiers = TSet<TKeyModifier, std::uint8_t>;

// When a rule runs relative to the host's own key-down handling (and its user handler).
enum class TKeyStage : std::uint8_t {
    BeforeKeyDown, // raw key-down message, before the user's key-down handler sees the key
    AfterKeyDown,  // after the user's key-down handler
};

// One row of the virtual-key map: the key presses Button when every Required modifier is down and no
// modifier outside Required and Allowed is. Alt is in no row: with Alt held nothing is pressed.
struct TVirtualKeyRule {
    TVirtualKey Key;
    TKeyModifiers Required;
    TKeyModifiers Allowed;
    TKeyStage Stage;
    TCalculatorButton Button;
};

// Ctrl for M is the Ctrl key's physical state when the key is handled, not when it went down; the
// host passes that state.
inline constexpr auto VirtualKeyMap = std::to_array<TVirtualKeyRule>({
    {TVirtualKey::Return, {}, {kmShift, kmCtrl}, TKeyStage::BeforeKeyDown, cbtEquals},
    {TVirtualKey::M, {kmCtrl}, {kmShift}, TKeyStage::BeforeKeyDown, cbtMemoryStore},
    {TVirtualKey::Delete, {}, {}, TKeyStage::AfterKeyDown, cbtClearEntry},
    {TVirtualKey::F9, {}, {}, TKeyStage::AfterKeyDown, cbtPlusMinus},
});

// The key pressed by Key with Modifiers at Stage, or cbtNone. Every delivered key-down counts,
// auto-repeat included; the map never looks at the keys' visibility or the memory.
TCalculatorButton VirtualKeyButton(TVirtualKey Key, TKeyModifiers Modifiers, TKeyStage Stage);

// True when paste passes Character on to the character handler: % * + - . / 0-9 = and the locale's
// DecimalSeparator. Everything else (blanks, line ends, letters, "@", "r", control characters) is skipped.
bool PasteCharacterAccepted(char32_t Character, char DecimalSeparator);

// The characters of a UTF-8 (or any ASCII-compatible) text that paste types, in order. Bytes of
// multi-byte sequences are never accepted, so the result is plain ASCII.
std::string FilterPasteText(std::string_view Text, char DecimalSeparator);

} // namespace numvane
