// SPDX-License-Identifier: MIT
#include "control/form_description.h"

#include <charconv>
#include <gtest/gtest.h>

namespace numvane {
namespace {

// Turns Value into decimal text without using any locale. Sixteen characters hold any int, whose
// longest form is 11 characters.
std::string Dec(int Value) {
    char Buffer[16];
    const auto Result = std::to_chars(Buffer, Buffer + sizeof Buffer, Value);
    return std::string(Buffer, Result.ptr);
}

TEST(FormDescriptionTest, ReadsNestedObjectsWithTheirValuesInOrder) {
    // The text covers a comment line, a blank line, a doubled quote, a CRLF ending, signed
    // numbers, sets, dotted names and nested objects.
    const char* Text = "# a comment\n"
                       "object F1: TF1\n"
                       "  Caption = '  It''s'\n"
                       "\n"
                       "  Font.Height = -11\n"
                       "  Left = +7\n"
                       "  Options = [coShowTape, coShowMemoryButtons]\n"
                       "  Font.Style = []\n"
                       "  Color = clBlack\r\n"
                       "  object Menu: TPopupMenu\n"
                       "    object Item: TMenuItem\n"
                       "      OnClick = Handler\n"
                       "    end\n"
                       "  end\n"
                       "  object Other: TImage\n"
                       "  end\n"
                       "end\n";
    TFormObject Root;
    TFormError Error;
    // Error.Text() is printed only when parsing fails.
    ASSERT_TRUE(ParseFormDescription(Text, Root, Error)) << Error.Text();

    EXPECT_EQ(Root.Name, "F1");
    EXPECT_EQ(Root.ClassName, "TF1");
    ASSERT_EQ(Root.Properties.size(), 6u);
    const auto& P = Root.Properties;
    EXPECT_EQ(P[0].Name, "Caption");
    EXPECT_EQ(P[0].Line, 3);
    EXPECT_EQ(P[0].Value.Kind, TFormValue::TKind::String);
    EXPECT_EQ(P[0].Value.Text, "  It's");
    // AsText rebuilds the quoted form, doubling the inner quote again. Likewise "+7" comes back as
    // plain "7".
    EXPECT_EQ(P[0].Value.AsText(), "'  It''s'");
    EXPECT_EQ(P[1].Name, "Font.Height");
    EXPECT_EQ(P[1].Line, 5);
    EXPECT_EQ(P[1].Value.Kind, TFormValue::TKind::Integer);
    EXPECT_EQ(P[1].Value.Integer, -11);
    EXPECT_EQ(P[2].Value.Integer, 7);
    EXPECT_EQ(P[2].Value.AsText(), "7");
    EXPECT_EQ(P[3].Value.Kind, TFormValue::TKind::Set);
    EXPECT_EQ(P[3].Value.Members, (std::vector<std::string>{"coShowTape", "coShowMemoryButtons"}));
    EXPECT_EQ(P[3].Value.AsText(), "[coShowTape, coShowMemoryButtons]");
    EXPECT_TRUE(P[4].Value.Members.empty());
    EXPECT_EQ(P[4].Value.AsText(), "[]");
    EXPECT_EQ(P[5].Value.Kind, TFormValue::TKind::Identifier);
    EXPECT_EQ(P[5].Value.Text, "clBlack");

    ASSERT_EQ(Root.Children.size(), 2u);
    EXPECT_EQ(Root.Children[0].Name, "Menu");
    EXPECT_EQ(Root.Children[0].Line, 10);
    ASSERT_EQ(Root.Children[0].Children.size(), 1u);
    EXPECT_EQ(Root.Children[0].Children[0].ClassName, "TMenuItem");
    EXPECT_EQ(Root.Children[0].Children[0].Properties[0].Value.Text, "Handler");
    EXPECT_EQ(Root.Children[1].Name, "Other");
}

TEST(FormDescriptionTest, RefusesBadSyntaxNamingTheLine) {
    struct Case {
        const char* Name;
        const char* Text;
        int Line;
        const char* Fragment;
    };
    const Case Cases[] = {
        {"empty", "", 0, "no object"},
        {"only comments", "# nothing\n\n", 0, "no object"},
        {"end missing", "object F1: TF1\n  Left = 1\n", 1, "'end' is missing"},
        {"inner end missing", "object F1: TF1\n  object A: TImage\nend\n", 1, "'end' is missing"},
        {"end without object", "end\n", 1, "without an object"},
        {"property outside", "Left = 1\n", 1, "outside an object"},
        {"text after the end", "object F1: TF1\nend\nobject F2: TF1\nend\n", 3, "after the end"},
        {"header without class", "object F1\nend\n", 1, "object Name: TClass"},
        {"header with extra", "object F1: TF1 x\nend\n", 1, "object Name: TClass"},
        {"end with extra", "object F1: TF1\nend now\n", 2, "follow 'end'"},
        {"no equals", "object F1: TF1\n  Left 1\nend\n", 2, "'=' is expected"},
        {"no value", "object F1: TF1\n  Left =\nend\n", 2, "value is missing"},
        {"unclosed string", "object F1: TF1\n  Caption = 'abc\nend\n", 2, "not closed"},
        {"tail after value", "object F1: TF1\n  Left = 1 2\nend\n", 2, "after the value"},
        {"number out of range", "object F1: TF1\n  Left = 99999999999\nend\n", 2, "out of range"},
        {"malformed number", "object F1: TF1\n  Left = 12px\nend\n", 2, "malformed number"},
        {"lone minus", "object F1: TF1\n  Left = -\nend\n", 2, "malformed number"},
        {"set not closed", "object F1: TF1\n  Options = [a, b\nend\n", 2, "',' or ']'"},
        {"set with a number", "object F1: TF1\n  Options = [1]\nend\n", 2, "set member"},
        {"dotted name cut", "object F1: TF1\n  Font. = 1\nend\n", 2, "property name"},
        {"stray character", "object F1: TF1\n  Left = @\nend\n", 2, "unexpected character"},
        {"property after child", "object F1: TF1\n  object A: TImage\n  end\n  Left = 1\nend\n", 4,
         "before the nested"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        TFormObject Root;
        TFormError Error;
        EXPECT_FALSE(ParseFormDescription(C.Text, Root, Error));
        EXPECT_EQ(Error.Line, C.Line);
        EXPECT_NE(Error.Message.find(C.Fragment), std::string::npos) << Error.Message;
        // The "line N: " prefix is checked only for errors tied to a line.
        if (C.Line > 0) {
            EXPECT_EQ(Error.Text().rfind("line " + Dec(C.Line) + ": ", 0), 0u) << Error.Text();
        }
    }
}

} // namespace
} // namespace numvane
