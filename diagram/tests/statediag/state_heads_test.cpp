/*
 * Pins down the small lexers for state diagram text: state heads, class and style arguments,
 * comments, direction phrases, names and display text. Most tests are tables of input and expected
 * result, and the input is printed on failure to identify the row. Several functions take a flag
 * saying whether the text lies in a composite body, and the same text can then lex differently.
 * Offsets and lengths are counted from the start of the given text.
 */
#include "diagram/statediag/state_heads.hpp"

#include "diagram/mermaid/markdown_label_canonical.hpp"
#include "diagram/text/label_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::statediag {
namespace {

// Trailing fields may be left out of a row: marker then defaults to empty, which is still
// compared, while end defaults to npos, which skips its check. The marker view does not own its
// characters, so rows must use text that outlives them, such as string literals.
struct HeadCase {
    std::string text;
    bool in_body;
    StateHeadKind kind;
    std::string name;
    std::string_view marker = {};
    std::size_t end = std::string::npos;  // npos: not checked
};

// Each row of the table becomes a separate test, so one failing shape does not hide the others.
class StateHeadShapes : public ::testing::TestWithParam<HeadCase> {};

TEST_P(StateHeadShapes, ShapeNameAndEnd) {
    const HeadCase& c = GetParam();
    const StateHead head = lex_state_head(c.text, c.in_body);
    EXPECT_EQ(head.kind, c.kind) << c.text;
    EXPECT_EQ(head.name, c.name) << c.text;
    EXPECT_EQ(head.marker_kind, c.marker) << c.text;
    if (c.end != std::string::npos) {
        EXPECT_EQ(head.end, c.end) << c.text;
    }
}

// The end offset stops before an opening brace or a carriage return: "foo Outer{" has its brace at
// index 9 and ends at 9, while "Idle\r" ends at 4. A marker is included, so "Split <<fork>>" ends
// at its full length of 14. Only the last of two markers is taken, and the earlier one stays in
// the name. A direction is recognised only in a body; elsewhere "direction" is an ordinary name.
// After a quoted description, "as" needs whitespace on both sides: `"d" as` gives Nothing, but one
// more space gives Described with an empty name.
INSTANTIATE_TEST_SUITE_P(
    Table, StateHeadShapes,
    ::testing::Values(HeadCase{"Idle", false, StateHeadKind::Words, "Idle", {}, 4},
                      HeadCase{"Idle\r", false, StateHeadKind::Words, "Idle", {}, 4},
                      HeadCase{"Split <<fork>>", false, StateHeadKind::Marker, "Split", "fork", 14},
                      HeadCase{"SPLIT <<FORK>>", false, StateHeadKind::Marker, "SPLIT", "fork", 14},
                      HeadCase{"c [[choice]]", false, StateHeadKind::Marker, "c", "choice", 12},
                      HeadCase{"<<fork>>", false, StateHeadKind::Nothing, ""},
                      HeadCase{"a [[choice]] <<fork>>", false, StateHeadKind::Marker, "a [[choice]]", "fork"},
                      HeadCase{"direction LR", true, StateHeadKind::Direction, ""},
                      HeadCase{"direction LR", false, StateHeadKind::Words, "direction"},
                      HeadCase{"\"Waiting for input\" as Wait", false, StateHeadKind::Described, "Wait"},
                      HeadCase{"\"Waiting\" as Wait {", false, StateHeadKind::Described, "Wait", {}, 18},
                      HeadCase{"\"d\" as W : x {", false, StateHeadKind::Described, "W : x"},
                      HeadCase{"\"d\"asWait", false, StateHeadKind::Nothing, ""},
                      HeadCase{"\"d\" as", false, StateHeadKind::Nothing, ""},
                      HeadCase{"\"d\" as ", false, StateHeadKind::Described, ""},
                      HeadCase{"\"unclosed as X", false, StateHeadKind::Nothing, ""},
                      HeadCase{"Outer {", false, StateHeadKind::CompositeOpen, "Outer", {}, 6},
                      HeadCase{"foo Outer{", false, StateHeadKind::CompositeOpen, "Outer", {}, 9},
                      HeadCase{"{", false, StateHeadKind::Nothing, ""},
                      HeadCase{"A as B", false, StateHeadKind::Nothing, ""},
                      HeadCase{"A as", false, StateHeadKind::Words, "A"},
                      HeadCase{"A #x {", false, StateHeadKind::Words, "A"},
                      HeadCase{"A \"q\"", false, StateHeadKind::Nothing, ""},
                      HeadCase{"", false, StateHeadKind::Nothing, "", {}, 0},
                      HeadCase{"\r", false, StateHeadKind::Nothing, "", {}, 0}));

TEST(StateHead, DescribedLabelDirectionAndExtraFlags) {
    const StateHead labelled = lex_state_head("\"Waiting\" as Wait : busy", false);
    ASSERT_TRUE(labelled.label.has_value());
    EXPECT_EQ(*labelled.label, "busy");
    EXPECT_EQ(labelled.description, "Waiting");
    EXPECT_FALSE(labelled.has_extra);
    // The description loses its outer spaces. Of two labels the first is kept, and the second is
    // reported only through has_extra.
    const StateHead twice = lex_state_head("\" d \" as W : one : two", false);
    EXPECT_EQ(twice.description, "d");
    EXPECT_EQ(twice.label, std::optional<std::string>("one"));
    EXPECT_TRUE(twice.has_extra);

    // The name is the word next to the brace, so "foo" in front of it counts as extra.
    const StateHead braced = lex_state_head("foo Outer {", false);
    EXPECT_TRUE(braced.has_extra);
    EXPECT_FALSE(lex_state_head("Outer {", false).has_extra);

    const StateHead exact = lex_state_head("direction LR", true);
    EXPECT_EQ(exact.direction, Direction::left_right);
    EXPECT_TRUE(exact.direction_exact);
    // A leading word does not stop the direction from being found, but it clears direction_exact.
    // The direction name matches in lower case too.
    const StateHead loose = lex_state_head("x direction tb", true);
    EXPECT_EQ(loose.direction, Direction::top_bottom);
    EXPECT_FALSE(loose.direction_exact);
}

TEST(StateArguments, ClassSplitsIdsAndWords) {
    // Whitespace after a comma continues the id list, but whitespace before one ends it. So "A, B"
    // gives two ids, and ",C" is left as a word with its comma.
    const auto a = split_class_arguments("A, B ,C done");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a->words, (std::vector<std::string>{",C", "done"}));
    const auto b = split_class_arguments("A,B");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(b->words.empty());
    const auto c = split_class_arguments("A,B hot");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->words, (std::vector<std::string>{"hot"}));
    // The list must open with an id, so a leading comma or empty input gives no result at all.
    EXPECT_FALSE(split_class_arguments(",A x"));
    EXPECT_FALSE(split_class_arguments(""));
}

TEST(StateArguments, StyleSplitsIdsAndDeclarations) {
    // The first space after the ids ends the list, so the comma between the two declarations stays
    // in rest.
    const auto a = split_style_arguments("A,B fill:#f00,stroke:#333");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(a->rest, "fill:#f00,stroke:#333");
    // The empty entry between two commas is dropped, and rest is trimmed at both ends.
    const auto b = split_style_arguments("A,,B  x ");
    ASSERT_TRUE(b);
    EXPECT_EQ(b->ids, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(b->rest, "x");
    // Rejected in turn: an id with no declarations, an id containing a hyphen, empty text, and
    // text that starts with a space.
    for (const char* bad : {"A", "A-1 fill:red", "", " A x"}) EXPECT_FALSE(split_style_arguments(bad)) << bad;
}

TEST(StateComments, StartsByPositionAndDepth) {
    // The wanted pair is the body offset, then the length of the whole comment including its
    // marker.
    struct Case {
        std::string text;
        bool in_body;
        std::optional<std::pair<std::size_t, std::size_t>> want;
    };
    // "%% note" has a two-character marker and length 7. In "a%%b" the comment starts at the "a"
    // itself, so the body offset is 0. The length stops before a newline, as "#x\nnext" gives 2. A
    // single "%" opens a comment only outside a body, and a closing brace in front of "%%"
    // prevents one.
    const std::vector<Case> cases = {
        {"%% note", false, std::pair<std::size_t, std::size_t>{2, 7}},
        {"a%%b", false, std::pair<std::size_t, std::size_t>{0, 4}},
        {"#x", true, std::pair<std::size_t, std::size_t>{1, 2}},
        {"#x\nnext", false, std::pair<std::size_t, std::size_t>{1, 2}},
        {"%x", false, std::pair<std::size_t, std::size_t>{1, 2}},
        {"%x", true, std::nullopt},
        {"}%%", false, std::nullopt},
        {"ab", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto got = comment_start_at(c.text, 0, c.in_body);
        // A mismatch ends the test here, so c.want is dereferenced below only when it holds a
        // value.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->body_offset, c.want->first) << c.text;
            EXPECT_EQ(got->length, c.want->second) << c.text;
        }
    }
}

TEST(StateDirectionPhrase, FindsNamesInTableOrder) {
    struct Case {
        std::string text;
        std::optional<Direction> direction;
        bool exact;
    };
    // Exact means that nothing but whitespace surrounds the phrase; even a trailing semicolon
    // clears it. Letter case is ignored, and a tab may separate the words, but some whitespace is
    // required. In the last row bt wins over an rl that stands before it, since names are tried in
    // a fixed order. The exact value of rows without a direction is never read.
    const std::vector<Case> cases = {
        {"direction LR", Direction::left_right, true},
        {"  Direction\tbt  ", Direction::bottom_top, true},
        {"direction RL;", Direction::right_left, false},
        {"A --> B : direction TB", Direction::top_bottom, false},
        {"directionLR", std::nullopt, false},
        {"direction", std::nullopt, false},
        {"direction up", std::nullopt, false},
        // tb is tried before lr whatever their positions
        {"direction lr direction tb", Direction::top_bottom, false},
        {"direction rl x direction bt y direction rl", Direction::bottom_top, false},
    };
    for (const Case& c : cases) {
        const auto got = find_direction_phrase(c.text);
        ASSERT_EQ(got.has_value(), c.direction.has_value()) << c.text;
        if (got) {
            EXPECT_EQ(got->direction, *c.direction) << c.text;
            EXPECT_EQ(got->exact, c.exact) << c.text;
        }
    }
}

TEST(StateNameTests, IdentifiersKeywordsAndLinkWords) {
    EXPECT_TRUE(is_identifier("hot_1"));
    EXPECT_FALSE(is_identifier(""));
    EXPECT_FALSE(is_identifier("a-b"));
    // Keywords match regardless of letter case, and the answer depends on the second argument as
    // well as the word.
    EXPECT_TRUE(is_state_keyword("ClassDef", true));
    EXPECT_FALSE(is_state_keyword("scale", true));
    EXPECT_TRUE(is_state_keyword("stateDiagram", false));
    // The keyword must be a whole word at the start: "HREF x" matches, while "clicked" does not,
    // although it begins with "click".
    EXPECT_TRUE(starts_with_link_keyword("click"));
    EXPECT_TRUE(starts_with_link_keyword("HREF x"));
    EXPECT_FALSE(starts_with_link_keyword("clicked"));
    EXPECT_FALSE(starts_with_link_keyword("defaults"));
    EXPECT_EQ(trim_space(" \t\na b\r\n"), "a b");
}

TEST(StateDisplayText, DecodesByMode) {
    EXPECT_EQ(decode_state_text("a&amp;b", true), "a&b");
    EXPECT_EQ(decode_state_text("plain", false), "plain");
    // For both modes decode_state_text must agree with the full decoder: html label decoding when
    // the flag is true, markdown unescaping when it is false. The ids contain underscores,
    // asterisks and a character code, so a shortcut for simple ids that treated these differently
    // would fail here.
    for (const char* id : {"a_b_c", "S12__x", "_lead", "tail_", "a*b*", "x#38;y"}) {
        for (bool decoded : {false, true}) {
            const std::string fast = decode_state_text(id, decoded);
            const std::string full = decoded ? decode_label_text(id, LabelTextMode::html)
                                             : mermaid::unescape_label_text(id, LabelTextMode::markdown).text;
            EXPECT_EQ(fast, full) << id;
        }
    }
}

}  // namespace
}  // namespace diagram::statediag
