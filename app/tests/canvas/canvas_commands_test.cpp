/*
 * Runs the canvas's edits on a parsed flowchart: deleting, connecting and creating nodes, and
 * dropping nodes into group frames. Most tests snapshot the app, issue a command, check its
 * result, the written text or the history position, and then undo or compare with the snapshot.
 * One fixture keeps the flowchart as it was opened. The other wraps it as a part of a mixed view,
 * because a drop reads its target frames there. An applied edit puts a plain flowchart back, so
 * that fixture has to be wrapped again before the next drop.
 */
#include "app/canvas/canvas_commands.hpp"

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "app/edits/node_identity.hpp"
#include "app/views/graph_behaviors.hpp"
#include "app/views/node_drag.hpp"
#include "app/views/part_ids.hpp"
#include "app/views/view_factory.hpp"
#include "model/fields/groups.hpp"
#include "model/fields/import_name.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "ui2/core/context.hpp"

namespace app {
namespace {

struct CanvasCommands : ::testing::Test {
    // The reference is bound from the opened document, so open has to be declared before app:
    // members are initialised in the order of their declaration.
    CanvasCommands() : open(testing::open_document(testing::kCommentedFlowchart)), app(*open.app) {}

    // The canvas's own road: the behaviour of the active document.
    IDiagramViewBehavior& behavior() {
        // The holder keeps the new behaviour alive after the return. Each call replaces the one
        // before, so a reference from an earlier call must not be kept.
        held = make_view_behavior(app);
        return *held.get();
    }

    testing::OpenDocument open;
    AppState& app;
    ui2::UIContext ui;
    AnyViewBehavior held;
};

TEST_F(CanvasCommands, EachCommandIsOneUndoStep) {
    // Every case starts from the same text, since each pass ends with an undo. The two-node case
    // shows that the step belongs to the command and not to each node: the history moves on by 1,
    // not by 2.
    const struct {
        const char* name;
        std::vector<std::string> nodes;
        bool edge;  // select the relationship A -> B instead
        const char* connect_from;  // when set, connect to "C" instead of deleting
        const char* text_has;      // in the written text afterwards
        const char* text_lacks;
    } cases[] = {
        {"delete one node", {"C"}, false, nullptr, "A[Start] --> B[Check]", "Done"},
        {"delete two nodes", {"B", "C"}, false, nullptr, "A[Start]", "Check"},
        {"delete an edge", {}, true, nullptr, "C[Done]", "A[Start] --> B"},
        {"connect two nodes", {}, false, "A", "A --> C", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        const testing::EditSnapshot before = testing::snapshot(app);
        // For the edge and connect cases the list is empty, which leaves no node selected before
        // the edge is chosen or the nodes are connected.
        app.canvas.selection.set_nodes({entry.nodes.begin(), entry.nodes.end()});
        if (entry.edge) {
            // Looked up on each pass, because the edits and undos of earlier cases may have
            // replaced the relationships. Only the id goes on into the selection.
            const model::Relationship* first = &app.canonical.document->relationships().front();
            app.canvas.selection.select_edge(first->id);
        }
        if (entry.connect_from != nullptr) {
            behavior().connect_nodes(app, ui, entry.connect_from, "C");
        } else {
            behavior().delete_selection(app, ui);
        }
        EXPECT_EQ(app.history.current(), before.current + 1);
        EXPECT_NE(app.document_text.text.find(entry.text_has), std::string::npos) << app.document_text.text;
        // An empty string turns this check off. Searching for it would succeed at position 0 in
        // any text, so the expectation could not hold.
        if (entry.text_lacks[0] != '\0') {
            EXPECT_EQ(app.document_text.text.find(entry.text_lacks), std::string::npos) << app.document_text.text;
        }
        // An ASSERT, because a failed undo would leave the later cases with a document that is
        // already changed.
        ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
        // The whole string is compared, so the spacing and everything else in the source has to
        // come back, not just its meaning.
        EXPECT_EQ(app.document_text.text, before.text);
        EXPECT_EQ(testing::snapshot(app).model, before.model);
        EXPECT_EQ(app.history.current(), before.current);
        app.canvas.selection.clear();
    }
}

TEST_F(CanvasCommands, NothingChangesWithoutSomethingToEdit) {
    const testing::EditSnapshot before = testing::snapshot(app);
    // With nothing selected the delete reports NothingToStep, and a selected name that no element
    // carries counts as nothing too. A connection that cannot be made is Rejected instead, so
    // callers can tell the two apart.
    EXPECT_EQ(delete_canvas_selection(app, nullptr), EditResult::NothingToStep);
    app.canvas.selection.set_nodes({"nobody"});
    EXPECT_EQ(delete_canvas_selection(app, nullptr), EditResult::NothingToStep);
    // Both ends exist here, but a node is not connected to itself. The next call has a good source
    // and an unknown target.
    EXPECT_EQ(connect_canvas_nodes(app, nullptr, "A", "A"), EditResult::Rejected);
    EXPECT_EQ(connect_canvas_nodes(app, nullptr, "A", "nobody"), EditResult::Rejected);
    // One comparison covers all five calls, as none of them may leave a trace.
    EXPECT_EQ(testing::snapshot(app), before);
}

// Scans for the first element whose visible label matches and gives nullptr when there is none.
// The pointer leads into the app's document, so use it before the next edit.
const model::Element* element_labelled(const AppState& app, std::string_view name) {
    for (const model::Element& element : app.canonical.document->elements()) {
        if (element.name == name) return &element;
    }
    return nullptr;
}

// std::get throws when another kind of diagram is shown, so this is for tests that stay on a
// flowchart.
FlowchartState& flowchart_state(AppState& app) { return std::get<FlowchartFamilyState>(app.diagram_state).flowchart; }

TEST_F(CanvasCommands, ANewNodeIsOneStepAtThePoint) {
    const testing::EditSnapshot before = testing::snapshot(app);
    // Of the two coordinates only y moves: 420 is a multiple of 20, while 310 lies halfway between
    // 300 and 320 and ends on 320.
    ASSERT_EQ(create_node_at(app, nullptr, {420.0f, 310.0f}, kNewNodeLabel), EditResult::Applied);
    EXPECT_EQ(app.history.current(), before.current + 1);
    // The search is by label, which works because the nodes of the opened flowchart carry other
    // labels.
    const model::Element* made = element_labelled(app, "Node");
    ASSERT_NE(made, nullptr);
    const model::View& view = *app.canonical.document->find_view(app.canonical.active_view_id);
    // It is not enough that the document holds the element. The active view has to list its id as
    // well.
    EXPECT_NE(std::find(view.element_ids.begin(), view.element_ids.end(), made->id), view.element_ids.end());
    const auto stored = view.layout.nodes.find(made->id);
    ASSERT_NE(stored, view.layout.nodes.end());
    EXPECT_EQ(glm::vec2(stored->second.x, stored->second.y), glm::vec2(420.0f, 320.0f)) << "on the default grid";
    // Two identities are in play: the model id keys the view's list and its layout, while the
    // import name is used by the text, the graph and the canvas selection.
    const std::string first_name = model::import_name_of(*made);
    // Mermaid writes a rounded node as name(label), so the generated name is followed directly by
    // the label in round brackets.
    EXPECT_NE(app.document_text.text.find(first_name + "(Node)"), std::string::npos) << app.document_text.text;
    EXPECT_EQ(app.canvas.selection.nodes, (std::unordered_set<std::string>{first_name})) << "the new node is selected";
    ASSERT_NE(flowchart_state(app).graph.find_node_by_name(first_name), nullptr);

    // A second one takes another name, its place on the snap grid.
    app.settings.canvas.snap_enabled = true;
    // With a cell of 20, 33 is 1.65 cells and goes to 2, which is 40, and -47 is -2.35 cells and
    // goes to -2, which is -40. Cutting off the fraction would give 20 for x, and rounding down
    // would give -60 for y.
    app.settings.canvas.grid_cell_size = 20.0f;
    ASSERT_EQ(create_node_at(app, nullptr, {33.0f, -47.0f}, kNewNodeLabel), EditResult::Applied);
    // Creating a node makes it the whole selection, so the first entry of the set is the new name.
    // Dereferencing it needs a set that is not empty.
    const std::string second_name = *app.canvas.selection.nodes.begin();
    EXPECT_NE(second_name, first_name);
    const std::optional<std::string> second = element_id_for_node(app, second_name);
    ASSERT_TRUE(second);
    // The view is looked up again instead of reusing the reference taken before the second edit.
    const model::NodeLayout& snapped =
        app.canonical.document->find_view(app.canonical.active_view_id)->layout.nodes.at(*second);
    EXPECT_EQ(glm::vec2(snapped.x, snapped.y), glm::vec2(40.0f, -40.0f));
    // Two nodes were made in two steps, so two undos lead back to the opening text and model.
    ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
    ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(app.document_text.text, before.text);
    EXPECT_EQ(testing::snapshot(app).model, before.model);
}

TEST_F(CanvasCommands, OnlyTheGraphBehaviourOfAFlowchartAddsNodes) {
    // Class, ER and state diagrams have no model command for their own
    // kinds of element yet; C4 adds nothing by a double click.
    const auto add = [this](IDiagramViewBehavior&& behavior) { behavior.add_node_at(app, ui, {50.0f, 50.0f}); };
    // The behaviours are built by hand instead of being chosen for the document. All five meet the
    // same flowchart, so the outcome depends on the behaviour's type alone.
    const struct {
        const char* name;
        // A std::function lets one table hold calls with different behaviour types, and it delays
        // each call until the loop has noted the history size.
        std::function<void()> run;
        std::size_t steps;
    } cases[] = {
        {"flowchart", [&] { add(FlowchartViewBehavior(app)); }, 1},
        {"class", [&] { add(ClassViewBehavior(app)); }, 0},
        {"ER", [&] { add(ErViewBehavior(app)); }, 0},
        {"state", [&] { add(StateViewBehavior(app)); }, 0},
        {"C4", [&] { add(C4ViewBehavior(app)); }, 0},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Taken anew on each pass, because the flowchart case leaves its node and its history
        // entry in place.
        const std::size_t before = app.history.size();
        entry.run();
        EXPECT_EQ(app.history.size(), before + entry.steps);
    }
}

TEST_F(CanvasCommands, NoNodeIsMadeWhereTheDocumentMayNotChange) {
    const testing::EditSnapshot before = testing::snapshot(app);
    // Each obstacle is removed before the next is set up, so every refusal has a single cause. The
    // path, the preview flag and the model flag are tried in turn, and the missing model gives a
    // result of its own.
    app.read_only_area.file = app.active_path;
    EXPECT_EQ(create_node_at(app, nullptr, {10.0f, 10.0f}, kNewNodeLabel), EditResult::ReadOnly);
    app.read_only_area.file.clear();
    app.previewing_local_history = true;
    EXPECT_EQ(create_node_at(app, nullptr, {10.0f, 10.0f}, kNewNodeLabel), EditResult::ReadOnly);
    app.previewing_local_history = false;
    app.canonical.has_model = false;
    EXPECT_EQ(create_node_at(app, nullptr, {10.0f, 10.0f}, kNewNodeLabel), EditResult::NoActiveView);
    app.canonical.has_model = true;
    EXPECT_EQ(testing::snapshot(app), before);

    // An activity's steps come from its flow, not from free nodes.
    model::View* view = app.canonical.document->find_mutable_view(app.canonical.active_view_id);
    // The property is written straight into the model, past the history. The earlier snapshot no
    // longer fits, so a second one is taken for the last comparison.
    model::set_property(view->properties, "puml_subtype", "activity");
    const testing::EditSnapshot marked = testing::snapshot(app);
    EXPECT_EQ(create_node_at(app, nullptr, {10.0f, 10.0f}, kNewNodeLabel), EditResult::Rejected);
    EXPECT_EQ(testing::snapshot(app), marked);
}

// A flowchart with two groups shown as one part of a mixed view, so that
// the frames can be laid where each case needs them.
constexpr std::string_view kGroups =
    "flowchart TD\n"
    "    subgraph G[Outer]\n"
    "        A[Alpha]\n"
    "    end\n"
    "    subgraph H[Inner]\n"
    "        C[Gamma]\n"
    "    end\n"
    "    B[Beta]\n";

// In the text the two groups stand side by side, with A in G, C in H and B in neither. Only the
// frames that a test lays over each other make one lie inside the other.
struct GroupDrops : ::testing::Test {
    GroupDrops() : open(testing::open_document(kGroups)), app(*open.app) {
        // Frames and memberships refer to groups by model id, so the ids are fetched once instead
        // of using the names G and H.
        outer = testing::element_named(app, "G");
        inner = testing::element_named(app, "H");
        show_as_part();
    }

    // An edit rebuilds the view as a flowchart; the next step needs the part again.
    void show_as_part() {
        // Does nothing when the state is already mixed, so it may be called after any step,
        // whether or not that step rebuilt the view.
        if (!std::holds_alternative<FlowchartFamilyState>(app.diagram_state)) return;
        // Moved into a local first, because assigning the mixed state to the variant destroys the
        // flowchart it holds.
        FlowchartFamilyState family = std::move(std::get<FlowchartFamilyState>(app.diagram_state));
        MixedState mixed;
        mixed.parts.push_back({"p", std::move(family)});
        app.diagram_state = std::move(mixed);
    }

    // Needs the mixed state with a flowchart in front. After an applied edit show_as_part() has to
    // come first, or std::get throws.
    FlowchartState& part() { return *graph_state_part(std::get<MixedState>(app.diagram_state).parts.front().state); }
    // Puts the node's 20 x 20 box around the centre.
    void centre(std::string_view name, glm::vec2 at) {
        FlowchartState& state = part();
        // The name must exist in the graph, as the lookup is dereferenced unchecked. A centre of
        // (150, 150) puts the corner at (140, 140).
        diagram::layout::NodeBox& box = state.layout.nodes[state.graph.find_node_by_name(name)->id];
        box.x = at.x - 10.0f;
        box.y = at.y - 10.0f;
        box.width = 20.0f;
        box.height = 20.0f;
    }
    void frames(std::vector<MixedGroup> groups) { std::get<MixedState>(app.diagram_state).groups = std::move(groups); }
    // Reads the membership from the model and not from the frames on screen. A node outside every
    // group gives an empty string.
    std::string group_of(std::string_view name) {
        return model::find_containing_group(*app.canonical.document, app.canonical.active_view_id,
                                            testing::element_named(app, name));
    }

    testing::OpenDocument open;
    AppState& app;
    std::string outer;
    std::string inner;
};

TEST_F(GroupDrops, TheSmallestFrameUnderTheCentreTakesTheNode) {
    // Were an id empty, a node in that group could not be told from a node in no group, and the
    // table below would prove nothing.
    ASSERT_FALSE(outer.empty());
    ASSERT_FALSE(inner.empty());
    ASSERT_EQ(group_of("A"), outer);
    const ui2::Rect big{0, 0, 300, 300};
    const ui2::Rect small{100, 100, 100, 100};
    // The point (150, 150) lies in both frames, and the small one wins with 10000 square units
    // against 90000. Collapsing the small one leaves the big one as the target at the same point.
    // The point (300, 300) is the very corner of the big frame and still counts as inside.
    const struct {
        const char* name;
        const char* node;
        glm::vec2 centre;
        std::vector<MixedGroup> frames;
        EditResult result;
        const char* label;
        std::string group;  // after the drop; "outer", "inner" or the one with the "smaller" id
    } cases[] = {
        {"inside both: the smaller", "B", {150, 150}, {{"G", "", big, 0, 0}, {"H", "", small, 0, 0}}, EditResult::Applied,
         "move into group", "inner"},
        {"inside one", "B", {50, 50}, {{"G", "", big, 0, 0}, {"H", "", small, 0, 0}}, EditResult::Applied,
         "move into group", "outer"},
        {"on the frame's edge", "B", {300, 300}, {{"G", "", big, 0, 0}}, EditResult::Applied, "move into group",
         "outer"},
        {"equal frames: the smaller id", "B", {50, 50}, {{"H", "", big, 0, 0}, {"G", "", big, 0, 0}},
         EditResult::Applied, "move into group", "smaller"},
        {"a collapsed frame is no target", "B", {150, 150}, {{"G", "", big, 0, 0}, {"H", "", small, 1, 2}},
         EditResult::Applied, "move into group", "outer"},
        {"out of every frame", "A", {500, 500}, {{"G", "", big, 0, 0}}, EditResult::Applied, "remove from group", ""},
        {"from one group to another", "A", {150, 150}, {{"G", "", big, 0, 0}, {"H", "", small, 0, 0}},
         EditResult::Applied, "move into group", "inner"},
        {"its own group stays", "A", {50, 50}, {{"G", "", big, 0, 0}}, EditResult::NothingToStep, "", "outer"},
        {"no frame and no group", "B", {500, 500}, {}, EditResult::NothingToStep, "", ""},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        std::vector<MixedGroup> groups = entry.frames;
        // The table names its frames G and H, because the real ids are known only at run time.
        for (MixedGroup& group : groups) group.element_id = group.element_id == "G" ? outer : inner;
        frames(std::move(groups));
        centre(entry.node, entry.centre);
        const std::string before_group = group_of(entry.node);
        const std::size_t steps = app.history.size();
        // Turns the table's word into an id. Which of the two ids sorts first is not known
        // beforehand, so the tie is worked out with std::min, and an empty word stands for no
        // group.
        const std::string want = entry.group == "outer"     ? outer
                                 : entry.group == "inner"   ? inner
                                 : entry.group == "smaller" ? std::min(outer, inner)
                                                            : std::string();
        ASSERT_EQ(drop_node_into_group(app, nullptr, make_part_node_id("p", entry.node)), entry.result);
        EXPECT_EQ(group_of(entry.node), want);
        // A drop that changes nothing adds no history entry. There is then no step of its own to
        // undo, and the mixed view is still in place.
        if (entry.result != EditResult::Applied) {
            EXPECT_EQ(app.history.size(), steps);
            continue;
        }
        EXPECT_EQ(app.history.current_label(), entry.label);
        ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
        EXPECT_EQ(group_of(entry.node), before_group);
        // The edit and its undo left a plain flowchart, on which frames() would throw in the next
        // pass.
        show_as_part();
    }
}

TEST_F(GroupDrops, ADropJoinsTheMoveOfItsDrag) {
    frames({{outer, "", ui2::Rect{0, 0, 300, 300}, 0, 0}});
    centre("B", {50, 50});
    const testing::EditSnapshot before = testing::snapshot(app);
    ASSERT_EQ(apply_canonical_change(app, nullptr, testing::move_node(app, "B")), EditResult::Applied);
    // Read right after the move. Handing it to the drop ties the drop to that step, so both end up
    // as one entry.
    const std::uint64_t revision = app.history.revision();
    // The move rebuilt the view as a flowchart, so the part, its frame and the node's place are
    // set up again before the drop.
    show_as_part();
    frames({{outer, "", ui2::Rect{0, 0, 300, 300}, 0, 0}});
    centre("B", {50, 50});
    ASSERT_EQ(drop_node_into_group(app, nullptr, make_part_node_id("p", "B"), revision), EditResult::Applied);
    EXPECT_EQ(app.history.current(), before.current + 1) << "one drag, one step";
    EXPECT_EQ(group_of("B"), outer);
    ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(group_of("B"), "");
    EXPECT_EQ(testing::snapshot(app).model, before.model) << "the position goes back with the membership";
}

TEST_F(GroupDrops, ADragEndingInAFrameIsOneUndoStep) {
    // The landed drag draws the frames round their members again: B ends
    // on Alpha, inside the outer frame, far from Gamma's.
    frames({{outer, "", ui2::Rect{0, 0, 300, 300}, 0, 0}});
    centre("A", {50, 50});
    centre("C", {600, 600});
    centre("B", {50, 50});
    const testing::EditSnapshot before = testing::snapshot(app);
    // The drag is put together by hand, as if the pointer had already carried the node. The stored
    // origin (400, 400) differs from the box around (50, 50), so there is a move to commit.
    NodeDragState& drag = app.canvas.node_drag;
    drag.anchor_id = make_part_node_id("p", "B");
    drag.active = true;
    drag.origins.emplace(drag.anchor_id, glm::vec2{400.0f, 400.0f});
    // The new position and the new group both come out of this one call, yet the history moves on
    // by 1 and a single undo takes back both.
    commit_node_drag(app, nullptr, false);
    EXPECT_EQ(app.history.current(), before.current + 1);
    EXPECT_EQ(group_of("B"), outer);
    ASSERT_EQ(undo(app, nullptr), EditResult::Applied);
    EXPECT_EQ(testing::snapshot(app).model, before.model);
}

TEST_F(GroupDrops, NothingMovesOnAReadOnlyDocumentOrOutsideAMixedView) {
    frames({{outer, "", ui2::Rect{0, 0, 300, 300}, 0, 0}});
    centre("B", {50, 50});
    const testing::EditSnapshot before = testing::snapshot(app);
    // Node and frame are placed so that the drop would succeed otherwise. The refusal therefore
    // comes from the read-only path alone.
    app.read_only_area.file = app.active_path;
    EXPECT_EQ(drop_node_into_group(app, nullptr, make_part_node_id("p", "B")), EditResult::ReadOnly);
    app.read_only_area.file.clear();
    EXPECT_EQ(drop_node_into_group(app, nullptr, "B"), EditResult::NothingToStep) << "not a part's node";
    EXPECT_EQ(drop_node_into_group(app, nullptr, group_key(outer)), EditResult::NothingToStep) << "a frame itself";
    // With the mixed state gone there are no frames to look in, which is reported as a missing
    // view and not as a drop with no effect.
    app.diagram_state = FlowchartFamilyState{};
    EXPECT_EQ(drop_node_into_group(app, nullptr, make_part_node_id("p", "B")), EditResult::NoActiveView);
    EXPECT_EQ(testing::snapshot(app), before);
}

}  // namespace
}  // namespace app
