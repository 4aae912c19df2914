/*
 * Checks reading PlantUML arrow text into a C4 relationship and writing it back. Most tests go
 * through the read helper, which expects the text to parse, and then compare the written text or
 * the record's fields. The rule behind them is that a written arrow reads back to the same record,
 * even where the first spelling differed. Text that is not wholly an arrow must fail and leave the
 * relationship as it was. The last test covers which relationships count as nothing more than an
 * arrow with a label.
 */
#include "diagram/c4/c4_arrow.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace c4 = diagram::c4;

// EXPECT_TRUE does not stop the test, so after a failed parse the caller still gets a
// relationship, but one without an arrow. Tests that dereference the arrow rely on the parse
// having worked.
c4::C4Relationship read(const std::string& text) {
    c4::C4Relationship relationship;
    EXPECT_TRUE(c4::read_plantuml_arrow(relationship, text)) << text;
    return relationship;
}

// Arrows that are written back exactly as read.
TEST(C4PlantUmlArrow, WrittenBackAsRead) {
    // These texts are already in the settled form, so colours are full uppercase hex and
    // directions are whole lowercase words.
    for (const std::string text : {"-->", "->", "--->", "-", "<--", "<-up-", "-up->", "--down->", "-left->",
                                   "<-right-", "*--o", "<|--", ".[#FF0000].>", "-[#00FF00,bold]->",
                                   "-[thickness=2]->", "-(0->", "<-0)-", "-[#FF0000](0)->", "-[hidden]up->",
                                   "..>", "<.up."}) {
        const c4::C4Relationship relationship = read(text);
        EXPECT_EQ(c4::plantuml_arrow_text(relationship), text);
    }
}

// Other spellings settle on one form, which then keeps its record.
TEST(C4PlantUmlArrow, SpellingsSettle) {
    // The left text is what a user may type, the right one what is written for it. A named colour
    // becomes hex, as in #red to #FF0000, and a dotted style moves from the brackets into the dots
    // of the line.
    const std::pair<std::string, std::string> cases[] = {
        {".[#red].>", ".[#FF0000].>"},
        {"-[#red;#0f0]->", "-[#FF0000;#00FF00]->"},
        {"-[dotted]->", "..>"},
        {"==>", "-[bold]->"},
        {"~~>", "-[dashed]->"},
        {"-d->", "-down->"},
        {"-UP->", "-up->"},
        {"--left->", "-left->"},  // sideways arrows have no length
        {"-[#red,dotted]->", ".[#FF0000].>"},
        {"}|--o{", "--"},  // cardinalities have no place in the record
    };
    for (const auto& [text, written] : cases) {
        SCOPED_TRACE(text);
        const c4::C4Relationship first = read(text);
        EXPECT_EQ(c4::plantuml_arrow_text(first), written);
        // The settled text is read once more, since equal text alone would not show that the arrow
        // and the direction survived the change of spelling.
        const c4::C4Relationship second = read(written);
        EXPECT_EQ(second.arrow, first.arrow);
        EXPECT_EQ(second.direction, first.direction);
    }
}

TEST(C4PlantUmlArrow, RecordFields) {
    const c4::C4Relationship up = read("<-up-");
    // The arrow is optional, so the test must stop here rather than dereference an empty one
    // below.
    ASSERT_TRUE(up.arrow);
    EXPECT_TRUE(up.arrow->reversed);
    EXPECT_EQ(up.arrow->head_start, model::Arrowhead::None);
    // The head stands on the left in "<-up-" but is stored as head_end. The reversed flag carries
    // the side, so the heads keep their meaning in both writing directions.
    EXPECT_EQ(up.arrow->head_end, model::Arrowhead::Filled);
    EXPECT_EQ(up.arrow->link_length, 1);
    EXPECT_EQ(up.direction, structure::C4LayoutDirection::Down);  // a reversed arrow pointing up lays out downwards

    EXPECT_EQ(read("-up->").direction, structure::C4LayoutDirection::Up);
    EXPECT_EQ(read("-down->").direction, structure::C4LayoutDirection::Down);
    EXPECT_EQ(read("<-left-").direction, structure::C4LayoutDirection::Right);
    EXPECT_EQ(read("-->").direction, structure::C4LayoutDirection::None);
    // Three dashes give length 2, while a sideways arrow has length 0.
    EXPECT_EQ(read("--->").arrow->link_length, 2);
    EXPECT_EQ(read("-right->").arrow->link_length, 0);

    const c4::C4Relationship dotted = read(".[#red].>");
    EXPECT_TRUE(dotted.arrow->style.dotted);
    EXPECT_EQ(dotted.arrow->style.color, "#FF0000");
    ASSERT_EQ(dotted.arrow->style.copies.size(), 1u);
    EXPECT_EQ(dotted.arrow->style.copies[0].color, "#FF0000");

    EXPECT_EQ(read("-(0->").arrow->circle_decoration, diagram::EdgeMiddleGlyph::BallSocketSource);
    EXPECT_EQ(read("<-(0-").arrow->circle_decoration, diagram::EdgeMiddleGlyph::BallSocketTarget);  // mirrored with the arrow
}

TEST(C4PlantUmlArrow, NotAnArrowLeavesTheRelationship) {
    // The whole text has to match: a leading space, a trailing newline, a following name or a
    // bracket without the rest of the arrow each make the read fail.
    for (const std::string text : {"", "A", "--> B", " -->", "-[#red]", "-->\n", "Rel"}) {
        c4::C4Relationship relationship;
        // A direction other than the default is set first, so a failed read that cleared or
        // changed it would be noticed.
        relationship.direction = structure::C4LayoutDirection::Left;
        EXPECT_FALSE(c4::read_plantuml_arrow(relationship, text)) << text;
        EXPECT_FALSE(relationship.arrow);
        EXPECT_EQ(relationship.direction, structure::C4LayoutDirection::Left);
    }
    EXPECT_EQ(c4::plantuml_arrow_text(c4::C4Relationship{}), "");
}

// A record built by hand with both a circle and a direction: a direction
// word next to the circle would make the text read as another arrow.
TEST(C4PlantUmlArrow, CircleWinsOverDirection) {
    c4::C4Relationship relationship;
    relationship.arrow.emplace();
    relationship.arrow->head_end = model::Arrowhead::Filled;
    relationship.arrow->circle_decoration = diagram::EdgeMiddleGlyph::Ball;
    relationship.direction = structure::C4LayoutDirection::Up;
    const std::string text = c4::plantuml_arrow_text(relationship);
    EXPECT_EQ(text, "-0->");
    const c4::C4Relationship back = read(text);
    EXPECT_EQ(back.arrow->head_end, model::Arrowhead::Filled);
    EXPECT_EQ(back.arrow->circle_decoration, diagram::EdgeMiddleGlyph::Ball);
}

TEST(C4PlantUmlArrow, PlainArrowRelationship) {
    c4::C4Relationship base;
    base.arrow.emplace();
    base.label = "uses";
    EXPECT_TRUE(c4::is_plain_arrow_relationship(base));

    // Each change is applied to a fresh copy of base, so a result depends on that one field alone.
    auto with = [&](auto change) {
        c4::C4Relationship r = base;
        change(r);
        return c4::is_plain_arrow_relationship(r);
    };
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.arrow.reset(); }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.techn = "HTTP"; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.descr = "d"; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.sprite = "s"; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.link = "l"; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.tags = "t"; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.index = 2; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.variant = structure::C4RelationDirection::Back; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.bidirectional = true; }));
    EXPECT_FALSE(with([](c4::C4Relationship& r) { r.properties.rows = {{"k", "v"}}; }));
    // A table header without rows does not count as content, and a direction is part of the arrow
    // text itself, as in "-up->", so both stay plain.
    EXPECT_TRUE(with([](c4::C4Relationship& r) { r.properties.header = {"Property"}; }));
    EXPECT_TRUE(with([](c4::C4Relationship& r) { r.direction = structure::C4LayoutDirection::Up; }));
}

}  // namespace
