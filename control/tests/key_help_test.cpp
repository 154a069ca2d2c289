// SPDX-License-Identifier: MIT
#include "control/key_help.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace numvane {
namespace {

// KeyboardKeysText lists the keys that trigger an action, given the decimal separator. The
// separator only adds a key when no fixed row already uses it: ',' gives ". or ,", but '-' gives
// just "." . An action with no keys gives an empty string.
TEST(KeyHelpTest, EachKeysKeyboardKeysComeFromTheMaps) {
    struct Case {
        const char* Name;
        TKeyAction Action;
        char Separator;
        std::string Expected;
    };
    const Case Cases[] = {
        {"equals: Enter, then its character", TKeyAction::Press(cbtEquals), '.', "Enter or ="},
        {"memory store: Ctrl with M", TKeyAction::Press(cbtMemoryStore), '.', "Ctrl+M"},
        {"memory recall: its control character", TKeyAction::Press(cbtMemoryRecall), '.', "Ctrl+R"},
        {"clear tape", TKeyAction::Press(cbtClearTape), '.', "Ctrl+T"},
        {"clear: Esc", TKeyAction::Press(cbtClearAll), '.', "Esc"},
        {"backspace, not Ctrl+H", TKeyAction::Press(cbtBackspace), '.', "Backspace"},
        {"clear entry", TKeyAction::Press(cbtClearEntry), '.', "Delete"},
        {"change sign", TKeyAction::Press(cbtPlusMinus), '.', "F9"},
        {"square root", TKeyAction::Press(cbtSquareRoot), '.', "@"},
        {"reciprocal, lower case only", TKeyAction::Press(cbtReciprocal), '.', "r"},
        {"a digit", TKeyAction::Press(cbtDigit7), '.', "7"},
        {"point in a point locale", TKeyAction::Press(cbtPoint), '.', "."},
        {"point in a comma locale", TKeyAction::Press(cbtPoint), ',', ". or ,"},
        {"a separator that a fixed row takes", TKeyAction::Press(cbtPoint), '-', "."},
        {"copy", CopyKeyAction, '.', "Ctrl+C"},
        {"paste", PasteKeyAction, '.', "Ctrl+V"},
        {"nothing", NoKeyAction, '.', ""},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        EXPECT_EQ(KeyboardKeysText(C.Action, C.Separator), C.Expected);
    }
}

TEST(KeyHelpTest, TheKeyMapWindowListsEveryKeyWithItsKeysThenTheOtherKeys) {
    // Rows come first in key order from cbtClearTape, so button B sits at index B - 1. Then come
    // the copy and paste rows, then one row per ReachKeyMap entry.
    const std::vector<TKeyHelpRow> Rows = KeyboardKeyRows('.');
    // One row per key except index 0, two more, then the ReachKeyMap rows.
    ASSERT_EQ(Rows.size(), static_cast<std::size_t>(ButtonCount - 1 + 2 + ReachKeyMap.size()));
    std::set<std::string> Names;
    for (int Index = cbtClearTape; Index < ButtonCount; ++Index) {
        const TKeyHelpRow& Row = Rows[static_cast<std::size_t>(Index - 1)];
        SCOPED_TRACE(Row.Purpose);
        EXPECT_FALSE(Row.Caption.empty());
        // Every key must have at least one keyboard key listed.
        EXPECT_FALSE(Row.Keys.empty()) << "every key can be pressed from the keyboard";
        Names.insert(Row.Purpose);
    }
    // The spoken names must be distinct, so the set ends up with as many entries as there are
    // keys.
    EXPECT_EQ(Names.size(), static_cast<std::size_t>(ButtonCount - 1)) << "spoken names are unique";
    EXPECT_EQ(Rows[cbtEquals - 1].Caption, "=");
    EXPECT_EQ(Rows[cbtEquals - 1].Keys, "Enter or =");
    EXPECT_EQ(Rows[cbtMemoryRecall - 1].Purpose, "memory recall");
    // Index ButtonCount - 1 is the first row after the keys, the copy row.
    EXPECT_EQ(Rows[ButtonCount - 1].Keys, "Ctrl+C");
    EXPECT_EQ(Rows.back().Keys, "Shift+F10 or Menu");
}

// Modifiers must match exactly, except that the keypad modifier is accepted on Page Up. Extra
// Shift on Ctrl+End or on Page Up finds no rule. A bare Home or F10 finds none either.
TEST(KeyHelpTest, TheReachKeysNeedTheirExactModifiers) {
    struct Case {
        const char* Name;
        int Key;
        Qt::KeyboardModifiers Modifiers;
        bool Found;
        TReachAction Action;
    };
    const Case Cases[] = {
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, true, TReachAction::TapePageUp},
        {"Page Up on the keypad", Qt::Key_PageUp, Qt::KeypadModifier, true, TReachAction::TapePageUp},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, true, TReachAction::TapePageDown},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, true, TReachAction::TapeTop},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, true, TReachAction::TapeEnd},
        {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier, true, TReachAction::OpenMenu},
        {"Home alone", Qt::Key_Home, Qt::NoModifier, false, {}},
        {"Ctrl+Shift+End", Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, false, {}},
        {"F10 alone", Qt::Key_F10, Qt::NoModifier, false, {}},
        {"Shift+Page Up", Qt::Key_PageUp, Qt::ShiftModifier, false, {}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TReachKeyRule* Rule = ReachKeyRule(C.Key, C.Modifiers);
        // ASSERT stops the case when the result differs, so Rule is dereferenced only when a rule
        // was expected and found.
        ASSERT_EQ(Rule != nullptr, C.Found);
        if (Rule != nullptr) {
            EXPECT_EQ(Rule->Action, C.Action);
        }
    }
}

} // namespace
} // namespace numvane
