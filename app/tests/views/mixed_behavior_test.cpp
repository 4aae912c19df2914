/*
 * Exercises the view behavior of a document that shows several diagrams at once, over a hand-built
 * state of three parts and two groups. An id made of part and node is split to find the part, the
 * question or write goes to that part's own diagram, and ids in the answer are qualified again.
 * Groups are reached by ids of the same shape, and the members they drag come from the model. A
 * position write ends in a refresh that also meets the other parts, so the part without a diagram
 * has to be removed before a write can finish.
 */
#include "app/views/mixed_behavior.hpp"

#include <stdexcept>
#include <variant>

#include <gtest/gtest.h>

#include "app/views/part_ids.hpp"
#include "diagram/interaction/alignment_lines.hpp"
#include "tests/edits/edit_fixture.hpp"

namespace app {
namespace {

std::string q(std::string_view part, std::string_view node) { return make_part_node_id(part, node); }

void add_node(FlowchartState& state, const std::string& name, glm::vec4 box) {
    diagram::DiagramNode node;
    node.name = name;
    node.label = name + " label";
    const std::uint32_t id = state.graph.add_node(std::move(node));
    // The vector holds x, y, width and height; the box is filed under the id the graph has just
    // given out, which is how the layout and the graph stay matched.
    state.layout.nodes[id] = diagram::layout::NodeBox{{box.x, box.y, box.z, box.w}, 0};
}

glm::vec2 corner(const MixedPart& part, const std::string& name) {
    const FlowchartState& state = *graph_state_part(part.state);
    const diagram::layout::NodeBox& box = state.layout.nodes.at(state.graph.find_node_by_name(name)->id);
    return {box.x, box.y};
}

// Two overlapping flowchart parts, a part without a diagram, an open group
// frame and a collapsed one.
struct MixedBehavior : ::testing::Test {
    MixedBehavior() : open(testing::open_document(testing::kCommentedFlowchart)), app(*open.app) {
        MixedState mixed;
        mixed.parts.push_back({"a", FlowchartFamilyState{}});
        mixed.parts.push_back({"b", FlowchartFamilyState{}});
        mixed.parts.push_back({"c", std::monostate{}});
        mixed.groups.push_back({"g1", "Group one", ui2::Rect{300, 0, 200, 200}, 0, 0});
        mixed.groups.push_back({"g2", "Group two", ui2::Rect{600, 0, 100, 100}, 1, 3});
        // Only the drawn state is replaced: the canonical document is still the one that was
        // opened, and tests add their own elements to it.
        app.diagram_state = std::move(mixed);
        add_node(flowchart("a"), "N", {0, 0, 100, 50});
        // The name itself contains the separator, to show that the rest of an id after the first
        // separator is left whole.
        add_node(flowchart("a"), std::string("x\x1fy"), {0, 400, 20, 20});
        add_node(flowchart("b"), "M", {50, 0, 100, 50});
        add_node(flowchart("b"), "M2", {0, 200, 100, 50});
    }

    // Throws if the state is no longer a mixed one, so a test that swaps in another state cannot
    // use these helpers afterwards.
    MixedState& mixed() { return std::get<MixedState>(app.diagram_state); }
    MixedPart& part(std::string_view id) { return *find_mixed_part(mixed(), id); }
    // Works for "a" and "b" only; "c" has no graph state to dereference.
    FlowchartState& flowchart(std::string_view id) { return *graph_state_part(part(id).state); }

    // Must stay declared before app, which is bound to the object held here: members are
    // initialized in the order of declaration.
    testing::OpenDocument open;
    AppState& app;
};

TEST_F(MixedBehavior, HitsThePartsInOrderThenTheGroupFrames) {
    const MixedViewBehavior behavior(app);
    // For the open frame g1, which spans 300 to 500 across and 0 to 200 down, a border 10 wide and
    // a title bar 26 high count as hits, limits included. So x 310 and 490 hit while 311 and 489
    // do not, and y 26 hits while 27 does not.
    const struct {
        glm::vec2 point;
        std::string hit;  // empty: nothing
    } cases[] = {
        {{10, 10}, q("a", "N")},
        {{60, 10}, q("a", "N")},  // both parts: the first one
        {{140, 10}, q("b", "M")},
        {{300, 100}, group_key("g1")},  // on the left edge
        {{310, 100}, group_key("g1")},  // the border's inner line
        {{311, 100}, ""},               // inside, below the title bar
        {{400, 26}, group_key("g1")},   // title bar
        {{400, 27}, ""},
        {{489, 100}, ""},
        {{490, 100}, group_key("g1")},
        {{400, 190}, group_key("g1")},
        {{650, 50}, group_key("g2")},  // collapsed: anywhere inside
        {{1000, 0}, ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(behavior.hit_test(entry.point).value_or(""), entry.hit) << entry.point.x << "," << entry.point.y;
    }
}

TEST_F(MixedBehavior, ForwardsByThePartOfTheQualifiedId) {
    const MixedViewBehavior behavior(app);
    ASSERT_TRUE(behavior.node_bounds(q("b", "M")));
    EXPECT_EQ(behavior.node_bounds(q("b", "M"))->rect, glm::vec4(50, 0, 100, 50));
    // Only the first separator splits.
    ASSERT_TRUE(behavior.node_bounds(q("a", "x\x1fy")));
    EXPECT_EQ(behavior.node_bounds(q("a", "x\x1fy"))->rect.y, 400.0f);
    // In turn: an empty part, an empty node, an unknown part, a part without a diagram, and no
    // separator at all. None leads to a node, so lookups come back empty and a drag set falls back
    // to the id as given.
    for (const std::string& id : {std::string("\x1fN"), std::string("a\x1f"), q("z", "N"), q("c", "N"), std::string("N")}) {
        EXPECT_FALSE(behavior.node_bounds(id)) << id;
        EXPECT_EQ(behavior.drag_set_for(id), (std::unordered_set<std::string>{id})) << id;
        EXPECT_FALSE(behavior.node_text_edit_target(id, false, {}));
        EXPECT_FALSE(behavior.node_size_hint(app, id).member_box);
    }
    // The part knows the node as "N"; the answer has to carry the qualified id again.
    EXPECT_EQ(behavior.drag_set_for(q("a", "N")), (std::unordered_set<std::string>{q("a", "N")}));

    const auto all = behavior.all_node_bounds();
    EXPECT_EQ(all.size(), 4u);
    EXPECT_EQ(all.at(q("b", "M2")).rect, glm::vec4(0, 200, 100, 50));
    // Each part leaves out its own skipped ids only.
    const diagram::interaction::AlignmentLines lines = behavior.guide_lines({q("a", "N"), q("a", "x\x1fy"), "M"});
    // Part a has no box left, while the bare "M" names no part and so removes nothing from part b.
    // Its two boxes, M and M2, give three lines each in either direction.
    EXPECT_EQ(lines.vertical.size(), 6u);
    EXPECT_EQ(lines.horizontal.size(), 6u);
}

TEST_F(MixedBehavior, EditTargetsCoverAGroupTitleOrThePartNode) {
    const MixedViewBehavior behavior(app);
    const std::optional<InlineEditTarget> group = behavior.node_text_edit_target(group_key("g2"), false, {});
    ASSERT_TRUE(group);
    EXPECT_EQ(group->text, "Group two");
    // The field covers the title bar, 26 high, over the full width of the frame, not the whole 100
    // by 100 box.
    EXPECT_EQ(group->rect, glm::vec4(600, 0, 100, 26));
    EXPECT_FALSE(behavior.node_text_edit_target(group_key("nobody"), false, {}));
    const std::optional<InlineEditTarget> node = behavior.node_text_edit_target(q("b", "M"), false, {});
    ASSERT_TRUE(node);
    // The key is the qualified id, so a later commit can find the part; the text is the label, not
    // the name.
    EXPECT_EQ(node->node_key, q("b", "M"));
    EXPECT_EQ(node->text, "M label");
}

TEST_F(MixedBehavior, PositionWritesReachTheirPart) {
    MixedViewBehavior behavior(app);
    // The refresh after the write meets the part without a diagram.
    EXPECT_THROW(behavior.set_node_position(q("a", "N"), {7, 9}, false), std::logic_error);
    // The new position is already in place when the refresh throws: the write is not rolled back.
    EXPECT_EQ(corner(part("a"), "N"), glm::vec2(7, 9));
    // Without the part that has no diagram the same write goes through.
    mixed().parts.pop_back();
    behavior.set_node_position(q("a", "N"), {7, 9}, false);
    EXPECT_EQ(corner(part("a"), "N"), glm::vec2(7, 9));
    behavior.set_node_positions({{q("a", "N"), {1, 2}}, {q("b", "M"), {12, 3}}, {q("b", "M2"), {100, 100}}, {"M", {0, 0}}});
    EXPECT_EQ(corner(part("a"), "N"), glm::vec2(1, 2));
    // The unqualified "M" at (0, 0) was passed over; otherwise it could have moved this box.
    EXPECT_EQ(corner(part("b"), "M"), glm::vec2(12, 3));
    // The anchor lies in part a: part b snaps by the first of its own ids.
    behavior.move_nodes_snapped({{q("a", "N"), {}}, {q("b", "M2"), {}}, {q("b", "M"), {}}}, false, q("a", "N"), 10.0f);
    EXPECT_EQ(corner(part("a"), "N"), glm::vec2(0, 0));
    EXPECT_EQ(corner(part("b"), "M"), glm::vec2(10, 0));
    // M leads part b and goes from (12, 3) to (10, 0). M2 takes the same shift of (-2, -3) from
    // (100, 100) instead of snapping by itself, so the two keep their distance.
    EXPECT_EQ(corner(part("b"), "M2"), glm::vec2(98, 97));
    // N is on the grid at (0, 0) already and the second call has no entries, so neither may move
    // it.
    behavior.snap_dropped_node(q("a", "N"), false, 10.0f);
    behavior.set_node_positions({});
    EXPECT_EQ(corner(part("a"), "N"), glm::vec2(0, 0));
}

TEST_F(MixedBehavior, AMoveRoutesTheLinksOfTheMovedNodeAgain) {
    // The move below refreshes the parts, which would throw on the one without a diagram.
    mixed().parts.pop_back();
    model::CanonicalDocument& document = *app.canonical.document;
    for (const char* id : {"e1", "e2"}) {
        model::Element element;
        element.id = id;
        element.name = id;
        document.add_element(std::move(element));
    }
    model::Relationship across;
    across.id = "x";
    across.source = "e1";
    across.target = "e2";
    document.add_relationship(across);
    // Ties a drawn node to a model element: the name leads to the graph id in one table and to the
    // element id in the other. Rerouting needs this to get from the relationship's ends to boxes.
    const auto draws = [this](std::string_view part_id, const std::string& node, const std::string& element) {
        FlowchartState& state = flowchart(part_id);
        state.node_index[node] = state.graph.find_node_by_name(node)->id;
        state.node_elements[node] = element;
    };
    draws("a", "N", "e1");
    draws("b", "M", "e2");
    MixedLink link;
    link.id = "x";
    // Placeholder points that touch neither box, so a route left as it was would fail the check on
    // its first point.
    link.points = {{1, 1}, {2, 2}};
    mixed().links.push_back(link);

    MixedViewBehavior behavior(app);
    behavior.set_node_position(q("a", "N"), {-300, 0}, false);
    ASSERT_EQ(mixed().links.size(), 1u);
    ASSERT_GE(mixed().links[0].points.size(), 2u);
    // The box now spans -300 to -200 across and 0 to 50 down, so the middle of its right side,
    // facing M, is (-200, 25).
    EXPECT_EQ(mixed().links[0].points.front(), glm::vec2(-200, 25)) << "from the moved box's side";
    // The part's bounds are refreshed too: from N's left edge at -300 to the other node's right
    // edge at 20 is 320, and down to its lower edge 420.
    EXPECT_EQ(part("a").bounds, (ui2::Rect{-300, 0, 320, 420}));
}

TEST_F(MixedBehavior, AGroupDragsItsDrawnMembers) {
    model::CanonicalDocument& document = *app.canonical.document;
    const auto element = [&document](std::string id, std::string region) {
        model::Element made;
        made.id = std::move(id);
        made.name = made.id;
        // The region property names the part the element belongs to; with an empty region the
        // element gets none.
        if (!region.empty()) model::insert_or_assign_property(made.properties, "region_id", region);
        document.add_element(std::move(made));
    };
    element("grp", "");
    element("e1", "a");
    element("e2", "b");
    element("e3", "c");
    element("lonely", "");
    for (const char* member : {"e1", "e2", "e3"}) {
        model::Relationship composition;
        composition.id = std::string("r-") + member;
        composition.kind = model::RelationshipKind::Composition;
        composition.source = "grp";
        composition.target = member;
        document.add_relationship(std::move(composition));
    }
    flowchart("a").node_elements["N"] = "e1";
    // M2 is bound first, so being entered earlier does not decide which node stands for e2.
    flowchart("b").node_elements["M2"] = "e2";
    flowchart("b").node_elements["M"] = "e2";  // the smaller name stands for it

    MixedViewBehavior behavior(app);
    EXPECT_EQ(active_mixed_node_id_for_element(app, "e2"), q("b", "M"));
    // The region of e3 is part c, which has no diagram to draw it in; for that reason the group's
    // drag set below leaves it out.
    EXPECT_EQ(active_mixed_node_id_for_element(app, "e3"), "");
    EXPECT_EQ(behavior.drag_set_for(group_key("grp")), (std::unordered_set<std::string>{q("a", "N"), q("b", "M")}));
    // With no members to drag, the set falls back to the group's own key.
    EXPECT_EQ(behavior.drag_set_for(group_key("lonely")), (std::unordered_set<std::string>{group_key("lonely")}));

    model::Relationship across;
    across.id = "x";
    across.source = "e1";
    across.target = "e2";
    document.add_relationship(across);
    // The same object is changed and added again under a new id; "x" is already in the document
    // and keeps its ends.
    across.id = "y";
    across.target = "grp";
    document.add_relationship(across);
    EXPECT_TRUE(relationship_crosses_parts(app, "x"));
    // The target grp has no region, so there is no second part to cross into; an unknown id gives
    // false as well.
    EXPECT_FALSE(relationship_crosses_parts(app, "y"));
    EXPECT_FALSE(relationship_crosses_parts(app, "nothing"));
}

TEST_F(MixedBehavior, AnotherDocumentAnswersEmpty) {
    // With a plain flowchart state there are no parts to forward to, even for ids that split well.
    app.diagram_state = FlowchartFamilyState{};
    MixedViewBehavior behavior(app);
    EXPECT_FALSE(behavior.hit_test({10, 10}));
    EXPECT_FALSE(behavior.node_bounds(q("a", "N")));
    EXPECT_TRUE(behavior.all_node_bounds().empty());
    EXPECT_EQ(behavior.drag_set_for(group_key("g1")), (std::unordered_set<std::string>{group_key("g1")}));
    EXPECT_FALSE(behavior.is_container_node(q("a", "N")));
    // Has no part to write to and must return quietly, unlike the write that met a part without a
    // diagram.
    behavior.set_node_position(q("a", "N"), {1, 1}, true);
    EXPECT_EQ(active_mixed_node_id_for_element(app, "e1"), "");
}

}  // namespace
}  // namespace app
