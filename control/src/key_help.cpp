// SPDX-License-Identifier: MIT
// The keyboard keys of each action, read from the key maps, so that tooltips, the screen reader's key
// bindings and the keyboard keys window can never disagree with what the keys do.
#include "control/key_help.h"

#include "control/layout.h"

#include <QCoreApplication>
#include <algorithm>

namespace numvane {

namespace {

// Only these four keys have names; Other gives empty text.
std::string_view VirtualKeyName(TVirtualKey Key) {
    switch (Key) {
    case TVirtualKey::Return:
        return "Enter";
    case TVirtualKey::M:
        return "M";
    case TVirtualKey::Delete:
        return "Delete";
    case TVirtualKey::F9:
        return "F9";
    case TVirtualKey::Other:
        break;
    }
    return {};
}

// The prefix always comes out in the order Ctrl, Alt, Shift; for example Ctrl and Shift together
// give "Ctrl+Shift+".
std::string ModifierPrefix(TKeyModifiers Modifiers) {
    std::string Prefix;
    if (Modifiers.Contains(kmCtrl)) {
        Prefix += "Ctrl+";
    }
    if (Modifiers.Contains(kmAlt)) {
        Prefix += "Alt+";
    }
    if (Modifiers.Contains(kmShift)) {
        Prefix += "Shift+";
    }
    return Prefix;
}

// The key words of KeyboardKeysText and the reach keys as the keyboards of the user's language label them;
// letters, digits, F keys and characters are the same everywhere.
constexpr std::array<const char*, 12> KeyWords = {
    QT_TRANSLATE_NOOP("numvane::TKeyNames", "Ctrl"),      QT_TRANSLATE_NOOP("numvane::TKeyNames", "Alt"),
    QT_TRANSLATE_NOOP("numvane::TKeyNames", "Shift"),     QT_TRANSLATE_NOOP("numvane::TKeyNames", "Enter"),
    QT_TRANSLATE_NOOP("numvane::TKeyNames", "Delete"),    QT_TRANSLATE_NOOP("numvane::TKeyNames", "Backspace"),
    QT_TRANSLATE_NOOP("numvane::TKeyNames", "Esc"),       QT_TRANSLATE_NOOP("numvane::TKeyNames", "Page Up"),
    QT_TRANSLATE_NOOP("numvane::TKeyNames", "Page Down"), QT_TRANSLATE_NOOP("numvane::TKeyNames", "Home"),
    QT_TRANSLATE_NOOP("numvane::TKeyNames", "End"),       QT_TRANSLATE_NOOP("numvane::TKeyNames", "Menu"),
};

// Only the words listed in KeyWords are translated, at run time and under the same context that
// marked them. Anything else, such as "F9" or "M", is returned unchanged.
QString KeyWordText(const QString& Word) {
    for (const char* Known : KeyWords) {
        if (Word == QLatin1String(Known)) {
            return QCoreApplication::translate("numvane::TKeyNames", Known);
        }
    }
    return Word;
}

// Keeps the order of first appearance and drops empty names and repeats, so a key reached by two
// rules is listed once.
void AddKey(std::vector<std::string>& Keys, std::string Name) {
    if (!Name.empty() && std::find(Keys.begin(), Keys.end(), Name) == Keys.end()) {
        Keys.push_back(std::move(Name));
    }
}

} // namespace

// Virtual key rules count only for Press actions, while character rules may match any action. Keys
// are joined with " or ", so keys A and B give "A or B". An action with no key gives empty text.
std::string KeyboardKeysText(TKeyAction Action, char DecimalSeparator) {
    std::vector<std::string> Keys;
    if (Action.Kind == TKeyActionKind::Press) {
        for (const TVirtualKeyRule& Rule : VirtualKeyMap) {
            if (Rule.Button == Action.Button) {
                AddKey(Keys, ModifierPrefix(Rule.Required) + std::string(VirtualKeyName(Rule.Key)));
            }
        }
    }
    // The map's own function decides, so that a fixed row wins over the separator as it does when typed.
    for (const TCharacterRule& Rule : CharacterMap) {
        if (CharacterAction(Rule.Character, DecimalSeparator) == Action) {
            AddKey(Keys, CharacterKeyName(Rule.Character));
        }
    }
    // The decimal separator is checked on its own because it need not appear in CharacterMap; if
    // it does appear there, AddKey drops the repeat.
    const auto Separator = static_cast<unsigned char>(DecimalSeparator);
    if (CharacterAction(Separator, DecimalSeparator) == Action) {
        AddKey(Keys, CharacterKeyName(Separator));
    }
    std::string Text;
    for (const std::string& Key : Keys) {
        Text += Text.empty() ? Key : " or " + Key;
    }
    return Text;
}

const TReachKeyRule* ReachKeyRule(int Key, Qt::KeyboardModifiers Modifiers) {
    // The keypad modifier is dropped, so a key on the numeric pad matches the same rule as the
    // main key. All other modifiers must match exactly, and the first rule in ReachKeyMap order
    // wins.
    const Qt::KeyboardModifiers Held = Modifiers & ~Qt::KeypadModifier;
    for (const TReachKeyRule& Rule : ReachKeyMap) {
        if (Rule.Key == Key && Rule.Modifiers == Held) {
            return &Rule;
        }
    }
    return nullptr;
}

// OpenMenu scrolls nothing, so it gives SliderNoAction.
QAbstractSlider::SliderAction TapeScrollAction(TReachAction Action) {
    switch (Action) {
    case TReachAction::TapePageUp:
        return QAbstractSlider::SliderPageStepSub;
    case TReachAction::TapePageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case TReachAction::TapeTop:
        return QAbstractSlider::SliderToMinimum;
    case TReachAction::TapeEnd:
        return QAbstractSlider::SliderToMaximum;
    case TReachAction::OpenMenu:
        break;
    }
    return QAbstractSlider::SliderNoAction;
}

std::vector<TKeyHelpRow> KeyboardKeyRows(char DecimalSeparator) {
    std::vector<TKeyHelpRow> Rows;
    // Adds one row per button from cbtClearTape to the last one, in enum order. Copy, paste and
    // the reach key rows follow in map order. The English purpose texts are stored untranslated;
    // QT_TRANSLATE_NOOP only marks them for extraction.
    for (int Index = cbtClearTape; Index < ButtonCount; ++Index) {
        const auto Button = static_cast<TCalculatorButton>(Index);
        Rows.push_back({CaptionOf(Button, DecimalSeparator), std::string(KeySpokenName(Button)),
                        KeyboardKeysText(TKeyAction::Press(Button), DecimalSeparator)});
    }
    Rows.push_back({{},
                    QT_TRANSLATE_NOOP("numvane::TKeyHelp", "copy the display"),
                    KeyboardKeysText(CopyKeyAction, DecimalSeparator)});
    Rows.push_back({{},
                    QT_TRANSLATE_NOOP("numvane::TKeyHelp", "paste a calculation"),
                    KeyboardKeysText(PasteKeyAction, DecimalSeparator)});
    for (const TReachKeyRule& Rule : ReachKeyMap) {
        Rows.push_back({{}, std::string(Rule.Purpose), std::string(Rule.KeysText)});
    }
    return Rows;
}

// Splits on the English " or " that KeyboardKeysText writes, translates each key word, and joins
// the keys again with the translated separator.
QString KeysShown(std::string_view KeysText) {
    const QString Or = QCoreApplication::translate("numvane::TKeyNames", " or ");
    QStringList Shown;
    for (const QString& Keys : QString::fromUtf8(KeysText.data(), static_cast<qsizetype>(KeysText.size()))
                                   .split(QStringLiteral(" or "), Qt::SkipEmptyParts)) {
        // Modifiers, each with its "+", then the key, which may itself be "+".
        QString Key = Keys;
        QString Text;
        // A '+' counts as a separator only when it is neither first nor last. "Ctrl++" gives the
        // prefix "Ctrl+" and the key "+", and a lone "+" stays the key. "Ctrl+Shift+Delete" yields
        // Ctrl, Shift and then Delete, each passed through KeyWordText.
        for (qsizetype Plus = Key.indexOf(QLatin1Char('+')); Plus > 0 && Plus + 1 < Key.size();
             Plus = Key.indexOf(QLatin1Char('+'))) {
            Text += KeyWordText(Key.left(Plus)) + QLatin1Char('+');
            Key = Key.mid(Plus + 1);
        }
        Shown << Text + KeyWordText(Key);
    }
    return Shown.join(Or);
}

QString KeyHelpText(std::string_view English) {
    // The std::string temporary lives until the end of the full expression, so the pointer from
    // c_str stays valid while translate runs.
    return QCoreApplication::translate("numvane::TKeyHelp", std::string(English).c_str());
}

} // namespace numvane
