/*
 * Checks how the text of an action is cut up: the prefix before its colon, the semicolon that ends
 * it, and the stereotypes and link that follow the body. Each test loops over a table of inputs
 * and streams the input into the failure message, so a broken row names itself. Lengths and
 * semicolon positions are byte offsets into the string that was passed in.
 */
#include "diagram/plantuml/action_text.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

namespace pu = diagram::parser::plantuml;

TEST(ActionText, Suffix) {
    const struct {
        std::string_view text;
        bool found;
        std::vector<std::string_view> stereotypes;
        std::string_view link;
    } cases[] = {
        {"", true, {}, ""},
        {"  \t", true, {}, ""},
        {" <<a>> <<b>>[[t]] ", true, {"a", "b"}, "t"},
        {"<< spaced >>", true, {"spaced"}, ""},
        {"[[t]] x", false, {}, ""},
        {"x", false, {}, ""},
        {"<<a<b>>", false, {}, ""},
        {"<<>>", false, {}, ""},
        {"[[", false, {}, ""},
        {"[[t]", false, {}, ""},
    };
    for (const auto& c : cases) {
        const pu::ActionSuffix s = pu::parse_action_suffix(c.text);
        EXPECT_EQ(s.found, c.found) << c.text;
        EXPECT_EQ(s.stereotypes, c.stereotypes) << c.text;
        EXPECT_EQ(s.link, c.link) << c.text;
    }
    // The blank before the first stereotype is not counted: "Check stock" alone makes 11.
    EXPECT_EQ(pu::action_text_length("Check stock <<input>> [[target]]"), 11u);
    EXPECT_EQ(pu::action_text_length("plain"), 5u);
    std::string_view cursor = "<<a>> rest";
    EXPECT_EQ(pu::read_stereotype(cursor), "a");
    EXPECT_EQ(cursor, " rest");
    std::string_view open = "<<a";
    // A stereotype without its closing brackets leaves the cursor unmoved, so the same text can
    // still be read another way.
    EXPECT_FALSE(pu::read_stereotype(open));
    EXPECT_EQ(open, "<<a");
}

TEST(ActionText, Terminators) {
    const struct {
        std::string_view line;
        bool found;
        std::size_t semicolon;
    } cases[] = {
        {":Ship order; <<output>>", true, 11}, {":a;b", false, 0}, {":a;b;", true, 4},
        {":a; [[x]]\r", true, 2},              {"", false, 0},     {":a;;", true, 3},
    };
    for (const auto& c : cases) {
        const pu::ActionTerminator t = pu::find_action_terminator(c.line);
        EXPECT_EQ(t.found, c.found) << c.line;
        if (t.found) {
            EXPECT_EQ(t.semicolon, c.semicolon) << c.line;
            EXPECT_EQ(t.after, c.semicolon + 1) << c.line;
        }
    }
    const std::string_view text = ":first\n' comment;\nsecond;\n";
    // The semicolon on the comment line is passed over; the action ends at the one after "second",
    // six characters past the start of that word.
    const pu::ActionTerminator end = pu::find_action_end(text, 1);
    ASSERT_TRUE(end.found);
    EXPECT_EQ(end.semicolon, text.find("second;") + 6);
    EXPECT_FALSE(pu::find_action_end(":first\n@enduml\nsecond;", 1).found);
    EXPECT_TRUE(pu::find_action_end(":first\r\nx;", 1).found);
    // A start beyond the end of the text counts as not found.
    EXPECT_FALSE(pu::find_action_end(":first", 99).found);
    EXPECT_TRUE(pu::is_comment_line("  ' x"));
    EXPECT_FALSE(pu::is_comment_line("  "));
}

// The length runs up to the colon, blanks included: "<<input>> :Read;" gives 10, one more than
// without the blank. Without a colon after the prefix it is 0.
TEST(ActionText, Prefix) {
    const struct {
        std::string_view statement;
        std::size_t length;
    } cases[] = {
        {"#red:Check;", 4}, {"<<input>>:Read;", 9}, {"<<input>> :Read;", 10}, {"#FF0000:x;", 7}, {"#red:(A)", 0},
        {"#nocolour:x;", 0}, {":plain;", 0},       {"", 0},                  {"#red", 0},         {"<<a>> x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(pu::action_prefix_length(c.statement), c.length) << c.statement;
}

}  // namespace
