// SPDX-License-Identifier: MIT
#include "core/calc_error.h"
#include "core/calculator_core.h"
#include "core/number_text.h"
#include "testing/extended_values.h"
#include "testing/recording_host.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <new>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace numvane {
namespace {

using test::TRecordingHost;

// Records the lines a tape would store, padded as the tape pads them.
class TRecordingTape final : public TTapeSink {
public:
    // The width LineWidth reports, which the core also pads the display to.
    // PaddingFollowsTheTapeWidth expects 20 columns: 17 blanks, "0" and a two-blank operator
    // column.
    std::int32_t Width = 20;
    // Every line handed to the tape, in order. ClearLines blanks these lines but does not remove
    // them, so their count survives a CT press: ClearTapeEmptiesLinesAndKeepsCalculation expects
    // five empty strings.
    std::vector<std::string> Lines;
    // Which of Lines were handed over as totals.
    std::vector<std::size_t> Totals;
    // Counts PrepareLines calls only. ResetPreparesTheTapeAndKeepsMemory expects one more after a
    // C press.
    int Prepared = 0;

    std::int32_t LineWidth() const override { return Width; }
    void AddEntry(const std::string& Text, std::string_view Operator) override {
        // The blank count is worked out in 64 bits, so a text wider than Width - 2 gives a
        // negative number instead of wrapping around as unsigned. The 2 leaves room for the blank
        // and the one-character operator. For "8.00" at width 20 this is 20 - 4 - 2 = 14 blanks,
        // making the 20-character line "              8.00 *".
        const auto Blanks = static_cast<std::int64_t>(Width) - static_cast<std::int64_t>(Text.size()) - 2;
        // With no room, the line gets no padding and runs past Width; nothing is cut.
        std::string Line(Blanks > 0 ? static_cast<std::size_t>(Blanks) : 0u, ' ');
        Line += Text;
        Line += ' ';
        Line += Operator;
        Lines.push_back(Line);
    }
    void AddTotal(const std::string& Text) override {
        // A total is padded exactly like an entry line, with TapeTotalSymbol as its operator. Only
        // the index kept in Totals tells the two apart.
        AddEntry(Text, TapeTotalSymbol);
        // The total just pushed is the last line, so its index is size - 1.
        // OnlyTheSumsTotalIsHandedOverAsATotal relies on this to separate "15.00 *" from the entry
        // line "5.00 *".
        Totals.push_back(Lines.size() - 1);
    }
    // Free text such as the item count "002" is stored unpadded, which is why the expected tape
    // lines show it flush left.
    void AddText(const std::string& Text) override { Lines.push_back(Text); }
    // A separator is Width copies of the character; a zero or negative width gives an empty line.
    void AddSeparator(char Ch) override { Lines.emplace_back(Width > 0 ? static_cast<std::size_t>(Width) : 0u, Ch); }
    void PrepareLines() override { ++Prepared; }
    void ClearLines() override {
        // Only the text is cleared, so the Lines indices and Totals stay valid.
        for (std::string& Line : Lines) {
            Line.clear();
        }
    }
};

// The key a test names: its fixed caption ("+", "1/x"), its command name ("Sqrt", "CE", "M+"), or "None".
std::optional<TCalculatorButton> NamedKey(std::string_view Name) {
    // "None" is matched before the table, so it always maps to cbtNone.
    if (Name == "None") {
        return cbtNone;
    }
    // A linear scan where the first key whose caption or command name matches wins. The empty
    // check keeps an empty token from matching a key with an empty caption or command name.
    for (const TKeyInfo& Key : KeyTable) {
        if (!Name.empty() && (Key.Caption.Text == Name || Key.CommandName == Name)) {
            return Key.Button;
        }
    }
    // No match makes Type press the token's characters one by one as a number.
    return std::nullopt;
}

// Presses the keys named in Keys, separated by blanks: a key's name (see NamedKey), or a number whose digits
// and separator ("." or ",") are pressed one by one.
void Type(TCalculatorCore& Core, std::string_view Keys) {
    while (!Keys.empty()) {
        // Leading blanks are skipped. If only blanks are left, the loop ends.
        const std::size_t Start = Keys.find_first_not_of(' ');
        if (Start == std::string_view::npos) {
            break;
        }
        Keys.remove_prefix(Start);
        const std::size_t End = Keys.find(' ');
        const std::string_view Token = Keys.substr(0, End);
        // When no further blank exists, the token is the rest of Keys, so all of it is consumed.
        Keys.remove_prefix(End == std::string_view::npos ? Keys.size() : End);

        // Key names win over digits. This makes "1/x" a single key press instead of the digits 1,
        // an unknown '/', then x.
        if (const std::optional<TCalculatorButton> Button = NamedKey(Token)) {
            Core.ProcessButton(*Button);
            continue;
        }
        // A token such as "12.50" presses 1, 2, point, 5, 0. Whether "." or "," is typed, the same
        // point key is pressed; the host's separator decides what is shown.
        for (char C : Token) {
            if (C >= '0' && C <= '9') {
                Core.ProcessButton(static_cast<TCalculatorButton>(cbtDigit0 + (C - '0')));
            } else if (C == '.' || C == ',') {
                Core.ProcessButton(cbtPoint);
            } else {
                // A non-fatal failure, so the remaining characters and tokens are still pressed.
                ADD_FAILURE() << "unknown key in \"" << Token << "\"";
            }
        }
    }
}

// The display text without its padding (the error text loses its trailing blank too).
std::string Shown(const std::string& Display) {
    const std::size_t First = Display.find_first_not_of(' ');
    // An empty or all-blank display shows as the empty string.
    if (First == std::string::npos) {
        return {};
    }
    // Trims both ends. The error display "           ******   " becomes "******".
    return Display.substr(First, Display.find_last_not_of(' ') - First + 1);
}

// Applies Shown to each tape line. Blanked lines become empty, and separator lines of underscores
// are kept whole.
std::vector<std::string> WithoutPadding(const std::vector<std::string>& Lines) {
    std::vector<std::string> Result;
    Result.reserve(Lines.size());
    for (const std::string& Line : Lines) {
        Result.push_back(Shown(Line));
    }
    return Result;
}

class CalculatorCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tape is attached before the reset, so the reset and every later key reach Tape.
        Core.SetTape(&Tape);
        Core.ClearCalculator();
    }

    // Members are built in declaration order, so Host and Tape exist before Core takes Host and
    // are destroyed after it.
    TRecordingHost Host;
    TRecordingTape Tape;
    TCalculatorCore Core{Host};
};

// One key sequence and the unpadded display it should leave.
struct TPressCase {
    std::string Name;
    std::string Keys;
    std::string Display; // without padding; "******" for the error display
    // Besides ordinary decimal counts, 0 selects the general format. A negative count selects
    // fixed-point entry, where typed digits fill that many places from the right: at -2, "5" shows
    // 0.05. Values below -18 behave as 2.
    std::int32_t Decimals = 2;
    char Separator = '.';
};

TEST_F(CalculatorCoreTest, DisplayAfterKeys) {
    // Worked examples of the cases below. There is no precedence, so 2 + 3 * 4 is (2 + 3) * 4 =
    // 20. Percent adds that share of the pending value: 200 + 10 % is 200 + 20 = 220, and 2 + 3 %
    // is 2 + 0.06 = 2.06. After 5 / 0 = the division stays pending: a + only beeps, the 4 becomes
    // the entry and = gives 5 / 4 = 1.25, while 7 = gives 5 / 7, shown as 0.71.
    const std::vector<TPressCase> Cases = {
        {"sum", "5 + 3 =", "8.00"},
        {"second_equals_clears", "5 + 3 = =", "0"},
        {"no_precedence", "2 + 3 * 4 =", "20.00"},
        {"equals_reuses_operand", "5 + =", "10.00"},
        {"repeated_plus_adds_operand_again", "5 + 5 + +", "15.00"},
        {"equals_first_clears", "=", "0"},
        {"minus_first_takes_zero", "- 5 =", "-5.00"},
        {"digit_after_total_starts_over", "5 + 3 = 2", "2"},
        {"division_by_zero", "5 / 0 =", "******"},
        {"operations_after_error_do_nothing", "5 / 0 = + 4 =", "1.25"},
        {"clear_leaves_error", "5 / 0 = C", "0"},
        {"digit_continues_after_division_by_zero", "5 / 0 = 7 =", "0.71"},
        {"root_of_negative", "16 +/- Sqrt", "******"},
        {"reciprocal_of_zero", "0 1/x", "******"},
        {"root_then_digit_extends_entry", "16 Sqrt 5", "4.005"},
        {"memory_clear_then_digit_extends_entry", "12 MC 3", "123"},
        {"percent_of_sum", "200 + 10 %", "220.00"},
        {"percent_then_equals", "200 + 10 % =", "220.00"},
        {"small_percent", "2 + 3 %", "2.06"},
        {"memory_plus_keeps_operand", "8 - 3 M+ =", "5.00"},
        {"empty_memory_recall", "MR", "0.00"},
        {"lone_point_is_zero", "5 + . =", "5.00"},
        {"zeros_do_not_collect", "0 0 0", "0.00"},
        {"trailing_point_shown", "1 .", "1."},
        {"digits_after_point", "1 . 5", "1.5"},
        {"second_point_ignored", "1 . 5 .", "1.5"},
        {"back_to_nothing", "5 Back", "0.00"},
        {"back_on_negative_single_digit", "5 +/- Back", "0.00"},
        {"back_on_zero_result_does_nothing", "MR Back", "0.00"},
        {"back_removes_last_digit", "537 Back", "53"},
        {"back_through_point", "53.7 Back Back", "53"},
        {"change_sign_while_typing", "12 +/-", "-12.00"},
        {"digit_after_change_sign", "12 +/- 3", "-123"},
        {"change_sign_of_zero_entry", "+/-", "0.00"},
        {"digit_after_change_sign_of_zero", "+/- 5", "5"},
        {"change_sign_of_result_then_add", "5 + 3 = +/- + 1 =", "-7.00"},
        {"general_format", "1 / 3 =", "0.333333333333333", 0},
        {"general_format_entry", "2.50 +", "2.5", 0},
        {"many_decimals_count_as_two", "2 / 3 =", "0.67", 25},
        {"comma_separator_sum", "1,5 + 2 =", "3,50", 2, ','},
        {"comma_separator_entry", "0,25", "0,25", 2, ','},
        {"comma_separator_point_first", ", 5", "0,5", 2, ','},
        // Fixed-point entry.
        {"fixed_one_digit", "5", "0.05", -2},
        {"fixed_two_digits", "5 3", "0.53", -2},
        {"fixed_three_digits", "5 3 7", "5.37", -2},
        {"fixed_back", "5 3 7 Back", "0.53", -2},
        {"fixed_back_twice", "5 3 7 Back Back", "0.05", -2},
        {"fixed_back_from_four_digits", "5 3 7 1 Back", "5.37", -2},
        {"fixed_negative", "CE +/- 5", "-0.05", -2},
        {"fixed_negative_two_digits", "CE +/- 5 3", "-0.53", -2},
        {"fixed_point_typed_turns_it_off", ". 5", "0.5", -2},
        {"fixed_result_shows_two_places", "5 3 7 + 1 =", "5.38", -2},
        {"fixed_three_places", "5", "0.005", -3},
        {"fixed_comma", "5 3 7", "5,37", -2, ','},
        {"fixed_below_minus_eighteen_uses_two", "5 3 7", "5.37", -19},
        {"fixed_smallest_decimals_uses_two", "5 3 7", "5.37", INT32_MIN},
        // A lone minus, taken back by +/- or Back, leaves an empty entry and no error.
        {"lone_minus_shows_zero", "CE +/-", "0.00"},
        {"lone_minus_change_sign_again", "CE +/- +/-", "0.00"},
        {"lone_minus_change_sign_again_then_digit", "CE +/- +/- 5", "5"},
        {"lone_minus_back", "CE +/- Back", "0.00"},
        {"lone_minus_back_then_digit", "CE +/- Back 5", "5"},
        {"lone_minus_then_digit", "CE +/- 5", "-5"},
        // A number typed while the error is shown starts a new entry.
        {"digit_after_root_error", "16 +/- Sqrt 5 =", "5.00"},
        {"point_after_root_error", "16 +/- Sqrt . 5 =", "0.50"},
        {"digit_after_error_shows_digit", "5 / 0 = 7", "7"},
        {"point_after_error_starts_new_entry", "5 / 0 = . 7", "0.7"},
        // After a percent, Sqrt acts on the shown result (the typed 7100 would give 84.26).
        {"root_after_percent", "200 + 7100 % Sqrt", "120.00"},
        // A minus waiting for a digit and a sign typed on the entry begun by the separator cancel out.
        {"pending_minus_and_typed_sign_cancel", "CE +/- . +/- 5 =", "0.50"},
        {"pending_minus_applies_after_the_separator", "CE +/- . 5 =", "-0.50"},
        {"three_signs_stay_negative", "CE +/- . +/- +/- 5 =", "-0.50"},
    };
    // Each case builds its own host, tape and core, so no state carries over from one case to the
    // next.
    for (const TPressCase& C : Cases) {
        SCOPED_TRACE(C.Name + ": " + C.Keys);
        TRecordingHost CaseHost;
        // The separator is set on the host before the core is built from it.
        CaseHost.FSeparator = C.Separator;
        TRecordingTape CaseTape;
        TCalculatorCore CaseCore{CaseHost};
        CaseCore.SetTape(&CaseTape);
        // Decimals are set before the reset, so the starting display follows this case's format.
        CaseCore.SetDecimals(C.Decimals);
        CaseCore.ClearCalculator();
        Type(CaseCore, C.Keys);
        EXPECT_EQ(Shown(CaseHost.Display()), C.Display);
        const bool Error = C.Display == "******";
        // The error state must hold exactly when the error text is shown.
        EXPECT_EQ(CaseCore.Engine().States().Contains(esError), Error);
    }
}

TEST_F(CalculatorCoreTest, ReciprocalAfterPercentUsesShownResult) {
    // Four places are needed to see the difference: 1/800 = 0.00125 rounds to 0.0013, while 1/300
    // would give 0.0033.
    Core.SetDecimals(4);
    Type(Core, "200 + 300 % 1/x");
    // 200 + 300 % is 800; the typed 300 would give 0.0033.
    EXPECT_EQ(Shown(Host.Display()), "0.0013");
}

TEST_F(CalculatorCoreTest, PaddingFollowsTheTapeWidth) {
    // Only the reset "0" shows, padded to 20 with the two-blank operator column after it.
    EXPECT_EQ(Host.Display(), std::string(17, ' ') + "0  ");
    Type(Core, "5 + 3 =");
    EXPECT_EQ(Host.Display(), std::string(14, ' ') + "8.00  ");
    Type(Core, "5 / 0 =");
    // The error text carries its own trailing blank: 11 blanks + 7 characters + 2 = 20.
    EXPECT_EQ(Host.Display(), std::string(11, ' ') + "****** " + "  ");
    // 21 digits do not fit in the 18 number columns, so the text exceeds the width.
    Type(Core, "C 123456789012345678901");
    EXPECT_EQ(Host.Display(), "123456789012345678901  ") << "too long for the width: not padded, not cut";
}

// What a panel draws of a display wider than its number columns (the line width less the operator column, or
// the panel's own columns when fewer): a result rounded to fit, an entry its newest digits behind a mark; the text
// itself stays whole.
TEST_F(CalculatorCoreTest, FittedDisplayRoundsResultsAndMarksEntries) {
    // The elision mark drawn before a cut entry.
    const std::string Mark(ElisionMark);
    struct TCase {
        std::string Name;
        std::string Keys;
        std::size_t Columns;
        std::string Fitted;
        std::string Whole; // the display's own text, unpadded
    };
    // The engine's full product, which the display text keeps whole while Fitted rounds it.
    const std::string Product = "1.23456787777777789E37";
    const std::string Digits = "1234567890123456789012345";
    // Width 20 leaves 18 number columns. The 18-character "1.2345678777778E37" fills them. At 60
    // columns the line width still caps the text at 18. At 12 columns only 10 remain, giving
    // "1.23457E37". An entry of 25 digits keeps its last 17 behind the mark.
    const std::vector<TCase> Cases = {
        {"short_result", "5 + 3 =", 20, std::string(14, ' ') + "8.00  ", "8.00"},
        {"wide_result", "123456789012345678901234567890 * 99999999 =", 20, "1.2345678777778E37  ", Product},
        {"wide_panel", "123456789012345678901234567890 * 99999999 =", 60, "1.2345678777778E37  ", Product},
        {"narrow_panel", "123456789012345678901234567890 * 99999999 =", 12, "1.23457E37  ", Product},
        {"no_digit_fits", "123456789012345678901234567890 * 99999999 =", 5, "  " + Mark + "  ", Product},
        {"entry", Digits, 20, Mark + Digits.substr(8) + "  ", Digits},
        {"fitting_entry", Digits.substr(0, 18), 20, Digits.substr(0, 18) + "  ", Digits.substr(0, 18)},
        {"error", "5 / 0 =", 20, std::string(11, ' ') + "****** " + "  ", "******"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // The shared Core is cleared before each case so that the earlier cases do not leak in.
        Type(Core, "C");
        Type(Core, Case.Keys);
        EXPECT_EQ(Core.Display().Fitted(Case.Columns), Case.Fitted);
        // Fitting only affects what is drawn; the display text stays whole.
        EXPECT_EQ(Shown(Host.Display()), Case.Whole);
    }
}

TEST_F(CalculatorCoreTest, WithoutTapeNothingIsPaddedAndNothingWritten) {
    // With the tape detached, padding has no width to follow: only the operator column is added,
    // as in "0  ".
    Core.SetTape(nullptr);
    // C and CT must work without a tape. SetUp's reset wrote no lines, so Lines stays empty.
    Type(Core, "5 + 3 = C CT");
    EXPECT_EQ(Host.Display(), "0  ");
    Type(Core, "7 =");
    EXPECT_EQ(Host.Display(), "7.00  ");
    EXPECT_TRUE(Tape.Lines.empty());
}

struct TTapeCase {
    std::string Name;
    std::string Keys;
    std::vector<std::string> Lines; // without padding
    // The default options include the item count, as in "sum". An empty TCalculatorOptions turns
    // it off.
    TCalculatorOptions Options = DefaultCalculatorOptions;
    char Separator = '.';
};

TEST_F(CalculatorCoreTest, TapeLinesAfterKeys) {
    // A separator line fills the default tape width of 20.
    const std::string Underscores(20, '_');
    // With the percent shown apart, % writes the percentage itself ("20.00 =") and then a total,
    // an item count and a separator, where by default it only writes the completed result.
    const TCalculatorOptions Apart{coShowItemCount, coShowSeparatePercent};
    // Worked example from "repeat_after_equals_takes_the_shown_value": 10 / 3 shows 3.33. The
    // following + takes the shown 3.33 rather than 3.333…, each repeated + takes it again, and =
    // totals 3 × 3.33 = 9.99 over three items.
    const std::vector<TTapeCase> Cases = {
        {"sum", "5 + 3 =", {"5 +", "3 =", "002", "8.00 *", Underscores}},
        {"sum_without_item_count", "5 + 3 =", {"5 +", "3 =", "8.00 *", Underscores}, TCalculatorOptions{}},
        {"second_equals_writes_nothing", "5 + 3 = =", {"5 +", "3 =", "002", "8.00 *", Underscores}},
        {"percent_completes_without_total", "200 + 10 % =", {"200 +", "10 %", "220.00 ="}},
        {"percent_apart_total", "200 + 10 % =", {"200 +", "10 %", "20.00 =", "001", "220.00 *", Underscores}, Apart},
        {"equals_repeats_operand", "5 + =", {"5 +", "5.00 =", "002", "10.00 *", Underscores}},
        {"repeated_operator_writes_operand", "2 + 3 + +", {"2 +", "3 +", "3.00 +"}},
        // Any operation key, = or % right after an operation key takes the operand again: the line shows it.
        {"operator_after_operator_writes_operand",
         "2 + 3 + - 1 =",
         {"2 +", "3 +", "3.00 -", "1 =", "004", "7.00 *", Underscores}},
        {"equals_after_operator_writes_operand", "2 + 3 + =", {"2 +", "3 +", "3.00 =", "003", "8.00 *", Underscores}},
        {"plus_after_times_writes_operand",
         "2 * 3 * + 1 =",
         {"2 *", "3 *", "3.00 +", "1 =", "002", "19.00 *", Underscores}},
        {"percent_after_operator_writes_operand", "200 + 10 + %", {"200 +", "10 +", "10.00 %"}},
        // After =, the shown value is taken and printed, and a repeated key takes that value again.
        {"repeat_after_equals_takes_the_shown_value",
         "10 / 3 = + + =",
         {"10 /", "3 =", "002", "3.33 *", Underscores, "3.33 +", "3.33 +", "3.33 =", "003", "9.99 *", Underscores}},
        {"equals_with_nothing_pending", "5 =", {"5 ="}},
        {"equals_after_clear_entry", "5 + CE =", {"5 +", "=", "002", "5.00 *", Underscores}},
        {"operator_after_total_takes_shown_value",
         "5 + 3 = * 2 =",
         {"5 +", "3 =", "002", "8.00 *", Underscores, "8.00 *", "2 =", "002", "16.00 *", Underscores}},
        {"product_count", "2 * 3 * 4 =", {"2 *", "3 *", "4 =", "003", "24.00 *", Underscores}},
        {"clear_writes_separator_once", "5 + C C", {"5 +", Underscores}},
        {"equals_first_writes_nothing", "= =", {}},
        {"failed_key_writes_nothing", "5 / 0 = + C", {"5 /", Underscores}},
        {"keys_without_lines", "4 Sqrt 1/x +/- MS M+ M- MC MR", {}},
        {"typed_entry_as_typed", "12.50 + 0. =", {"12.50 +", "0. =", "002", "12.50 *", Underscores}},
        {"comma_separator", "1,5 + 2 =", {"1,5 +", "2 =", "002", "3,50 *", Underscores}, DefaultCalculatorOptions, ','},
    };
    for (const TTapeCase& C : Cases) {
        SCOPED_TRACE(C.Name + ": " + C.Keys);
        TRecordingHost CaseHost;
        CaseHost.FSeparator = C.Separator;
        TRecordingTape CaseTape;
        TCalculatorCore CaseCore{CaseHost};
        CaseCore.SetTape(&CaseTape);
        // Options are set before the reset, as the decimals are in DisplayAfterKeys.
        CaseCore.SetOptions(C.Options);
        CaseCore.ClearCalculator();
        Type(CaseCore, C.Keys);
        EXPECT_EQ(WithoutPadding(CaseTape.Lines), C.Lines);
    }
}

TEST_F(CalculatorCoreTest, TapeExampleIsPaddedToTheWidth) {
    Type(Core, "5 + 3 =");
    // Entry and total lines are padded so their operator ends at column 20. The item count is not
    // padded, and the separator fills the width.
    const std::vector<std::string> Expected = {
        std::string(17, ' ') + "5 +",    std::string(17, ' ') + "3 =", "002",
        std::string(14, ' ') + "8.00 *", std::string(20, '_'),
    };
    EXPECT_EQ(Tape.Lines, Expected);
}

TEST_F(CalculatorCoreTest, SeparatorCharacterIsTheControls) {
    // The separator line uses the character set on the control. A C after an entry writes exactly
    // one such line.
    Core.SetTapeSeparatorChar('=');
    Type(Core, "5 C");
    ASSERT_EQ(Tape.Lines.size(), 1u);
    EXPECT_EQ(Tape.Lines.back(), std::string(20, '='));
}

TEST_F(CalculatorCoreTest, ClearTapeEmptiesLinesAndKeepsCalculation) {
    Type(Core, "5 + 3 = CT");
    // CT blanks all five lines of the sum but leaves the result, so 8 + 1 continues from it.
    EXPECT_EQ(Tape.Lines, std::vector<std::string>(5));
    EXPECT_EQ(Shown(Host.Display()), "8.00");
    Type(Core, "+ 1 =");
    EXPECT_EQ(Shown(Host.Display()), "9.00");
}

TEST_F(CalculatorCoreTest, ErrorStateBeepsOncePerPressAndClearLeavesIt) {
    Type(Core, "5 / 0 =");
    // The failing = beeps once.
    EXPECT_EQ(Host.FBeeps, 1);
    Type(Core, "+ - * = MR Sqrt");
    // Each of the six keys pressed in the error state beeps once: 1 + 6 = 7.
    EXPECT_EQ(Host.FBeeps, 7);
    EXPECT_EQ(Shown(Host.Display()), "******");
    Type(Core, "C");
    // C leaves the error without a beep and returns the engine to the ready, new-entry states.
    EXPECT_EQ(Host.FBeeps, 7);
    EXPECT_EQ(Shown(Host.Display()), "0");
    EXPECT_EQ(Core.Engine().States(), (TEngineStates{esReady, esNewEntry}));
}

TEST_F(CalculatorCoreTest, FailureKeepsEntryAndStack) {
    Type(Core, "5 / 0 =");
    // The failed division resets the entry to "0" but keeps 5 and the pending divide on the stack.
    // This is why 7 = afterwards gives 5 / 7.
    EXPECT_EQ(Core.EntryText(), "0");
    EXPECT_EQ(Core.Operand(), 0);
    EXPECT_EQ(Core.Engine().PeekValue(), 5);
    EXPECT_EQ(Core.Engine().PendingOp(), eoDivide);
}

TEST_F(CalculatorCoreTest, LoneMinusTakenBackLeavesEmptyEntry) {
    // Both ways of taking back a lone minus must end the same way: an empty entry, no pending
    // minus, no beep and no error.
    for (const char* Keys : {"CE +/- +/-", "CE +/- Back"}) {
        SCOPED_TRACE(Keys);
        Type(Core, "C");
        // Beeps are reset per sequence, so only the keys under test count.
        Host.FBeeps = 0;
        Type(Core, Keys);
        EXPECT_EQ(Core.EntryText(), "");
        EXPECT_FALSE(Core.PendingMinus());
        EXPECT_EQ(Host.FBeeps, 0);
        EXPECT_FALSE(Core.Engine().States().Contains(esError));
    }
}

TEST_F(CalculatorCoreTest, PercentResultGoesToMemory) {
    // The completed percent result 220 is added to memory. M- on the same result then brings the
    // memory back to 0.
    Type(Core, "200 + 10 % M+");
    EXPECT_EQ(Core.Engine().MemoryValue(), 220);
    Type(Core, "C 200 + 10 % M-");
    EXPECT_EQ(Core.Engine().MemoryValue(), 0);
    Core.SetOptions(TCalculatorOptions{coShowItemCount, coShowSeparatePercent});
    Type(Core, "C 200 + 10 % M+");
    // With the percent shown apart, the memory keys take the shown percentage 20 instead of the
    // result 220.
    EXPECT_EQ(Core.Engine().MemoryValue(), 20) << "apart, the shown percentage";
}

TEST_F(CalculatorCoreTest, MemoryStore) {
    struct TCase {
        const char* Keys;
        TExtended Memory;
    };
    // MS stores the full value, not the display: 1 / 3 stores 1/3 itself, not the shown 0.33. "12
    // Back" stores 1.
    for (const TCase& C : {TCase{"3 MS", 3}, TCase{"12 Back MS", 1}, TCase{"5 + 3 = MS", 8},
                           TCase{"1 / 3 = MS", 1.0_x / 3}, TCase{"16 Sqrt MS", 4}}) {
        SCOPED_TRACE(C.Keys);
        // The memory is zeroed and the calculator cleared before each case, since C alone keeps
        // the memory.
        Core.SetMemoryValue(0);
        Type(Core, "C");
        Type(Core, C.Keys);
        EXPECT_EQ(Core.Engine().MemoryValue(), C.Memory);
    }
}

TEST_F(CalculatorCoreTest, MemoryKeysUseTheMemory) {
    Core.SetMemoryValue(3);
    // With 3 in memory: 8 - MR = is 8 - 3 = 5. MR replaces the typed 2, so 5 + MR = is 8. M+ adds
    // the entry 3 to memory (3 + 3 = 6) and keeps it as the operand, so the result is 5.
    Type(Core, "8 - MR =");
    EXPECT_EQ(Shown(Host.Display()), "5.00");
    Type(Core, "5 + 2 MR =");
    EXPECT_EQ(Shown(Host.Display()), "8.00");
    Type(Core, "8 - 3 M+ =");
    EXPECT_EQ(Shown(Host.Display()), "5.00");
    EXPECT_EQ(Core.Engine().MemoryValue(), 6);
}

// A memory sum past the range is an error like any other: the memory is kept, not set to 0.
TEST_F(CalculatorCoreTest, MemoryOverflowShowsTheErrorAndKeepsTheMemory) {
    struct TCase {
        TExtended Memory;
        const char* Keys; // after C: the memory, or its negation, added to itself
        const char* Recalled;
    };
    // 1E4932 added to itself passes the largest extended value, about 1.19E4932. In the second
    // case the recalled -1E4932 is negated and then subtracted, giving -2E4932.
    for (const TCase& Case : {TCase{1E4932_x, "MR M+", "1E4932"}, TCase{-1E4932_x, "MR +/- M-", "-1E4932"}}) {
        SCOPED_TRACE(Case.Keys);
        Core.SetMemoryValue(Case.Memory);
        Type(Core, "C");
        // Only the beep of the failing memory key is counted.
        Host.FBeeps = 0;
        Type(Core, Case.Keys);
        EXPECT_EQ(Shown(Host.Display()), "******");
        EXPECT_EQ(Host.FBeeps, 1);
        EXPECT_EQ(Core.Engine().MemoryValue(), Case.Memory);
        Type(Core, "C MR");
        // Recalling shows the untouched memory, formatted as 1E4932.
        EXPECT_EQ(Shown(Host.Display()), Case.Recalled);
    }
}

TEST_F(CalculatorCoreTest, MemoryValueChangesReachTheHost) {
    // The memory is already 0 after the reset, so setting 0 notifies nothing.
    Core.SetMemoryValue(0);
    EXPECT_EQ(Host.FMemoryChanges, 0);
    Core.SetMemoryValue(2);
    // Setting the same value again does not count as a change, so the host sees one change for the
    // two calls.
    Core.SetMemoryValue(2);
    EXPECT_EQ(Host.FMemoryChanges, 1);
}

TEST_F(CalculatorCoreTest, KeysAreDrawnPressedAndReleased) {
    Host.FInvalidated.clear();
    Type(Core, "5");
    // A plain press redraws its key twice, pressed then released, and leaves no key pressed.
    EXPECT_EQ(Host.FInvalidated, (std::vector<TCalculatorButton>{cbtDigit5, cbtDigit5}));
    EXPECT_EQ(Core.PressedButton(), cbtNone);

    Host.FInvalidated.clear();
    Type(Core, "MS");
    // MS redraws MS, MR and MC, then MS again for its release.
    EXPECT_EQ(Host.FInvalidated,
              (std::vector<TCalculatorButton>{cbtMemoryStore, cbtMemoryRecall, cbtMemoryClear, cbtMemoryStore}));

    // Held down by the mouse on the focused control, the key stays pressed for the mouse to release.
    Host.FInvalidated.clear();
    Host.FFocus = true;
    Host.FMouseDown = true;
    // Only the press is drawn; the release is left to the mouse.
    Type(Core, "7");
    EXPECT_EQ(Host.FInvalidated, (std::vector<TCalculatorButton>{cbtDigit7}));
    EXPECT_EQ(Core.PressedButton(), cbtDigit7);
    Host.FInvalidated.clear();
    Type(Core, "8");
    EXPECT_TRUE(Host.FInvalidated.empty()) << "a key already drawn pressed is not replaced";
    // Although the second key is not drawn, it is still processed: 7 then 8 make 78.
    EXPECT_EQ(Shown(Host.Display()), "78");
}

TEST_F(CalculatorCoreTest, NoneKeyDrawsNothingButIsReported) {
    std::vector<TCalculatorButton> Reported;
    // The callback sees every processed key, including cbtNone.
    Core.SetOnButtonPressed([&](TCalculatorButton B) { Reported.push_back(B); });
    Host.FInvalidated.clear();
    Type(Core, "5 None");
    // None adds no redraw of its own; only the earlier 5 is drawn twice.
    EXPECT_EQ(Host.FInvalidated, (std::vector<TCalculatorButton>{cbtDigit5, cbtDigit5}));
    EXPECT_EQ(Core.LastButton(), cbtNone);
    EXPECT_EQ(Reported, (std::vector<TCalculatorButton>{cbtDigit5, cbtNone}));
}

TEST_F(CalculatorCoreTest, EqualsActingAsClearIsReportedAsClear) {
    std::vector<TCalculatorButton> Reported;
    Core.SetOnButtonPressed([&](TCalculatorButton B) { Reported.push_back(B); });
    // An = with nothing pending acts as clear and is reported as cbtClearAll, while = completing 5
    // is reported as cbtEquals.
    Type(Core, "= 5 =");
    EXPECT_EQ(Reported, (std::vector<TCalculatorButton>{cbtClearAll, cbtDigit5, cbtEquals}));
    EXPECT_EQ(Core.LastButton(), cbtEquals);
    Type(Core, "=");
    // A further = after the total clears again, so the last button becomes cbtClearAll.
    EXPECT_EQ(Core.LastButton(), cbtClearAll);
}

TEST_F(CalculatorCoreTest, NothingHappensWithoutWindow) {
    std::vector<TCalculatorButton> Reported;
    Core.SetOnButtonPressed([&](TCalculatorButton B) { Reported.push_back(B); });
    // Without a window, neither keys nor ClearCalculator do anything: nothing is reported, drawn,
    // shown or written.
    Host.FWindow = false;
    Host.FInvalidated.clear();
    const std::string Display = Host.Display();
    Type(Core, "5 + C");
    Core.ClearCalculator();
    EXPECT_TRUE(Reported.empty());
    EXPECT_TRUE(Host.FInvalidated.empty());
    EXPECT_EQ(Host.Display(), Display);
    EXPECT_EQ(Core.LastButton(), cbtNone);
    EXPECT_TRUE(Tape.Lines.empty());
}

TEST_F(CalculatorCoreTest, KeyValuesBeyondTheSetAreIgnored) {
    // ButtonCount is the first value past the keys, and 255 lies further out; neither changes the
    // last button or the display.
    Core.ProcessButton(static_cast<TCalculatorButton>(ButtonCount));
    Core.ProcessButton(static_cast<TCalculatorButton>(255));
    EXPECT_EQ(Core.LastButton(), cbtNone);
    EXPECT_EQ(Shown(Host.Display()), "0");
}

TEST_F(CalculatorCoreTest, CalculatesWithoutDisplayPanel) {
    // Without a display panel the calculation still runs and the tape is still written, but the
    // host's display text is not touched.
    Host.FDisplayWindow = false;
    const std::string Display = Host.Display();
    const int Changes = Host.FDisplayChanges;
    Type(Core, "5 + 3 =");
    EXPECT_EQ(Core.DisplayValue(), 8);
    // The entry text takes the formatted result even though nothing shows it.
    EXPECT_EQ(Core.EntryText(), "8.00");
    EXPECT_EQ(Host.Display(), Display);
    EXPECT_EQ(Host.FDisplayChanges, Changes);
    // The same five lines as a sum with a panel: two entries, the item count, the total and the
    // separator.
    EXPECT_EQ(Tape.Lines.size(), 5u);
}

TEST_F(CalculatorCoreTest, ResetPreparesTheTapeAndKeepsMemory) {
    // Taken after SetUp, so only the C press below is counted.
    const int Prepared = Tape.Prepared;
    Core.SetMemoryValue(4);
    Type(Core, "C");
    EXPECT_EQ(Tape.Prepared, Prepared + 1);
    EXPECT_EQ(Core.Engine().MemoryValue(), 4);
    EXPECT_EQ(Core.EntryText(), "0");
}

// An entry typed past the range of the extended type is an error that stands while the entry is typed on:
// digits and separators still go to it and fail again, each press beeping in the error state and again for its
// failure; only clearing the entry ends it. (The error of an operation keeps its mend: there the next digit
// starts a new entry, see DisplayAfterKeys.)
TEST_F(CalculatorCoreTest, OverflowingEntryKeepsItsError) {
    struct TCase {
        std::string Name;
        std::int32_t Decimals;
        std::string Keys; // after the digit that passed the range
        std::string Display;
        int Beeps;                 // after that digit's own
        std::string_view EntryEnd; // how the entry ends afterwards; empty: not looked at
    };
    const std::vector<TCase> Cases = {
        {"digits_fail_again", 2, "4 2", "******", 4, "999942"},
        {"separator_is_appended_and_fails", 2, ".", "******", 2, "99."},
        {"second_separator_changes_nothing", 2, ". 5 .", "******", 5, "99.5"},
        {"operation_keys_only_beep", 2, "+ 1 =", "******", 4, "991"},
        {"back_keeps_the_error", 2, "Back", "******", 2, "999"},
        {"change_sign_keeps_the_error", 2, "+/- 1", "******", 4, "991"},
        {"clear_ends_it", 2, "C 5 + 1 =", "6.00", 0, "6.00"},
        {"clear_entry_ends_it", 2, "CE 7 + 1 =", "8.00", 2, "8.00"},
        {"fixed_point_digits_fail_again", -2, "5 3", "******", 4, "99.53"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name + ": " + Case.Keys);
        TRecordingHost CaseHost;
        TRecordingTape CaseTape;
        TCalculatorCore CaseCore{CaseHost};
        CaseCore.SetTape(&CaseTape);
        CaseCore.SetDecimals(Case.Decimals);
        CaseCore.ClearCalculator();
        // 4,933 nines pass the largest extended value (about 1.19E4932); 4,935 in the fixed-point entry.
        const std::size_t InRange = Case.Decimals < 0 ? 4934 : 4932;
        Type(CaseCore, std::string(InRange, '9'));
        ASSERT_FALSE(CaseCore.Engine().States().Contains(esError));
        // This nine passes the range.
        Type(CaseCore, "9");
        ASSERT_EQ(Shown(CaseHost.Display()), "******");
        ASSERT_TRUE(CaseCore.EntryOverflowed());
        // The overflowing digit's own beep. Case.Beeps counts only the beeps after it.
        ASSERT_EQ(CaseHost.FBeeps, 1);
        // Snapshot of the tape, so any line written while the error stands shows up as growth.
        const std::size_t Lines = CaseTape.Lines.size();

        Type(CaseCore, Case.Keys);
        EXPECT_EQ(Shown(CaseHost.Display()), Case.Display);
        EXPECT_EQ(CaseCore.Engine().States().Contains(esError), Case.Display == "******");
        EXPECT_EQ(CaseHost.FBeeps - 1, Case.Beeps);
        // The entry must end as given, showing that keys still append to the overflowing text. The
        // message prints its last eight characters.
        EXPECT_TRUE(CaseCore.EntryText().ends_with(Case.EntryEnd))
            << "entry ends in \"" << CaseCore.EntryText().substr(CaseCore.EntryText().size() - 8) << "\"";
        if (Case.Display == "******") {
            // While the error stands, none of the keys may write a line.
            EXPECT_EQ(CaseTape.Lines.size(), Lines) << "nothing of the overflowing entry reaches the tape";
        }
    }
}

TEST_F(CalculatorCoreTest, FailuresOutsideTheArithmeticEndInTheErrorState) {
    // With the longest display set to 30, the 28 digits fit; the 29th fails and must end in the
    // error state with one beep instead of an exception.
    Host.FLongestDisplay = 30;
    Type(Core, "1234567890123456789012345678");
    EXPECT_EQ(Host.FBeeps, 0);
    EXPECT_NO_THROW(Type(Core, "9"));
    EXPECT_TRUE(Core.Engine().States().Contains(esError));
    EXPECT_EQ(Host.FBeeps, 1);
    // C clears this failure like any other error.
    Type(Core, "C 5");
    EXPECT_EQ(Shown(Host.Display()), "5");

    // An exception from the pressed-key callback is also caught and turned into the error state.
    Core.SetOnButtonPressed([](TCalculatorButton) { throw std::runtime_error("handler failed"); });
    EXPECT_NO_THROW(Type(Core, "+"));
    EXPECT_TRUE(Core.Engine().States().Contains(esError));
    // The key still counts as the last one pressed.
    EXPECT_EQ(Core.LastButton(), cbtPlus);
}

TEST_F(CalculatorCoreTest, LoadEntryTextDropsLeadingBlanks) {
    // Only leading blanks go: trailing ones stay ("  -3 " gives "-3 "), and an all-blank or empty
    // text gives an empty entry.
    const std::vector<std::pair<std::string, std::string>> Cases = {
        {"     12.50", "12.50"}, {"7", "7"}, {"   ", ""}, {"", ""}, {"  -3 ", "-3 "},
    };
    for (const auto& [Text, Entry] : Cases) {
        SCOPED_TRACE(Text);
        Core.LoadEntryText(Text);
        EXPECT_EQ(Core.EntryText(), Entry);
    }
}

TEST_F(CalculatorCoreTest, OnlyTheSumsTotalIsHandedOverAsATotal) {
    // "5.00 *" after "5 =" is the times key's entry line, though it reads like a total.
    Type(Core, "5 = * 3 =");
    // The lines are "5 =", "5.00 *", "3 =", "002", "15.00 *" and the separator.
    ASSERT_EQ(Tape.Lines.size(), 6u);
    EXPECT_EQ(Shown(Tape.Lines[1]), "5.00 *");
    EXPECT_EQ(Shown(Tape.Lines[4]), "15.00 *");
    // Of the two lines ending in "*", only index 4 was handed to AddTotal.
    EXPECT_EQ(Tape.Totals, std::vector<std::size_t>{4});
}

TEST_F(CalculatorCoreTest, RecalledEntryIsTakenByOperatorAfterEquals) {
    Type(Core, "1 + 1 =");
    // The loaded text becomes the entry after the total, so + takes 12.50: 12.50 + 1 = 13.50.
    Core.LoadEntryText("          12.50");
    Type(Core, "+ 1 =");
    EXPECT_EQ(Shown(Host.Display()), "13.50");
}

// The entry as typed against reading its whole text again: after every digit, separator and Back of long,
// random and edge entries, the operand is to the bit what the whole entry reads as, the display shows that
// entry (or the formatted zero, or the error text exactly when the whole entry passes the range).
TEST(CalculatorCoreEntryTest, EveryPrefixReadsAsItsWholeText) {
    struct TCase {
        std::string Name;
        std::int32_t Decimals;
        char Separator;
        std::string Keys; // digits, "." for the separator key, "b" for Back
    };
    // Edge entries: past the range, the digits of the largest value, long zero runs before a final
    // digit, a fraction below the smallest subnormal, a long fraction removed by Back, fixed-point
    // entries, and leading zeros.
    std::vector<TCase> Cases = {
        {"nines_past_the_range", 2, '.', std::string(4940, '9') + "bbb.5"},
        {"largest_value_digits", 2, '.',
         "118973149535723176502126385303097020516906332229462420044032373389173700552297"},
        {"zeros_after_the_point", 2, '.', "0." + std::string(5000, '0') + "1" + std::string(40, '0') + "7bbbb"},
        {"below_the_smallest_subnormal", 0, ',', "." + std::string(4950, '0') + "36451995318824746025"},
        {"long_fraction", 2, ',', "3." + std::string(3000, '3') + std::string(60, 'b')},
        {"fixed_point_entry", -2, '.', "5371" + std::string(3000, '7') + "bbbbbb"},
        {"fixed_point_past_the_range", -2, ',', std::string(4936, '9') + "b"},
        {"leading_zeros", 2, '.', "0000012.5bbbbb7"},
    };
    // A fixed seed makes every run repeat the same keys.
    std::mt19937 Random(11);
    for (int Round = 0; Round < 24; ++Round) {
        std::string Keys;
        // Rounds 0 to 15 type up to 200 keys, and rounds 16 to 23 up to 6,000.
        const auto Length = static_cast<std::size_t>(1 + Random() % (Round < 16 ? 200 : 6000));
        for (std::size_t I = 0; I < Length; ++I) {
            // About 3 % separators, 5 % Back, 22 % zeros, and the rest random digits, which can
            // also be zero.
            const auto Pick = Random() % 100;
            Keys += Pick < 3 ? '.' : Pick < 8 ? 'b' : Pick < 30 ? '0' : static_cast<char>('0' + Random() % 10);
        }
        // Every third round uses fixed-point entry at -2, and the separator alternates between "."
        // and ",".
        Cases.push_back({"random_" + std::to_string(Round), Round % 3 == 2 ? -2 : 2, Round % 2 == 0 ? '.' : ',', Keys});
    }
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TRecordingHost CaseHost;
        CaseHost.FSeparator = Case.Separator;
        TRecordingTape CaseTape;
        TCalculatorCore CaseCore{CaseHost};
        CaseCore.SetTape(&CaseTape);
        CaseCore.SetDecimals(Case.Decimals);
        CaseCore.ClearCalculator();
        for (std::size_t I = 0; I < Case.Keys.size(); ++I) {
            const char Key = Case.Keys[I];
            // "." presses the separator key and "b" presses Back; anything else is taken as a
            // digit.
            CaseCore.ProcessButton(Key == '.'   ? cbtPoint
                                   : Key == 'b' ? cbtBackspace
                                                : static_cast<TCalculatorButton>(cbtDigit0 + (Key - '0')));
            const std::string Entry(CaseCore.EntryText());
            bool Overflow = false;
            TExtended Whole = 0;
            try {
                // Back on a single digit empties the entry: the operand is then 0.
                Whole = Entry.empty() ? 0 : TextToNumber(Entry, Case.Separator);
            } catch (const ECalcError& Error) {
                // Overflow is the only failure accepted from reading the entry; any other fails
                // the test.
                ASSERT_EQ(Error.Failure(), TCalcFailure::Overflow) << "entry \"" << Entry.substr(0, 60) << "\"";
                Overflow = true;
            }
            const std::string Where =
                "after key " + std::to_string(I + 1) + ", entry of " + std::to_string(Entry.size()) + " characters";
            // The error state must match whether the whole entry text overflows, after each single
            // key.
            ASSERT_EQ(CaseCore.Engine().States().Contains(esError), Overflow) << Where;
            if (Overflow) {
                // In the error, the display is exactly the padded error text.
                ASSERT_EQ(CaseHost.Display(), PadDisplayText(ErrorText, CaseTape.Width)) << Where;
                continue;
            }
            const TExtended Operand = CaseCore.Operand();
            // Bits are compared instead of values so that differences == would hide, such as the
            // sign of a zero, are caught.
            ASSERT_EQ(Operand.Bits(), Whole.Bits()) << Where;
            // A zero typed without a separator is not shown as typed: it shows either formatted by
            // the decimals or as the bare "0" of the reset.
            if (Whole == 0 && Entry.find(Case.Separator) == std::string::npos) {
                // A zero without a separator is shown formatted, or as the reset left it (Back on it does nothing).
                const std::string& Display = CaseHost.Display();
                ASSERT_TRUE(Display ==
                                PadDisplayText(FormatDisplayNumber(0, Case.Decimals, Case.Separator), CaseTape.Width) ||
                            Display == PadDisplayText("0", CaseTape.Width))
                    << Where << ": \"" << Display << "\"";
                continue;
            }
            // Every other entry is shown exactly as typed, padded to the tape width.
            ASSERT_EQ(CaseHost.Display(), PadDisplayText(Entry, CaseTape.Width)) << Where;
        }
    }
}

TEST_F(CalculatorCoreTest, ItemCountOfLongRun) {
    std::string Keys;
    for (int I = 0; I < 1000; ++I) {
        // A thousand additions of 1.
        Keys += "1 + ";
    }
    Keys += "=";
    Type(Core, Keys);
    ASSERT_GE(Tape.Lines.size(), 4u);
    // The item count is third from the end, before the total and the separator. Here it counts
    // 1,001 entries, since = takes the last operand again.
    EXPECT_EQ(Tape.Lines[Tape.Lines.size() - 3], "1001");
    EXPECT_EQ(Shown(Host.Display()), "1001.00") << "= adds the last operand once more";
}

// The tape adds up: for random runs of digits, the four operation keys and =, working left to right through the
// printed entry lines (a number and its operator each) gives every printed total. A run is checked up to its first
// error display, after which the engine's stack no longer matches the paper.
TEST(CalculatorCoreTapeTest, PrintedEntriesGiveEachPrintedTotal) {
    // A fixed seed makes every run repeat the same keys.
    std::mt19937 Random(17);
    constexpr std::string_view Keys = "+-*/=";
    for (int Run = 0; Run < 3000; ++Run) {
        TRecordingHost Host;
        TRecordingTape Tape;
        TCalculatorCore Core{Host};
        Core.SetTape(&Tape);
        Core.ClearCalculator();
        std::string Typed;
        // Runs of 1 to 40 presses.
        const auto Length = 1 + Random() % 40;
        bool AfterNumber = false;
        // A run stops at its first error, since the failed key's lines never reach the paper.
        for (std::uint32_t Press = 0; Press < Length && !Core.Engine().States().Contains(esError); ++Press) {
            // One number between two other keys: an entry of more than 18 digits would print a repeated operand
            // rounded, as the display shows it, and the paper then holds fewer digits than the engine took.
            const auto Pick = AfterNumber ? 5 + Random() % 5 : Random() % 10;
            AfterNumber = Pick < 5;
            std::string Token;
            if (Pick < 5) {
                // Picks 0 and 1 type a single digit and picks 2 to 4 up to five digits, keeping
                // entries far below 18 digits.
                Token = std::to_string(Random() % (Pick < 2 ? 10U : 100000U));
            } else {
                // Picks 5 to 7 choose one of the four operations at random, and 8 and 9 press =.
                Token = std::string(1, Keys[Pick < 8 ? Random() % 4 : 4]);
            }
            Typed += Token + " ";
            Type(Core, Token);
        }
        if (Core.Engine().States().Contains(esError)) {
            // The lines of the key that failed never reached the paper; those before it are checked.
            Typed += "(error)";
        }
        SCOPED_TRACE(Typed);
        TExtended Sum;
        bool Started = false;
        char Pending = '\0';
        std::size_t Totals = 0;
        for (std::size_t I = 0; I < Tape.Lines.size(); ++I) {
            const std::string Line = Shown(Tape.Lines[I]);
            // A separator line ends a sum, so the next entry line starts a new one.
            if (Line.find_first_not_of('_') == std::string::npos) {
                Started = false;
                Pending = '\0';
                continue;
            }
            const std::size_t Blank = Line.rfind(' ');
            // Only the item count has no blank inside it once the padding is gone.
            if (Blank == std::string::npos) {
                continue; // the item count
            }
            const std::string Number = Line.substr(0, Blank);
            // Totals are recognised by the indices AddTotal recorded, not by their "*", which an
            // entry line can carry too.
            if (Totals < Tape.Totals.size() && Tape.Totals[Totals] == I) {
                ++Totals;
                ASSERT_TRUE(Started) << "line " << I;
                // The total must equal the sum worked out from the printed lines, formatted at the
                // default two places.
                EXPECT_EQ(FormatDisplayNumber(Sum, 2, '.'), Number) << "total on line " << I;
                continue;
            }
            // An entry line with no number stands for the value of a default-built TExtended.
            const TExtended Value = Number.empty() ? TExtended() : TextToNumber(Number, '.');
            const char Operator = Line.back();
            // With nothing pending, the line's number starts the sum.
            if (Pending == '\0') {
                Sum = Value;
                Started = true;
            } else if (Pending == '+') {
                Sum = Sum + Value;
            } else if (Pending == '-') {
                Sum = Sum - Value;
            } else if (Pending == '*') {
                Sum = Sum * Value;
            } else {
                Sum = Sum / Value;
            }
            // A "=" closes the chain, so the following entry line, such as the one after a total,
            // starts afresh.
            Pending = Operator == '=' ? '\0' : Operator;
        }
        // Every handed-over total must have been reached and checked.
        EXPECT_EQ(Totals, Tape.Totals.size());
    }
}

} // namespace
} // namespace numvane
