/*
 * Follows finished node moves from the flowchart's layout into the stored view layout and the undo
 * history. A drag places nodes first and commits afterwards; the commit snaps them, stores
 * positions and edge waypoints, and records one step. Other tests call the commit, the waypoint
 * recording and the edge capture directly to pin down when nothing is recorded and which edges are
 * taken. Positions exist twice, in the flowchart under graph ids and in the view under element
 * ids, so the drag test compares both.
 */
#include "app/views/layout_commit.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "app/views/node_drag.hpp"
#include "app/views/view_factory.hpp"
#include "model/command/command_history.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

using testing::element_named;

// B touches both edges and D touches none, which lets a test choose between a move that reroutes
// its own edges and one that has none.
constexpr std::string_view kChain = "flowchart TD\n    A --> B\n    B --> C\n    D\n";

struct LayoutCommit : ::testing::Test {
    LayoutCommit() : open(testing::open_document(kChain)), app(*open.app) {}

    model::View& view() { return *app.canonical.document->find_mutable_view(app.canonical.active_view_id); }
    // The result is dereferenced unchecked, so the active diagram must have a graph part; after a
    // test switches to a sequence diagram this must not be called.
    FlowchartState& flowchart() { return *graph_state_part(app.diagram_state); }
    // Translates two node names into the id under which the view stores the edge. The first
    // matching edge wins, and an empty string means either that there is no such edge or that it
    // has no relationship.
    std::string relationship(std::string_view from, std::string_view to) {
        const FlowchartState& state = flowchart();
        for (const diagram::DiagramEdge& edge : state.graph.edges) {
            if (state.graph.find_node(edge.from)->name == from && state.graph.find_node(edge.to)->name == to) {
                return state.edge_index.relationship_for_edge(edge.id).value_or("");
            }
        }
        return {};
    }
    // Moves the nodes as the drag update does, then releases.
    void drag(const std::vector<std::pair<std::string, glm::vec2>>& moves) {
        AnyViewBehavior behavior = make_view_behavior(app);
        NodeDragState& state = app.canvas.node_drag;
        state.active = true;
        // The first move in the list is the anchor, the one whose position is snapped.
        state.anchor_id = moves.front().first;
        for (const auto& [id, to] : moves) {
            const glm::vec4 rect = behavior.get()->node_bounds(id).value().rect;
            // The origin has to be read before the node is moved; afterwards it would equal the
            // target and the drag would look like no move at all.
            state.origins[id] = {rect.x, rect.y};
            behavior.get()->set_node_position(id, to, false);
        }
        commit_node_drag(app, nullptr, false);
    }
    glm::vec2 corner(std::string_view name) {
        const diagram::layout::NodeBox& box = flowchart().layout.nodes.at(flowchart().graph.find_node_by_name(name)->id);
        return {box.x, box.y};
    }

    testing::OpenDocument open;
    AppState& app;
};

TEST_F(LayoutCommit, OneDragIsOneUndoStepForPositionsAndWaypoints) {
    using Moves = std::vector<std::pair<std::string, glm::vec2>>;
    // B's y of 37 snaps to 40, a delta of (0, 3). C gets the same delta and goes from (455, 137)
    // to (455, 140), so its x stays at 455 even though it is not rounded itself.
    const struct {
        const char* name;
        Moves moves;
        std::vector<glm::vec2> snapped;
    } cases[] = {
        {"one node", {{"B", {400.0f, 37.0f}}}, {{400.0f, 40.0f}}},
        // The anchor snaps; the others keep their offset from it.
        {"two nodes", {{"B", {400.0f, 37.0f}}, {"C", {455.0f, 137.0f}}}, {{400.0f, 40.0f}, {455.0f, 140.0f}}},
    };
    // Each case starts from where the undo of the one before left the chart.
    for (const auto& c : cases) {
        AppState& state = app;
        std::vector<glm::vec2> corners_before;
        for (const auto& move : c.moves) corners_before.push_back(corner(move.first));
        // Taken as a copy, because the commit changes the layout in the view and the edges are
        // compared with this after the undo.
        const model::ViewLayout stored_before = view().layout;
        const std::int32_t step = state.history.current();

        drag(c.moves);
        // Exactly one step, although positions and waypoints both change; two steps would leave
        // the single undo below with half of the drag still applied.
        EXPECT_EQ(state.history.current(), step + 1) << c.name;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            EXPECT_EQ(corner(c.moves[i].first), c.snapped[i]) << c.name;
            const model::NodeLayout& stored = view().layout.nodes.at(element_named(state, c.moves[i].first));
            EXPECT_EQ((glm::vec2{stored.x, stored.y}), c.snapped[i]) << c.name;
        }
        for (const std::string& edge : {relationship("A", "B"), relationship("B", "C")}) {
            ASSERT_EQ(view().layout.edges.count(edge), 1u) << c.name << " " << edge;
            const std::vector<model::LayoutPoint>& points = view().layout.edges.at(edge).waypoints;
            // Routed again: the edge reaches B where it was dropped.
            EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const model::LayoutPoint& p) {
                return p.x >= 400.0f;
            })) << c.name << " " << edge;
        }
        EXPECT_FALSE(state.canvas.node_drag.active) << c.name;

        EXPECT_EQ(undo(state, nullptr), EditResult::Applied) << c.name;
        // The same undo must bring back the edge layouts as well as the node corners.
        EXPECT_EQ(view().layout.edges, stored_before.edges) << c.name;
        for (std::size_t i = 0; i < c.moves.size(); ++i) {
            EXPECT_EQ(corner(c.moves[i].first), corners_before[i]) << c.name;
        }
        EXPECT_EQ(state.history.current(), step) << c.name;
    }
}

TEST_F(LayoutCommit, RecordsNothingWithoutAModelOrAMove) {
    const struct {
        const char* name;
        bool has_model;
        bool moves;
    } cases[] = {{"back where it started", true, false}, {"no model", false, true}};
    for (const auto& c : cases) {
        // Each case opens its own document, since has_model is switched off in one of them and
        // must not affect the other.
        auto open_case = testing::open_document(kChain);
        AppState& state = *open_case.app;
        state.canonical.has_model = c.has_model;
        const std::size_t entries = state.history.size();
        AnyViewBehavior behavior = make_view_behavior(state);
        const glm::vec4 rect = behavior.get()->node_bounds("D").value().rect;
        bool ran = false;
        // The callback does the moving and must run in both cases: even without a model the chart
        // on screen changes, only the history stays as it was. In the first case it writes the
        // position that D already has, and this must not count as a step.
        finalize_layout_commit(state, nullptr, {"D"},
                               [&] {
                                   ran = true;
                                   behavior.get()->set_node_position("D", c.moves ? glm::vec2{500.0f, 0.0f}
                                                                                  : glm::vec2{rect.x, rect.y},
                                                                     false);
                               },
                               true, {});
        EXPECT_TRUE(ran) << c.name;
        EXPECT_EQ(state.history.size(), entries) << c.name;
    }
    // An empty callback is not skipped: calling an empty std::function throws.
    EXPECT_THROW(finalize_layout_commit(app, nullptr, {"D"}, {}, true, {}), std::bad_function_call);
}

TEST_F(LayoutCommit, RidingCommandsMakeOneStepWithoutWaypoints) {
    const std::size_t entries = app.history.size();
    AnyViewBehavior behavior = make_view_behavior(app);
    CommitCommands commands;
    // D's move comes along as a ready command while B is moved by the callback, so two separate
    // changes have to end up in one step.
    commands.push_back(testing::move_node(app, "D"));
    finalize_layout_commit(app, nullptr, {"B"}, [&] { behavior.get()->set_node_position("B", {300.0f, 0.0f}, false); },
                           true, std::move(commands));
    EXPECT_EQ(app.history.size(), entries + 1);
    // The cast gives null for a command of another class, so this checks that the step on top is
    // the combined one.
    EXPECT_NE(dynamic_cast<const model::command::CompositeCanonicalCommand*>(app.history.current_command()), nullptr);
    // The routes the relayout captured are all there is.
    for (const auto& [edge, route] : view().layout.edges) {
        EXPECT_EQ(route.origin, model::GeometryOrigin::Computed) << edge;
    }
}

TEST_F(LayoutCommit, WaypointsWithoutAStepToJoinBecomeTheirOwn) {
    // With the history emptied there is no earlier step that the waypoints could be merged into.
    app.history.clear();
    const std::string edge = relationship("A", "B");
    model::command::EdgeEntries after{{edge, model::EdgeLayout{{{1.0f, 2.0f}, {3.0f, 4.0f}}, false,
                                                               model::GeometryOrigin::NotPersisted}}};
    EXPECT_EQ(record_edge_waypoints(app, nullptr,
                                    std::make_unique<model::command::SetEdgeWaypointsCommand>(
                                        app.canonical.active_view_id, model::command::EdgeEntries{}, after,
                                        std::unordered_set<std::string>{edge}, *app.canonical.document)),
              EditResult::Applied);
    EXPECT_EQ(app.history.size(), 1u);
    EXPECT_EQ(view().layout.edges.at(edge).waypoints.size(), 2u);
}

TEST_F(LayoutCommit, EdgeCaptureKeepsWhatTheUserFixedAndSkipsUnroutedEdges) {
    const std::string ab = relationship("A", "B");
    const std::string bc = relationship("B", "C");
    // The two edges differ in origin: a Stored route was fixed by the user and must not be
    // overwritten, while a Computed one may be replaced. Both touch B, so the move itself does not
    // tell them apart.
    view().layout.edges[ab] = model::EdgeLayout{{{0.0f, 0.0f}}, false, model::GeometryOrigin::Stored};
    view().layout.edges[bc] = model::EdgeLayout{{{5.0f, 5.0f}}, false, model::GeometryOrigin::Computed};
    const std::unordered_set<std::string> moved{element_named(app, "B")};

    DragEdgeCapture capture = capture_drag_routed_edge_entries(app, app.canonical.active_view_id, moved, true);
    EXPECT_EQ(capture.after.count(ab), 0u);
    EXPECT_EQ(capture.before.count(ab), 0u);
    ASSERT_EQ(capture.after.count(bc), 1u);
    EXPECT_EQ(capture.after.at(bc).origin, model::GeometryOrigin::NotPersisted);
    // The earlier layout is kept unchanged next to the new route, whose origin is NotPersisted.
    EXPECT_EQ(capture.before.at(bc), view().layout.edges.at(bc));
    EXPECT_TRUE(capture.unstored.empty());

    // Not routed now: in none of the three.
    flowchart().layout.edge_routes.erase(flowchart().edge_index.edge_for_relationship(bc).value());
    view().layout.edges.erase(ab);
    capture = capture_drag_routed_edge_entries(app, app.canonical.active_view_id, moved, true);
    EXPECT_EQ(capture.after.count(bc), 0u);
    EXPECT_EQ(capture.before.count(bc), 0u);
    EXPECT_EQ(capture.unstored, std::unordered_set<std::string>{ab});

    // A moved node without edges: every routed edge.
    capture = capture_drag_routed_edge_entries(app, app.canonical.active_view_id, {element_named(app, "D")}, true);
    // D has no edges of its own, so the capture widens to the routed ones, and the edge from A to
    // B appears although neither end was moved.
    EXPECT_EQ(capture.after.count(ab), 1u);

    // A sequence diagram has no graph to take routes from, so the three parts of the capture come
    // back empty.
    app.diagram_state = SequenceState{};
    capture = capture_drag_routed_edge_entries(app, app.canonical.active_view_id, moved, true);
    EXPECT_TRUE(capture.after.empty() && capture.before.empty() && capture.unstored.empty());
}

}  // namespace
}  // namespace app
