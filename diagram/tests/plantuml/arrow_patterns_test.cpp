/*
 * Covers the arrow matchers for PlantUML from the single forms up to whole statements: arrows with
 * direction words, strict and loose matching, very long runs, the family number of an arrow, and
 * finding the arrow in a line. The functions take a text and often a start offset, and report
 * failure through a zero length, a false flag or -1. The cases therefore check the values returned
 * on failure as well as the matches.
 */
#include "diagram/plantuml/arrow_patterns.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "diagram/plantuml/statement_tests.hpp"

namespace {

namespace pu = diagram::parser::plantuml;

TEST(ArrowPatterns, DirectionArrows) {
    const struct {
        std::string_view text;
        // The length covers the whole arrow, heads included, so "-up->>" gives 6. The word must be
        // a known direction and must be followed by another line character: "-x->" and "-up" both
        // give 0.
        std::size_t length;
    } cases[] = {{"-left->", 7}, {"-l->", 4}, {"-up->>", 6}, {"--down-", 7}, {"-x->", 0}, {"-up", 0}, {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(pu::direction_arrow_length(c.text, 0), c.length) << c.text;
}

TEST(ArrowPatterns, Matches) {
    const struct {
        std::string_view text;
        std::size_t pos;
        pu::ArrowMatchMode mode;
        bool found;
        std::string_view arrow;
        std::size_t length;
    } cases[] = {
        {"A -->B", 2, pu::ArrowMatchMode::strict, true, "-->", 3},
        {"--xy", 0, pu::ArrowMatchMode::strict, true, "--", 2},
        {"}|..|{", 0, pu::ArrowMatchMode::strict, true, "..", 6},
        {"}|--o{", 0, pu::ArrowMatchMode::strict, true, "--", 6},
        {"0-->", 0, pu::ArrowMatchMode::strict, true, "-->", 4},
        {"<|---", 0, pu::ArrowMatchMode::strict, true, "<|---", 5},
        // A run keeps the line character it starts with.
        {"-.->", 0, pu::ArrowMatchMode::loose, true, "-", 1},
        {"A ..->B", 2, pu::ArrowMatchMode::loose, true, "..", 2},
        {"x", 0, pu::ArrowMatchMode::strict, false, "", 0},
        {"a", 5, pu::ArrowMatchMode::loose, false, "", 0},
    };
    // Rows without a match are compared too, so a failed match must come back with empty text and
    // length 0. The row with position 5 in a one-character text requires a start past the end to
    // be handled as no match.
    for (const auto& c : cases) {
        const pu::ArrowMatch m = pu::match_arrow(c.text, c.pos, c.mode);
        EXPECT_EQ(m.found, c.found) << c.text;
        EXPECT_EQ(m.text, c.arrow) << c.text;
        EXPECT_EQ(m.length, c.length) << c.text;
    }
    // In "}|--o{" the two ends carry different markers, so swapping left and right would show up
    // here.
    const pu::ArrowMatch crow = pu::match_arrow("}|--o{", 0, pu::ArrowMatchMode::strict);
    EXPECT_EQ(crow.left_cardinality, diagram::CrowFoot::OneOrMore);
    EXPECT_EQ(crow.right_cardinality, diagram::CrowFoot::ZeroOrMore);
    EXPECT_TRUE(pu::match_arrow("0-->", 0, pu::ArrowMatchMode::strict).circle_before);
    EXPECT_TRUE(pu::has_arrow_at("-[#red]->", 0));
    EXPECT_FALSE(pu::has_arrow_at("abc", 0));
}

// Long runs: each form still takes the whole run, whatever runs the forms
// before it measured at the same position.
TEST(ArrowPatterns, LongRuns) {
    const std::string dashes(5000, '-');
    const std::string dots(5000, '.');
    // The arrow column is the size of the matched text and the length column is what the match
    // consumes. For "}|", 5000 dashes and "o{" these are 5000 and 5004, since the markers count
    // only in the length. With dots followed by dashes the match stops where the character
    // changes: "<" plus 5000 dots is 5001.
    const struct {
        std::string text;
        pu::ArrowMatchMode mode;
        std::size_t arrow;
        std::size_t length;
    } cases[] = {
        {dashes + ">", pu::ArrowMatchMode::strict, 5001, 5001},
        {"<|" + dashes, pu::ArrowMatchMode::strict, 5002, 5002},
        {"}|" + dashes + "o{", pu::ArrowMatchMode::strict, 5000, 5004},
        {"0" + dashes + ">", pu::ArrowMatchMode::strict, 5001, 5002},
        {dots + "|>", pu::ArrowMatchMode::strict, 5002, 5002},
        {"<" + dots + dashes + ">", pu::ArrowMatchMode::loose, 5001, 5001},
        {"*" + dashes + "*", pu::ArrowMatchMode::loose, 5002, 5002},
        {"*" + dashes + "o", pu::ArrowMatchMode::loose, 5001, 5001},  // no "*--o" form
        {dashes, pu::ArrowMatchMode::strict, 5000, 5000},
    };
    for (const auto& c : cases) {
        const pu::ArrowMatch m = pu::match_arrow(c.text, 0, c.mode);
        // The output shows just the first eight characters, as a full row would print thousands.
        ASSERT_TRUE(m.found) << c.text.substr(0, 8);
        EXPECT_EQ(m.text.size(), c.arrow) << c.text.substr(0, 8);
        EXPECT_EQ(m.length, c.length) << c.text.substr(0, 8);
    }
    EXPECT_EQ(pu::longest_basic_arrow(dashes + ">>", 0, 2, false), 5002u);
    EXPECT_EQ(pu::longest_relation_arrow_loose("x" + dots + ">", 0), 5002u);
    // A closing "x" is not taken as a head by this matcher, so the result is the leading "x" plus
    // 5000 dots.
    EXPECT_EQ(pu::longest_relation_arrow_loose("x" + dots + "x", 0), 5001u);
}

TEST(ArrowPatterns, Families) {
    const struct {
        std::string_view arrow;
        // The family depends on the whole arrow and on the side of the marker, not on the marker
        // alone: "x--" is 2 but "..x" is 1, and "o-->" is 2 but "*-->" is 1. Plain lines and
        // simple heads are 0.
        int family;
    } cases[] = {{"-->", 0}, {"..>", 0}, {"<|--", 1}, {"o-->", 2}, {"<|---", 1}, {"}o--||", 1},
                 {"x--", 2}, {"..x", 1}, {"<<..>>", 1}, {"*-->", 1}, {"--", 0}};
    for (const auto& c : cases) EXPECT_EQ(pu::classify_relation_arrow(c.arrow), c.family) << c.arrow;
}

TEST(StatementArrows, NamesPositionsAndLinks) {
    EXPECT_EQ(pu::leading_name_end("A-->B"), 1);
    EXPECT_EQ(pu::leading_name_end("A B"), 1);
    EXPECT_EQ(pu::leading_name_end("Abc"), -1);
    EXPECT_EQ(pu::leading_name_end("-->B"), -1);
    EXPECT_EQ(pu::link_arrow_position("A \"1\" *-- B"), 6);
    EXPECT_EQ(pu::link_arrow_position("\"x y\" --> B"), 6);
    EXPECT_EQ(pu::link_arrow_position("\"open"), -1);
    const struct {
        std::string_view line;
        bool found;
        std::string_view arrow;
        std::size_t start;
    } cases[] = {
        {"A --> B", true, "-->", 2},
        {"A -up-> B", false, "", 0},
        {"A-->B", true, "-->", 1},
        {"\"a-->b\" --> c", true, "-->", 8},
        {"A --o B", true, "--o", 2},
        {"A", false, "", 0},
    };
    for (const auto& c : cases) {
        const pu::LinkArrowSpan span = pu::find_link_arrow(c.line);
        EXPECT_EQ(span.found, c.found) << c.line;
        EXPECT_EQ(span.text, c.arrow) << c.line;
        // The start has a meaning only for a found arrow; the text is compared in both cases and
        // must be empty when nothing is found.
        if (span.found) {
            EXPECT_EQ(span.start, c.start) << c.line;
        }
    }
    EXPECT_TRUE(diagram::plantuml::is_sequence_message("Alice -> Bob"));
    // A quoted label may stand between the sender and the arrow. The sender itself is required, so
    // "-> A" is no message.
    EXPECT_TRUE(diagram::plantuml::is_sequence_message("\"A B\" \"lbl\" -> Bob"));
    EXPECT_FALSE(diagram::plantuml::is_sequence_message("note left of A"));
    EXPECT_FALSE(diagram::plantuml::is_sequence_message("-> A"));
    EXPECT_EQ(diagram::plantuml::link_arrow_length("-->", 0), 3u);
    // An offset equal to the text size is allowed and gives length 0.
    EXPECT_EQ(diagram::plantuml::link_arrow_length("-->", 3), 0u);
}

}  // namespace
