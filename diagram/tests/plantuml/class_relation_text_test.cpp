/*
 * Checks the steps that take a relation line such as "A -up-> B : x" apart: finding the label
 * colon, removing bracket groups and direction words, locating the arrow, then reading the two
 * ends and the tail. Most tests run a table of texts through one function and compare its result
 * and the output arguments it fills. Ends and tails are read through a StatementScanner, the other
 * steps work on plain text. What a link cannot show is reported through flags rather than dropped
 * silently.
 */
#include "diagram/plantuml/class_relation_text.hpp"

#include "diagram/plantuml/inline_style.hpp"
#include "diagram/plantuml/scanner.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace diagram::parser::plantuml {
namespace {

using diagram::plantuml::LinkStyle;
using K = classdiag::ClassRelationKind;

TEST(ClassRelationText, LabelColon) {
    struct Case {
        std::string_view text;
        std::optional<std::size_t> colon;
    };
    // Offsets count from 0. Colons inside quotes or brackets and the double colon of a member do
    // not count, so "A::f --> B:g" gives 10, not 1.
    const Case cases[] = {
        {"A --> B : x", 8},      {"A::f --> B:g", 10}, {"\"a:b\" --> B", std::nullopt},
        {"A -[a:b]-> B", std::nullopt}, {"A --> B", std::nullopt}, {": x", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(find_label_colon(c.text), c.colon) << c.text;
}

TEST(ClassRelationText, BracketGroups) {
    struct Case {
        std::string_view text;
        std::string_view prepared;
        std::string qualifiers;  // "text@position" joined by " "
        bool style_seen;
        bool not_fully_read;
        std::string_view colour;
    };
    // Brackets inside the arrow are style, brackets beside it are qualifiers, and those after the
    // label colon stay as text. A qualifier's position counts in the stripped text: k2 starts at
    // 11 in the source but is reported at 7. Empty brackets vanish without a qualifier, and an
    // unclosed one is left in place.
    const Case cases[] = {
        {"A -[#red,dashed]-> B", "A --> B", "", true, false, "#FF0000"},
        {"A -[#red]-[bold]-> B", "A ---> B", "", true, false, "#FF0000"},
        {"A [k1] --> [k2] B", "A  -->  B", "k1@2 k2@7", false, false, ""},
        {"A --> B : a [b] c", "A --> B : a [b] c", "", false, false, ""},
        {"A -[wavy]-> B", "A --> B", "", true, true, ""},
        {"A [] --> B", "A  --> B", "", false, false, ""},
        {"A [open --> B", "A [open --> B", "", false, false, ""},
    };
    // The function fills its arguments, so fresh ones per row keep one case from showing up in the
    // next.
    for (const Case& c : cases) {
        std::string out;
        LinkStyle style;
        BracketGroups groups;
        EXPECT_EQ(strip_bracket_groups(c.text, out, style, groups), c.prepared) << c.text;
        std::string qualifiers;
        for (const QualifierGroup& g : groups.qualifiers)
            qualifiers += (qualifiers.empty() ? "" : " ") + g.text + "@" + std::to_string(g.position);
        EXPECT_EQ(qualifiers, c.qualifiers) << c.text;
        EXPECT_EQ(groups.style_seen, c.style_seen) << c.text;
        EXPECT_EQ(groups.style_not_fully_read, c.not_fully_read) << c.text;
        EXPECT_EQ(style.color, c.colour) << c.text;
    }
    // The table has no column for dashes, so the second word of "#red,dashed" is checked here.
    std::string out;
    LinkStyle style;
    BracketGroups groups;
    strip_bracket_groups("A -[#red,dashed]-> B", out, style, groups);
    EXPECT_TRUE(style.dashed);
}

TEST(ClassRelationText, DirectionWords) {
    struct Case {
        std::string_view text;
        std::string_view stripped;
        EdgeDirectionHint direction;
    };
    using D = EdgeDirectionHint;
    // Direction words match in either case and when shortened, as "l" and "le" show. Text in
    // quotes or after the label colon is left alone. In "-up.>" the remaining dash becomes a dot
    // so that the run is uniform.
    const Case cases[] = {
        {"A -LEFT-> B", "A --> B", D::Left},  {"A -l-> B", "A --> B", D::Left}, {"A -le-> B", "A --> B", D::Left},
        {"A -up.> B", "A ..> B", D::Up},      {"A --> B", "A --> B", D::None},
        {"A --> B : -up-", "A --> B : -up-", D::None},
        {"\"-up-\" --> B", "\"-up-\" --> B", D::None},
    };
    for (const Case& c : cases) {
        std::string out;
        DirectionWordInfo info;
        EXPECT_EQ(strip_direction_word(c.text, out, info), c.stripped) << c.text;
        EXPECT_EQ(info.direction, c.direction) << c.text;
    }
    std::string run = "a-.-b";
    // The offset lies inside the run. A run that mixes dashes and dots becomes dots over its whole
    // length, while a pure dash run stays as it is.
    normalize_dash_run(run, 2);
    EXPECT_EQ(run, "a...b");
    run = "a---b";
    normalize_dash_run(run, 1);
    EXPECT_EQ(run, "a---b");
}

// "head other reversed both lollipop dotted direction dashes" of a located arrow.
std::string describe(const RelationArrow& m) {
    if (!m.found) return "none";
    std::string out(m.arrow());
    // Enum values are printed as numbers, so the expected strings depend on the declaration order
    // of the relation kinds and directions; reordering those enums breaks the table.
    out += " " + std::to_string(static_cast<int>(m.head)) + "/" + std::to_string(static_cast<int>(m.other_head));
    if (m.reversed) out += " reversed";
    if (m.both_ends) out += " both";
    if (m.lollipop) out += " lollipop";
    if (m.dotted) out += " dotted";
    if (m.direction != EdgeDirectionHint::None) out += " dir" + std::to_string(static_cast<int>(m.direction));
    return out + " n" + std::to_string(m.dash_count);
}

TEST(ClassRelationText, LocateArrow) {
    struct Case {
        std::string_view text;
        std::string expected;
    };
    // "3/4" is an arrowhead on one end and nothing on the other. "<|--" and "<--" are marked
    // reversed, whereas "*--" is not. With marks on both ends, as in "*-->", the diamond is the
    // head and the arrow the other head. The printed arrow no longer holds the direction word, and
    // the count covers dots as well as dashes.
    const Case cases[] = {
        {"A --> B", "--> 3/4 n2"},
        {"B <|-- A", "<|-- 0/4 reversed n2"},
        {"A --|> B", "--|> 0/4 n2"},
        {"A -up-> B", "--> 3/4 dir1 n2"},
        {"B <-up- A", "<-- 3/4 reversed dir1 n2"},
        {"A ..> B", "..> 3/4 dotted n2"},
        {"A ---> B", "---> 3/4 n3"},
        {"A \"1\" *-- \"many\" C : has", "*-- 1/4 n2"},
        {"A ()-- B", "()-- 3/4 reversed lollipop n2"},
        {"A *--> B", "*--> 1/3 n2"},
        {"A }|..o{ B", "}|..o{ 4/4 dotted n2"},
        {"A B", "none"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(describe(locate_arrow(c.text, out)), c.expected) << c.text;
    }
}

TEST(ClassRelationText, ShortenAndLollipopSides) {
    std::string out;
    // The "o" head is also a letter that can begin a name. Shortening gives it back and leaves a
    // plain "--" link; "-->" has no such letter, so there is nothing to shorten.
    const RelationArrow m = locate_arrow("A --o", out);
    ASSERT_TRUE(m.found);
    const std::optional<RelationArrow> shorter = shorten_arrow(m);
    ASSERT_TRUE(shorter);
    EXPECT_EQ(shorter->arrow(), "--");
    EXPECT_EQ(shorter->head, K::Link);
    EXPECT_FALSE(shorten_arrow(locate_arrow("A --> B", out)));

    // The result is 1 for a lollipop at the left end, 2 for the right end and 0 for none.
    EXPECT_EQ(lollipop_side(locate_arrow("A ()-- B", out)), 1);
    EXPECT_EQ(lollipop_side(locate_arrow("A --() B", out)), 2);
    EXPECT_EQ(lollipop_side(locate_arrow("A --> B", out)), 0);
}

// Empty fields are left out, so an expected string also proves that nothing else was read.
std::string describe(const RelationEnd& e) {
    std::string out = "name=" + e.name;
    if (!e.member.empty()) out += " member=" + e.member;
    if (!e.multiplicity.empty()) out += " mult=" + e.multiplicity;
    if (!e.role.empty()) out += " role=" + e.role;
    return out;
}

constexpr std::array<std::string_view, 2> kWords{"class", "as"};

TEST(ClassRelationText, RelationEnds) {
    struct Case {
        std::string_view text;
        RelationSide side;
        std::string expected;
        std::string_view rest;  // what is left after the end
    };
    using S = RelationSide;
    // A source end reads the name before its multiplicity, a target end the other way round. A
    // quoted text with no name after it is the name itself, so "only" is not taken for a
    // multiplicity. One colon ends the name, a double colon introduces a member.
    const Case cases[] = {
        {"A \"1\"", S::source, "name=A mult=1", ""},
        {"A::f", S::source, "name=A member=f", ""},
        {"A::\"f g\" \"1\"", S::source, "name=A member=f g mult=1", ""},
        {"\"x y\" /r", S::source, "name=x y role=r", ""},
        {"\"1\" B", S::target, "name=B mult=1", ""},
        {"\"only\"", S::target, "name=only", ""},
        {"\"only\" : label", S::target, "name=only", ": label"},
        {"B : label", S::target, "name=B", ": label"},
        {"B:label", S::target, "name=B", ":label"},
        {"/owner B", S::target, "name=B role=owner", ""},
        {"B::y #red", S::target, "name=B member=y", "#red"},
    };
    for (const Case& c : cases) {
        StatementScanner scanner(c.text, kWords, TokenClass::DottedWord, false);
        const RelationEnd end = read_relation_end(scanner.cursor(), c.side);
        EXPECT_EQ(describe(end), c.expected) << c.text;
        // Reading must stop right before the colour or label, because the tail is read from what
        // is left.
        EXPECT_EQ(scanner.cursor().rest_of_line(), c.rest) << c.text;
    }
}

TEST(ClassRelationText, Tails) {
    struct Case {
        std::string_view text;
        std::string_view label;
        bool unread;
        bool not_fully_read;
        std::string_view colour;
        std::string_view stereotype;
    };
    // Text without a colon is not a label and is flagged as unread. A backslash followed by t
    // becomes a real tab in the label. Of "#line:red;blue" the red is kept and the rest flagged; a
    // second stereotype is flagged as well, and an unclosed one still yields its name.
    const Case cases[] = {
        {": uses", "uses", false, false, "", ""},
        {"uses", "", true, false, "", ""},
        {"", "", false, false, "", ""},
        {"#red : x\\ty", "x\ty", false, false, "#FF0000", ""},
        {"#line:red;blue", "", false, true, "#FF0000", ""},
        {"#back:yellow", "", false, true, "", ""},
        {"#line.wavy", "", false, true, "", ""},
        {"<<owns>> : has", "has", false, false, "", "owns"},
        {"<<a>> <<b>>", "", false, true, "", "a"},
        {"<<open", "", false, true, "", "open"},
    };
    for (const Case& c : cases) {
        StatementScanner scanner(c.text, kWords, TokenClass::DottedWord, false);
        TokenStream reader(scanner);
        LinkStyle style;
        const RelationTail tail = read_relation_tail(reader, style);
        EXPECT_EQ(tail.label, c.label) << c.text;
        EXPECT_EQ(tail.unread, c.unread) << c.text;
        EXPECT_EQ(tail.style_not_fully_read, c.not_fully_read) << c.text;
        EXPECT_EQ(style.color, c.colour) << c.text;
        // The stereotype travels in third_text; the text colour uses second_text, as the next test
        // shows.
        EXPECT_EQ(style.third_text, c.stereotype) << c.text;
    }
}

TEST(ClassRelationText, ColourSpecOnLinks) {
    struct Case {
        std::string_view spec;
        std::string_view colour;
        std::string_view text_colour;
        bool dotted;
        bool fully_read;
    };
    const Case cases[] = {
        {"red", "#FF0000", "", false, true},
        {"line:red", "#FF0000", "", false, true},
        {"line.dotted", "", "", true, true},
        {"text:blue", "", "#0000FF", false, true},
        {"back:yellow", "", "", false, false},
    };
    for (const Case& c : cases) {
        LinkStyle style;
        // The return value tells whether the link could take the whole spec. A bare colour counts
        // as the line colour, while a background has no place on a link and gives false.
        EXPECT_EQ(apply_to_link_style(parse_inline_style_spec(c.spec), style), c.fully_read) << c.spec;
        EXPECT_EQ(style.color, c.colour) << c.spec;
        EXPECT_EQ(style.second_text, c.text_colour) << c.spec;
        EXPECT_EQ(style.dotted, c.dotted) << c.spec;
    }
    // A colour already set inside the arrow wins.
    LinkStyle style;
    style.color = "#00FF00";
    apply_to_link_style(parse_inline_style_spec("red"), style);
    EXPECT_EQ(style.color, "#00FF00");
}

}  // namespace
}  // namespace diagram::parser::plantuml
