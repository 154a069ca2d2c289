// SPDX-License-Identifier: MIT
#include "core/key_map.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace numvane {
namespace {

// One row: the typed code point, the locale's decimal separator byte, and the action that must
// come out.
struct TCharacterCase {
    const char* Name;
    char32_t Character;
    char Separator;
    TKeyAction Expected;
};

TEST(CharacterMapTest, CharactersGiveTheirActions) {
    // Ctrl with a letter arrives as that letter's position in the alphabet, so Ctrl+C is 0x03 and
    // Ctrl+V is 0x16. Enter's '\r' gives no character action, because Return is matched as a
    // virtual key instead, as the enter rows of the next test show. The point presses cbtPoint in
    // both locales; the comma does so only when it is the separator.
    const TCharacterCase Cases[] = {
        {"ctrl_c_copies", U'\x03', '.', CopyKeyAction},
        {"ctrl_v_pastes", U'\x16', '.', PasteKeyAction},
        {"backspace", U'\b', '.', TKeyAction::Press(cbtBackspace)},
        {"ctrl_l_memory_clear", U'\x0C', '.', TKeyAction::Press(cbtMemoryClear)},
        {"ctrl_p_memory_plus", U'\x10', '.', TKeyAction::Press(cbtMemoryPlus)},
        {"ctrl_r_memory_recall", U'\x12', '.', TKeyAction::Press(cbtMemoryRecall)},
        {"ctrl_s_memory_minus", U'\x13', '.', TKeyAction::Press(cbtMemoryMinus)},
        {"ctrl_t_clear_tape", U'\x14', '.', TKeyAction::Press(cbtClearTape)},
        {"escape_clears_all", U'\x1B', '.', TKeyAction::Press(cbtClearAll)},
        {"percent", U'%', '.', TKeyAction::Press(cbtPercent)},
        {"times", U'*', '.', TKeyAction::Press(cbtTimes)},
        {"plus", U'+', '.', TKeyAction::Press(cbtPlus)},
        {"minus", U'-', '.', TKeyAction::Press(cbtMinus)},
        {"divide", U'/', '.', TKeyAction::Press(cbtDivide)},
        {"digit_0", U'0', '.', TKeyAction::Press(cbtDigit0)},
        {"digit_7", U'7', '.', TKeyAction::Press(cbtDigit7)},
        {"digit_9", U'9', '.', TKeyAction::Press(cbtDigit9)},
        {"equals", U'=', '.', TKeyAction::Press(cbtEquals)},
        {"at_square_root", U'@', '.', TKeyAction::Press(cbtSquareRoot)},
        {"lower_r_reciprocal", U'r', '.', TKeyAction::Press(cbtReciprocal)},
        {"upper_r_nothing", U'R', '.', NoKeyAction},
        {"enter_left_to_virtual_keys", U'\r', '.', NoKeyAction},
        {"line_feed_nothing", U'\n', '.', NoKeyAction},
        {"blank_nothing", U' ', '.', NoKeyAction},
        {"delete_char_nothing", U'\x7F', '.', NoKeyAction},
        {"nul_nothing", U'\0', '.', NoKeyAction},
        {"point_in_point_locale", U'.', '.', TKeyAction::Press(cbtPoint)},
        {"comma_in_point_locale_nothing", U',', '.', NoKeyAction},
        {"point_in_comma_locale", U'.', ',', TKeyAction::Press(cbtPoint)},
        {"comma_in_comma_locale", U',', ',', TKeyAction::Press(cbtPoint)},
        // A fixed row wins over a separator that collides with it.
        {"separator_equal_to_plus_still_plus", U'+', '+', TKeyAction::Press(cbtPlus)},
        // A code point whose low byte is a digit must not be cut down to that digit.
        {"dotless_i_not_digit_1", U'\u0131', '.', NoKeyAction},
        {"fullwidth_digit_nothing", U'\uFF15', '.', NoKeyAction},
        {"low_byte_comma_not_separator", U'\u012C', ',', NoKeyAction},
        // A separator byte outside ASCII cannot be a typed character.
        {"latin1_separator_never_matches", U'\u00B7', '\xB7', NoKeyAction},
    };
    for (const TCharacterCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TKeyAction Action = CharacterAction(Case.Character, Case.Separator);
        // Kind and Button are checked separately, so both fields of the expected action must
        // match.
        EXPECT_EQ(Action.Kind, Case.Expected.Kind);
        EXPECT_EQ(Action.Button, Case.Expected.Button);
    }
}

// One row: a virtual key, the modifiers held, the stage of key handling, and the button expected,
// with cbtNone meaning the key is left alone.
struct TVirtualKeyCase {
    const char* Name;
    TVirtualKey Key;
    TKeyModifiers Modifiers;
    TKeyStage Stage;
    TCalculatorButton Expected;
};

TEST(VirtualKeyMapTest, KeysWithTheirModifierRules) {
    constexpr auto Before = TKeyStage::BeforeKeyDown;
    constexpr auto After = TKeyStage::AfterKeyDown;
    // Return acts only before key down; it accepts Shift and Ctrl in any mix but is refused with
    // Alt. M needs Ctrl, accepts Shift and is refused with Alt. Delete and F9 act only after key
    // down, and only with no modifier at all.
    const TVirtualKeyCase Cases[] = {
        {"enter", TVirtualKey::Return, {}, Before, cbtEquals},
        {"shift_enter", TVirtualKey::Return, {kmShift}, Before, cbtEquals},
        {"ctrl_enter", TVirtualKey::Return, {kmCtrl}, Before, cbtEquals},
        {"shift_ctrl_enter", TVirtualKey::Return, {kmShift, kmCtrl}, Before, cbtEquals},
        {"alt_enter", TVirtualKey::Return, {kmAlt}, Before, cbtNone},
        {"enter_not_after_key_down", TVirtualKey::Return, {}, After, cbtNone},
        {"ctrl_m", TVirtualKey::M, {kmCtrl}, Before, cbtMemoryStore},
        {"ctrl_shift_m", TVirtualKey::M, {kmCtrl, kmShift}, Before, cbtMemoryStore},
        {"plain_m", TVirtualKey::M, {}, Before, cbtNone},
        {"shift_m", TVirtualKey::M, {kmShift}, Before, cbtNone},
        {"alt_ctrl_m", TVirtualKey::M, {kmAlt, kmCtrl}, Before, cbtNone},
        {"ctrl_m_not_after_key_down", TVirtualKey::M, {kmCtrl}, After, cbtNone},
        {"delete", TVirtualKey::Delete, {}, After, cbtClearEntry},
        {"shift_delete", TVirtualKey::Delete, {kmShift}, After, cbtNone},
        {"ctrl_delete", TVirtualKey::Delete, {kmCtrl}, After, cbtNone},
        {"alt_delete", TVirtualKey::Delete, {kmAlt}, After, cbtNone},
        {"delete_not_before_key_down", TVirtualKey::Delete, {}, Before, cbtNone},
        {"f9", TVirtualKey::F9, {}, After, cbtPlusMinus},
        {"shift_f9", TVirtualKey::F9, {kmShift}, After, cbtNone},
        {"ctrl_f9", TVirtualKey::F9, {kmCtrl}, After, cbtNone},
        {"alt_f9", TVirtualKey::F9, {kmAlt}, After, cbtNone},
        {"other_key", TVirtualKey::Other, {}, Before, cbtNone},
        {"other_key_after", TVirtualKey::Other, {}, After, cbtNone},
    };
    for (const TVirtualKeyCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(VirtualKeyButton(Case.Key, Case.Modifiers, Case.Stage), Case.Expected);
    }
}

// Guards against a row lost from either table: the keyboard reaches every key.
TEST(KeyMapsTest, KeyboardReachesEveryKey) {
    // Collects each button some key can press, from either table.
    std::set<int> Reached;
    // Every ASCII character is tried, with '.' as the separator.
    for (char32_t Ch = 0; Ch < 128; ++Ch) {
        const TKeyAction Action = CharacterAction(Ch, '.');
        if (Action.Kind == TKeyActionKind::Press) {
            Reached.insert(Action.Button);
        }
    }
    // Each rule is fed its own Required modifiers and Stage. A rule that its own requirements do
    // not satisfy would yield cbtNone and fail the final check.
    for (const TVirtualKeyRule& Rule : VirtualKeyMap) {
        Reached.insert(VirtualKeyButton(Rule.Key, Rule.Required, Rule.Stage));
    }
    // Every button from cbtClearTape up to ButtonCount - 1 must be reached; buttons numbered below
    // cbtClearTape are not required.
    for (int Button = cbtClearTape; Button < ButtonCount; ++Button) {
        SCOPED_TRACE(Button);
        EXPECT_TRUE(Reached.count(Button) == 1);
    }
    // No character and no rule may produce cbtNone as a press.
    EXPECT_EQ(Reached.count(cbtNone), 0U);
}

struct TPasteCase {
    const char* Name;
    std::string Text;
    char Separator;
    std::string Expected;
};

// The filter is narrower than CharacterAction. '@' and 'r' press keys when typed, yet are dropped
// from pasted text, along with control characters, blanks, line ends, the comma in a point locale
// and every byte of a UTF-8 sequence.
TEST(PasteFilterTest, KeepsOnlyTypableCharacters) {
    // The nul row builds its string with an explicit length of 3, so the embedded NUL stays in the
    // text instead of ending it.
    const TPasteCase Cases[] = {
        {"empty", "", '.', ""},
        {"leading_minus_kept_as_key", "-12.5", '.', "-12.5"},
        {"thousands_commas_dropped_in_point_locale", "1,234,567.89", '.', "1234567.89"},
        {"commas_kept_in_comma_locale", "1.234,5", ',', "1.234,5"},
        {"blanks_and_line_ends_dropped", " 12 +\r\n3\t=\n", '.', "12+3="},
        {"letters_at_and_r_dropped", "abc@r1/xR", '.', "1/"},
        {"operators_kept", "%*+-./=", '.', "%*+-./="},
        {"control_characters_dropped", "\x1b\x03\x16\b5", '.', "5"},
        {"utf8_sequences_dropped", "\xC2\xBD 5 \xE2\x88\x92 2", '.', "52"},
        {"nul_dropped",
         std::string("4\0"
                     "2",
                     3),
         '.', "42"},
    };
    for (const TPasteCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(FilterPasteText(Case.Text, Case.Separator), Case.Expected);
    }
}

// Paste hands what it keeps to the character handler, so everything kept must press a key.
TEST(PasteFilterTest, AcceptedCharactersAllPressKeys) {
    // The apostrophe is tried as a separator too. Code points up to 0x17F cover ASCII, Latin-1 and
    // the next block, where a code point's low byte can match a digit or separator. Only one
    // direction is checked: characters the filter refuses may still press keys when typed.
    for (char Separator : {'.', ',', '\''}) {
        for (char32_t Ch = 0; Ch < 0x180; ++Ch) {
            if (PasteCharacterAccepted(Ch, Separator)) {
                SCOPED_TRACE(static_cast<unsigned>(Ch));
                EXPECT_EQ(CharacterAction(Ch, Separator).Kind, TKeyActionKind::Press);
            }
        }
    }
}

} // namespace
} // namespace numvane
