// SPDX-License-Identifier: MIT
#include "cli/tape_cli.h"
#include "core/key_map.h"
#include "key_reader.h"
#include "machine/locale_separator.h"
#include "message_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <system_error>

namespace numvane {

namespace {

// Every option the parser knows; ApplyValue handles the ones that take a value and ApplyFlag the
// others, and each switch has a default that returns true for the ids it does not handle.
enum class TOptionId : std::uint8_t {
    Decimals,
    Width,
    SeparatePercent,
    NoItemCount,
    Separator,
    DecimalPoint,
    Sum,
    Display,
    Total,
    Csv,
    Help,
    Version
};

// One row of the option table; TakesValue decides whether the parser sends the option through
// TakeValue and ApplyValue or through ApplyFlag.
struct TOptionSpec {
    TOptionId Id;
    char Short; // '\0' when the option has no short form
    std::string_view Long;
    bool TakesValue;
};

// The text shown in the width error; it must read the same number as MaxTapeWidth, which the Width
// check compares against.
constexpr std::string_view MaxTapeWidthText = "10000";

// The table's order sets the order of the candidates in an ambiguity message and of
// TapeOptionSpellings: "--s" matches sum, separate-percent and separator and is refused as
// ambiguous, "--t" matches only total and is taken as --total.
constexpr auto OptionSpecs = std::to_array<TOptionSpec>({
    {TOptionId::Sum, 's', "sum", false},
    {TOptionId::Decimals, 'd', "decimals", true},
    {TOptionId::Width, 'w', "width", true},
    {TOptionId::SeparatePercent, '\0', "separate-percent", false},
    {TOptionId::NoItemCount, '\0', "no-item-count", false},
    {TOptionId::Separator, '\0', "separator", true},
    {TOptionId::DecimalPoint, '\0', "decimal-point", true},
    {TOptionId::Display, '\0', "display", false},
    {TOptionId::Total, '\0', "total", false},
    {TOptionId::Csv, '\0', "csv", false},
    {TOptionId::Help, 'h', "help", false},
    {TOptionId::Version, '\0', "version", false},
});

// A whole number with an optional sign ("+5" too), nothing before or after it.
std::optional<std::int32_t> ParseInt32(std::string_view Text) {
    // std::from_chars accepts no "+", so a lone leading "+" is dropped: "+5" becomes "5". "+-5"
    // keeps its "+" and fails, and a bare "+" (size 1) stays as it is and fails too.
    if (Text.size() > 1 && Text[0] == '+' && Text[1] != '-') {
        Text.remove_prefix(1);
    }
    std::int32_t Value = 0;
    const char* First = Text.data();
    const char* Last = First + Text.size();
    const auto [Ptr, Ec] = std::from_chars(First, Last, Value);
    // An empty text, an overflow ("2147483648" gives result_out_of_range) and trailing characters
    // ("5x" leaves Ptr before Last) all give nullopt.
    if (Text.empty() || Ec != std::errc{} || Ptr != Last) {
        return std::nullopt;
    }
    return Value;
}

// 0x20 to 0x7E, so the blank counts as printable here; --separator " " is accepted.
bool IsPrintableAscii(char Ch) {
    const auto Byte = static_cast<unsigned char>(Ch);
    return Byte >= 0x20 && Byte < 0x7F;
}

// The separator's rule refuses the key sequence's own syntax by these characters.
static_assert(SequenceSyntax.size() == 3 && SequenceSyntax[0] == NameOpen && SequenceSyntax[1] == NameClose &&
              SequenceSyntax[2] == CommentSign);

// The key that the character map's fixed rows give a character, or cbtNone (also for copy and paste).
TCalculatorButton MappedButton(char32_t Character) {
    // With "." as the separator only the fixed rows decide: "." itself is one of them.
    const TKeyAction Action = CharacterAction(Character, '.');
    // Any action other than a press, such as copy or paste, counts as no key.
    return Action.Kind == TKeyActionKind::Press ? Action.Button : cbtNone;
}

// The printable characters of the character map that press Key, in the map's order.
std::vector<char> PrintableCharactersOf(TCalculatorButton Button) {
    std::vector<char> Characters;
    for (const TCharacterRule& Rule : CharacterMap) {
        // Only 0x21 to 0x7E qualify: the blank, DEL, control characters and every non-ASCII
        // character are left out.
        if (Rule.Character > U' ' && Rule.Character < U'\x7F' && MappedButton(Rule.Character) == Button) {
            Characters.push_back(static_cast<char>(Rule.Character));
        }
    }
    return Characters;
}

// The characters IsAcceptableDecimalSeparator refuses besides the blank and the digits: "E, e, + - * / = r % @ { } #"
// (the pressed characters in the order of the keys).
std::string RefusedCharactersText() {
    // Built as the exponent letters joined by ", ", then one comma, then the printable characters
    // of each key that is neither a digit nor the point, then the sequence syntax characters, each
    // after a blank.
    std::string Text;
    for (const char Letter : ExponentLetters) {
        Text += (Text.empty() ? "" : ", ") + std::string(1, Letter);
    }
    Text += ',';
    for (const TKeyInfo& Key : KeyTable) {
        if (Key.Edit == keDigit || Key.Edit == kePoint) {
            continue;
        }
        for (const char Ch : PrintableCharactersOf(Key.Button)) {
            Text += std::string(" ") + Ch;
        }
    }
    for (const char Ch : SequenceSyntax) {
        Text += std::string(" ") + Ch;
    }
    return Text;
}

// What IsAcceptableDecimalSeparator refuses among the printable characters, in words:
// "a blank, a digit, E, e, + - * / = r % @ { } #".
std::string RefusedDecimalPointsText() {
    return "a blank, a digit, " + RefusedCharactersText();
}

// Name is the spelling reported in errors ("--width" or "-w"). On failure Options is left as it
// was and Error holds one line; Decimals takes any 32-bit value, negatives included, while Width
// must lie from 0 to MaxTapeWidth, so "-w 10001" is refused.
bool ApplyValue(TOptionId Id, std::string_view Name, std::string_view Value, TTapeOptions& Options,
                std::string& Error) {
    switch (Id) {
    case TOptionId::Decimals:
        if (auto V = ParseInt32(Value)) {
            Options.Decimals = *V;
            return true;
        }
        Error = Message("invalid value %1 for %2: expected a whole number from -2147483648 to 2147483647",
                        {Quoted(Value), Name});
        return false;
    case TOptionId::Width:
        if (auto V = ParseInt32(Value); V && *V >= 0 && *V <= MaxTapeWidth) {
            Options.Width = *V;
            return true;
        }
        Error = Message("invalid value %1 for %2: expected a whole number from 0 to %3",
                        {Quoted(Value), Name, MaxTapeWidthText});
        return false;
    case TOptionId::Separator:
        if (Value.size() == 1 && IsPrintableAscii(Value[0])) {
            Options.SeparatorChar = Value[0];
            return true;
        }
        Error = Message("invalid value %1 for %2: expected one printable ASCII character", {Quoted(Value), Name});
        return false;
    case TOptionId::DecimalPoint:
        // Only here is DecimalPointGiven set, which tells a run that the locale's decimal point
        // was overridden.
        if (Value.size() == 1 && IsAcceptableDecimalSeparator(Value[0])) {
            Options.DecimalPoint = Value[0];
            Options.DecimalPointGiven = true;
            return true;
        }
        Error = Message("invalid value %1 for %2: expected one printable ASCII character other than a blank, a "
                        "digit, %3",
                        {Quoted(Value), Name, RefusedCharactersText()});
        return false;
    // Reached only by the flag ids, and TakeValue never sends those here.
    default:
        return true;
    }
}

// The long name of the option that chose Output.
std::string_view OutputOptionName(TTapeOutput Output) {
    // ChooseOutput names only outputs other than Tape, so the empty result is never part of its
    // message.
    switch (Output) {
    case TTapeOutput::Csv:
        return "--csv";
    case TTapeOutput::Display:
        return "--display";
    case TTapeOutput::Total:
        return "--total";
    default:
        return "";
    }
}

// One output only: the display, the total and the CSV tape each replace the tape.
bool ChooseOutput(TTapeOutput Output, TTapeOptions& Options, std::string& Error) {
    // Giving the same output twice is accepted; "--csv --total" fails with the newer option named
    // first: "--total and --csv exclude each other".
    if (Options.Output != TTapeOutput::Tape && Options.Output != Output) {
        Error = Message("%1 and %2 exclude each other", {OutputOptionName(Output), OutputOptionName(Options.Output)});
        return false;
    }
    Options.Output = Output;
    return true;
}

// Only the three output flags can fail, through ChooseOutput; every other flag sets its field and
// succeeds.
bool ApplyFlag(TOptionId Id, TTapeOptions& Options, std::string& Error) {
    switch (Id) {
    case TOptionId::SeparatePercent:
        Options.SeparatePercent = true;
        break;
    case TOptionId::NoItemCount:
        Options.ItemCount = false;
        break;
    case TOptionId::Sum:
        Options.Sum = true;
        break;
    case TOptionId::Display:
        return ChooseOutput(TTapeOutput::Display, Options, Error);
    case TOptionId::Total:
        return ChooseOutput(TTapeOutput::Total, Options, Error);
    case TOptionId::Csv:
        return ChooseOutput(TTapeOutput::Csv, Options, Error);
    case TOptionId::Help:
        Options.Help = true;
        break;
    case TOptionId::Version:
        Options.Version = true;
        break;
    default:
        break;
    }
    return true;
}

// An exact long name, else the one long name it begins; nullptr with Error when none or several.
const TOptionSpec* FindLong(std::string_view Name, std::string& Error) {
    // An exact name wins before any prefix counting, so a full long name is never ambiguous even
    // if it begins another one.
    const TOptionSpec* Found = nullptr;
    int Matches = 0;
    std::string Candidates;
    for (const TOptionSpec& Spec : OptionSpecs) {
        if (Spec.Long == Name) {
            return &Spec;
        }
        // An empty name (from "--=x") matches no prefix and is reported as an unknown option.
        if (!Name.empty() && Spec.Long.substr(0, Name.size()) == Name) {
            ++Matches;
            Found = &Spec;
            Candidates += (Candidates.empty() ? "--" : ", --") + std::string(Spec.Long);
        }
    }
    if (Matches == 1) {
        return Found;
    }
    const std::string Shown = Quoted("--" + std::string(Name));
    Error =
        Matches == 0 ? Message("unknown option %1", {Shown}) : Message("ambiguous option %1 (%2)", {Shown, Candidates});
    return nullptr;
}

// The '\0' test keeps a NUL character inside an argument from matching an option that has no short
// form.
const TOptionSpec* FindShort(char Ch) {
    for (const TOptionSpec& Spec : OptionSpecs) {
        if (Spec.Short != '\0' && Spec.Short == Ch) {
            return &Spec;
        }
    }
    return nullptr;
}

// An option given without "=value" (long) or without characters after it (short).
constexpr std::optional<std::string_view> NoInlineValue;

// The value of an option that takes one: the one given with it, else the next argument (I moves on).
bool TakeValue(const TOptionSpec& Spec, const std::string& Name, std::optional<std::string_view> Inline,
               const std::vector<std::string>& Args, std::size_t& I, TTapeOptions& Options, std::string& Error) {
    // An attached value is used even when empty: "--width=" fails in ApplyValue rather than taking
    // the next argument.
    if (Inline) {
        return ApplyValue(Spec.Id, Name, *Inline, Options, Error);
    }
    if (I + 1 < Args.size()) {
        return ApplyValue(Spec.Id, Name, Args[++I], Options, Error);
    }
    Error = Message("option %1 needs a value", {Name});
    return false;
}

// Joins the words of an item so that wrapping never breaks it.
constexpr char Glue = '\x1F';

// Wrapped sees the glued item as a single word and turns Glue back into blanks only after breaking
// the lines.
std::string Glued(std::string Item) {
    std::replace(Item.begin(), Item.end(), ' ', Glue);
    return Item;
}

// ASCII letters compared without case; the four-iterator std::equal also requires equal lengths.
bool SameLetters(std::string_view A, std::string_view B) {
    return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
        const auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
        return Lower(X) == Lower(Y);
    });
}

// The help's list of what the characters press, from the character map in the order of the keys: the
// printable characters, then the control characters. A character that is not the key's caption is
// followed by the key's spoken name: "@ (square root)", "Ctrl+T (clear tape)".
std::string CharacterListText() {
    // The text comes from KeyTable, CharacterMap and CharacterKeyName, so a key added there shows
    // up in the help without change here.
    std::string Printable;
    std::string Control;
    // The digit keys are listed once, as a range.
    std::string Digits;
    for (const TKeyInfo& Key : KeyTable) {
        if (Key.Edit == keDigit) {
            const std::vector<char> Typed = PrintableCharactersOf(Key.Button);
            Digits.append(Typed.begin(), Typed.end());
        }
    }
    bool DigitsListed = false;
    for (const TKeyInfo& Key : KeyTable) {
        for (const TCharacterRule& Rule : CharacterMap) {
            // Without the cbtNone test, a key with no button would match every character whose
            // action is not a press.
            if (MappedButton(Rule.Character) != Key.Button || Key.Button == cbtNone) {
                continue;
            }
            const std::string Name = CharacterKeyName(Rule.Character);
            // A name of one character is taken as a printable character; longer names such as
            // "Ctrl+T" go to the control list.
            const bool IsPrintable = Name.size() == 1;
            std::string Item;
            if (Key.Edit == keDigit) {
                if (DigitsListed) {
                    continue;
                }
                DigitsListed = true;
                // The first digit key met stands for all of them as "first-last" of the characters
                // collected above, in KeyTable order.
                Item = std::string(1, Digits.front()) + "-" + Digits.back();
            } else if (Key.Edit == kePoint) {
                Item = "\"" + Name + "\" and the decimal point";
            } else if (Key.Caption.Text == Name || SameLetters(Key.SpokenName, Name)) {
                Item = Name;
            } else {
                Item = Name + " (" + std::string(Key.SpokenName) + ")";
            }
            std::string& List = IsPrintable ? Printable : Control;
            List += (List.empty() ? "" : ", ") + Glued(Item);
        }
    }
    // Characters whose rule is not a press (copy and paste) are named as doing nothing.
    std::string Unpressed;
    for (const TCharacterRule& Rule : CharacterMap) {
        if (Rule.Action.Kind != TKeyActionKind::Press) {
            Unpressed += (Unpressed.empty() ? "" : ", ") + CharacterKeyName(Rule.Character);
        }
    }
    return "A character presses what the keyboard's character map gives it: " + Printable + "; " + Control +
           ". Every other character, blanks and " + Unpressed + " included, does nothing.";
}

// Text broken at blanks into lines of at most Width characters: the first begins with First, the others
// with Next. A word longer than a line stands alone on its line.
std::string Wrapped(std::string_view Text, std::size_t Width, std::string_view First, std::string_view Next) {
    // LineStart is where the current line begins in Result, so First and Next count against Width.
    // With Width 10 and a line "abc def", the word "gh" gives 7 + 1 + 2 = 10 and fits, while a
    // following "x" gives 12 and starts a new line.
    std::string Result(First);
    std::size_t LineStart = 0;
    std::size_t At = 0;
    bool LineEmpty = true;
    while (At < Text.size()) {
        // The last word has no blank after it: npos is clamped to the size, and At then moves past
        // the end, which ends the loop.
        const std::size_t End = std::min(Text.find(' ', At), Text.size());
        const std::string_view Word = Text.substr(At, End - At);
        At = End + 1;
        // Runs of blanks give empty words, which are skipped, so spacing in Text is collapsed to
        // single blanks.
        if (Word.empty()) {
            continue;
        }
        // A word on an empty line is never broken off, so a word wider than Width, or one after a
        // long First, stays on its own line.
        if (!LineEmpty && Result.size() - LineStart + 1 + Word.size() > Width) {
            Result += '\n';
            LineStart = Result.size();
            Result += Next;
            LineEmpty = true;
        }
        if (!LineEmpty) {
            Result += ' ';
        }
        Result += Word;
        LineEmpty = false;
    }
    std::replace(Result.begin(), Result.end(), Glue, ' ');
    return Result;
}

// The widest line of the help.
constexpr std::size_t HelpWidth = 79;
// Where an option's description begins.
constexpr std::string_view OptionIndent = "                         ";

} // namespace

bool ParseTapeArguments(const std::vector<std::string>& Args, char LocaleSeparator, TTapeOptions& Options,
                        std::string& Error) {
    // Options is reset first, so nothing from an earlier call survives; the locale's decimal point
    // is the default and DecimalPointGiven stays false.
    Options = TTapeOptions{};
    Options.DecimalPoint = LocaleSeparator;
    bool OptionsEnded = false;
    for (std::size_t I = 0; I < Args.size(); ++I) {
        const std::string_view Arg = Args[I];
        // Operands are anything after "--", "-" alone, the empty string and text not starting with
        // "-"; "-5" is read as a short option and refused. Numbers count from 1 over Args.
        if (OptionsEnded || Arg.size() < 2 || Arg[0] != '-') {
            Options.KeyArguments.push_back({std::string(Arg), static_cast<std::uint32_t>(I + 1)});
            continue;
        }
        if (Arg == "--") {
            OptionsEnded = true;
            continue;
        }
        if (Arg.substr(0, 2) == "--") {
            const std::string_view Body = Arg.substr(2);
            // "--width=5" splits into the name "width" and the value "5"; npos means no "=" was
            // given.
            const std::size_t Eq = Body.find('=');
            const TOptionSpec* Spec = FindLong(Body.substr(0, Eq), Error);
            if (Spec == nullptr) {
                return false;
            }
            const std::string Name = "--" + std::string(Spec->Long);
            // "--sum=1" is refused rather than ignoring the value.
            if (!Spec->TakesValue) {
                if (Eq != std::string_view::npos) {
                    Error = Message("option %1 takes no value", {Name});
                    return false;
                }
                if (!ApplyFlag(Spec->Id, Options, Error)) {
                    return false;
                }
            } else if (!TakeValue(*Spec, Name, Eq != std::string_view::npos ? Body.substr(Eq + 1) : NoInlineValue, Args,
                                  I, Options, Error)) {
                return false;
            }
        } else {
            // A cluster of short options; one that takes a value takes the rest or the next argument.
            for (std::size_t K = 1; K < Arg.size(); ++K) {
                // "-sd3" sets --sum and then takes "3" as the decimals, while "-ds" takes "s" as
                // the value and fails.
                const TOptionSpec* Spec = FindShort(Arg[K]);
                if (Spec == nullptr) {
                    Error = Message("unknown option %1", {Quoted(std::string("-") + Arg[K])});
                    return false;
                }
                const std::string Name = std::string("-") + Arg[K];
                if (!Spec->TakesValue) {
                    if (!ApplyFlag(Spec->Id, Options, Error)) {
                        return false;
                    }
                    // -h stops at once, so the rest of its cluster and all later arguments are
                    // never checked: "-hx" succeeds while "-xh" fails.
                    if (Options.Help) {
                        return true;
                    }
                    continue;
                }
                if (!TakeValue(*Spec, Name, K + 1 < Arg.size() ? Arg.substr(K + 1) : NoInlineValue, Args, I, Options,
                               Error)) {
                    return false;
                }
                // A value consumes the rest of the cluster, so no further short options are read
                // from it.
                break;
            }
        }
        // After --help or --version later arguments are not read, but errors in earlier ones have
        // already failed the call.
        if (Options.Help || Options.Version) {
            return true;
        }
    }
    return true;
}

// MissingLocale is cleared when the locale is installed, so an earlier value never survives.
void ReadLocaleSeparator(TTapeEnvironment& Environment) {
    const TLocaleSeparator Locale = LocaleDecimalSeparator();
    Environment.LocaleSeparator = Locale.Separator;
    Environment.MissingLocale = Locale.Missing ? Locale.LocaleName : std::string();
}

std::string TapeHelpText() {
    // The names in braces come from the key table and the keyboard keys' names, so the help lists every one.
    std::string KeyNames = " ";
    // KeyNames starts with a blank and each name adds another, which indents the line by two
    // columns; only keys with a command name are listed.
    for (const TKeyInfo& Key : KeyTable) {
        if (!Key.CommandName.empty()) {
            KeyNames += " {" + std::string(Key.CommandName) + "}";
        }
    }
    std::string KeyboardNames = " ";
    for (const TKeyboardKeyName& Key : KeyboardKeyNames) {
        // KeyTable is indexed by the button value; a key without a command name is shown by its
        // caption.
        const TKeyInfo& Pressed = KeyTable[Key.Button];
        const std::string_view Shown = Pressed.CommandName.empty() ? Pressed.Caption.Text : Pressed.CommandName;
        KeyboardNames += " {" + std::string(Key.Name) + "} (" + std::string(Shown) + ") ";
    }
    // Drops the trailing blank of the last entry; with no keyboard names it drops the single
    // starting blank instead.
    KeyboardNames.pop_back();
    // The characters and what they press come from the character map and the key table.
    const std::string Characters =
        CharacterListText() + " \"" + CommentSign +
        "\" starts a comment that runs to the end of the line or argument. In a run of digits with both "
        "\".\" and the decimal point, the last of them is the decimal mark and the others are skipped: with the "
        "decimal point \",\", 1.234,56 and 1,234.56 both type 1234,56. A name in braces presses a key:";
    // First is as wide as OptionIndent, so the wrapped description lines up with the other
    // options' descriptions.
    const std::string DecimalPoint = Wrapped("the decimal point, one printable ASCII character but " +
                                                 RefusedDecimalPointsText() + " (default: the locale's, else .)",
                                             HelpWidth, "      --decimal-point C  ", OptionIndent);
    return R"(Usage: numvane-tape [OPTIONS] [KEYS...]
The adding machine with its paper tape on a terminal.

KEYS are typed in order as one sequence (all KEYS arguments joined). Without
KEYS, each line of standard input is typed the same way, in order.

)" + Wrapped(Characters, HelpWidth, "", "") +
           "\n" + KeyNames + "\n" + KeyboardNames +
           R"(

Output: each tape line as it is printed (the blank paper is not shown).

Options:
  -s, --sum              a list, one line per argument or input line: a line
                         ending in an amount is added (+ is pressed before it
                         when the last line that held anything ended in an
                         amount too, unless it begins with + or -); other
                         lines are typed as they stand; = is pressed once at
                         the end when the last line ended in an amount
  -d, --decimals N       decimals shown, a 32-bit whole number (default 2; 0
                         is the general format, a negative value also enters
                         digits as on a cash register)
  -w, --width N          tape line width in characters, 0 to 10000 (default
                         20)
      --separate-percent % shows the percentage; = then prints the total
      --no-item-count    print no item count before a total
      --separator C      the separator line's character, one printable ASCII
                         character (default _)
)" + DecimalPoint +
           R"(
      --display          print no tape; print the display text, padded as the
                         display holds it, after the whole sequence, or after
                         each line of standard input (and after the final =)
      --total            print no tape; print the display text without its
                         padding once at the end (****** after an error)
      --csv              print the tape as CSV: line,amount,operator,kind
                         after a header row
  -h, --help             show this help and exit
      --version          show the version and exit
  --                     end of the options, so that a sequence may begin
                         with -
--display, --total and --csv exclude each other.

Exit status: 0 fine; 1 the output could not be written or the input could not
be read; 2 a bad option or key name (nothing typed), or a line of standard
input with a bad key name (that line is not typed, the others are); 3 a key
showed the error display (the first is named); the lowest that applies.

Examples:
  numvane-tape '5+3='
  printf '10\n20.5\n30\n' | numvane-tape --sum --total
)";
}

// Each option gives its long spelling and then its short one if it has one, in table order; the
// brace list builds "-s" from two characters, not a count and a character.
std::vector<std::string> TapeOptionSpellings() {
    std::vector<std::string> Spellings;
    for (const TOptionSpec& Spec : OptionSpecs) {
        Spellings.push_back("--" + std::string(Spec.Long));
        if (Spec.Short != '\0') {
            Spellings.push_back(std::string{'-', Spec.Short});
        }
    }
    return Spellings;
}

} // namespace numvane
