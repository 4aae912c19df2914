/*
 * Checks how a link arrow is taken apart, summed up and spelled again. A parse at a position gives
 * the two ends, the line on both sides of the middle, the circle, style, direction and length; the
 * whole-arrow and in-line checks answer narrower questions about the same syntax. A summary
 * reduces an arrow to codes, and the spelling function turns codes into text that has to read back
 * as the same ends. The tables write enum values as plain numbers, so renumbering an enum breaks
 * them.
 */
#include "diagram/plantuml/link_arrow.hpp"

#include <gtest/gtest.h>

#include <string>

#include "diagram/plantuml/cardinality_marker.hpp"

namespace {

namespace pp = diagram::parser::plantuml;
namespace pu = diagram::plantuml;

// The tables give heads, circles, bodies and crow's feet by their codes.
model::Arrowhead head_of(int code) { return static_cast<model::Arrowhead>(code); }
diagram::EdgeMiddleGlyph circle_of(int code) { return static_cast<diagram::EdgeMiddleGlyph>(code); }
pp::LinkLineKind body_of(int code) { return static_cast<pp::LinkLineKind>(code); }

// What a parse should find; texts are compared as written.
struct ParseCase {
    std::string text;
    // Offset at which the arrow has to begin; length is counted from here, not from the start of
    // the text.
    std::size_t pos = 0;
    std::string left;
    std::uint8_t left_decoration = 0;
    std::string right;
    std::uint8_t right_decoration = 0;
    std::string circle;
    std::string style;
    // The line is split in two only where a direction, style or circle interrupts it. An unbroken
    // line is wholly in "before".
    std::string before;
    std::string after;
    std::uint8_t direction = 0;
    std::size_t length = 0;
};

TEST(PlantUmlLinkArrow, ParsesEndsBodyAndMiddle) {
    // "-[#red]up->" is one dash, six characters of bracket, two of direction, one dash and the
    // head: 11. A bracket or word counts only if the line goes on after it, so "-[#red]" and
    // "-dow->" end after the first dash, with length 1 and no style, direction or head.
    const ParseCase cases[] = {
        {"-->", 0, "", 0, ">", 1, "", "", "--", "", 0, 3},
        {"<|--", 0, "<|", 3, "", 0, "", "", "--", "", 0, 4},
        {"*--o", 0, "*", 9, "o", 8, "", "", "--", "", 0, 4},
        {"o--obj", 0, "o", 8, "", 0, "", "", "--", "", 0, 3},  // "o" before a letter is no head
        {"-up->", 0, "", 0, ">", 1, "", "", "-", "-", 1, 5},
        {"-Do->", 0, "", 0, ">", 1, "", "", "-", "-", 2, 5},
        {"-[#red]->", 0, "", 0, ">", 1, "", "#red", "-", "-", 0, 9},
        {"-[#red]", 0, "", 0, "", 0, "", "", "-", "", 0, 1},  // the bracket ends the line
        {"-[#red]up->", 0, "", 0, ">", 1, "", "#red", "-", "-", 1, 11},
        {"-[#red](0)->", 0, "", 0, ">", 1, "(0)", "#red", "-", "-", 0, 12},
        {"-0)-", 0, "", 0, "", 0, "0)", "", "-", "-", 0, 4},
        {"-(0->", 0, "", 0, ">", 1, "(0", "", "-", "-", 0, 5},
        {"--0", 0, "", 0, "0", 5, "", "", "--", "", 0, 3},  // no body after it: a head
        {"0)--(0", 0, "0)", 14, "(0", 14, "", "", "--", "", 0, 6},
        {"<|:==:|>", 0, "<|:", 13, ":|>", 13, "", "", "==", "", 0, 8},
        {"~~\\\\", 0, "", 0, "\\\\", 15, "", "", "~~", "", 0, 4},
        {"a --> b", 2, "", 0, ">", 1, "", "", "--", "", 0, 3},
        {"--> b\nx", 0, "", 0, ">", 1, "", "", "--", "", 0, 3},
        {"-dow->", 0, "", 0, "", 0, "", "", "-", "", 0, 1},  // a cut word must be followed by the body
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        const pp::LinkArrow a = pp::parse_link_arrow(c.text, c.pos);
        ASSERT_TRUE(a.found);
        EXPECT_EQ(a.left.text, c.left);
        EXPECT_EQ(a.left.decoration, head_of(c.left_decoration));
        EXPECT_EQ(a.right.text, c.right);
        EXPECT_EQ(a.right.decoration, head_of(c.right_decoration));
        EXPECT_EQ(a.circle, c.circle);
        EXPECT_EQ(a.style, c.style);
        EXPECT_EQ(a.line_before, c.before);
        EXPECT_EQ(a.line_after, c.after);
        EXPECT_EQ(a.direction, static_cast<diagram::EdgeDirectionHint>(c.direction));
        EXPECT_EQ(a.length, c.length);
    }
}

TEST(PlantUmlLinkArrow, NoArrow) {
    for (const std::string text : {"", ">", "<|", "A", " -->", "[x]"}) {
        EXPECT_FALSE(pp::parse_link_arrow(text, 0).found) << text;
    }
    // A position at the end of the text or beyond it means no arrow and must not be an error.
    EXPECT_FALSE(pp::parse_link_arrow("--", 2).found);
    EXPECT_FALSE(pp::parse_link_arrow("--", 9).found);
}

TEST(PlantUmlLinkArrow, CardinalityEnds) {
    const pp::LinkArrow a = pp::parse_link_arrow("}|..|{", 0);
    ASSERT_TRUE(a.found);
    // The two spellings mirror each other, "}|" on the left and "|{" on the right, and give the
    // same value.
    EXPECT_TRUE(a.left.has_cardinality);
    EXPECT_EQ(a.left.cardinality, diagram::CrowFoot::OneOrMore);
    EXPECT_TRUE(a.right.has_cardinality);
    EXPECT_EQ(a.right.cardinality, diagram::CrowFoot::OneOrMore);
    EXPECT_TRUE(a.dotted);
    EXPECT_EQ(a.length, 6u);

    // A marker wins over a shorter head spelling: "o{" over "o".
    const pp::LinkEnd end = pp::match_right_end("o{ B");
    EXPECT_EQ(end.text, "o{");
    // A crow's foot is reported through the cardinality fields, so the head itself stays None.
    EXPECT_EQ(end.decoration, model::Arrowhead::None);
    EXPECT_EQ(end.cardinality, diagram::CrowFoot::ZeroOrMore);
    EXPECT_EQ(pp::match_right_end("o").decoration, model::Arrowhead::HollowDiamond);
    EXPECT_EQ(pp::match_right_end("ob").text, "");
}

TEST(PlantUmlLinkArrow, LineKindsAreNoted) {
    // One line may mix characters and each sets its own flag, so the flags do not exclude one
    // another.
    const pp::LinkArrow a = pp::parse_link_arrow("=.~>", 0);
    EXPECT_TRUE(a.dotted && a.double_line && a.wavy);
    EXPECT_FALSE(pp::parse_link_arrow("-->", 0).dotted);
}

TEST(PlantUmlLinkArrow, LengthInsideALine) {
    struct Case {
        std::string text;
        int pos;
        std::size_t length;
    };
    // A head that is a letter needs a blank before it: "x-->" counts after "a ", but not inside
    // "ax-->" nor at the start of the text or of a line. Positions outside the text, such as -1 or
    // 7 in a text of seven characters, give 0.
    const Case cases[] = {
        {"a-b", 1, 0},     // a lone dash needs blanks around it
        {"a - b", 2, 1},   {"ax-->", 1, 0},  // starts inside a word
        {"a x--> b", 2, 4}, {"x--> b", 0, 0}, {"a\nx-->", 2, 0},
        {"a --> b", 2, 3}, {"a --> b", -1, 0}, {"a --> b", 7, 0},
        {"a -up-> b", 2, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(pp::link_arrow_length_at(c.text, c.pos), c.length) << c.text << " @" << c.pos;
}

TEST(PlantUmlLinkArrow, WholeArrow) {
    for (const std::string text : {"-->", "-", "o-->", "<-up-", ".[#red].>", "-(0)-", "}|--o{"}) {
        EXPECT_TRUE(pp::is_whole_link_arrow(text)) << text;
    }
    // The parse has to use up the whole text. "-[#red]" does begin with an arrow, but only one of
    // its seven characters belongs to it.
    for (const std::string text : {"", "--> B", " -->", "-->\n", "-[#red]", "A"}) {
        EXPECT_FALSE(pp::is_whole_link_arrow(text)) << text;
    }
}

TEST(PlantUmlLinkArrow, Summary) {
    struct Case {
        std::string text;
        std::uint8_t tail, head, line_kind;
        bool reversed;
        std::int32_t line_length;
    };
    // A head on the left alone moves to the head field and sets reversed, so "<|--" has tail 0 and
    // head 3. With heads on both sides nothing is swapped. The line length leaves out the
    // direction word, so "<-up-" has 2. In "~.>" wavy wins over dotted. Text without an arrow
    // gives a plain head with line length 0.
    const Case cases[] = {
        {"<|--", 0, 3, 0, true, 2},  {"*--o", 9, 8, 0, false, 2}, {"-->", 0, 1, 0, false, 2},
        {"<-up-", 0, 1, 0, true, 2}, {"..>", 0, 1, 1, false, 2},  {"==>", 0, 1, 2, false, 2},
        {"~.>", 0, 1, 4, false, 2},  {"<-->", 1, 1, 0, false, 2}, {"---", 0, 0, 0, false, 3},
        {"nothing", 0, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const pp::LinkArrowSummary s = pp::summarize_link_arrow(c.text);
        EXPECT_EQ(s.tail, head_of(c.tail));
        EXPECT_EQ(s.head, head_of(c.head));
        EXPECT_EQ(s.line_kind, body_of(c.line_kind));
        EXPECT_EQ(s.reversed, c.reversed);
        EXPECT_EQ(s.line_length, c.line_length);
    }
    const pp::LinkArrowSummary marked = pp::summarize_link_arrow("}o-[#red]up-||");
    EXPECT_EQ(marked.direction, diagram::EdgeDirectionHint::Up);
    EXPECT_EQ(marked.style, "#red");
    EXPECT_TRUE(marked.has_left_cardinality && marked.has_right_cardinality);
    EXPECT_EQ(marked.left_cardinality, diagram::CrowFoot::ZeroOrMore);
    EXPECT_EQ(marked.right_cardinality, diagram::CrowFoot::ExactlyOne);
}

TEST(PlantUmlLinkArrow, InterfaceKinds) {
    struct Case {
        std::string text;
        std::uint8_t kind, mirrored;
    };
    // The flag asks for the kind seen from the other end: the half circles 2 and 3 trade places,
    // while 1 and 4 are symmetric and stay.
    const Case cases[] = {{"-0-", 1, 1}, {"-(0-", 2, 3}, {"-0)-", 3, 2}, {"-(0)-", 4, 4}, {"-->", 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(pp::interface_kind_of_arrow(c.text, false), circle_of(c.kind)) << c.text;
        EXPECT_EQ(pp::interface_kind_of_arrow(c.text, true), circle_of(c.mirrored)) << c.text;
    }
    EXPECT_EQ(pu::mirror_interface_kind(circle_of(2)), circle_of(3));
    EXPECT_EQ(pu::mirror_interface_kind(circle_of(5)), circle_of(5));
}

TEST(PlantUmlLinkArrow, Spelling) {
    struct Case {
        std::uint8_t tail, head, line_kind;
        std::string expected;
    };
    // Codes without a spelling fall back quietly: head 99 gives no head, line kinds 3 and 7 give
    // "--". Code 15 has a spelling on the right only, so as a tail it gives nothing.
    const Case cases[] = {
        {1, 9, 2, "<==*"}, {0, 15, 0, "--\\\\"}, {3, 0, 1, "<|.."}, {15, 16, 3, "--//"},
        {0, 0, 4, "~~"},   {0, 99, 7, "--"},
    };
    for (const Case& c : cases) {
        pp::LinkArrowSummary s;
        s.tail = head_of(c.tail);
        s.head = head_of(c.head);
        s.line_kind = body_of(c.line_kind);
        EXPECT_EQ(pu::link_arrow_text(s), c.expected);
    }
}

// Every pair of spellings reads back as the same ends.
TEST(PlantUmlLinkArrow, SpellingReadsBack) {
    // Tails stop at 14 because 15 has no spelling on the left. Both ends are set, since a tail
    // alone would come back as the head of a reversed arrow. Line kind 3 is left out because its
    // "--" reads back as 0.
    for (std::uint8_t tail = 1; tail <= 14; ++tail) {
        for (std::uint8_t head = 1; head <= 16; ++head) {
            for (const std::uint8_t line_kind : {0, 1, 2, 4}) {
                pp::LinkArrowSummary s;
                s.tail = head_of(tail);
                s.head = head_of(head);
                s.line_kind = body_of(line_kind);
                const std::string text = pu::link_arrow_text(s);
                ASSERT_TRUE(pp::is_whole_link_arrow(text)) << text;
                const pp::LinkArrowSummary back = pp::summarize_link_arrow(text);
                EXPECT_EQ(back.tail, head_of(tail)) << text;
                EXPECT_EQ(back.head, head_of(head)) << text;
                EXPECT_EQ(back.line_kind, body_of(line_kind)) << text;
            }
        }
    }
}

TEST(PlantUmlLinkArrow, InsertCircle) {
    struct Case {
        std::string arrow;
        std::uint8_t kind;
        std::string expected;
    };
    // The circle goes after a closed style bracket, otherwise after the first line character:
    // "<--" becomes "<-0)-". The unclosed bracket in "-[x->" counts as no bracket. A text without
    // a line, or a kind beyond 4, comes back unchanged.
    const Case cases[] = {
        {"-[#red]->", 4, "-[#red](0)->"}, {"-->", 1, "-0->"}, {"<--", 3, "<-0)-"},
        {"-->", 5, "-->"},                {"<|", 2, "<|"},   {"-[x->", 1, "-0[x->"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pu::insert_interface_circle(c.arrow, circle_of(c.kind)), c.expected) << c.arrow;
        // Reading back makes sense only where a circle was really inserted; rows with a bracket
        // are left out, as an unclosed one does not parse as a style.
        if (c.kind >= 1 && c.kind <= 4 && c.expected != c.arrow && c.arrow.find('[') == std::string::npos) {
            EXPECT_EQ(pp::interface_kind_of_arrow(c.expected, false), circle_of(c.kind)) << c.expected;
        }
    }
}

}  // namespace
