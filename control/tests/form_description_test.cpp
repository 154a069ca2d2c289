#include "control/form_description.h"

#include <charconv>
#include <gtest/gtest.h>

namespace numvane {
namespace {

std::string Dec(int Value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value);
    return std::string(buffer, result.ptr);
}

TEST(FormDescriptionTest, ReadsNestedObjectsWithTheirValuesInOrder) {
    const char* text = "# a comment\n"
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
    TFormObject root;
    TFormError error;
    ASSERT_TRUE(ParseFormDescription(text, root, error)) << error.Text();

    EXPECT_EQ(root.Name, "F1");
    EXPECT_EQ(root.ClassName, "TF1");
    ASSERT_EQ(root.Properties.size(), 6u);
    const auto& p = root.Properties;
    EXPECT_EQ(p[0].Name, "Caption");
    EXPECT_EQ(p[0].Line, 3);
    EXPECT_EQ(p[0].Value.Kind, TFormValue::TKind::String);
    EXPECT_EQ(p[0].Value.Text, "  It's");
    EXPECT_EQ(p[0].Value.AsText(), "'  It''s'");
    EXPECT_EQ(p[1].Name, "Font.Height");
    EXPECT_EQ(p[1].Line, 5);
    EXPECT_EQ(p[1].Value.Kind, TFormValue::TKind::Integer);
    EXPECT_EQ(p[1].Value.Integer, -11);
    EXPECT_EQ(p[2].Value.Integer, 7);
    EXPECT_EQ(p[2].Value.AsText(), "7");
    EXPECT_EQ(p[3].Value.Kind, TFormValue::TKind::Set);
    EXPECT_EQ(p[3].Value.Members, (std::vector<std::string>{"coShowTape", "coShowMemoryButtons"}));
    EXPECT_EQ(p[3].Value.AsText(), "[coShowTape, coShowMemoryButtons]");
    EXPECT_TRUE(p[4].Value.Members.empty());
    EXPECT_EQ(p[4].Value.AsText(), "[]");
    EXPECT_EQ(p[5].Value.Kind, TFormValue::TKind::Identifier);
    EXPECT_EQ(p[5].Value.Text, "clBlack");

    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].Name, "Menu");
    EXPECT_EQ(root.Children[0].Line, 10);
    ASSERT_EQ(root.Children[0].Children.size(), 1u);
    EXPECT_EQ(root.Children[0].Children[0].ClassName, "TMenuItem");
    EXPECT_EQ(root.Children[0].Children[0].Properties[0].Value.Text, "Handler");
    EXPECT_EQ(root.Children[1].Name, "Other");
}

TEST(FormDescriptionTest, RefusesBadSyntaxNamingTheLine) {
    struct Case {
        const char* Name;
        const char* Text;
        int Line;
        const char* Fragment;
    };
    const Case cases[] = {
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFormObject root;
        TFormError error;
        EXPECT_FALSE(ParseFormDescription(c.Text, root, error));
        EXPECT_EQ(error.Line, c.Line);
        EXPECT_NE(error.Message.find(c.Fragment), std::string::npos) << error.Message;
        if (c.Line > 0) {
            EXPECT_EQ(error.Text().rfind("line " + Dec(c.Line) + ": ", 0), 0u) << error.Text();
        }
    }
}

} // namespace
} // namespace numvane
