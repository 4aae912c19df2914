/*
 * Tests the toolbar that floats over the canvas selection: where it is placed, which buttons it
 * offers, when it shows, and what its clicks do to the document. The placement tests are pure
 * arithmetic on points and boxes. The others open a flowchart and build the toolbar hidden; an
 * update call after a change of selection or gesture then decides whether it shows. Clicks work
 * once the callbacks are wired, and they act on the nodes selected at that moment. Button ids and
 * the picker id are read from the app state.
 */
#include "app/canvas/node_toolbar.hpp"

#include <string>
#include <unordered_set>

#include <gtest/gtest.h>

#include "app/canvas/align_menu.hpp"
#include "app/edits/canonical_change.hpp"
#include "inline_edit_fixture.hpp"
#include "tests/support/stub_view_behavior.hpp"
#include "ui2/components/color_picker.hpp"

namespace {

using app::EdgeToolbarScene;

TEST(NodeToolbarPlacement, SitsCentredAboveTheAnchorWithAZoomedGap) {
    // The x is the anchor less half the width: 140 - 200 / 2 = 40, and 140 - 140 / 2 = 70 with the
    // fallback width. The toolbar's top lies 48.75 above the anchor at zoom 1 and 56.75 at zoom 2,
    // so doubling the zoom adds 8 and does not double the distance.
    struct Case {
        const char* name;
        glm::vec2 anchor;
        float zoom;
        float width;
        glm::vec2 top_left;
    };
    // A node at (100, 100), 80 x 40: its top centre is (140, 100).
    const Case cases[] = {
        {"zoom 1", {140.0f, 100.0f}, 1.0f, 200.0f, {40.0f, 51.25f}},
        {"zoom 2", {280.0f, 200.0f}, 2.0f, 200.0f, {180.0f, 143.25f}},
        {"fallback width", {140.0f, 100.0f}, 1.0f, app::toolbar_width(0.0f), {70.0f, 51.25f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 p = app::toolbar_above(c.anchor, c.zoom, c.width);
        EXPECT_FLOAT_EQ(p.x, c.top_left.x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.top_left.y) << c.name;
    }
    // A width of zero or below means that none is known yet and gives 140; a positive one is kept.
    EXPECT_FLOAT_EQ(app::toolbar_width(-1.0f), 140.0f);
    EXPECT_FLOAT_EQ(app::toolbar_width(96.0f), 96.0f);
}

TEST(NodeToolbarPlacement, StaysInsideTheCanvas) {
    struct Case {
        const char* name;
        glm::vec2 top_left;
        glm::vec4 canvas;
        glm::vec2 offset;
    };
    // The result is relative to the canvas corner and held between 0 and the canvas size less the
    // toolbar's 200 x 28. A left edge at 650 gives 650 - 100 = 550, held to 600 - 200 = 400; a top
    // at 900 gives 850, held to 400 - 28 = 372. Where the canvas is smaller than the toolbar the
    // upper limit would be negative, and 0 wins.
    const Case cases[] = {
        {"inside", {140.0f, 80.0f}, {100.0f, 50.0f, 600.0f, 400.0f}, {40.0f, 30.0f}},
        {"left of it", {20.0f, 80.0f}, {100.0f, 50.0f, 600.0f, 400.0f}, {0.0f, 30.0f}},
        {"above it", {140.0f, -10.0f}, {100.0f, 50.0f, 600.0f, 400.0f}, {40.0f, 0.0f}},
        {"right of it", {650.0f, 80.0f}, {100.0f, 50.0f, 600.0f, 400.0f}, {400.0f, 30.0f}},
        {"below it", {140.0f, 900.0f}, {100.0f, 50.0f, 600.0f, 400.0f}, {40.0f, 372.0f}},
        {"narrower and lower than the toolbar", {140.0f, 80.0f}, {100.0f, 50.0f, 150.0f, 20.0f}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 offset = app::toolbar_offset_in_canvas(c.top_left, c.canvas, 200.0f);
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.name;
        EXPECT_FLOAT_EQ(offset.y, c.offset.y) << c.name;
    }
}

TEST(NodeToolbarPlacement, BesideAnEdgeLabelTakesTheLeastCoveredPlace) {
    const glm::vec4 canvas{0.0f, 0.0f, 1000.0f, 800.0f};
    EdgeToolbarScene scene;
    scene.anchor = {500.0f, 400.0f};
    // The label is centred on the anchor, so it spans 480 to 520 across and 390 to 410 down. The
    // places tried lie 6 away from it: above, the 28 high toolbar starts at 390 - 6 - 28 = 356.
    scene.label_size = {40.0f, 20.0f};
    // Free above: the first place wins.
    EXPECT_EQ(app::toolbar_beside_label(scene, canvas, 100.0f), glm::vec2(450.0f, 356.0f));

    // A node above the label: below it is free.
    scene.nodes.push_back({440.0f, 340.0f, 120.0f, 40.0f});
    // Below, it starts at 410 + 6 = 416. The node from 340 to 380 covers part of the place above,
    // which reaches from 356 to 384.
    EXPECT_EQ(app::toolbar_beside_label(scene, canvas, 100.0f), glm::vec2(450.0f, 416.0f));

    // Above and below taken, the right is free.
    scene.nodes.push_back({440.0f, 420.0f, 120.0f, 40.0f});
    // To the right, x is 520 + 6 = 526, and y centres the toolbar on the label: 400 - 14 = 386.
    EXPECT_EQ(app::toolbar_beside_label(scene, canvas, 100.0f), glm::vec2(526.0f, 386.0f));

    // Every place by the label covered; above the end nodes is free.
    scene.nodes.push_back({520.0f, 380.0f, 120.0f, 40.0f});
    // Blocks the place on the left, which would span 374 to 474, after the node before it has
    // blocked the right.
    scene.nodes.push_back({360.0f, 380.0f, 120.0f, 40.0f});
    scene.ends = glm::vec4{300.0f, 100.0f, 400.0f, 200.0f};
    // The end nodes start at y 100, so the toolbar goes to 100 - 6 - 28 = 66.
    EXPECT_EQ(app::toolbar_beside_label(scene, canvas, 100.0f), glm::vec2(450.0f, 66.0f));
}

// Answers each capability as told, and a box for every node it knows.
class CapabilityBehavior final : public app::testing::StubViewBehavior {
public:
    bool props = false, remove = false, colours = false, shapes = false, kinds = false, locking = false;
    // Ids of the nodes that count as containers; empty unless a test fills it.
    std::unordered_set<std::string> groups;

    bool supports_node_properties() const override { return props; }
    bool supports_remove_from_view() const override { return remove; }
    bool supports_node_colors() const override { return colours; }
    bool supports_shape_change() const override { return shapes; }
    bool supports_c4_kinds() const override { return kinds; }
    bool supports_locking() const override { return locking; }
    bool is_container_node(const std::string& id) const override { return groups.count(id) != 0; }
};

class NodeToolbar : public app::testing::InlineEditTest {};

TEST_F(NodeToolbar, ButtonsFollowTheBehavioursCapabilities) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    CapabilityBehavior all;
    all.props = all.remove = all.colours = all.shapes = all.kinds = all.locking = true;
    // Copied after the flags are set, so it has the same capabilities and differs just in treating
    // B as a group.
    CapabilityBehavior grouped = all;
    grouped.groups = {"B"};
    CapabilityBehavior none;

    struct Case {
        const char* name;
        const app::IDiagramViewBehavior* behavior;
        std::unordered_set<std::string> nodes;
        bool remove, colours, shape, kind, lock;
    };
    // Capabilities alone do not decide. The kind needs a single node, and a group keeps delete and
    // lock but loses colours, shape and kind. Without a behaviour the answer is the same as for
    // one that supports nothing.
    const Case cases[] = {
        {"one node", &all, {"A"}, true, true, true, true, true},
        {"two nodes: no kind", &all, {"A", "C"}, true, true, true, false, true},
        {"a group: only the lock", &grouped, {"B"}, true, false, false, false, true},
        {"no capability", &none, {"A"}, false, false, false, false, false},
        {"no behaviour", nullptr, {"A"}, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        state.canvas.selection.set_nodes(c.nodes);
        const app::ToolbarButtons b = app::node_toolbar_buttons(state, c.behavior);
        EXPECT_EQ(b.remove, c.remove) << c.name;
        EXPECT_EQ(b.fill, c.colours) << c.name;
        EXPECT_EQ(b.stroke, c.colours) << c.name;
        EXPECT_EQ(b.shape, c.shape) << c.name;
        EXPECT_EQ(b.kind, c.kind) << c.name;
        EXPECT_EQ(b.lock, c.lock) << c.name;
        EXPECT_EQ(b.remove_tooltip, "Delete") << c.name;
        EXPECT_FALSE(b.sources) << c.name;
    }

    // The nodes of the last case must go first, or the edge would not be the whole selection. An
    // edge gets delete alone, even from a behaviour that supports everything.
    state.canvas.selection.clear();
    state.canvas.selection.select_edge("any");
    const app::ToolbarButtons edge = app::node_toolbar_buttons(state, &all);
    EXPECT_TRUE(edge.remove);
    EXPECT_FALSE(edge.fill || edge.stroke || edge.shape || edge.kind || edge.lock);
}

TEST_F(NodeToolbar, IsBuiltHiddenWithItsButtonsInOrder) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    const ui2::Element* container = ui.find_element(state.node_toolbar.container);
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name, "node_toolbar");
    EXPECT_FALSE(container->active);
    std::vector<std::string> names;
    for (std::uint32_t child : container->children) names.push_back(ui.element_at(child)->name);
    EXPECT_EQ(names, (std::vector<std::string>{"toolbar_props", "toolbar_sources", "toolbar_delete", "toolbar_color",
                                               "toolbar_stroke", "toolbar_shape", "toolbar_kind", "toolbar_align",
                                               "toolbar_lock"}));
    // These two are switched off on their own, so showing the container does not bring them up.
    EXPECT_FALSE(ui.find_element(state.node_toolbar.sources_button)->active);
    EXPECT_FALSE(ui.find_element(state.node_toolbar.align_button)->active);
}

TEST_F(NodeToolbar, ShowsOverTheSelectionAndHidesDuringGestures) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    app::update_node_toolbar(state, ui);
    EXPECT_FALSE(ui.find_element(state.node_toolbar.container)->active) << "nothing selected";

    state.canvas.selection.select_node("A");
    app::update_node_toolbar(state, ui);
    const ui2::Element* container = ui.find_element(state.node_toolbar.container);
    EXPECT_TRUE(container->active);
    // The position is computed by the layout pass, so the corner can be read only after it.
    ui.update_layout();
    const glm::vec2 corner = container->computed_position;
    EXPECT_TRUE(state.node_toolbar.contains(ui, corner)) << "its edge counts";

    state.canvas.node_drag.anchor_id = "A";  // a drag is pending
    app::update_node_toolbar(state, ui);
    EXPECT_FALSE(container->active);
    EXPECT_FALSE(state.node_toolbar.contains(ui, corner)) << "a hidden toolbar takes no press";
    state.canvas.node_drag.anchor_id.clear();
    // An armed resize hides the toolbar just as a pending drag does. The drag's anchor is cleared
    // first, so that the resize alone is the reason.
    state.canvas.resize.armed = true;
    app::update_node_toolbar(state, ui);
    EXPECT_FALSE(container->active);
    state.canvas.resize.armed = false;
    app::update_node_toolbar(state, ui);
    EXPECT_TRUE(container->active) << "back once the gesture ends";
}

TEST_F(NodeToolbar, RenameAsksForTheInlineEditAndLockTogglesAsOneStep) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    app::wire_node_toolbar_callbacks(ui, state);
    state.canvas.selection.select_node("A");
    // The click does not rename; it leaves the node's name as a request for the inline edit.
    ui.try_trait<ui2::ButtonTrait>(state.node_toolbar.props_button)->on_click();
    EXPECT_EQ(state.modals.canvas_edits.node_text, "A");

    state.canvas.selection.set_nodes({"A", "B"});
    const std::size_t steps = state.history.size();
    ASSERT_FALSE(app::all_selected_nodes_locked(state));
    ui.try_trait<ui2::ButtonTrait>(state.node_toolbar.lock_button)->on_click();
    // Locking rebuilds the diagram, and a selection lost there would make the check on the next
    // line meaningless.
    EXPECT_EQ(state.canvas.selection.nodes.size(), 2u) << "the rebuild keeps the selection";
    EXPECT_TRUE(app::all_selected_nodes_locked(state));
    EXPECT_EQ(state.history.size(), steps + 1);

    // A and B are locked by now and C is not. A mixed selection locks the rest instead of flipping
    // each node, and the click after it, with all three locked, unlocks them.
    state.canvas.selection.set_nodes({"A", "B", "C"});
    ui.try_trait<ui2::ButtonTrait>(state.node_toolbar.lock_button)->on_click();
    state.canvas.selection.set_nodes({"A", "B", "C"});
    EXPECT_TRUE(app::all_selected_nodes_locked(state)) << "one unlocked node: all lock";
    ui.try_trait<ui2::ButtonTrait>(state.node_toolbar.lock_button)->on_click();
    state.canvas.selection.set_nodes({"A"});
    EXPECT_FALSE(app::all_selected_nodes_locked(state)) << "all locked: all unlock";
}

// A lock on a node the layout placed holds it where it is drawn: an edit
// that lays the rest out anew leaves it there, while an unlocked node
// follows the new layout.
TEST_F(NodeToolbar, ALockHoldsANodeThroughTheNextLayout) {
    for (const bool lock : {true, false}) {
        SCOPED_TRACE(lock ? "locked" : "not locked");
        app::AppState& state = open("flowchart TD\n  A --> B\n");
        // Looks the node up afresh on each call, because the edit between the two calls lays the
        // diagram out anew and may give A another box. Boxes are kept by graph node id, so the
        // name has to be resolved first.
        const auto corner = [&state] {
            const app::FlowchartState& drawn = *app::graph_state_part(state.diagram_state);
            const diagram::layout::NodeBox& box = drawn.layout.nodes.at(drawn.graph.find_node_by_name("A")->id);
            return glm::vec2{box.x, box.y};
        };
        const glm::vec2 drawn = corner();
        if (lock) {
            app::build_node_toolbar(ui, state);
            app::wire_node_toolbar_callbacks(ui, state);
            state.canvas.selection.set_nodes({"A"});
            ui.try_trait<ui2::ButtonTrait>(state.node_toolbar.lock_button)->on_click();
            const model::NodeLayout& entry =
                state.canonical.document->find_view(state.canonical.active_view_id)
                    ->layout.nodes.at(app::testing::element_named(state, "A"));
            EXPECT_TRUE(entry.locked);
            // The lock writes the drawn corner into the view's layout as a stored position; that
            // entry is what the next layout has to respect.
            EXPECT_EQ(entry.origin, model::GeometryOrigin::Stored);
            EXPECT_EQ((glm::vec2{entry.x, entry.y}), drawn);
        }
        // B far wider: A, centred over it before, would move.
        ASSERT_EQ(app::apply_canonical_change(state, nullptr,
                                              app::testing::rename(state, "B", std::string(60, 'w'))),
                  app::EditResult::Applied);
        // One check for both runs: with the lock the corner must be the same, without it the
        // corner must differ. The second run proves that the edit really moves an unlocked A.
        EXPECT_EQ(corner() == drawn, lock);
    }
}

TEST_F(NodeToolbar, TheColourButtonsOpenAPickerForTheSelection) {
    app::AppState& state = open(app::testing::kCommentedFlowchart);
    app::build_node_toolbar(ui, state);
    app::wire_node_toolbar_callbacks(ui, state);
    ui.set_active(state.node_toolbar.container, true);  // shown, as over a selection
    struct Case {
        std::uint32_t button;
        std::unordered_set<std::string> selection;
        const char* key;
    };
    // Built after the toolbar, which fills in the button ids copied here. The second case selects
    // two nodes, to show that one colour reaches both.
    const Case cases[] = {
        {state.node_toolbar.fill_button, {"A"}, "fill"},
        {state.node_toolbar.stroke_button, {"A", "B"}, "stroke"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        state.canvas.selection.set_nodes(c.selection);
        ui.try_trait<ui2::ButtonTrait>(c.button)->on_click();
        const auto picker = ui2::find_color_picker(ui, state.color_picker.picker_id);
        ASSERT_NE(picker, nullptr);
        // Calls the picker's callback as a choice of colour would. Red is 1 in the range 0 to 1,
        // which is written as FF, so the property reads "#FF0000".
        picker->callbacks.on_change({1, 0, 0, 1});
        for (const std::string& node : c.selection) {
            const model::Element* element =
                state.canonical.document->find_element(app::testing::element_named(state, node));
            ASSERT_NE(element, nullptr);
            EXPECT_EQ(model::property_value(element->properties, c.key), "#FF0000") << node;
        }
    }
}

}  // namespace
