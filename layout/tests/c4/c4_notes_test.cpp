/*
 * Checks where notes end up (beside their target, in a row below the diagram, or right of an
 * element that a relationship ties them to) and what the layout engine is told about them.
 * Placement tests go through NoteScene, which gives elements and notes fixed boxes and then runs
 * place_notes, so the expected coordinates can be worked out by hand with a clearance of 20. The
 * engine tests skip placement and read nodes, groups, edges, attachments and rank constraints from
 * build_c4_layout_input.
 */
#include "layout/c4/c4_notes.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "c4_fixtures.hpp"
#include "layout/c4/c4_engine_input.hpp"

namespace diagram::layout::c4 {
namespace {

using namespace testing;
using diagram::c4::C4Note;

// Creates the optional plantuml part on first use, so a model that never gets a note stays without
// it. Use the returned reference before the next call, because a growing list may move its notes.
C4Note& add_note(C4DiagramModel& model, std::string alias, std::string target = {},
                 NoteSide position = NoteSide::Floating) {
    C4Note n;
    n.alias = std::move(alias);
    n.text = "note";
    n.target = std::move(target);
    n.position = position;
    if (!model.plantuml) model.plantuml.emplace();
    return model.plantuml->notes.emplace_back(std::move(n));
}

// Elements e1 at (0, 0) and e2 30 to its right, 200 by 150; every note 100 by 40.
struct NoteScene {
    C4DiagramModel model;
    C4PlacementTables tables;

    NoteScene() {
        add_element(model, "e1");
        add_element(model, "e2");
    }
    // Call this after add_note: it dereferences model.plantuml, which the constructor leaves
    // unset. Sizes have to be in the tables before place_notes runs, since that call works out
    // positions from them.
    void place(float rows_height = 300.0f) {
        tables.elements["e1"].box = {0, 0, 200, 150};
        tables.elements["e2"].box = {230, 0, 200, 150};
        const auto& notes = model.plantuml->notes;
        // The key takes the index as well as the note, so a note with an empty alias still gets a
        // box of its own. For a named note the key is the alias, which is why tests can look up
        // "n" directly.
        for (std::size_t i = 0; i < notes.size(); ++i) tables.boxes[diagram::c4::note_key(notes[i], i)] = {0, 0, 100, 40};
        place_notes(tables, model, rows_height);
    }
    glm::vec2 at(const std::string& key) const {
        const ui2::Rect& r = tables.boxes.at(key);
        return {r.x, r.y};
    }
};

TEST(C4Notes, PlacedBesideTheirTargetClearOfElements) {
    struct Case {
        const char* name;
        const char* target;
        NoteSide side;
        glm::vec2 at;
    };
    // With the clearance of 20, the top note lands at x = (200 - 100) / 2 = 50 and y = 0 - 40 - 20
    // = -60, and the left one at x = 0 - 100 - 20 = -120. An unknown target makes the note a free
    // one, at rows_height + 20 = 320.
    const std::vector<Case> cases = {
        // Right of e1 overlaps e2: pushed to 20 below e2's bottom.
        {"right, pushed down", "e1", NoteSide::Right, {220, 170}},
        {"top, centred", "e1", NoteSide::Top, {50, -60}},
        {"bottom, centred", "e2", NoteSide::Bottom, {280, 170}},
        {"left", "e1", NoteSide::Left, {-120, 0}},
        {"target names nothing", "ghost", NoteSide::Right, {0, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene per case keeps the note of one case from pushing away the note of the next.
        NoteScene scene;
        add_note(scene.model, "n", c.target, c.side);
        scene.place();
        EXPECT_EQ(scene.at("n"), c.at);
    }
}

// Free notes advance by width plus clearance, 100 + 20, giving x = 0, 120 and 240. The unnamed
// middle one must take its slot like the others.
TEST(C4Notes, FreeNotesFormARowBelowTheDiagram) {
    NoteScene scene;
    add_note(scene.model, "a");
    add_note(scene.model, "");
    add_note(scene.model, "c");
    scene.place(300);
    EXPECT_EQ(scene.at("a"), glm::vec2(0, 320));
    EXPECT_EQ(scene.at(diagram::c4::note_key(scene.model.plantuml->notes[1], 1)), glm::vec2(120, 320));
    EXPECT_EQ(scene.at("c"), glm::vec2(240, 320));
}

// The note has no target and is floating, yet the relationship takes it out of the free row: x =
// 230 + 200 + 20 = 450, level with the top of e2.
TEST(C4Notes, NoteLinkedByARelationshipSitsRightOfTheOtherEnd) {
    NoteScene scene;
    add_note(scene.model, "n");
    add_relationship(scene.model, "e2", "n");
    scene.place();
    EXPECT_EQ(scene.at("n"), glm::vec2(450, 0));
}

// Both notes ask for the same spot. The first in list order gets it, and the second moves below it
// to y = 0 + 40 + 20 = 60.
TEST(C4Notes, LaterNotesKeepClearOfEarlierOnes) {
    NoteScene scene;
    add_note(scene.model, "n1", "e2", NoteSide::Right);
    add_note(scene.model, "n2", "e2", NoteSide::Right);
    scene.place();
    EXPECT_EQ(scene.at("n1"), glm::vec2(450, 0));
    EXPECT_EQ(scene.at("n2"), glm::vec2(450, 60));
}

TEST(C4Notes, ModelWithoutExtrasHasNoNotes) {
    NoteScene scene;
    // Both note functions have to accept a model whose plantuml is unset and leave the tables
    // untouched.
    scene.model.plantuml.reset();
    C4PlacementTables tables;
    measure_notes(tables, scene.model, LabelTextFormat::Plain, nullptr, {});
    place_notes(tables, scene.model, 0);
    EXPECT_TRUE(tables.boxes.empty());
}

TEST(C4Notes, MeasuredAsLabels) {
    C4DiagramModel model;
    add_note(model, "n").text = "a longer note text";
    add_note(model, "m").text = "x";
    C4PlacementTables tables;
    measure_notes(tables, model, LabelTextFormat::Plain, nullptr, {});
    const ui2::Rect n = tables.boxes.at("n");
    // Measuring settles the size and leaves the position at the origin; placing comes later.
    EXPECT_EQ(glm::vec2(n.x, n.y), glm::vec2(0, 0));
    EXPECT_GT(n.width, 0.0f);
    EXPECT_GE(n.width, tables.boxes.at("m").width);
}

TEST(C4Notes, EngineInputGetsNodesEdgesAndAttachments) {
    C4DiagramModel model;
    add_boundary(model, "B");
    add_element(model, "x", C4ElementKind::Container, "B");
    add_note(model, "onB", "B", NoteSide::Bottom);
    add_note(model, "onX", "x", NoteSide::Left);
    add_note(model, "free");
    add_note(model, "onNothing", "ghost", NoteSide::Right);
    C4PlacementTables tables = sized_tables(model);
    // The engine input is built from these sizes, so the notes need boxes beforehand. All four
    // have aliases, which serve as their keys.
    for (const char* key : {"onB", "onX", "free", "onNothing"}) tables.boxes[key] = {0, 0, 100, 40};
    const C4EngineInput in = build_c4_layout_input(model, tables, model.layout, LayoutConfig{}, RoutingOptions{}, {});

    std::vector<std::string> notes;
    for (const auto& n : in.input.nodes) {
        if (n.shape == static_cast<std::uint8_t>(model::NodeShape::Note)) notes.push_back(n.id);
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"onB", "onX", "free", "onNothing"}));
    // A note on x belongs to x's boundary.
    EXPECT_EQ(in.input.groups.at(0).members, (std::vector<std::string>{"x", "onX"}));
    // No edge to a target the engine does not know.
    ASSERT_EQ(in.input.edges.size(), 2u);
    // The side decides the edge direction: a bottom note comes after its target (B to onB), a left
    // note before it (onX to x). A minlen of 0 lets onX share the rank of x, while the note below
    // the boundary is kept 2 ranks away.
    EXPECT_EQ(in.input.edges[0].source, "B");
    EXPECT_EQ(in.input.edges[0].target, "onB");
    EXPECT_TRUE(in.input.edges[0].source_is_group);
    EXPECT_EQ(in.input.edges[0].minlen, 2);
    EXPECT_EQ(in.input.edges[1].source, "onX");
    EXPECT_EQ(in.input.edges[1].minlen, 0);
    // The free note and the one with an unknown target yield no attachment, so onX, third in
    // neither list, is at index 1 here.
    ASSERT_EQ(in.note_attachments.size(), 2u);
    EXPECT_EQ(in.note_attachments[1].target, "x");
    EXPECT_EQ(in.note_attachments[1].side, ::layout::NotePlacementSide::left);
}

// The sinks are tied to the first of them, giving s1-s2 and s1-s3 but no s2-s3. The element busy
// has a relationship back to src, so it is no sink and stays out.
TEST(C4Notes, ExternalSinksOfOneParentShareARank) {
    C4DiagramModel model;
    add_element(model, "src");
    add_element(model, "s1", C4ElementKind::SystemExt);
    add_element(model, "s2", C4ElementKind::SystemExt);
    add_element(model, "s3", C4ElementKind::SystemExt);
    add_element(model, "busy", C4ElementKind::SystemExt);
    for (const char* to : {"s1", "s2", "s3", "busy"}) add_relationship(model, "src", to);
    add_relationship(model, "busy", "src");
    const C4EngineInput in = build_c4_layout_input(model, sized_tables(model), model.layout, LayoutConfig{},
                                                   RoutingOptions{}, {});
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& p : in.input.rank_constraints) {
        if (p.kind == ::layout::RankConstraintKind::same_rank) pairs.emplace_back(p.from, p.to);
    }
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"s1", "s2"}, {"s1", "s3"}}));
}

}  // namespace
}  // namespace diagram::layout::c4
