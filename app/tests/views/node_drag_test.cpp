/*
 * Covers a node drag from press to drop: what starts moving, what is remembered at the start,
 * which element a drop target stands for, and the stacking left at the end. A press returns the
 * anchor id, fills a table of start positions and may replace the selection; the commit works from
 * the drag's own table and empties it. A stub supplies drag sets and expansions where a test needs
 * them, while graph, selection and model come from an opened flowchart.
 */
#include "app/views/node_drag.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/views/view_factory.hpp"
#include "tests/edits/edit_fixture.hpp"
#include "tests/support/stub_view_behavior.hpp"

namespace app {
namespace {

// Each id drags the ids listed for it, else itself; "G" is drawn framed.
class SetBehavior final : public testing::StubViewBehavior {
public:
    // Both tables are keyed by the id asked for; an id without an entry stands for itself alone.
    std::unordered_map<std::string, std::unordered_set<std::string>> sets;
    std::unordered_map<std::string, std::vector<std::string>> expansions;

    std::unordered_set<std::string> drag_set_for(const std::string& id) const override {
        const auto found = sets.find(id);
        return found != sets.end() ? found->second : std::unordered_set<std::string>{id};
    }
    std::vector<std::string> expand_node_ids(const std::string& id) const override {
        const auto found = expansions.find(id);
        return found != expansions.end() ? found->second : std::vector<std::string>{id};
    }
    bool is_framed_container(AppState&, const std::string& id) const override { return id == "G"; }
};

constexpr std::string_view kGrouped =
    "flowchart TD\n    subgraph G\n        A --> B\n    end\n    C --> D\n";

NodeRects rects_of(std::initializer_list<std::pair<const char*, float>> corners) {
    NodeRects rects;
    // Boxes differ in x only, with y 1 and a size of 10 by 10, so a start position shows which box
    // it came from.
    for (const auto& [id, x] : corners) rects[id] = NodeBox{{x, 1.0f, 10.0f, 10.0f}, 0};
    return rects;
}

TEST(BeginNodeDrag, DecidesWhatMovesAndWhichIdAnchors) {
    const NodeRects rects = rects_of({{"A", 10.0f}, {"B", 20.0f}, {"C", 30.0f}, {"D", 40.0f}, {"G", 5.0f}});
    // The anchor is the pressed id if that one moves, else the smallest id that does, else the
    // pressed id after all. Pressing G with the set B and A gives A; pressing X, whose set holds
    // only Y without a box, gives X and nothing moves.
    const struct {
        const char* name;
        std::string pressed;
        std::vector<std::string> selected;
        std::unordered_set<std::string> drag_set;  // empty: the pressed id alone
        std::string anchor;
        std::vector<std::string> moving;
        std::vector<std::string> selected_after;
    } cases[] = {
        {"unselected press among a selection", "C", {"A", "B"}, {}, "C", {"C"}, {"C"}},
        {"selected press in a selection", "A", {"A", "C"}, {}, "A", {"A", "C"}, {"A", "C"}},
        {"container with its members", "G", {}, {"G", "A", "B"}, "G", {"A", "B", "G"}, {"G"}},
        {"drag set without the pressed id", "G", {"D"}, {"B", "A"}, "A", {"A", "B"}, {"G"}},
        {"no box anywhere", "X", {}, {"Y"}, "X", {}, {"X"}},
    };
    for (const auto& c : cases) {
        auto open = testing::open_document(kGrouped);
        AppState& app = *open.app;
        // Pressing C outside the selection of A and B replaces it with C, whereas pressing A
        // inside the selection of A and C leaves it alone and moves both.
        app.canvas.selection.set_nodes({c.selected.begin(), c.selected.end()});
        SetBehavior behavior;
        // Set for the pressed id only; other selected ids drag themselves.
        if (!c.drag_set.empty()) behavior.sets[c.pressed] = c.drag_set;
        DragOrigins origins;
        EXPECT_EQ(begin_node_drag(app, behavior, c.pressed, rects, origins), c.anchor) << c.name;
        std::vector<std::string> moving;
        for (const auto& entry : origins) moving.push_back(entry.first);
        // Neither the table of origins nor the selection promises an order, so both are sorted
        // before they are compared.
        std::sort(moving.begin(), moving.end());
        EXPECT_EQ(moving, c.moving) << c.name;
        std::vector<std::string> selected(app.canvas.selection.nodes.begin(), app.canvas.selection.nodes.end());
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.selected_after) << c.name;
    }
}

TEST(BeginNodeDrag, AFramedContainerStartsFromItsStoredPosition) {
    auto open = testing::open_document(kGrouped);
    AppState& app = *open.app;
    FlowchartState& state = *graph_state_part(app.diagram_state);
    const std::uint32_t group = state.graph.find_subgraph_by_name("G")->id;
    // Filed under the subgraph's numeric id, while the drag asks for the group by its name "G".
    state.overrides.set_group_position(group, {70.0f, 80.0f});
    SetBehavior behavior;
    behavior.sets["G"] = {"G", "A", "B"};
    DragOrigins origins;
    begin_node_drag(app, behavior, "G", rects_of({{"A", 10.0f}, {"G", 5.0f}}), origins);
    // The box handed in for G starts at (5, 1), but the stored position wins for a framed
    // container; A has no frame and starts from its box.
    EXPECT_EQ(origins.at("G"), (glm::vec2{70.0f, 80.0f}));
    EXPECT_EQ(origins.at("A"), (glm::vec2{10.0f, 1.0f}));
}

TEST(NodeDragSteps, IdsAppendOnceAndTargetsNameTheirElements) {
    SetBehavior behavior;
    behavior.expansions["P"] = {"P", "A", "Q"};
    std::vector<std::string> ids{"A"};
    // P expands to P, A and Q; A is in the list already, so P and Q are added behind it and the
    // order of first arrival is kept.
    append_node_ids(&behavior, "P", ids);
    append_node_ids(&behavior, "Q", ids);
    // Without a behavior the id is taken as it is, and A is present, so nothing is added.
    append_node_ids(nullptr, "A", ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"A", "P", "Q"}));

    auto open = testing::open_document(kGrouped);
    AppState& app = *open.app;
    const FlowchartState& state = *graph_state_part(app.diagram_state);
    const std::uint32_t group = state.graph.find_subgraph_by_name("G")->id;
    const std::uint32_t c = state.graph.find_node_by_name("C")->id;
    // The kind decides which of the two numeric ids is read: the first for a subgraph, the second
    // for a node.
    EXPECT_EQ(drop_target_model_id(app, DropTargetKind::subgraph, group, 0), testing::element_named(app, "G"));
    EXPECT_EQ(drop_target_model_id(app, DropTargetKind::node, 0, c), testing::element_named(app, "C"));
    EXPECT_EQ(drop_target_model_id(app, DropTargetKind::node, 0, 9999), "");
    // The top level has no element, so the result is empty even though both ids are real ones.
    EXPECT_EQ(drop_target_model_id(app, DropTargetKind::top_level, group, c), "");
}

TEST(NodeDragSteps, StartSnapshotHoldsSubgraphBoxesAndSelection) {
    auto open = testing::open_document(kGrouped);
    AppState& app = *open.app;
    app.canvas.selection.set_nodes({"A", "C"});
    // An entry left from an earlier drag; the snapshot has to drop it instead of adding to it.
    app.canvas.node_drag.start_bounds["stale"] = glm::vec4{0.0f};
    capture_drag_start_snapshot(app);
    EXPECT_EQ(app.canvas.node_drag.start_bounds.count("G"), 1u);
    EXPECT_EQ(app.canvas.node_drag.start_bounds.count("stale"), 0u);
    EXPECT_EQ(app.canvas.node_drag.start_selection, (std::unordered_set<std::string>{"A", "C"}));
}

// Without a model the dragged nodes are raised in the order of their ids,
// whatever order the drag's table keeps them in.
TEST(CommitNodeDrag, RaisesTheDraggedNodesOfAModellessDocumentInIdOrder) {
    std::string text = "flowchart TD\n";
    std::vector<std::string> names;
    // Twelve names make text order differ from the order of creation: N10 and N11 sort between N1
    // and N2.
    for (int i = 0; i < 12; ++i) {
        names.push_back("N" + std::to_string(i));
        text += "    " + names.back() + "\n";
    }
    auto open = testing::open_document(text);
    AppState& app = *open.app;
    app.canonical.has_model = false;
    NodeDragState& drag = app.canvas.node_drag;
    drag.anchor_id = names.front();
    // The origins name the nodes to raise; the commit is given no behavior to expand them.
    for (const std::string& name : names) drag.origins[name] = {0.0f, 0.0f};
    commit_node_drag(app, nullptr, false);

    const FlowchartState& state = *graph_state_part(app.diagram_state);
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> stacked = sorted;
    // Ordering the names by the z order of their boxes, lowest first, has to give back the sorted
    // names.
    std::sort(stacked.begin(), stacked.end(), [&](const std::string& a, const std::string& b) {
        return state.layout.nodes.at(state.graph.find_node_by_name(a)->id).z_order <
               state.layout.nodes.at(state.graph.find_node_by_name(b)->id).z_order;
    });
    EXPECT_EQ(stacked, sorted);
    // The commit also ends the drag, so no start position is left for the next one.
    EXPECT_TRUE(drag.origins.empty());
}

}  // namespace
}  // namespace app
