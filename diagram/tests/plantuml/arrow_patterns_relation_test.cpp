/*
 * Pins down how relation arrows are recognised at a given position and then located in a whole
 * statement line. One group of tests calls the matcher directly in strict and loose mode; the
 * others check the steps around it, from the end of the leading name, past blanks and a quoted
 * label, to the span of the link arrow. Positions are zero-based offsets, and -1 means there is
 * none.
 */
#include "diagram/plantuml/arrow_patterns.hpp"
#include "diagram/plantuml/statement_tests.hpp"

#include <gtest/gtest.h>

#include <string>

namespace diagram::parser::plantuml {
namespace {

// "arrow text, left marker, right marker, circles, length" of a match.
std::string describe(const ArrowMatch& m) {
    // Flags are appended in a fixed order and only when set, so one string comparison also catches
    // a flag that should be absent.
    if (!m.found) return "none";
    std::string out(m.text);
    if (m.has_left_cardinality) out += " left=" + std::to_string(static_cast<int>(m.left_cardinality));
    if (m.has_right_cardinality) out += " right=" + std::to_string(static_cast<int>(m.right_cardinality));
    if (m.circle_before) out += " circle-before";
    if (m.circle_after) out += " circle-after";
    if (m.dotted) out += " dotted";
    return out + " " + std::to_string(m.length);
}

TEST(ArrowPatternsForRelations, MatchArrow) {
    using M = ArrowMatchMode;
    struct Case {
        std::string_view text;
        std::size_t pos;
        M mode;
        std::string expected;
    };
    // The text leaves out crow's foot markers and circles, while the length counts them: "}|..|{"
    // has the text ".." but length 6, and "0-->" has "-->" with length 4. Loose mode accepts
    // pieces that strict mode refuses, such as the lone "-" in "-.->".
    const Case cases[] = {
        {"A -->B", 2, M::strict, "--> 3"},
        {"--xy", 0, M::strict, "-- 2"},
        {"}|..|{", 0, M::strict, ".. left=3 right=3 dotted 6"},
        // The shorter arrow before the longer marker wins the tie.
        {"}|--o{", 0, M::strict, "-- left=3 right=2 6"},
        {"0-->", 0, M::strict, "--> circle-before 4"},
        {"--0", 0, M::strict, "-- circle-after 3"},
        {"<|-----", 0, M::strict, "<|----- 7"},
        {"*-->>", 0, M::strict, "*-->> 5"},
        // A run keeps the character it starts with.
        {"-.->", 0, M::strict, "none"},
        {"-.->", 0, M::loose, "- 1"},
        {"x-", 0, M::strict, "none"},
        {"x-", 0, M::loose, "x- 2"},
        {"0()--", 0, M::loose, "none"},
        {"A", 0, M::loose, "none"},
        {"-->", 3, M::loose, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(describe(match_arrow(c.text, c.pos, c.mode)), c.expected) << c.text << " mode " << int(c.mode);
}

TEST(ArrowPatternsForRelations, ArrowAtAndNamePositions) {
    EXPECT_TRUE(has_arrow_at("A -[#red]-> B", 2));
    EXPECT_TRUE(has_arrow_at("A --> B", 2));
    EXPECT_FALSE(has_arrow_at("A --> B", 0));

    struct Case {
        std::string_view line;
        int name_end;
        int arrow_position;
    };
    // The arrow position is where an arrow could start, not proof that one is there: "A B" gives
    // 2. A name running to the end of the line gives -1 for both. A quoted name has no leading
    // name end, yet its arrow position is still found unless the quote stays open.
    const Case cases[] = {
        {"A-->B", 1, 1},
        {"A B", 1, 2},
        {"Abc", -1, -1},
        {"-->B", -1, -1},
        {"A \"1\" *-- B", 1, 6},
        {"\"x y\" --> B", -1, 6},
        {"\"x y --> B", -1, -1},
        {"A::x --> B", 4, 5},
        {"", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(leading_name_end(c.line), c.name_end) << c.line;
        EXPECT_EQ(link_arrow_position(c.line), c.arrow_position) << c.line;
    }
}

TEST(ArrowPatternsForRelations, FindLinkArrow) {
    struct Case {
        std::string_view line;
        std::string_view arrow;  // empty: none reported
        std::size_t start;
    };
    // Unlike the matcher's text, the span's text includes crow's foot markers, so its end is start
    // plus text size. Arrows inside quotes are passed over, the first of several spaced arrows
    // wins, and an arrow with a direction word is not reported.
    const Case cases[] = {
        {"A --> B", "-->", 2},
        {"A -up-> B", "", 0},
        {"A-->B", "-->", 1},
        {"\"a-->b\" --> c", "-->", 8},
        {"A \"1\" *-- \"many\" C : has", "*--", 6},
        {"A <|-- B", "<|--", 2},
        {"A }|..o{ B", "}|..o{", 2},
        {"A ()-- B", "()--", 2},
        {"A -- B -- C", "--", 2},
        {"A-->Bc-->D", "", 0},
        {"A B", "", 0},
        {"", "", 0},
    };
    for (const Case& c : cases) {
        const LinkArrowSpan span = find_link_arrow(c.line);
        EXPECT_EQ(span.found, !c.arrow.empty()) << c.line;
        if (!span.found) continue;
        EXPECT_EQ(span.text, c.arrow) << c.line;
        EXPECT_EQ(span.start, c.start) << c.line;
        EXPECT_EQ(span.end, c.start + c.arrow.size()) << c.line;
    }
}

// A long run of line characters is looked at once, not at every position.
TEST(ArrowPatternsForRelations, LongRunsStayLinear) {
    const std::string line = "A " + std::string(20000, '-') + "> B";
    const LinkArrowSpan span = find_link_arrow(line);
    ASSERT_TRUE(span.found);
    EXPECT_EQ(span.start, 2u);
    EXPECT_EQ(span.text.size(), 20001u);
    // Two long runs joined by a letter must end in no match, which makes the search give up on
    // both runs.
    const std::string glued = "A" + std::string(20000, '.') + "x" + std::string(20000, '-');
    EXPECT_FALSE(find_link_arrow(glued).found);
}

}  // namespace
}  // namespace diagram::parser::plantuml
