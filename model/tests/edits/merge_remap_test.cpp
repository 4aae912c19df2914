/*
 * Checks how ids stored inside a view and in note properties are rewritten through a pair of maps,
 * one for elements and one for relationships. The kind of each reference decides which map
 * applies, and an id the chosen map does not contain stays as it is.
 */
#include "model/edits/merge_remap.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using model::ObjectKind;
using model::TriviaTarget;

// "shared" is in both maps with different results, so a lookup in the wrong map shows up as the
// wrong word.
const IdMapPair kIds{{{"e", "E"}, {"shared", "ELEMENT"}}, {{"r", "R"}, {"shared", "RELATION"}}};

TEST(RemapStatementIds, OwnersByFamilyScopesAndReferencesByKind) {
    struct Case {
        TriviaTarget target;
        const char* owner;
        const char* expected;
    };
    // Element and member owners go through the element map, relation and link style owners through
    // the relationship map. Owners of class_def and title are left alone even when a map contains
    // them.
    const Case cases[] = {
        {TriviaTarget::element, "shared", "ELEMENT"},
        {TriviaTarget::member, "e", "E"},
        {TriviaTarget::relation, "shared", "RELATION"},
        {TriviaTarget::link_style_of, "r", "R"},
        {TriviaTarget::class_def, "shared", "shared"},
        {TriviaTarget::title, "e", "e"},
        {TriviaTarget::element, "unknown", "unknown"},
    };
    model::View view;
    for (const Case& c : cases) {
        view.trivia.push_back({{c.target, c.owner, "part"}, {}, {}, "", {}, "e"});
        view.placements.push_back({{c.target, c.owner, "part"}, {ObjectKind::element, "shared"}, {ObjectKind::relation, "shared"}});
    }
    // Both ids exist in a map, yet neither the stream nor the none kind may be rewritten. This
    // entry is added last so that back() finds it after the loop.
    view.placements.push_back({{TriviaTarget::end, "", ""}, {ObjectKind::stream, "e"}, {ObjectKind::none, "r"}});
    remap_statement_ids(view, kIds);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.trivia[i].anchor.owner, cases[i].expected);
        EXPECT_EQ(view.trivia[i].anchor.part, "part");
        // The read scope goes through the element map whatever the target of the anchor is.
        EXPECT_EQ(view.trivia[i].read_scope, "E");
        EXPECT_EQ(view.placements[i].statement.owner, cases[i].expected);
        EXPECT_EQ(view.placements[i].scope.id, "ELEMENT");
        EXPECT_EQ(view.placements[i].next.id, "RELATION");
    }
    EXPECT_EQ(view.placements.back().scope.id, "e");
    EXPECT_EQ(view.placements.back().next.id, "r");
}

TEST(RemapNoteLinks, OnlyListedNotesThroughTheRelationshipMap) {
    model::CanonicalDocument document;
    auto add = [&](const std::string& id, model::ElementKind kind, const std::string& link) {
        model::Element e;
        e.id = id;
        e.kind = kind;
        e.properties["note_link"] = link;
        document.add_element(std::move(e));
    };
    add("n1", model::ElementKind::Note, "r");
    add("n2", model::ElementKind::Note, "kept");
    add("n3", model::ElementKind::Note, "r");
    add("box", model::ElementKind::Generic, "r");
    model::View view;
    // n3 is left out to show that only notes listed in the view are changed, and "missing" has no
    // element behind it and must be skipped. box is listed but is not a note, so its link stays
    // "r".
    view.element_ids = {"n1", "n2", "box", "missing"};
    remap_note_links(document, view, kIds);
    EXPECT_EQ(model::find_property(document.find_element("n1")->properties, "note_link"), "R");
    EXPECT_EQ(model::find_property(document.find_element("n2")->properties, "note_link"), "kept");
    EXPECT_EQ(model::find_property(document.find_element("n3")->properties, "note_link"), "r");
    EXPECT_EQ(model::find_property(document.find_element("box")->properties, "note_link"), "r");
}

}  // namespace
}  // namespace app
