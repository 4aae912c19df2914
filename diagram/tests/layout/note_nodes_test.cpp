/*
 * Checks how notes become graph nodes: a note is added, placed in the subgraph of the node it
 * belongs to, and tied to that node by a dashed, unrouted edge whose direction and span depend on
 * the side. Notes can also be placed by anchor names alone, which adds no edge. Subgraph id 0
 * means top level and target id 0 means no target, so both are tested beside real ids.
 */
#include "diagram/layout/note_nodes.hpp"

#include <gtest/gtest.h>

#include "diagram/graph.hpp"
#include "diagram/layout/state_labels.hpp"
#include "tests/support/diagram_fixtures.hpp"

namespace diagram::layout {
namespace {

using S = ::layout::NotePlacementSide;
using ::layout::testing::add_node;
using ::layout::testing::add_subgraph;

// Refers into graph.edges, which must hold at least one edge.
const DiagramEdge& last_edge(const DiagramGraph& graph) { return graph.edges.back(); }

TEST(JoinSubgraphOf, JoinsOnlyFromTopLevelIntoAnExistingSubgraph) {
    DiagramGraph graph;
    const auto inside = add_node(graph, "inside");
    const auto outside = add_node(graph, "outside");
    const auto moved = add_node(graph, "moved");
    const auto settled = add_node(graph, "settled");
    const auto box = add_subgraph(graph, "box", {inside});
    const auto other = add_subgraph(graph, "other", {settled});

    join_subgraph_of(graph, moved, outside);  // the other is at top level
    EXPECT_EQ(containing_subgraph(graph, moved), 0u);
    join_subgraph_of(graph, moved, inside);
    EXPECT_EQ(containing_subgraph(graph, moved), box);
    join_subgraph_of(graph, settled, inside);  // already in a subgraph: stays
    EXPECT_EQ(containing_subgraph(graph, settled), other);
    // The members are inside and moved; the refused joins added nothing.
    EXPECT_EQ(graph.find_subgraph(box)->members.size(), 2u);
}

TEST(NoteEdge, DirectionAndSpanFollowTheSide) {
    struct Case {
        S side;
        // Replaces the side's own span where the side allows it: bottom goes from 2 to 5, but left
        // stays at 0.
        std::optional<std::int32_t> override_span;
        bool from_note;
        std::int32_t span;
    };
    // The value 9 is treated like right: the edge starts at the target, and the override 3 is
    // ignored.
    const Case cases[] = {
        {S::left, std::nullopt, true, 0},    {S::left, 7, true, 0},  // left takes no override
        {S::right, std::nullopt, false, 0},  {S::top, std::nullopt, true, 2},
        {S::bottom, std::nullopt, false, 2}, {S::bottom, 5, false, 5},
        {S::floating, std::nullopt, true, 1}, {S::floating, 3, true, 3},
        {static_cast<S>(9), 3, false, 0},
    };
    for (const Case& c : cases) {
        DiagramGraph graph;
        const auto note = add_node(graph, "note");
        const auto target = add_node(graph, "target");
        add_note_edge(graph, note, target, c.side, c.override_span);
        const DiagramEdge& e = last_edge(graph);
        SCOPED_TRACE(static_cast<int>(c.side));
        EXPECT_EQ(e.from, c.from_note ? note : target);
        EXPECT_EQ(e.to, c.from_note ? target : note);
        EXPECT_EQ(e.min_length, c.span);
        EXPECT_EQ(e.arrow_start, model::Arrowhead::None);
        EXPECT_EQ(e.arrow_end, model::Arrowhead::None);
        EXPECT_EQ(e.line_style, model::LineStyle::Dashed);
        // Names the note whichever end of the edge it is on.
        EXPECT_EQ(e.attached_node, note);
        EXPECT_EQ(e.unrouted, 1);
        EXPECT_TRUE(e.label.empty());
    }
}

TEST(NoteNode, JoinsTheTargetsSubgraphAndIsTiedToIt) {
    DiagramGraph graph;
    const auto state = add_node(graph, "state");
    const auto box = add_subgraph(graph, "box", {state});
    const auto note = add_note_node(graph, "n", "hello", state, S::bottom, std::nullopt);
    const DiagramNode* made = graph.find_node(note);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->label, "hello");
    EXPECT_EQ(made->shape, model::NodeShape::Note);
    EXPECT_EQ(made->corner_radius, 6.0f);
    // The call names no subgraph; the note takes the one that holds its target.
    EXPECT_EQ(containing_subgraph(graph, note), box);
    ASSERT_EQ(graph.edges.size(), 1u);
    // For the bottom side the edge starts at the target, so the note is its far end.
    EXPECT_EQ(last_edge(graph).from, state);
    EXPECT_EQ(last_edge(graph).min_length, 2);
}

TEST(StateNotes, OneRecordPerSpecAndNoEdgeWithoutTarget) {
    DiagramGraph graph;
    const auto state = add_node(graph, "state");
    // The second spec has target 0: it still yields a node and a record, but no edge.
    const NoteSpec specs[] = {
        {state_note_name(1), "first", state, S::left, std::nullopt},
        {state_note_name(12), "free", 0, S::top, std::nullopt},
    };
    const std::vector<CreatedNote> made = add_state_notes(graph, specs);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].name, "__state_note_1");
    EXPECT_EQ(made[1].name, "__state_note_12");
    EXPECT_EQ(made[1].side, S::top);
    EXPECT_EQ(graph.find_node(made[1].node)->label, "free");
    ASSERT_EQ(graph.edges.size(), 1u);  // only the targeted note is tied
    // On the left side the note is the edge's source.
    EXPECT_EQ(last_edge(graph).from, made[0].node);
}

TEST(PlaceNotesInAnchorSubgraphs, FirstExistingAnchorOtherThanItself) {
    DiagramGraph graph;
    const auto a = add_node(graph, "a");
    const auto b = add_node(graph, "b");
    const auto box_a = add_subgraph(graph, "box_a", {a});
    const auto box_b = add_subgraph(graph, "box_b", {b});
    const auto note = [&](const char* name, std::vector<std::string> anchors) {
        const auto id = add_node(graph, name);
        // Anchors hold node names, not ids, so they are looked up when the notes are placed.
        graph.find_node_mut(id)->ensure_note_info().anchors = std::move(anchors);
        return id;
    };
    // The unknown name is passed over, and b wins over a because anchors are tried in order.
    const auto skips_missing = note("n1", {"missing", "b", "a"});
    // The note's own name would match itself, so it is skipped and a decides.
    const auto skips_itself = note("n2", {"n2", "a"});
    const auto unanchored = note("n3", {"missing"});
    const auto already = note("n4", {"a"});
    // Done before the placing call, to show that box_b is kept although the anchor a lies in
    // box_a.
    graph.find_subgraph_mut(box_b)->members.push_back(already);

    place_notes_in_anchor_subgraphs(graph);
    EXPECT_EQ(containing_subgraph(graph, skips_missing), box_b);
    EXPECT_EQ(containing_subgraph(graph, skips_itself), box_a);
    // No anchor matched, so the note stays at top level.
    EXPECT_EQ(containing_subgraph(graph, unanchored), 0u);
    EXPECT_EQ(containing_subgraph(graph, already), box_b);
    EXPECT_TRUE(graph.edges.empty());  // membership only: no note edges
}

}  // namespace
}  // namespace diagram::layout
