// SPDX-License-Identifier: MIT
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/decimal_marks.h"
#include "testing/machine_setup.h"
#include "testing/recording_host.h"

#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

// One case serves both the plain function and the machine: the input text, the locale's decimal
// separator and the expected result.
struct TMarksCase {
    const char* Name;
    std::string Text;
    char Separator;
    std::string Expected;
};

// In a run of digits and marks holding both a point and the locale separator, the last mark is
// kept as the decimal mark and the others are dropped: "1.2,3 4,5.6" gives "12,3 45.6". A run with
// one kind of mark only, a point locale, or a separator outside ASCII leaves the text unchanged.
TEST(DropGroupingMarksTest, TheLastMarkOfARunWithBothMarksIsTheDecimalMark) {
    const TMarksCase Cases[] = {
        {"comma_decimal", "1.234,56", ',', "1234,56"},
        {"point_decimal_in_comma_locale", "1,234.56", ',', "1234.56"},
        {"many_groups", "1.234.567,89", ',', "1234567,89"},
        {"mark_last_in_run", "1.234,", ',', "1234,"},
        {"mark_first_in_run", ",5.", ',', "5."},
        {"only_points_kept", "1.234.567", ',', "1.234.567"},
        {"only_commas_kept", "1,5,6", ',', "1,5,6"},
        {"runs_split_by_a_blank", "1.234 5,6", ',', "1.234 5,6"},
        {"runs_split_by_an_operator", "1.5+2,5=", ',', "1.5+2,5="},
        {"each_run_on_its_own", "1.2,3 4,5.6", ',', "12,3 45.6"},
        {"point_locale_unchanged", "1,234.56", '.', "1,234.56"},
        {"other_separator", "1.234'56", '\'', "1234'56"},
        {"utf8_bytes_break_runs",
         "1.2\xC2\xB7"
         "3,4",
         ',',
         "1.2\xC2\xB7"
         "3,4"},
        {"non_ascii_separator_unchanged",
         "1.2\xA0"
         "3",
         '\xA0',
         "1.2\xA0"
         "3"},
        {"empty", "", ',', ""},
    };
    for (const TMarksCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        EXPECT_EQ(DropGroupingMarks(Case.Text, Case.Separator), Case.Expected);
        const std::u32string Wide(Case.Text.begin(), Case.Text.end());
        // Cases holding the listed non-ASCII bytes are checked only with the byte overload, since
        // widening byte by byte does not give the same characters.
        if (Case.Text.find_first_of("\x80\xA0\xB7\xC2") == std::string::npos) {
            EXPECT_EQ(DropGroupingMarks(Wide, Case.Separator),
                      std::u32string(Case.Expected.begin(), Case.Expected.end()));
        }
    }
}

TEST(DropGroupingMarksTest, ALongRunIsReadInOnePass) {
    // A quadratic pass would take minutes here; the result shows the whole run was decided at once.
    std::string Text;
    for (int I = 0; I < 200000; ++I) {
        Text += "123.";
    }
    Text += "4,5";
    const std::string Result = DropGroupingMarks(Text, ',');
    // Every point of the 200000 groups is dropped and the final comma is kept: 3 digits per group
    // plus "4,5" give 600003 characters.
    EXPECT_EQ(Result.size(), 200000U * 3 + 3);
    EXPECT_EQ(Result.substr(Result.size() - 4), "34,5");
}

// The paste and window-text paths of a machine in a chosen locale.
class GroupingMarksMachineTest : public ::testing::Test {
protected:
    void SetUp() override { test::StartWithTape(Machine); }

    std::string Shown() const { return test::Unpadded(Host.Display()); }

    test::TRecordingHost Host;
    TMemoryClipboard Clipboard;
    TCalculatorMachine Machine{Host, Clipboard};
};

// Each text goes through both a paste and a window text. Both drop grouping marks first and then
// type, where a later decimal mark does nothing: "1.000 2,5" is split by the blank, so neither run
// changes, and the comma after 1,000 is ignored.
TEST_F(GroupingMarksMachineTest, PasteAndWindowTextReadTwoMarks) {
    const TMarksCase Cases[] = {
        {"comma_locale_comma_decimal", "1.234,56+1=", ',', "1235,56"},
        {"comma_locale_point_decimal", "1,234.56+1=", ',', "1235,56"},
        {"comma_locale_points_only_keep_todays_rule", "1.5+1=", ',', "2,50"},
        {"comma_locale_second_point_does_nothing", "1.2.3+0=", ',', "1,23"},
        {"comma_locale_runs_split_by_blank", "1.000 2,5", ',', "1,00025"},
        {"comma_locale_runs_split_by_operator", "1.000,5+2.5=", ',', "1003,00"},
        {"point_locale_commas_skipped", "1,234.56+1=", '.', "1235.56"},
        {"point_locale_point_then_comma", "1.234,56", '.', "1.23456"},
    };
    for (const TMarksCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        Host.FSeparator = Case.Separator;
        Clipboard.SetText(Case.Text);
        Machine.Paste();
        EXPECT_EQ(Shown(), Case.Expected) << "paste";
        // The window text takes the same characters, widened.
        Machine.SetText(std::u32string(Case.Text.begin(), Case.Text.end()));
        EXPECT_EQ(Shown(), Case.Expected) << "window text";
    }
}

TEST_F(GroupingMarksMachineTest, TypingKeyByKeyIsUnchanged) {
    // Single keys get no grouping pass, so the comma after 1.234 is a second decimal mark and does
    // nothing.
    Host.FSeparator = ',';
    for (const char32_t Character : std::u32string(U"1.234,56")) {
        Machine.Type(Character);
    }
    EXPECT_EQ(Shown(), "1,23456") << "the first mark typed is the decimal mark";
}

} // namespace
} // namespace numvane
