// SPDX-License-Identifier: MIT
#include "machine/calculator_machine.h"
#include "machine/clipboard.h"
#include "machine/headless_host.h"
#include "machine/tape_export.h"
#include "testing/machine_setup.h"

#include <gtest/gtest.h>
#include <string>

namespace numvane {
namespace {

// Each line splits into the amount before its last blank, the operator mark after it, and a kind
// name. Digits alone such as "002" make a count while "note" stays text. A separator gives one
// character of its line as mark, or none at width zero.
TEST(TapeExport, FieldsOfEachKindOfLine) {
    struct TCase {
        const char* Name;
        TTapeLineKind Kind;
        std::string Line;
        const char* Amount;
        const char* Mark;
        // Kind_ is named apart from the Kind field of the case.
        const char* Kind_;
    } const Cases[] = {
        {"entry", TTapeLineKind::Entry, "             12.50 +", "12.50", "+", "entry"},
        {"negative_entry", TTapeLineKind::Entry, "            -30.00 -", "-30.00", "-", "entry"},
        {"entry_after_clear_entry", TTapeLineKind::Entry, "                   =", "", "=", "entry"},
        {"too_long_for_its_field", TTapeLineKind::Entry, "123456789012345678901 *", "123456789012345678901", "*",
         "entry"},
        {"total", TTapeLineKind::Total, "              8.00 *", "8.00", "*", "total"},
        {"item_count", TTapeLineKind::Text, "002", "002", "", "count"},
        {"other_text", TTapeLineKind::Text, "note", "note", "", "text"},
        {"separator", TTapeLineKind::Separator, "____________________", "", "_", "separator"},
        {"separator_at_width_zero", TTapeLineKind::Separator, "", "", "", "separator"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TExportFields Fields = ExportFieldsOf(C.Kind, C.Line);
        EXPECT_EQ(Fields.Amount, C.Amount);
        EXPECT_EQ(Fields.Mark, C.Mark);
        EXPECT_EQ(Fields.Kind, C.Kind_);
    }
}

TEST(TapeExport, CsvQuotesAFieldWithACommaOrAQuote) {
    // The amount "12,50" holds a comma, so it is quoted; the leading blanks are not part of it.
    EXPECT_EQ(TapeCsvRecord(7, TTapeLineKind::Entry, "     12,50 +"), "7,\"12,50\",+,entry\n");
    // This separator's mark is one quote character; quoted, with the quote doubled, it becomes
    // four quotes, and the empty amount stays an empty field.
    EXPECT_EQ(TapeCsvRecord(8, TTapeLineKind::Separator, "\"\"\"\""), "8,,\"\"\"\",separator\n");
}

// A machine as the program runs it, its tape shown at 20 characters.
class TapeExportMachine : public ::testing::Test {
protected:
    void SetUp() override { test::StartWithTape(Machine); }
    void TypeAll(std::u32string_view Text) { test::TypeAll(Machine, Text); }

    // A comma-decimal host, so "1,5" below types one and a half.
    THeadlessHost Host{','};
    TMemoryClipboard Clipboard;
    TCalculatorMachine Machine{Host, Clipboard};
};

TEST_F(TapeExportMachine, TextAndCsvLeaveTheBlankPaperOut) {
    // Blank paper is no printed line: the text is empty and the CSV holds only its header.
    EXPECT_EQ(TapeAsText(Machine.Tape().Lines()), "");
    EXPECT_EQ(TapeAsCsv(Machine.Tape().Lines()), "line,amount,operator,kind\n");
    TypeAll(U"5*1,5=");
    EXPECT_EQ(TapeAsText(Machine.Tape().Lines()), std::string(17, ' ') + "5 *\n" + std::string(15, ' ') +
                                                      "1,5 =\n002\n" + std::string(14, ' ') + "7,50 *\n" +
                                                      std::string(20, '_') + "\n");
    // Records are numbered from 1 over printed lines only, and each amount with a comma is quoted.
    EXPECT_EQ(TapeAsCsv(Machine.Tape().Lines()), "line,amount,operator,kind\n"
                                                 "1,5,*,entry\n"
                                                 "2,\"1,5\",=,entry\n"
                                                 "3,002,,count\n"
                                                 "4,\"7,50\",*,total\n"
                                                 "5,,_,separator\n");
    // After the clear-tape key nothing is printed any more; new lines count from 1 again.
    Machine.Press(cbtClearTape);
    EXPECT_EQ(TapeAsText(Machine.Tape().Lines()), "");
    TypeAll(U"2+");
    EXPECT_EQ(TapeAsCsv(Machine.Tape().Lines()), "line,amount,operator,kind\n1,2,+,entry\n");
}

} // namespace
} // namespace numvane
