// SPDX-License-Identifier: MIT
#include "control/form_value.h"

#include <gtest/gtest.h>
#include <map>

namespace numvane {
namespace {

// Parses text the caller expects to be valid. EXPECT_TRUE does not stop the test, so a refused
// text is reported with the parser's reason and its Value, whatever the failed parse left in it,
// is still returned and checked.
TFormValue Parsed(std::string_view Text) {
    TFormValue Value;
    std::string Why;
    EXPECT_TRUE(ParseFormValue(Text, Value, Why)) << Text << ": " << Why;
    return Value;
}

// Each row gives the input, the expected kind and integer, the stored text, and what AsText writes
// back. Writing normalises: "$00FF0000" is read as 16711680 and written in decimal, "+7" keeps its
// sign in Text but is written as 7, and "#95" is written as the quoted '_' while "#9" stays a
// character code.
TEST(FormValueTest, ReadsEveryFormOfValueAndWritesItBackAsTheDescriptionDoes) {
    using TKind = TFormValue::TKind;
    const struct {
        const char* Text;
        TKind Kind;
        std::int64_t Integer;
        const char* Content; // the string's bytes or the identifier
        const char* Written;
    } Cases[] = {
        {"'  It''s'", TKind::String, 0, "  It's", "'  It''s'"},
        {"''", TKind::String, 0, "", "''"},
        {"#9", TKind::String, 0, "\t", "#9"},
        {"'a'#13#10'b'", TKind::String, 0, "a\r\nb", "'a'#13#10'b'"},
        {"#95", TKind::String, 0, "_", "'_'"},
        {"-16", TKind::Integer, -16, "-16", "-16"},
        {"+7", TKind::Integer, 7, "+7", "7"},
        {"$00FF0000", TKind::Integer, 0xFF0000, "$00FF0000", "16711680"},
        {"0x1f", TKind::Integer, 31, "0x1f", "31"},
        {"4294967295", TKind::Integer, 4294967295, "4294967295", "4294967295"},
        {"-2147483648", TKind::Integer, -2147483648LL, "-2147483648", "-2147483648"},
        {"clNavy", TKind::Identifier, 0, "clNavy", "clNavy"},
        {"[coShowTape,coShowItemCount]", TKind::Set, 0, "", "[coShowTape, coShowItemCount]"},
        {"[ ]", TKind::Set, 0, "", "[]"},
    };
    // Each case is parsed, compared field by field, then its written form is parsed again to check
    // that writing is stable.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        const TFormValue Value = Parsed(C.Text);
        EXPECT_EQ(Value.Kind, C.Kind);
        EXPECT_EQ(Value.Integer, C.Integer);
        // Set rows carry an empty Content that means nothing, so Text is only compared for the
        // other kinds.
        if (C.Kind != TKind::Set) {
            EXPECT_EQ(Value.Text, C.Content);
        }
        EXPECT_EQ(Value.AsText(), C.Written);
        // Parsing the written text and writing it again must give the same string; for example "[
        // ]" becomes "[]" and stays "[]".
        EXPECT_EQ(Parsed(Value.AsText()).AsText(), C.Written) << "what is written reads back the same";
    }
}

// Each row is a text that must be refused and a fragment that the reason must contain. The blank
// rows show that the parser does not trim. The range rows bracket what is accepted: 4294967296 is
// one above the largest accepted integer and -2147483649 one below the smallest.
TEST(FormValueTest, RefusesTextThatIsNotExactlyOneValue) {
    const struct {
        const char* Text;
        const char* Fragment;
    } Cases[] = {
        {"", "missing"},
        {" 1", "blanks"},
        {"1 ", "blanks"},
        {"'open", "not closed"},
        {"#", "character code is expected"},
        {"#256", "above 255"},
        {"'a' #9", "after the value"},
        {"$", "malformed"},
        {"0x", "malformed"},
        {"-$1", "malformed"},
        {"12px", "malformed"},
        {"$1FFFFFFFF", "out of range"},
        {"4294967296", "out of range"},
        {"-2147483649", "out of range"},
        {"[a,]", "set member"},
        {"[a b]", "',' or ']'"},
        {"1 2", "after the value"},
        {"@", "unexpected character"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Text);
        TFormValue Value;
        std::string Why;
        EXPECT_FALSE(ParseFormValue(C.Text, Value, Why));
        // Only a fragment is matched, so the rest of the reason's wording may change without
        // breaking these rows.
        EXPECT_NE(Why.find(C.Fragment), std::string::npos) << Why;
    }
}

// Names match without regard to ASCII case wherever a name is looked up; what is written back is the table's
// spelling, and string contents keep their case.
TEST(FormValueTest, NamesFollowOneCaseRuleAndAreWrittenInTheTablesSpelling) {
    // SameName folds ASCII case but still needs equal length, so a name never matches a longer
    // name that starts with it.
    EXPECT_TRUE(SameName("Font.Height", "font.HEIGHT"));
    EXPECT_FALSE(SameName("Font", "Fonts"));
    // The two byte strings differ only outside ASCII, so they must stay different names.
    EXPECT_FALSE(SameName("\xC3\xA9", "\xC3\x89")) << "only ASCII letters fold";

    TColor Color = 0;
    std::string Why;
    // Identifiers are looked up without regard to case, but ColorToText writes the spelling the
    // colour table holds.
    ASSERT_TRUE(ReadColor(Parsed("CLNAVY"), Color, Why)) << Why;
    EXPECT_EQ(Color, clNavy);
    EXPECT_EQ(ColorToText(Color), "clNavy");

    bool Flag = false;
    ASSERT_TRUE(ReadBoolean(Parsed("tRUE"), Flag, Why)) << Why;
    EXPECT_TRUE(Flag);

    TCalculatorOptions Options;
    // Member names are matched case-folded. The written set lists them in an order of its own, not
    // the order in which they were read.
    ASSERT_TRUE(ReadNames(Parsed("[COSHOWTAPE, coshowitemcount]"), CalculatorOptionNames, Options, Why)) << Why;
    EXPECT_EQ(NamesText(CalculatorOptionNames, Options), "[coShowItemCount, coShowTape]");

    TFormBorderStyle Border = TFormBorderStyle::bsNone;
    ASSERT_TRUE(ReadName(Parsed("BSDIALOG"), BorderStyleNames, Border, Why)) << Why;
    EXPECT_EQ(Border, TFormBorderStyle::bsDialog);

    std::string Text;
    ASSERT_TRUE(ReadString(Parsed("'MiXeD'"), Text, Why)) << Why;
    EXPECT_EQ(Text, "MiXeD");

    // With TNameLess as the comparator, lookups fold case. "Calculator" is only a prefix of a key
    // and is not found.
    const std::map<std::string, int, TNameLess> Objects = {{"Calculator1", 1}, {"PopupMenu1", 2}};
    EXPECT_EQ(Objects.count("calculator1"), 1u);
    EXPECT_EQ(Objects.count("POPUPMENU1"), 1u);
    EXPECT_EQ(Objects.count("Calculator"), 0u);
}

// Each reader checks the value's kind and range before it stores anything, so a refusal leaves the
// output as it was.
TEST(FormValueTest, ReadersRefuseOtherKindsAndRangesAndStoreNothingThen) {
    std::string Why;
    std::int32_t Number = 5;
    // 4294967295 parses as an Integer value but does not fit std::int32_t, so parsing accepts a
    // wider range than ReadInteger does.
    EXPECT_FALSE(ReadInteger(Parsed("4294967295"), Number, Why));
    EXPECT_NE(Why.find("out of range"), std::string::npos);
    // A quoted '2' is a String and is not turned into a number.
    EXPECT_FALSE(ReadInteger(Parsed("'2'"), Number, Why));
    EXPECT_NE(Why.find("integer is expected"), std::string::npos);
    EXPECT_EQ(Number, 5);

    char Character = 'x';
    // A character needs a one-character string. Neither 'ab' nor the bare identifier _ qualifies,
    // although '_' would.
    EXPECT_FALSE(ReadChar(Parsed("'ab'"), Character, Why));
    EXPECT_FALSE(ReadChar(Parsed("_"), Character, Why)) << "an identifier is not a string";
    EXPECT_EQ(Character, 'x');
    // #255, the highest code the parser accepts, reads back as the byte 255.
    ASSERT_TRUE(ReadChar(Parsed("#255"), Character, Why)) << Why;
    EXPECT_EQ(static_cast<unsigned char>(Character), 255u);

    std::string Text = "kept";
    EXPECT_FALSE(ReadString(Parsed("Arial"), Text, Why));
    EXPECT_NE(Why.find("quoted string"), std::string::npos);
    EXPECT_EQ(Text, "kept");

    TColor Color = clRed;
    EXPECT_FALSE(ReadColor(Parsed("[clRed]"), Color, Why));
    EXPECT_FALSE(ReadColor(Parsed("clPlaid"), Color, Why));
    EXPECT_EQ(Color, clRed);
    // A negative integer is accepted as a colour; this one reads as clWindow.
    ASSERT_TRUE(ReadColor(Parsed("-2147483643"), Color, Why)) << Why;
    EXPECT_EQ(Color, clWindow) << "negative numbers are the stored pattern of system colours";

    TCalculatorOptions Options{coShowTape};
    // One unknown member refuses the whole set, and the reason names that member.
    EXPECT_FALSE(ReadNames(Parsed("[coShowTape, coNoSuch]"), CalculatorOptionNames, Options, Why));
    EXPECT_NE(Why.find("coNoSuch"), std::string::npos);
    EXPECT_EQ(Options, TCalculatorOptions{coShowTape});
}

// Text made by CharText and StringText must read back through the readers to the value it came
// from, including a quote, a tab, NUL and a byte above 127.
TEST(FormValueTest, CharactersAndStringsWrittenReadBackTheSame) {
    for (const char Character : {'_', '=', '\'', ' ', '\t', '\0', static_cast<char>(200)}) {
        // The trace shows the byte as a number because several of these characters cannot be
        // printed.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(Character)));
        char Read = 0;
        std::string Why;
        ASSERT_TRUE(ReadChar(Parsed(CharText(Character)), Read, Why)) << CharText(Character) << ": " << Why;
        EXPECT_EQ(Read, Character);
    }
    // "''" is a string made of two quote characters, so writing it has to double each of them.
    for (const std::string_view Text : {"", "It's", "a\tb\r\n", "\xC3\xA9t\xC3\xA9", "''"}) {
        SCOPED_TRACE(Text);
        std::string Read;
        std::string Why;
        ASSERT_TRUE(ReadString(Parsed(StringText(Text)), Read, Why)) << StringText(Text) << ": " << Why;
        EXPECT_EQ(Read, Text);
    }
}

} // namespace
} // namespace numvane
