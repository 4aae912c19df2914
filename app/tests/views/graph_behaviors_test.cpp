/*
 * Builds small diagrams by hand, with boxes at known coordinates, and checks what the view
 * behaviors answer and change for them: affordances, bounds, hit tests, drag sets, moves, inline
 * edit targets and C4 drill-down. The helpers write a graph and its layout into the state held by
 * app.diagram_state, and a behavior is then built over the app. A behavior looks at the active
 * diagram when it is asked, so a test can swap the state under it and expect empty answers. That
 * swap destroys the old state when the diagram type changes, so references into it must not be
 * used afterwards.
 */
#include "app/views/graph_behaviors.hpp"

#include <variant>

#include <gtest/gtest.h>

#include "app/views/view_factory.hpp"
#include "diagram/interaction/alignment_lines.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/pipeline/navigation_fixtures.hpp"

namespace app {
namespace {

// Adds a node with a laid-out box to the graph part of a state.
diagram::DiagramNode& add_node(FlowchartState& state, const std::string& name, glm::vec4 box, bool locked = false) {
    // The graph hands out the id, and the layout is keyed by that id, so the node has to be added
    // before its box can be written. In the box, z and w carry width and height.
    diagram::DiagramNode node;
    node.name = name;
    node.label = name + " label";
    node.locked = locked ? 1 : 0;
    const std::uint32_t id = state.graph.add_node(std::move(node));
    state.layout.nodes[id] = diagram::layout::NodeBox{{box.x, box.y, box.z, box.w}, 0};
    // The local node was moved into the graph, so the caller gets the graph's own copy, looked up
    // again by id.
    return *state.graph.find_node_mut(id);
}

// Members are given by node name and resolved at once without a null check, so each of them must
// have been added with add_node first. Nesting one subgraph in another is not done here; a test
// sets the parent afterwards.
void add_subgraph(FlowchartState& state, const std::string& name, std::vector<std::string> members, glm::vec4 box,
                  diagram::SubgraphKind kind = diagram::SubgraphKind::Plain) {
    diagram::DiagramSubgraph subgraph;
    subgraph.name = name;
    subgraph.label = name + " title";
    // Lanes get the framed flag as well, so in these tests only the kind separates a lane from an
    // ordinary frame.
    subgraph.framed = 1;
    subgraph.kind = kind;
    for (const std::string& member : members) subgraph.members.push_back(state.graph.find_node_by_name(member)->id);
    const std::uint32_t id = state.graph.add_subgraph(std::move(subgraph));
    state.layout.subgraph_boxes[id] = ui2::Rect{box.x, box.y, box.z, box.w};
}

// Reads the position from the layout, not from the stored overrides. The node must exist and have
// a box: an unknown name dereferences null, and a node without a box makes at() throw.
glm::vec2 corner(const FlowchartState& state, const std::string& name) {
    const diagram::layout::NodeBox& box = state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
    return {box.x, box.y};
}

// The document is declared before the reference because members are initialised in declaration
// order and app binds to an object that open owns.
struct GraphBehaviors : ::testing::Test {
    GraphBehaviors() : open(testing::open_document(testing::kCommentedFlowchart)), app(*open.app) {}

    // Replaces the whole diagram state with an empty flowchart, so nodes added earlier are gone
    // after a second call. The returned reference holds until app.diagram_state is given another
    // diagram type.
    FlowchartState& flowchart(FlowchartSubtype subtype = FlowchartSubtype::mermaid_flowchart) {
        app.diagram_state = FlowchartFamilyState{FlowchartState{}, subtype};
        return std::get<FlowchartFamilyState>(app.diagram_state).flowchart;
    }

    testing::OpenDocument open;
    AppState& app;
};

TEST_F(GraphBehaviors, FlowchartAffordancesFollowTheSubtype) {
    using S = FlowchartSubtype;
    // Four affordances change with the subtype, while node colors and resizing are expected for
    // each subtype in the table. An activity diagram allows none of the four; component and class
    // diagrams allow connecting and locking but not shape changes or grouping.
    const struct {
        S subtype;
        bool connect, shape, lock, group;
    } cases[] = {
        {S::mermaid_flowchart, true, true, true, true},
        {S::plantuml_activity, false, false, false, false},
        {S::plantuml_component, true, false, true, false},
        {S::plantuml_class, true, false, true, false},
    };
    for (const auto& entry : cases) {
        flowchart(entry.subtype);
        const FlowchartViewBehavior behavior(app);
        // The subtype is streamed as a number because the loop runs the same lines for each row
        // and a failure would otherwise not tell which row it came from.
        EXPECT_EQ(behavior.supports_connect_handles(), entry.connect) << int(entry.subtype);
        EXPECT_EQ(behavior.supports_shape_change(), entry.shape) << int(entry.subtype);
        EXPECT_EQ(behavior.supports_locking(), entry.lock) << int(entry.subtype);
        EXPECT_EQ(behavior.supports_grouping(), entry.group) << int(entry.subtype);
        EXPECT_TRUE(behavior.supports_node_colors());
        EXPECT_TRUE(behavior.supports_node_resize());
    }
    // With an ER state active the flowchart behavior finds no flowchart family state and has to
    // answer false instead of failing on the variant.
    app.diagram_state = ErState{};
    const FlowchartViewBehavior without_state(app);
    EXPECT_FALSE(without_state.supports_locking());
    EXPECT_FALSE(without_state.supports_grouping());
}

TEST_F(GraphBehaviors, OnlyFramedOrdinarySubgraphsAreResizableFrames) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {0, 0, 50, 30});
    add_subgraph(state, "plain", {"A"}, {-10, -30, 70, 70});
    add_subgraph(state, "lane", {}, {100, 0, 70, 70}, diagram::SubgraphKind::ConcurrencyLane);
    const FlowchartViewBehavior behavior(app);
    // All three names have a box in the layout, so a box alone does not make a frame: the lane is
    // ruled out by its kind and A because it is a node.
    EXPECT_TRUE(behavior.is_framed_container(app, "plain"));
    EXPECT_FALSE(behavior.is_framed_container(app, "lane"));
    EXPECT_FALSE(behavior.is_framed_container(app, "A"));
}

TEST_F(GraphBehaviors, BoundsPreferTheSubgraphAndSkipLanesAndUnplacedNodes) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {0, 0, 50, 30});
    // Node and subgraph share the name G but have different boxes, so the rectangle that comes
    // back shows which of the two was chosen.
    add_node(state, "G", {5, 5, 5, 5});  // stands in for the subgraph G
    add_subgraph(state, "G", {"A"}, {-10, -30, 70, 70});
    add_subgraph(state, "lane", {}, {100, 0, 70, 70}, diagram::SubgraphKind::ConcurrencyLane);
    // This node goes in without add_node's layout entry, which leaves it in the graph with no box.
    diagram::DiagramNode unplaced;
    unplaced.name = "U";
    state.graph.add_node(std::move(unplaced));

    const FlowchartViewBehavior behavior(app);
    ASSERT_TRUE(behavior.node_bounds("G"));
    EXPECT_EQ(behavior.node_bounds("G")->rect, glm::vec4(-10, -30, 70, 70));
    EXPECT_FALSE(behavior.node_bounds("U"));
    const auto all = behavior.all_node_bounds();
    // A and G remain: the node and the subgraph called G fall under one key, U has no box, and the
    // lane is skipped.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_EQ(all.at("G").rect, glm::vec4(-10, -30, 70, 70));
    EXPECT_EQ(all.count("lane"), 0u);
    // The argument names what to leave out. Without A only G's box is left, and a single box gives
    // three vertical lines.
    EXPECT_EQ(behavior.guide_lines({"A"}).vertical.size(), 3u);

    // The box is built from the given origins plus the offset, not from where A lies now. A is 50
    // by 30, so x runs from 100 + 1 = 101 to 151 and y from 200 + 2 = 202 to 232. The unknown id
    // has to be skipped; counted at its origin it would pull min_x down to 1.
    const AlignmentBox box = behavior.alignment_candidates({{"A", {100, 200}}, {"nobody", {0, 0}}}, {1, 2});
    EXPECT_EQ(box.min_x, 101);
    EXPECT_EQ(box.max_x, 151);
    EXPECT_EQ(box.min_y, 202);
    EXPECT_EQ(box.max_y, 232);
    const AlignmentBox none = behavior.alignment_candidates({{"nobody", {5, 5}}}, {1, 2});
    // When no id is known the result must still be finite. Infinite starting limits left in the
    // box would make this sum infinite or NaN, and the comparison would fail.
    EXPECT_EQ(none.min_x + none.max_x + none.min_y + none.max_y, 0.0f);
}

TEST_F(GraphBehaviors, DragSetsHoldTheMembersOfNestedContainers) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {0, 0, 50, 30});
    add_node(state, "B", {0, 100, 50, 30});
    add_subgraph(state, "outer", {"A"}, {-10, -30, 200, 200});
    add_subgraph(state, "inner", {"B"}, {-5, 80, 70, 60});
    add_subgraph(state, "empty", {}, {300, 0, 70, 60});
    // Outer lists only A as its own member, so B can reach outer's drag set only through this
    // parent link to inner.
    state.graph.set_subgraph_parent(state.graph.find_subgraph_by_name("inner")->id,
                                    state.graph.find_subgraph_by_name("outer")->id);
    const FlowchartViewBehavior behavior(app);
    // Container names stay out of the set as long as there are nodes to carry the move. An empty
    // container has none, so it answers with its own name, as a plain node does.
    EXPECT_EQ(behavior.drag_set_for("outer"), (std::unordered_set<std::string>{"A", "B"}));
    EXPECT_EQ(behavior.drag_set_for("empty"), (std::unordered_set<std::string>{"empty"}));
    EXPECT_EQ(behavior.drag_set_for("A"), (std::unordered_set<std::string>{"A"}));

    app.diagram_state = ErState{};
    ErState& er = std::get<ErState>(app.diagram_state);
    // E is added to the graph only and the ER model stays empty; the size hint is then expected
    // without a member box.
    add_node(er.flowchart, "E", {0, 0, 10, 10});
    const ErViewBehavior er_behavior(app);
    EXPECT_EQ(er_behavior.drag_set_for("E"), (std::unordered_set<std::string>{"E"}));
    EXPECT_FALSE(er_behavior.node_size_hint(app, "E").member_box);
}

TEST_F(GraphBehaviors, HitTestsPreferNodesThenTheSmallestTitleBand) {
    FlowchartState& state = flowchart();
    add_node(state, "low", {0, 0, 100, 50});
    add_node(state, "high", {50, 0, 100, 50});
    // The stacking order is set afterwards because add_node has no parameter for it.
    state.layout.nodes[state.graph.find_node_by_name("high")->id].z_order = 2;
    add_node(state, "later", {300, 0, 100, 50});
    add_node(state, "earlier", {300, 0, 100, 50});  // same stacking, larger id wins
    add_node(state, "inside", {520, 5, 40, 20});
    add_subgraph(state, "outer", {"inside"}, {500, 0, 300, 300});
    add_subgraph(state, "inner", {}, {500, 0, 100, 100});
    add_subgraph(state, "tall", {}, {900, 0, 100, 200});
    // Gives this frame a band height of its own: a point at y 50 is then inside the title band and
    // one at y 70 is below it, though still within the 200 high frame.
    state.graph.find_subgraph_mut(state.graph.find_subgraph_by_name("tall")->id)->label_band_height = 60.0f;
    add_subgraph(state, "lane", {}, {1100, 0, 100, 100}, diagram::SubgraphKind::ConcurrencyLane);

    const FlowchartViewBehavior behavior(app);
    // Nodes are tried before frames, and a frame answers only in its title band. At x 590 both
    // outer (500 to 800) and inner (500 to 600) have a band under the point and the smaller frame
    // wins; at x 700 only outer is left. Box edges count as inside, so (100, 50) touches both low
    // and high.
    const struct {
        glm::vec2 point;
        const char* hit;  // null: nothing
    } cases[] = {
        {{10, 10}, "low"},
        {{0, 0}, "low"},       // on the corner
        {{100, 50}, "high"},   // on both edges: the higher stacking
        {{350, 25}, "earlier"},
        {{530, 10}, "inside"},   // a member beats both title bands under it
        {{590, 10}, "inner"},    // both bands: the smaller frame
        {{700, 10}, "outer"},
        {{700, 150}, nullptr},   // inside the frame, below its band
        {{950, 50}, "tall"},     // its own, taller band
        {{950, 70}, nullptr},
        {{1150, 10}, nullptr},   // lanes are no containers
        {{-1, 0}, nullptr},
    };
    for (const auto& entry : cases) {
        const std::optional<std::string> hit = behavior.hit_test(entry.point);
        if (entry.hit == nullptr) {
            EXPECT_FALSE(hit) << entry.point.x << "," << entry.point.y << " hit " << hit.value_or("");
        } else {
            // A miss turns into a text that is no name in the table, so it fails with a readable
            // message instead of dereferencing an empty optional.
            EXPECT_EQ(hit.value_or("<none>"), entry.hit) << entry.point.x << "," << entry.point.y;
        }
    }

    // ER diagrams have no containers and another type answers nothing.
    app.diagram_state = ErState{};
    ErState& er = std::get<ErState>(app.diagram_state);
    add_node(er.flowchart, "E", {0, 0, 10, 10});
    // The subgraph is put into the ER graph on purpose: the point (150, 5) lies near the top of
    // its frame and must still miss.
    add_subgraph(er.flowchart, "S", {}, {100, 0, 100, 100});
    const ErViewBehavior er_behavior(app);
    EXPECT_EQ(er_behavior.hit_test({5, 5}).value_or(""), "E");
    EXPECT_FALSE(er_behavior.hit_test({150, 5}));
    // The flowchart behavior from above is still bound to the app, which now holds an ER state. It
    // must miss although E lies under the point.
    EXPECT_FALSE(behavior.hit_test({5, 5}));
}

// A note takes part under the key "__note_" followed by its id. The note without an id can have no
// such key and is left out, so one of the two notes is expected.
TEST_F(GraphBehaviors, ClassNotesWithAnIdAreHitAndBounded) {
    app.diagram_state = ClassState{};
    ClassState& state = std::get<ClassState>(app.diagram_state);
    diagram::classdiag::ClassNote floating;
    floating.id = "n1";
    floating.text = "unplaced note";
    diagram::classdiag::ClassNote anonymous;
    anonymous.text = "no id";
    state.model.notes = {floating, anonymous};

    const ClassViewBehavior behavior(app);
    const auto all = behavior.all_node_bounds();
    ASSERT_EQ(all.size(), 1u);
    const glm::vec4 rect = all.at("__note_n1").rect;
    // No position was given to the note, and it appears at (40, 40). Its width depends on the
    // text, so the test only asks that it is positive.
    EXPECT_EQ(rect.x, 40.0f);
    EXPECT_EQ(rect.y, 40.0f);
    EXPECT_GT(rect.z, 0.0f);
    EXPECT_EQ(behavior.hit_test({41, 41}).value_or(""), "__note_n1");
    // One unit left of the note's edge at 40 is already a miss.
    EXPECT_FALSE(behavior.hit_test({39, 41}));
    EXPECT_EQ(behavior.guide_lines({}).vertical.size(), 3u);
}

TEST_F(GraphBehaviors, PositionsAreStoredUnlessTheNodeIsLocked) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {0, 0, 50, 30});
    add_node(state, "L", {200, 0, 50, 30}, true);
    FlowchartViewBehavior behavior(app);
    // A move writes two places: the box in the layout and the stored position in the overrides.
    // Both are checked, because for a locked node neither may change; an override left behind
    // would show the refused move later.
    behavior.set_node_position("A", {7, 9}, false);
    behavior.set_node_position("L", {7, 9}, false);
    EXPECT_EQ(corner(state, "A"), glm::vec2(7, 9));
    EXPECT_TRUE(state.overrides.has_position(state.graph.find_node_by_name("A")->id));
    EXPECT_EQ(corner(state, "L"), glm::vec2(200, 0));
    EXPECT_FALSE(state.overrides.has_position(state.graph.find_node_by_name("L")->id));
}

TEST_F(GraphBehaviors, SnappingRoundsTheStoredPositionOnly) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {3, 4, 50, 30});
    add_node(state, "B", {0, 0, 50, 30});
    FlowchartViewBehavior behavior(app);
    // A has a box at (3, 4) but no stored position yet, so there is nothing to snap. Rounding the
    // layout position instead would move a node that the user never placed.
    behavior.snap_node_to_grid("A", false, 10.0f);
    EXPECT_FALSE(state.overrides.has_position(state.graph.find_node_by_name("A")->id));
    EXPECT_EQ(corner(state, "A"), glm::vec2(3, 4));

    // Each coordinate goes to the nearest multiple of the cell, with halves rounded away from
    // zero: 5 becomes 10 and -5 becomes -10, while 14 becomes 10 and 16 becomes 20. A cell of zero
    // or less leaves the position as it was, which also avoids a division by zero.
    const struct {
        glm::vec2 stored;
        float cell;
        glm::vec2 snapped;
    } cases[] = {{{5, -5}, 10, {10, -10}}, {{14, 16}, 10, {10, 20}}, {{14, 16}, 0, {14, 16}}, {{14, 16}, -4, {14, 16}}};
    for (const auto& entry : cases) {
        behavior.set_node_position("A", entry.stored, false);
        behavior.snap_dropped_node("A", false, entry.cell);
        EXPECT_EQ(corner(state, "A"), entry.snapped) << entry.stored.x << "," << entry.stored.y << " / " << entry.cell;
    }

    // Several nodes move by the anchor's snapping delta; one without a stored position stays.
    behavior.set_node_position("A", {12, 3}, false);
    // The anchor goes from (12, 3) to (10, 0), a delta of (-2, -3). B would land on (-2, -3) if
    // the delta were applied to it without looking for a stored position.
    behavior.move_nodes_snapped({{"A", {}}, {"B", {}}}, false, "A", 10.0f);
    EXPECT_EQ(corner(state, "A"), glm::vec2(10, 0));
    EXPECT_EQ(corner(state, "B"), glm::vec2(0, 0));
}

TEST_F(GraphBehaviors, MakingRoomPushesAnUnlockedNeighbourAlongTheSmallerOverlap) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {0, 0, 100, 50});
    add_node(state, "B", {200, 0, 100, 50});
    add_node(state, "L", {400, 0, 100, 50}, true);
    FlowchartViewBehavior behavior(app);
    // A lands over B's left 30 units: B goes right by 30 + 10.
    behavior.set_node_position("A", {130, 10}, true);
    // A now covers x 130 to 230 and y 10 to 50, so it overlaps B by 30 across and 40 down. The
    // push follows the smaller overlap, which is why B keeps its y and ends 10 to the right of A's
    // edge at 230.
    EXPECT_EQ(corner(state, "A"), glm::vec2(130, 10));
    EXPECT_EQ(corner(state, "B"), glm::vec2(240, 0));
    // Over the locked node nothing moves: both keep their places.
    behavior.set_node_position("A", {420, 10}, true);
    EXPECT_EQ(corner(state, "A"), glm::vec2(420, 10));
    EXPECT_EQ(corner(state, "L"), glm::vec2(400, 0));
    // Without make_room only the position is stored.
    behavior.set_node_position("A", {250, 0}, false);
    // A spans 250 to 350 and B 240 to 340, so they do overlap here and B still stays.
    EXPECT_EQ(corner(state, "B"), glm::vec2(240, 0));
}

TEST_F(GraphBehaviors, AnEmptyFramedSubgraphMovesAndAFullOneFollowsItsMembers) {
    FlowchartState& state = flowchart();
    add_node(state, "A", {0, 0, 50, 30});
    add_subgraph(state, "full", {"A"}, {-12, -32, 74, 74});
    add_subgraph(state, "empty", {}, {300, 0, 70, 60});
    FlowchartViewBehavior behavior(app);
    // The name belongs to a subgraph, not a node. Having no members to follow, its box is moved
    // directly.
    behavior.set_node_position("empty", {400, 50}, false);
    const std::uint32_t empty = state.graph.find_subgraph_by_name("empty")->id;
    EXPECT_EQ(state.layout.subgraph_boxes.at(empty).x, 400);
    EXPECT_EQ(state.layout.subgraph_boxes.at(empty).y, 50);

    // Only the member is moved; the frame's box has to be fitted again as part of the same call.
    behavior.set_node_position("A", {100, 100}, false);
    const ui2::Rect full = state.layout.subgraph_boxes.at(state.graph.find_subgraph_by_name("full")->id);
    // A now spans x 100 to 150, and the frame must lie outside it on the left, right and top. The
    // exact padding is left open, so it can change without breaking the test.
    EXPECT_LT(full.x, 100);
    EXPECT_GT(full.x + full.width, 150);
    EXPECT_LT(full.y, 100);
}

TEST_F(GraphBehaviors, GraphQueriesOnAnotherTypeAnswerEmpty) {
    // A Gantt state has no graph part for the class behavior to read. Queries come back empty, the
    // drag set still holds the id asked for, the move does nothing, and the size hint falls back
    // to 160 by 100.
    app.diagram_state = GanttState{};
    ClassViewBehavior behavior(app);
    EXPECT_FALSE(behavior.node_bounds("A"));
    EXPECT_TRUE(behavior.all_node_bounds().empty());
    EXPECT_EQ(behavior.drag_set_for("A"), (std::unordered_set<std::string>{"A"}));
    behavior.set_node_position("A", {1, 1}, true);
    EXPECT_EQ(behavior.node_size_hint(app, "A").min_size, glm::vec2(160, 100));
}

// Inline edit targets.

TEST_F(GraphBehaviors, StateTargetsDependOnWhereThePointIs) {
    // A target needs both halves: the graph node supplies the box and the model entry with the
    // same id supplies the texts.
    app.diagram_state = StateDiagramState{};
    StateDiagramState& state = std::get<StateDiagramState>(app.diagram_state);
    add_node(state.flowchart, "S", {0, 0, 100, 80});
    add_node(state.flowchart, "Plain", {200, 0, 100, 80});
    add_node(state.flowchart, "Frame", {400, 0, 100, 80});
    diagram::statediag::StateInfo described;
    described.id = "S";
    described.label = "Shown";
    described.description = "waits";
    state.model.states.push_back(described);
    diagram::statediag::StateInfo plain;
    plain.id = "Plain";
    state.model.states.push_back(plain);
    // Copied from the described state so that, apart from the id, only the framed flag differs.
    // Its row in the table therefore shows that a frame is not split even when it has a
    // description.
    diagram::statediag::StateInfo frame = described;
    frame.id = "Frame";
    frame.framed = true;
    state.model.states.push_back(frame);

    // A described state without a frame is split: the top 28 units edit the name, and the area
    // below, starting at 32 and inset by 5 on each side, edits the description. For the 100 by 80
    // box that gives {5, 32, 90, 42}. Without a point the name is chosen, whatever coordinates
    // come along. A state with no description uses its whole box, and one with no label shows its
    // id.
    const struct {
        std::string key;
        bool has_point;
        glm::vec2 point;
        InlineEditMode mode;
        glm::vec4 rect;
        std::string text;
    } cases[] = {
        {"S", true, {50, 40}, InlineEditMode::state_description, {5, 32, 90, 42}, "waits"},
        {"S", true, {50, 10}, InlineEditMode::state_name, {0, 0, 100, 28}, "Shown"},
        {"S", false, {50, 40}, InlineEditMode::state_name, {0, 0, 100, 28}, "Shown"},
        {"Plain", true, {250, 40}, InlineEditMode::state_name, {200, 0, 100, 80}, "Plain"},
        {"Frame", true, {450, 40}, InlineEditMode::state_name, {400, 0, 100, 80}, "Shown"},
    };
    const StateViewBehavior behavior(app);
    for (const auto& entry : cases) {
        const std::optional<InlineEditTarget> target =
            behavior.node_text_edit_target(entry.key, entry.has_point, entry.point);
        // Stops the test here, since the following lines dereference the target.
        ASSERT_TRUE(target) << entry.key;
        EXPECT_EQ(target->mode, entry.mode) << entry.key << " " << entry.point.y;
        EXPECT_EQ(target->rect, entry.rect) << entry.key << " " << entry.point.y;
        EXPECT_EQ(target->text, entry.text) << entry.key;
    }
    EXPECT_FALSE(behavior.node_text_edit_target("missing", false, {}));
}

TEST_F(GraphBehaviors, ClassAndErTargetsCoverTheNameRow) {
    app.diagram_state = ClassState{};
    add_node(std::get<ClassState>(app.diagram_state).flowchart, "Order", {10, 20, 120, 200});
    add_node(std::get<ClassState>(app.diagram_state).flowchart, "__pkg__shop", {0, 0, 300, 300});
    const ClassViewBehavior classes(app);
    const std::optional<InlineEditTarget> order = classes.node_text_edit_target("Order", false, {});
    ASSERT_TRUE(order);
    // The target covers a row 32 high at the top of the box, not the full height of 200.
    EXPECT_EQ(order->rect, glm::vec4(10, 20, 120, 32));
    // The text is the class name itself; the graph node's label, "Order label", is not used.
    EXPECT_EQ(order->text, "Order");
    EXPECT_EQ(order->mode, InlineEditMode::class_name);
    // A node whose name starts with "__pkg__" is a package and offers no class name to edit, even
    // though it has a box.
    EXPECT_FALSE(classes.node_text_edit_target("__pkg__shop", false, {}));

    app.diagram_state = ErState{};
    add_node(std::get<ErState>(app.diagram_state).flowchart, "CUSTOMER", {0, 0, 90, 140});
    const ErViewBehavior er(app);
    const std::optional<InlineEditTarget> customer = er.node_text_edit_target("CUSTOMER", false, {});
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->rect, glm::vec4(0, 0, 90, 32));
    EXPECT_EQ(customer->mode, InlineEditMode::er_entity);
    EXPECT_FALSE(er.node_text_edit_target("nobody", false, {}));
}

TEST_F(GraphBehaviors, FlowchartTargetsRefuseControlNodes) {
    FlowchartState& state = flowchart(FlowchartSubtype::plantuml_activity);
    add_node(state, "act", {0, 0, 120, 40});
    // The returned reference is used at once to set the role, before another node is added. The
    // label that add_node writes stays in place, so the refusal below comes from the role and not
    // from an empty text.
    add_node(state, "start", {0, 100, 20, 20}).ensure_activity_info().role = diagram::ActivityRole::Start;
    add_node(state, "stop", {0, 200, 20, 20}).ensure_activity_info().role = diagram::ActivityRole::Stop;
    add_subgraph(state, "group", {"act"}, {-10, -30, 140, 80});
    const FlowchartViewBehavior behavior(app);
    const std::optional<InlineEditTarget> act = behavior.node_text_edit_target("act", false, {});
    ASSERT_TRUE(act);
    EXPECT_EQ(act->text, "act label");
    EXPECT_EQ(act->mode, InlineEditMode::flowchart_node);
    EXPECT_FALSE(behavior.node_text_edit_target("start", false, {}));
    EXPECT_FALSE(behavior.node_text_edit_target("stop", false, {}));
    const std::optional<InlineEditTarget> group = behavior.node_text_edit_target("group", false, {});
    ASSERT_TRUE(group);
    EXPECT_EQ(group->text, "group title");
    // For a subgraph the target is its whole box, with the subgraph's label as the text.
    EXPECT_EQ(group->rect, glm::vec4(-10, -30, 140, 80));
}

TEST_F(GraphBehaviors, C4TargetsRefuseTheUmlKinds) {
    app.diagram_state = C4State{};
    C4State& state = std::get<C4State>(app.diagram_state);
    add_node(state.flowchart, "user", {0, 0, 100, 80});
    add_node(state.flowchart, "actor", {200, 0, 100, 80});
    // The model is optional and starts out empty, so it has to be created before elements can be
    // assigned to it.
    state.model.emplace();
    diagram::c4::C4Element person;
    person.alias = "user";
    person.label = "Customer";
    person.kind = structure::C4ElementKind::Person;
    // The actor is a copy of the person with another alias and kind, so the kind alone decides
    // that it has no target.
    diagram::c4::C4Element actor = person;
    actor.alias = "actor";
    actor.kind = structure::C4ElementKind::Actor;
    state.model->elements = {person, actor};
    // A boundary is known by its entry in this index; it needs neither a graph node nor a model
    // element to count as a container.
    state.boundary_index["shop"] = 1;

    const C4ViewBehavior behavior(app);
    const std::optional<InlineEditTarget> user = behavior.node_text_edit_target("user", false, {});
    ASSERT_TRUE(user);
    // The text comes from the model element whose alias matches the node name, not from the node's
    // own label, "user label".
    EXPECT_EQ(user->text, "Customer");
    EXPECT_EQ(user->mode, InlineEditMode::c4_element);
    EXPECT_FALSE(behavior.node_text_edit_target("actor", false, {}));
    EXPECT_TRUE(behavior.is_container_node("shop"));
    EXPECT_FALSE(behavior.is_container_node("user"));
}

// C4 drill-down over the model's drill-down links.
class C4DrillDown : public testing::ThreeViewDocument {
protected:
    // Sets up one element, A, of the given kind and a boundary B that exists only in the index.
    // The whole state is replaced, so nothing carries over from an earlier case.
    void show_c4(C4Kind level, structure::C4ElementKind kind) {
        C4State c4;
        c4.c4_kind = level;
        c4.model.emplace();
        diagram::c4::C4Element element;
        element.alias = "A";
        element.kind = kind;
        c4.model->elements.push_back(element);
        c4.boundary_index["B"] = 1;
        app->diagram_state = std::move(c4);
    }
    // Replaces the list instead of adding to it, so a case cannot follow the link of the case
    // before.
    void link(std::vector<model::ViewDrilldown> links) {
        app->canonical.document->mutable_views().front().drilldowns = std::move(links);
    }
};

TEST_F(C4DrillDown, OnlyEnterableElementsFollowTheirLinkInsideTheBoundary) {
    using K = structure::C4ElementKind;
    // Link targets are checked against this folder; all but the last one in the table lie under
    // it.
    app->project_root = "/p";
    // Which element opens depends on the diagram level: systems in a context diagram, containers
    // in a container diagram, instances in a deployment diagram. The boundary B opens whatever
    // kind A has, which is why its row can use Person. In component and dynamic diagrams the
    // linked element does not open.
    const struct {
        const char* name;
        C4Kind level;
        K kind;
        const char* id;
        const char* target;
        const char* opened;  // empty: nothing opens
    } cases[] = {
        {"a system in a context diagram", C4Kind::context, K::System, "A", "/p/sys.mmd", "open+history /p/sys.mmd"},
        {"an external queue in a context diagram", C4Kind::context, K::SystemQueueExt, "A", "/p/q.mmd",
         "open+history /p/q.mmd"},
        {"a container in a container diagram", C4Kind::container, K::ContainerDb, "A", "/p/c.mmd",
         "open+history /p/c.mmd"},
        {"an instance in a deployment diagram", C4Kind::deployment, K::ContainerInstance, "A", "/p/i.mmd",
         "open+history /p/i.mmd"},
        {"a boundary known only by name", C4Kind::context, K::Person, "B", "/p/b.mmd", "open+history /p/b.mmd"},
        {"a system in a container diagram", C4Kind::container, K::System, "A", "/p/sys.mmd", ""},
        {"a container in a context diagram", C4Kind::context, K::Container, "A", "/p/c.mmd", ""},
        {"a person", C4Kind::context, K::Person, "A", "/p/p.mmd", ""},
        {"a component diagram", C4Kind::component, K::Component, "A", "/p/c.mmd", ""},
        {"a dynamic diagram", C4Kind::dynamic, K::System, "A", "/p/c.mmd", ""},
        {"an unknown id", C4Kind::context, K::System, "Z", "/p/z.mmd", ""},
        {"a link outside the project", C4Kind::context, K::System, "A", "/elsewhere/x.mmd", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        show_c4(entry.level, entry.kind);
        // Z exists nowhere in the C4 state, so the link is attached to the document's element C to
        // have a valid owner. The call still asks for Z and must find nothing.
        const std::string element = std::string(entry.id) == "Z" ? id_of("C") : id_of(entry.id);
        link({{element, entry.target}});
        // Calls and status are cleared for each case, so that an earlier success cannot satisfy a
        // later check.
        workspace->calls.clear();
        app->document_ui.status_text->set("");
        C4ViewBehavior behavior(*app);
        const bool opened = behavior.open_linked_view(*app, ui, entry.id);
        EXPECT_EQ(opened, entry.opened[0] != '\0');
        EXPECT_EQ(workspace->calls,
                  opened ? std::vector<std::string>{entry.opened} : std::vector<std::string>{});
    }
    // Runs after the loop and so sees the status of the last case only. The link outside the
    // project has to stay last in the table.
    EXPECT_EQ(app->document_ui.status_text->peek(), "Link points outside the project; navigation cancelled");
}

TEST_F(C4DrillDown, NothingOpensWithoutAModelOrALink) {
    show_c4(C4Kind::context, structure::C4ElementKind::System);
    C4ViewBehavior behavior(*app);
    EXPECT_FALSE(behavior.open_linked_view(*app, ui, "A"));  // no link yet
    link({{id_of("A"), "/p/sys.mmd"}});
    // The link is in place now, so the refusal can come only from the model flag. Turning the flag
    // back on makes the same call succeed.
    app->canonical.has_model = false;
    EXPECT_FALSE(behavior.open_linked_view(*app, ui, "A"));
    app->canonical.has_model = true;
    EXPECT_TRUE(behavior.open_linked_view(*app, ui, "A"));
    // Pinned to a C4 part while the active document is something else.
    C4State part = std::get<C4State>(app->diagram_state);
    // The C4 state was copied first because assigning another diagram type destroys the one in the
    // app. The behavior receives a pointer to the copy, which must outlive it.
    app->diagram_state = FlowchartFamilyState{};
    C4ViewBehavior pinned(*app, &part);
    EXPECT_FALSE(pinned.open_linked_view(*app, ui, "A"));
    // The single entry is from the one call that succeeded; the refused attempts must not reach
    // the workspace.
    EXPECT_EQ(workspace->calls.size(), 1u);
}

}  // namespace
}  // namespace app
