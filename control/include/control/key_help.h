// SPDX-License-Identifier: MIT
#pragma once

#include "core/buttons.h"
#include "core/key_map.h"

#include <QAbstractSlider>
#include <QString>
#include <Qt>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {

// KeyboardKeysText or a reach rule's KeysText as the user's keyboard labels the keys: "Strg+M" for "Ctrl+M"
// in German, " oder " between keys. Screen readers' key bindings keep the English names.
QString KeysShown(std::string_view KeysText);

// A key's spoken name (KeySpokenName) or what keys do (the texts of this file) in the user's language.
QString KeyHelpText(std::string_view English);

// The keyboard keys that do Action, read from the virtual-key map and then the character map, joined with
// " or ": "Enter or =" for =, "Ctrl+M" for MS, "Backspace", "Esc", "Ctrl+T"; a locale separator other than
// "." is one more key of the point ("." or ","). Empty for an action no key does.
std::string KeyboardKeysText(TKeyAction Action, char DecimalSeparator);

// What the keys that reach the tape and the menu do; they never press a key.
enum class TReachAction : std::uint8_t { TapePageUp, TapePageDown, TapeTop, TapeEnd, OpenMenu };

// One key of the keyboard reach: Key with exactly Modifiers (the keypad flag aside).
struct TReachKeyRule {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
    TReachAction Action;
    std::string_view KeysText; // as the keyboard keys window shows it
    std::string_view Purpose;  // what it does, for the same window
};

// The keys that scroll the tape and open the pop-up menu while the calculator has the focus. The menu key
// itself is not here: the platform turns it into a context-menu request of its own.
inline constexpr auto ReachKeyMap = std::to_array<TReachKeyRule>({
    {Qt::Key_PageUp, Qt::NoModifier, TReachAction::TapePageUp, "Page Up",
     QT_TRANSLATE_NOOP("numvane::TKeyHelp", "scroll the tape up a page")},
    {Qt::Key_PageDown, Qt::NoModifier, TReachAction::TapePageDown, "Page Down",
     QT_TRANSLATE_NOOP("numvane::TKeyHelp", "scroll the tape down a page")},
    {Qt::Key_Home, Qt::ControlModifier, TReachAction::TapeTop, "Ctrl+Home",
     QT_TRANSLATE_NOOP("numvane::TKeyHelp", "the top of the tape")},
    {Qt::Key_End, Qt::ControlModifier, TReachAction::TapeEnd, "Ctrl+End",
     QT_TRANSLATE_NOOP("numvane::TKeyHelp", "the end of the tape")},
    {Qt::Key_F10, Qt::ShiftModifier, TReachAction::OpenMenu, "Shift+F10 or Menu",
     QT_TRANSLATE_NOOP("numvane::TKeyHelp", "open the pop-up menu")},
});

// The reach rule of a key event, or nullptr when Key with Modifiers is none of them.
const TReachKeyRule* ReachKeyRule(int Key, Qt::KeyboardModifiers Modifiers);

// The scroll bar's action for a tape action (the menu has none: SliderNoAction).
QAbstractSlider::SliderAction TapeScrollAction(TReachAction Action);

// One row of the keyboard keys window.
struct TKeyHelpRow {
    std::string Caption; // the key's caption on the keypad; empty for what no key does
    std::string Purpose; // its spoken name, or what the keys do
    std::string Keys;    // KeyboardKeysText, or the reach keys
};

// The whole key map as the keyboard keys window shows it: every key in key order, then copy and paste, then
// the tape and menu keys.
std::vector<TKeyHelpRow> KeyboardKeyRows(char DecimalSeparator);

} // namespace numvane
