/*
 * Tests aligning and distributing nodes at two levels. The first takes plain boxes and compares
 * the corners computed for them, with no application state. The second opens a flowchart, selects
 * nodes and goes through the whole command: who takes part, whether it is allowed, what is stored
 * in the view's layout and what history records. Positions set by the command are marked as
 * stored, and undo has to take that mark away again.
 */
#include "app/rebuild/align_distribute.hpp"

#include <gtest/gtest.h>

#include "app/edits/history_navigation.hpp"
#include "tests/canvas/inline_edit_fixture.hpp"

namespace app {
namespace {

using Corners = std::unordered_map<std::string, glm::vec2>;

diagram::layout::NodeBox box(float x, float y, float w, float h) {
    diagram::layout::NodeBox b;
    b.x = x;
    b.y = y;
    b.width = w;
    b.height = h;
    return b;
}

// The corners are compared exactly, without a tolerance, so the boxes use numbers whose results
// have no rounding error.
TEST(AlignDistribute, TargetCorners) {
    struct Case {
        const char* name;
        AlignableNodes nodes;
        AlignKind kind;
        Corners want;
    };
    const AlignableNodes three{{"a", box(0, 0, 100, 40)}, {"b", box(200, 100, 60, 20)}, {"c", box(50, 300, 40, 40)}};
    // Right: the furthest right edge is 100, so B, 20 wide, goes to 80. CenterH moves y: the
    // centres 20 and 140 have the mean 80, giving 60 and 40. Distributing keeps the outer boxes:
    // from 0 to 500 with 250 covered, two gaps of 125 remain and B goes to 225. Overlapping boxes
    // would need a negative gap; it becomes 0, and the last box moves out to 200. Where y and z
    // start at the same edge, y goes first by name, and a gap of 35 puts z at 55.
    const Case cases[] = {
        {"right", {{"A", box(0, 5, 100, 10)}, {"B", box(50, 7, 20, 10)}}, AlignKind::Right,
         {{"A", {0, 5}}, {"B", {80, 7}}}},
        {"middle takes the mean of the centres", {{"A", box(3, 0, 10, 40)}, {"B", box(4, 100, 10, 80)}},
         AlignKind::CenterH, {{"A", {3, 60}}, {"B", {4, 40}}}},
        {"center", {{"A", box(0, 0, 100, 10)}, {"B", box(200, 0, 20, 10)}}, AlignKind::CenterV,
         {{"A", {80, 0}}, {"B", {120, 0}}}},
        {"left", three, AlignKind::Left, {{"a", {0, 0}}, {"b", {0, 100}}, {"c", {0, 300}}}},
        {"top", three, AlignKind::Top, {{"a", {0, 0}}, {"b", {200, 0}}, {"c", {50, 0}}}},
        {"bottom", three, AlignKind::Bottom, {{"a", {0, 300}}, {"b", {200, 320}}, {"c", {50, 300}}}},
        {"distribute: equal gaps", {{"A", box(0, 1, 100, 10)}, {"B", box(150, 2, 50, 10)}, {"C", box(400, 3, 100, 10)}},
         AlignKind::DistributeH, {{"A", {0, 1}}, {"B", {225, 2}}, {"C", {400, 3}}}},
        {"distribute: overlapping boxes are packed",
         {{"A", box(0, 0, 100, 10)}, {"B", box(10, 0, 100, 10)}, {"C", box(20, 0, 100, 10)}}, AlignKind::DistributeH,
         {{"A", {0, 0}}, {"B", {100, 0}}, {"C", {200, 0}}}},
        {"distribute: equal edges go by name",
         {{"z", box(0, 0, 10, 10)}, {"y", box(0, 0, 20, 10)}, {"x", box(100, 0, 10, 10)}}, AlignKind::DistributeH,
         {{"y", {0, 0}}, {"z", {55, 0}}, {"x", {100, 0}}}},
        {"distribute vertically", three, AlignKind::DistributeV, {{"a", {0, 0}}, {"b", {200, 160}}, {"c", {50, 300}}}},
        {"distributing two keeps them", {{"A", box(0, 0, 10, 10)}, {"B", box(50, 0, 10, 10)}}, AlignKind::DistributeH,
         {{"A", {0, 0}}, {"B", {50, 0}}}},
        {"an unknown kind keeps them", three, static_cast<AlignKind>(9), {{"a", {0, 0}}, {"b", {200, 100}}, {"c", {50, 300}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(compute_aligned_positions(c.nodes, c.kind), c.want);
    }
}

class AlignSelection : public testing::InlineEditTest {
public:
    static constexpr std::string_view kFlow =
        "flowchart LR\n"
        "    A[Start] --> B[Check]\n"
        "    B --> C[Done]\n"
        "    subgraph G\n"
        "      D\n"
        "    end\n";

    // Null when there is no view or the node has no layout entry, which is normal for a node that
    // has not been moved. The pointer leads into the view's own map, so writing through it changes
    // the document.
    model::NodeLayout* stored(const char* node) {
        model::View* view = app().canonical.document->find_mutable_view(app().canonical.active_view_id);
        if (view == nullptr) return nullptr;
        const auto entry = view->layout.nodes.find(testing::element_named(app(), node));
        return entry == view->layout.nodes.end() ? nullptr : &entry->second;
    }
};

TEST_F(AlignSelection, WhoTakesPart) {
    AppState& state = open(kFlow);
    state.canvas.selection.set_nodes({"A", "B", "G"});
    EXPECT_EQ(collect_alignable_nodes(state).size(), 2u) << "the subgraph does not count";
    EXPECT_TRUE(can_align(state, AlignKind::Left));
    // Aligning needs two nodes that count, distributing three, since with two there is no box
    // between them to move.
    EXPECT_FALSE(can_align(state, AlignKind::DistributeH));
    state.canvas.selection.set_nodes({"A", "G"});
    EXPECT_FALSE(can_align(state, AlignKind::Left));

    // A locked node is neither moved nor counted.
    state.canvas.selection.set_nodes({"A", "B", "C"});
    EXPECT_TRUE(can_align(state, AlignKind::DistributeH));
    // Run for its effect on the layout: it gives C a stored entry, without which there would be
    // nothing to lock.
    align_selected_nodes(state, ui, AlignKind::Top);
    ASSERT_NE(stored("C"), nullptr);
    stored("C")->locked = true;
    EXPECT_EQ(collect_alignable_nodes(state).size(), 2u);
    EXPECT_FALSE(can_align(state, AlignKind::DistributeH));

    state.previewing_local_history = true;
    EXPECT_TRUE(collect_alignable_nodes(state).empty()) << "read-only";
    // Taken back before the next check, so that the subtype alone accounts for the empty result
    // there.
    state.previewing_local_history = false;
    std::get<FlowchartFamilyState>(state.diagram_state).subtype = FlowchartSubtype::plantuml_activity;
    EXPECT_TRUE(collect_alignable_nodes(state).empty()) << "not a plain flowchart";
}

TEST_F(AlignSelection, OneHistoryEntryThatUndoesWhole) {
    AppState& state = open(kFlow);
    state.canvas.selection.set_nodes({"A", "C"});
    // Opening may already have recorded history, so the counts below are relative to this one.
    const std::size_t steps = state.history.size();
    align_selected_nodes(state, ui, AlignKind::DistributeH);
    EXPECT_EQ(state.history.size(), steps) << "two nodes do not distribute";

    align_selected_nodes(state, ui, AlignKind::Top);
    ASSERT_EQ(state.history.size(), steps + 1);
    EXPECT_EQ(state.history.current_label(), "Move 2 node(s)");
    ASSERT_NE(stored("A"), nullptr);
    ASSERT_NE(stored("C"), nullptr);
    EXPECT_EQ(stored("A")->y, stored("C")->y);
    // The origin tells a position set by the user from one that came out of the layout; the undo
    // check at the end relies on it.
    EXPECT_EQ(stored("A")->origin, model::GeometryOrigin::Stored);

    // Aligned already and stored as the user's: nothing to record.
    align_selected_nodes(state, ui, AlignKind::Top);
    EXPECT_EQ(state.history.size(), steps + 1);

    state.canvas.selection.set_nodes({"A", "B", "C"});
    align_selected_nodes(state, ui, AlignKind::Left);
    ASSERT_EQ(state.history.size(), steps + 2);
    EXPECT_EQ(state.history.current_label(), "Move 3 node(s)");
    // Two undos for two commands: the first takes back Left for three nodes, the second Top for
    // two.
    ASSERT_EQ(undo(state, &ui), EditResult::Applied);
    ASSERT_EQ(undo(state, &ui), EditResult::Applied);
    for (const char* node : {"A", "C"}) {
        const model::NodeLayout* entry = stored(node);
        // Undo may remove the entry or leave one with another origin. Both mean that the position
        // is no longer the user's, so both are accepted.
        EXPECT_TRUE(entry == nullptr || entry->origin != model::GeometryOrigin::Stored) << node;
    }
}

}  // namespace
}  // namespace app
