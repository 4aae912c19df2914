/*
 * Tests the queries that say what a selected id or a canvas point stands for, and the pruning,
 * grouping and select-all that rest on them. Graph builds a small flowchart with hand-placed
 * frames, with_graph copies it into an AppState, and the tests then ask by name. Swapping
 * app.diagram_state changes the diagram kind, while the canvas selection is kept apart from it in
 * the same AppState.
 */
#include "app/rebuild/selection_queries.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/support/stub_view_behavior.hpp"

namespace app {
namespace {

using diagram::SubgraphKind;

// Nodes a, b (members of G), box (a container node), O > I > D nested,
// an empty framed E, and the lane L.
struct Graph {
    FlowchartState state;
    std::uint32_t g = 0, o = 0, i = 0, d = 0, e = 0, l = 0;

    Graph() {
        const std::uint32_t a = node("a");
        const std::uint32_t b = node("b");
        node("box");
        // The flag alone makes a node a container; no subgraph stands behind it.
        state.graph.find_node_by_name_mut("box")->container = 1;
        g = subgraph("G", 0, {a, b});
        o = subgraph("O", 0);
        i = subgraph("I", o);
        d = subgraph("D", i);
        e = subgraph("E", 0);
        l = subgraph("L", 0, {}, SubgraphKind::ConcurrencyLane);
        state.layout.subgraph_boxes[o] = {0, 0, 400, 400};
        state.layout.subgraph_boxes[i] = {10, 10, 200, 200};
        state.layout.subgraph_boxes[d] = {20, 20, 50, 50};
        state.layout.subgraph_boxes[g] = {20, 20, 50, 50};  // as small as D, not as deep
        state.layout.subgraph_boxes[l] = {0, 0, 1000, 1000};
    }

    std::uint32_t node(const char* name) {
        diagram::DiagramNode n;
        n.name = name;
        return state.graph.add_node(std::move(n));
    }
    std::uint32_t subgraph(const char* name, std::uint32_t parent, std::vector<std::uint32_t> members = {},
                           SubgraphKind kind = SubgraphKind::Plain) {
        diagram::DiagramSubgraph s;
        s.name = name;
        s.parent_id = parent;
        s.members = std::move(members);
        s.kind = kind;
        // The lane is framed too, so a query that turns L down does so for its kind.
        s.framed = 1;
        return state.graph.add_subgraph(std::move(s));
    }
};

// Dragging G moves its members.
class GroupBehavior : public testing::StubViewBehavior {
public:
    // O brings back just itself, so when D drops out under O the cause is the parent links and not
    // the drag set.
    std::unordered_set<std::string> drag_set_for(const std::string& id) const override {
        if (id == "G") return {"G", "a", "b"};
        return {id};
    }
};

// Copies the graph, so a later change to it reaches the app only through another call.
AppState& with_graph(AppState& app, const Graph& graph) {
    app.diagram_state = FlowchartFamilyState{graph.state};
    return app;
}

TEST(SelectionQueries, WhatAnIdStandsFor) {
    AppState app;
    with_graph(app, Graph{});
    struct Case {
        const char* id;
        bool selectable_subgraph;
        bool container;
        bool as_group;
    };
    // E has a frame but no members, so it is a container that does not drag as a group. Unknown
    // names answer false to all three.
    const Case cases[] = {
        {"G", true, true, true},    {"E", true, true, false},  {"L", false, false, false},
        {"box", false, true, false}, {"a", false, false, false}, {"nothing", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(is_selectable_subgraph(app, c.id), c.selectable_subgraph);
        EXPECT_EQ(is_container_id(app, c.id), c.container);
        EXPECT_EQ(drags_as_group(app, c.id), c.as_group);
    }
    EXPECT_TRUE(selection_has_container(app, {"a", "box"}));
    EXPECT_FALSE(selection_has_container(app, {"a", "L"}));
    EXPECT_FALSE(selection_has_container(app, {}));

    // An empty frame drags as a group once it is unframed.
    Graph unframed;
    unframed.state.graph.find_subgraph_mut(unframed.e)->framed = 0;
    with_graph(app, unframed);
    EXPECT_TRUE(drags_as_group(app, "E"));

    // Without a graph nothing is a container.
    for (DiagramState state : {DiagramState{}, DiagramState{GanttState{}}, DiagramState{MixedState{}}}) {
        app.diagram_state = std::move(state);
        EXPECT_FALSE(is_container_id(app, "G"));
        EXPECT_FALSE(is_selectable_subgraph(app, "G"));
        EXPECT_FALSE(subgraph_name_at(app, {30, 30}));
    }
}

TEST(SelectionQueries, TheSubgraphUnderAPoint) {
    AppState app;
    with_graph(app, Graph{});
    struct Case {
        glm::vec2 point;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {{30, 30}, "D"},    // D is deeper than G of the same size
        {{100, 100}, "I"},  // inside O and I
        {{210, 210}, "I"},  // on I's edge
        {{300, 300}, "O"},
        {{900, 900}, std::nullopt},  // only the lane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(subgraph_name_at(app, c.point), c.want);
    }
}

TEST(SelectionQueries, GroupPartitionSortsEachList) {
    AppState app;
    with_graph(app, Graph{});
    // The node box goes with the containers. Both lists come out in byte order, which puts
    // capitals first.
    const GroupPartition parts = partition_selection_for_group(app, {"b", "O", "a", "G", "box"});
    EXPECT_EQ(parts.members, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(parts.containers, (std::vector<std::string>{"G", "O", "box"}));
}

TEST(SelectionQueries, DescendantsAndRoots) {
    AppState app;
    with_graph(app, Graph{});
    std::unordered_set<std::string> below;
    // The start is left out of the result, and D is found through I, so the walk goes beyond
    // direct children.
    collect_subgraph_descendants(app, "O", below);
    EXPECT_EQ(below, (std::unordered_set<std::string>{"I", "D"}));
    std::unordered_set<std::string> lane;
    collect_subgraph_descendants(app, "L", lane);
    EXPECT_TRUE(lane.empty());

    const GroupBehavior behavior;
    struct Case {
        const char* name;
        std::unordered_set<std::string> selected;
        std::unordered_set<std::string> want;
    };
    // D drops out under O even when I, the link between them, is not selected.
    const Case cases[] = {
        {"a group and its members", {"G", "a", "b"}, {"G"}},
        {"members only", {"a", "b"}, {"a", "b"}},
        {"nested subgraphs", {"O", "D", "a"}, {"O", "a"}},
        {"a covered container still covers", {"O", "I", "D"}, {"O"}},
        {"one id", {"a"}, {"a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reduce_selection_to_roots(app, &behavior, c.selected), c.want);
    }
}

TEST(SelectionQueries, ParentLinksThatFormACycleEndTheWalk) {
    diagram::DiagramGraph graph;
    std::uint32_t previous = 0;
    std::vector<std::uint32_t> ids;
    // Each subgraph names the one before it as parent, so the walk from 0 gains one name per level
    // and the count is the depth reached. The chain must stay longer than kMaxSubgraphDepth, or
    // the limit is never met.
    for (int n = 0; n < 40; ++n) {
        diagram::DiagramSubgraph s;
        s.name = "S" + std::to_string(n);
        s.parent_id = previous;
        previous = graph.add_subgraph(std::move(s));
        ids.push_back(previous);
    }
    std::unordered_set<std::string> names;
    collect_descendant_subgraph_names(graph, 0, names);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kMaxSubgraphDepth));

    // Two subgraphs that name each other as parent.
    diagram::DiagramGraph cycle;
    diagram::DiagramSubgraph x;
    x.name = "X";
    diagram::DiagramSubgraph y;
    y.name = "Y";
    const std::uint32_t ix = cycle.add_subgraph(std::move(x));
    const std::uint32_t iy = cycle.add_subgraph(std::move(y));
    // The links can be set only now, because each needs the id that add_subgraph gave the other.
    // The walk from X finds Y and then X again, so here the start is part of its own result.
    cycle.subgraphs[0].parent_id = iy;
    cycle.subgraphs[1].parent_id = ix;
    std::unordered_set<std::string> found;
    collect_descendant_subgraph_names(cycle, ix, found);
    EXPECT_EQ(found, (std::unordered_set<std::string>{"Y", "X"}));
}

TEST(SelectionQueries, PruneKeepsWhatTheNewGraphHolds) {
    AppState app;
    with_graph(app, Graph{});
    app.canvas.selection.nodes = {"a", "G", "L", "gone"};
    app.canvas.selection.edge = "r1";
    const std::uint64_t revision = app.canvas.selection.revision;
    prune_stale_selection(app);
    // L exists but is a lane, and gone names nothing in the graph. The edge id is left alone.
    EXPECT_EQ(app.canvas.selection.nodes, (std::unordered_set<std::string>{"a", "G"}));
    EXPECT_EQ(app.canvas.selection.edge, "r1");
    EXPECT_GT(app.canvas.selection.revision, revision);

    // No graph: the selection stays.
    app.diagram_state = GanttState{};
    prune_stale_selection(app);
    EXPECT_EQ(app.canvas.selection.nodes.size(), 2u);
}

// std::variant::emplace destroys the old value before it builds the new one, so a throw from this
// conversion can leave the variant holding nothing.
struct ThrowsOnConversion {
    operator MarkdownState() const { throw std::runtime_error("no state"); }
};

TEST(SelectionQueries, SelectAllTakesItemsAndSubgraphs) {
    const GroupBehavior behavior;
    AppState app;
    Graph graph;
    // A proxy node for G stays out.
    diagram::DiagramNode proxy;
    proxy.name = "G";
    graph.state.graph.add_node(std::move(proxy));
    with_graph(app, graph);
    EXPECT_EQ(selectable_node_ids(app, &behavior), (std::unordered_set<std::string>{"box", "G", "O", "E"}));

    ClassState classes{graph.state, {}};
    classes.model.classes.resize(2);
    classes.model.classes[0].id = "Order";
    classes.model.classes[1].id = "a";
    app.diagram_state = classes;
    // Class items come from the model and not from the graph's nodes: Order is in without a node,
    // and box is out although it has one. The class a goes out with G, whose drag set holds it.
    EXPECT_EQ(selectable_node_ids(app, &behavior), (std::unordered_set<std::string>{"Order", "G", "O", "E"}));

    C4State c4{graph.state, C4Kind::context, diagram::c4::C4DiagramModel{}, {}};
    c4.model->elements.resize(2);
    c4.model->elements[0].alias = "web";
    c4.model->elements[1].label = "Unnamed";
    app.diagram_state = c4;
    // An element goes by its alias, or by its label when it has no alias. A null behavior is
    // accepted.
    EXPECT_EQ(selectable_node_ids(app, nullptr), (std::unordered_set<std::string>{"web", "Unnamed", "G", "O", "E"}));

    app.diagram_state = SequenceState{};
    EXPECT_TRUE(selectable_node_ids(app, &behavior).empty());

    // A valueless state selects nothing.
    EXPECT_THROW(app.diagram_state.emplace<MarkdownState>(ThrowsOnConversion{}), std::runtime_error);
    EXPECT_TRUE(selectable_node_ids(app, &behavior).empty());
}

}  // namespace
}  // namespace app
