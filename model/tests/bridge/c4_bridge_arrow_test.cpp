/*
 * Sends C4 relationships drawn with PlantUML arrows into the model and back, checking that the
 * arrow's spelling and its layout direction survive. A test first adds relationships to the
 * fixture's diagram, then imports it once, which also records the relationship ids; only then can
 * stored properties be looked up by position or the diagram be rebuilt from the document's first
 * view. The arrow text and the direction are separate properties, and the tests settle which of
 * them counts.
 */
#include "model/bridge/c4_bridge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/c4/c4_arrow.hpp"

namespace {

namespace c4 = diagram::c4;
namespace mb = app::model_bridge;

// Relationships between a and b written as plain arrows, through the model
// and back.
class C4ArrowBridge : public ::testing::Test {
protected:
    // A failed ASSERT leaves only this helper, so an unreadable arrow isn't added but the calling
    // test runs on.
    void add_arrow(const std::string& text, std::string label = "uses") {
        c4::C4Relationship r;
        r.from = "a";
        r.to = "b";
        r.label = std::move(label);
        ASSERT_TRUE(c4::read_plantuml_arrow(r, text)) << text;
        diagram_.relationships.push_back(std::move(r));
    }
    // Appends elements a and b to the shared diagram, so a second call in one test would add them
    // twice. Relationships must be added beforehand to be part of the document.
    model::CanonicalDocument import() {
        diagram_.notation = c4::C4Notation::PlantUml;
        for (const char* alias : {"a", "b"}) {
            c4::C4Element e;
            e.alias = alias;
            e.label = alias;
            diagram_.elements.push_back(e);
        }
        return mb::c4_diagram_to_model(diagram_, context_, random_, model::ViewType::C4Context, &order_);
    }
    static c4::C4DiagramModel back(const model::CanonicalDocument& document) {
        return mb::view_to_c4_diagram(model::resolve_view(document, document.views()[0].id, {}));
    }
    // Needs import() to have run, since order_.at() throws on an empty list. "<missing>" sets a
    // lost relationship apart from an absent key, which reads as empty. The result may point into
    // the document, which therefore has to outlive it.
    std::string_view stored(const model::CanonicalDocument& document, std::size_t i, std::string_view key) const {
        const model::Relationship* r = document.find_relationship(order_.at(i));
        return r == nullptr ? std::string_view("<missing>") : model::find_property(r->properties, key);
    }

    c4::C4DiagramModel diagram_;
    model::ImportContext context_{"Arrows", {}, 0};
    model::IdRandomSource random_{3};
    // Ids of the imported relationships, in the order they hold in the diagram.
    std::vector<std::string> order_;
};

TEST_F(C4ArrowBridge, ArrowsComeBackUnchanged) {
    const std::vector<std::string> texts = {"-->", "<-up-", ".[#FF0000].>", "-(0->", "-[#00FF00,bold]right->"};
    for (const std::string& text : texts) add_arrow(text);
    const auto document = import();

    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(stored(document, i, "c4_rel_arrow"), texts[i]);
        // No direction key is written beside an arrow, not even for "right", because the arrow
        // text already carries it.
        EXPECT_EQ(stored(document, i, "c4_rel_direction"), "");
    }
    const c4::C4DiagramModel out = back(document);
    // Stops the test on a wrong count, as the loop below indexes by position.
    ASSERT_EQ(out.relationships.size(), texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        c4::C4Relationship expected = diagram_.relationships[i];
        // The import gives out the id and the statement key derived from it, so these two are
        // filled in before comparing whole relationships.
        expected.id = order_[i];
        expected.statement_key = "@relation:" + order_[i];
        EXPECT_EQ(out.relationships[i], expected);
        EXPECT_TRUE(c4::is_plain_arrow_relationship(out.relationships[i]));
    }
}

// The head sits on the left, so the written "up" is turned round and the layout direction becomes
// Down. The stored text keeps "up" and the direction key is empty, so Down has to be worked out
// again from the text on the way back.
TEST_F(C4ArrowBridge, ReversedUpArrowLaysOutDownwards) {
    add_arrow("<-up-");
    ASSERT_EQ(diagram_.relationships[0].direction, structure::C4LayoutDirection::Down);
    const auto document = import();
    EXPECT_EQ(stored(document, 0, "c4_rel_arrow"), "<-up-");
    EXPECT_EQ(stored(document, 0, "c4_rel_direction"), "");
    const c4::C4Relationship r = back(document).relationships.at(0);
    EXPECT_EQ(r.direction, structure::C4LayoutDirection::Down);
    ASSERT_TRUE(r.arrow);
    EXPECT_TRUE(r.arrow->reversed);
}

// With no arrow to carry it, the direction gets its own key, and reading it back doesn't make up
// an arrow.
TEST_F(C4ArrowBridge, DirectionWithoutArrowStaysADirection) {
    c4::C4Relationship r;
    r.from = "a";
    r.to = "b";
    r.direction = structure::C4LayoutDirection::Left;
    diagram_.relationships.push_back(r);
    const auto document = import();
    EXPECT_EQ(stored(document, 0, "c4_rel_arrow"), "");
    EXPECT_EQ(stored(document, 0, "c4_rel_direction"), "left");
    const c4::C4Relationship out = back(document).relationships.at(0);
    EXPECT_FALSE(out.arrow);
    EXPECT_EQ(out.direction, structure::C4LayoutDirection::Left);
}

// Stored values edited outside: an arrow that reads wins over the direction
// key; one that does not is dropped and the direction key holds.
TEST_F(C4ArrowBridge, StoredArrowTexts) {
    // expected_direction holds the enumerator's number: in these cases 0 is no direction, 1 down,
    // 2 up and 4 right.
    struct Case {
        std::string arrow;
        std::string direction;
        bool has_arrow;
        std::uint8_t expected_direction;
    };
    // "-->" names no direction yet still overrides "up", giving 0. "--> b" begins with a good
    // arrow, but the text after it spoils the whole, so "up" holds and gives 2. The stray 0xFF
    // byte likewise leaves "right" in force.
    const Case cases[] = {
        {"-down->", "left", true, 1},
        {"-->", "up", true, 0},
        {"--> b", "up", false, 2},
        {"not an arrow", "", false, 0},
        {std::string("-\xff>"), "right", false, 4},
    };
    add_arrow("-->");
    auto document = import();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arrow);
        // Works on copies of the relationship and the document, so no case sees the edits of the
        // one before.
        model::Relationship r = *document.find_relationship(order_[0]);
        model::insert_or_assign_property(r.properties, "c4_rel_arrow", c.arrow);
        model::set_property(r.properties, "c4_rel_direction", c.direction);
        auto edited = document;
        edited.set_relationships({r});
        const c4::C4Relationship out = back(edited).relationships.at(0);
        EXPECT_EQ(out.arrow.has_value(), c.has_arrow);
        EXPECT_EQ(out.direction, static_cast<structure::C4LayoutDirection>(c.expected_direction));
    }
}

}  // namespace
