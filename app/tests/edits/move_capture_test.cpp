/*
 * Checks how a move of diagram nodes becomes layout entries for before and after the gesture. The
 * tests change either the view's stored layout, keyed by element id, or the drawing's position
 * overrides and boxes, keyed by the graph's numeric node id. The capture functions take node names
 * and answer with maps keyed by element id, so element_named and graph_id translate between the
 * three. Order matters around a gesture: the override snapshot and the before map come first, then
 * the positions change, then side-moved nodes are collected and the after map is captured.
 */
#include "app/edits/move_capture.hpp"

#include <gtest/gtest.h>

#include "app/views/part_ids.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::element_named;
using testing::open_document;

constexpr std::string_view kThreeNodes = "flowchart TD\n    A --> B\n    B --> C\n";

// The lookup is dereferenced unchecked, so the active view must exist in the document. Writes
// through the returned reference change the layout that the captures read.
model::View& active_view(AppState& app) { return *app.canonical.document->find_mutable_view(app.canonical.active_view_id); }
// Call it only while the diagram state holds a graph, since the result is dereferenced without a
// check.
FlowchartState& flowchart_of(AppState& app) { return (*graph_state_part(app.diagram_state)); }
std::uint32_t graph_id(AppState& app, std::string_view name) {
    return flowchart_of(app).graph.find_node_by_name(name)->id;
}

// Size stays at its default, which lets the lock seed test turn has_size on as a change of size.
model::NodeLayout stored_at(float x, std::int32_t z_order) {
    model::NodeLayout node;
    node.x = x;
    node.has_position = true;
    node.origin = model::GeometryOrigin::Stored;
    node.z_order = z_order;
    return node;
}

TEST(MoveCapture, BringingToFrontLandsJustAboveEverythingStored) {
    auto open = open_document(kThreeNodes);
    AppState& app = *open.app;
    model::View& view = active_view(app);
    view.layout.nodes[element_named(app, "A")] = stored_at(0.0f, 0);
    view.layout.nodes[element_named(app, "B")] = stored_at(10.0f, 4);
    view.layout.nodes[element_named(app, "C")] = stored_at(20.0f, 7);

    // The highest stored order is 7 and the lowest among the moved nodes is B's 4, so both rise by
    // 8 - 4 = 4: B goes to 8 and C to 11. The gap of 3 between them survives, and the pair starts
    // directly above the old top.
    const model::command::NodeEntries after = capture_layout_after(app, {"B", "C"}, true);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after.at(element_named(app, "B")).z_order, 8);
    EXPECT_EQ(after.at(element_named(app, "C")).z_order, 11);
    EXPECT_EQ(after.at(element_named(app, "B")).origin, model::GeometryOrigin::Stored);

    // Without the flag the stored order passes through, so C stays at 7.
    const model::command::NodeEntries kept = capture_layout_after(app, {"B", "C"}, false);
    EXPECT_EQ(kept.at(element_named(app, "C")).z_order, 7);
}

TEST(MoveCapture, BeforeTakesTheStoredLayoutElseTheLaidOutBox) {
    auto open = open_document(kThreeNodes);
    AppState& app = *open.app;
    active_view(app).layout.nodes[element_named(app, "A")] = stored_at(5.0f, 2);
    // B without an entry; C keeps the one the layout captured.
    active_view(app).layout.nodes.erase(element_named(app, "B"));
    const model::NodeLayout captured = active_view(app).layout.nodes.at(element_named(app, "C"));

    // Z names no node and gets no entry, which leaves three of the four ids.
    const model::command::NodeEntries before = capture_layout_before(app, {"A", "B", "C", "Z"});
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before.at(element_named(app, "A")), stored_at(5.0f, 2));
    EXPECT_EQ(before.at(element_named(app, "C")), captured);
    const model::NodeLayout& b = before.at(element_named(app, "B"));
    // B has no stored entry, so the expected numbers come from its laid out box, found by the
    // graph's numeric id.
    const diagram::layout::NodeBox box = flowchart_of(app).layout.nodes.at(graph_id(app, "B"));
    EXPECT_EQ(b.x, box.x);
    EXPECT_EQ(b.w, box.width);
    EXPECT_TRUE(b.has_position);
    EXPECT_TRUE(b.has_size);  // a flowchart's box gives its size too
    // Position and size are filled in, yet the origin stays Unset, which tells a computed box from
    // a Stored entry.
    EXPECT_EQ(b.origin, model::GeometryOrigin::Unset);
}

TEST(MoveCapture, NodesTheGestureMovedBesidesTheCommittedOnesJoinBothMaps) {
    auto open = open_document(kThreeNodes);
    AppState& app = *open.app;
    FlowchartState& state = flowchart_of(app);
    // C gets its override before the snapshot, so merely having one does not count as being moved;
    // it has to differ from the snapshot.
    state.overrides.set_position(graph_id(app, "C"), {50.0f, 60.0f});
    const PositionSnapshot snapshot = snapshot_position_overrides(app);
    model::command::NodeEntries before = capture_layout_before(app, {"A"});

    // The gesture moves A, drags B along, and leaves C where it was.
    state.overrides.set_position(graph_id(app, "A"), {1.0f, 2.0f});
    state.overrides.set_position(graph_id(app, "B"), {3.0f, 4.0f});
    // A is already in the before map and C's override equals its snapshot, so B is the one name
    // returned. The call also adds B's entry to the before map, so that it covers the same nodes
    // as the after map.
    const std::vector<std::string> extra = collect_side_moved_nodes(app, snapshot, before);
    EXPECT_EQ(extra, std::vector<std::string>{"B"});
    EXPECT_EQ(before.count(element_named(app, "B")), 1u);
    EXPECT_EQ(before.count(element_named(app, "C")), 0u);

    std::vector<std::string> committed{"A"};
    committed.insert(committed.end(), extra.begin(), extra.end());
    const model::command::NodeEntries after = capture_layout_after(app, committed, false);
    EXPECT_EQ(after.at(element_named(app, "B")).x, 3.0f);
    EXPECT_EQ(after.at(element_named(app, "A")).y, 2.0f);
}

// The comparison is per element against the before map. An element without a before entry has
// nothing to differ from and keeps its seed.
TEST(MoveCapture, ALockSeedGoesOnlyWhenPlaceOrSizeChanged) {
    struct Case {
        const char* name;
        void (*change)(model::NodeLayout&);
        bool kept;
    };
    const Case cases[] = {
        {"only the stacking order", [](model::NodeLayout& node) { node.z_order = 9; }, true},
        {"x", [](model::NodeLayout& node) { node.x = 1.0f; }, false},
        {"the size", [](model::NodeLayout& node) { node.has_size = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model::NodeLayout node = stored_at(0.0f, 0);
        node.lock_seeded = true;
        // The map copies the node here, ahead of the change, so it holds the old values while the
        // after map gets the new ones.
        const model::command::NodeEntries before{{"e", node}};
        c.change(node);
        model::command::NodeEntries after{{"e", node}, {"new", node}};
        clear_stale_lock_seeds(before, after);
        EXPECT_EQ(after.at("e").lock_seeded, c.kept);
        EXPECT_TRUE(after.at("new").lock_seeded);
    }
}

TEST(MoveCapture, OutsideAGraphNothingIsCaptured) {
    auto open = open_document(kThreeNodes);
    AppState& app = *open.app;
    app.diagram_state = GanttState{};
    EXPECT_TRUE(capture_layout_after(app, {"A"}, true).empty());
    EXPECT_TRUE(snapshot_position_overrides(app).empty());
}

// A mixed view names its nodes by part: the part's graph answers for them.
TEST(MoveCapture, AMixedViewsPartNodesAreCapturedInTheirPart) {
    auto open = open_document(kThreeNodes);
    AppState& app = *open.app;
    // The family is moved out of the app, so B's graph id is looked up and its override set on the
    // local object before it goes into a part.
    FlowchartFamilyState family = std::move(std::get<FlowchartFamilyState>(app.diagram_state));
    const std::uint32_t b = family.flowchart.graph.find_node_by_name("B")->id;
    family.flowchart.overrides.set_position(b, {300.0f, 40.0f});
    MixedState mixed;
    mixed.parts.push_back({"p", std::move(family)});
    app.diagram_state = std::move(mixed);
    const std::string part_b = make_part_node_id("p", "B");

    // A bare B is refused just like an id of the unknown part q, because without a part it does
    // not say which graph to ask.
    const model::command::NodeEntries before = capture_layout_before(app, {part_b, make_part_node_id("q", "B"), "B"});
    ASSERT_EQ(before.size(), 1u) << "only ids of a part that exists";
    const model::command::NodeEntries after = capture_layout_after(app, {part_b}, false);
    ASSERT_EQ(after.size(), 1u);
    // The entry is keyed by the document's element id, not by the part id that was asked for.
    const model::NodeLayout& moved = after.at(element_named(app, "B"));
    EXPECT_EQ(moved.x, 300.0f);
    EXPECT_EQ(moved.y, 40.0f);
    EXPECT_EQ(moved.origin, model::GeometryOrigin::Stored);
}

TEST(MoveCapture, RaisedNodesStackAboveTheOthersInTheirOrder) {
    auto open = open_document(kThreeNodes);
    AppState& app = *open.app;
    // A reference to the live boxes, so the checks below see what the raise wrote.
    auto& boxes = flowchart_of(app).layout.nodes;
    boxes[graph_id(app, "A")].z_order = 5;
    boxes[graph_id(app, "B")].z_order = 9;
    // The ceiling comes from the nodes that are not raised: A is at 5, so C gets 6 and B gets 7,
    // and B's old 9 does not count. The unknown Z uses up no number.
    raise_nodes_to_front(app, {"C", "Z", "B"});
    EXPECT_EQ(boxes[graph_id(app, "C")].z_order, 6);
    EXPECT_EQ(boxes[graph_id(app, "B")].z_order, 7);
    EXPECT_EQ(boxes[graph_id(app, "A")].z_order, 5);
}

}  // namespace
}  // namespace app
