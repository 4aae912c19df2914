/*
 * Checks how a layout graph falls into connected components, on a Graph through
 * connectedComponents and on an InputGraph through splitComponents. Results are compared as nested
 * lists, so the order of components and of the ids inside them counts as much as membership. The
 * splitComponents cases start from inputOf, which fills the node map and nodeOrder together, and
 * then add edges, constraints, chains or groups.
 */
#include <gtest/gtest.h>

#include "lumaret/layout/graph.hpp"
#include "lumaret/layout/layout_run.hpp"

namespace {

using namespace lumaret::layout;
using Ids = std::vector<std::string>;
using Components = std::vector<Ids>;

TEST(ConnectedComponents, PreorderSuccessorsBeforePredecessors) {
    struct Case {
        const char* name;
        Ids nodes;
        std::vector<std::pair<std::string, std::string>> edges;
        Components expected;
    };
    // Expected ids stand in visiting order. In the second case the walk starts at a and reaches c
    // over its incoming edge, so c comes out ahead of b although b was added first. In the last, 2
    // precedes 3 because the walk finishes 1 before taking 0's second successor.
    const Case cases[] = {
        {"empty", {}, {}, {}},
        {"a predecessor joins late", {"a", "b", "c"}, {{"c", "a"}}, {{"a", "c"}, {"b"}}},
        {"through a shared successor", {"a", "b", "c"}, {{"a", "b"}, {"c", "b"}}, {{"a", "b", "c"}}},
        {"cycles, loops and parallel edges", {"a", "b"}, {{"a", "b"}, {"b", "a"}, {"a", "a"}, {"a", "b"}},
         {{"a", "b"}}},
        {"depth first", {"0", "1", "2", "3"}, {{"0", "1"}, {"0", "3"}, {"1", "2"}}, {{"0", "1", "2", "3"}}},
    };
    for (const Case& c : cases) {
        Graph graph(GraphOptions{true, true, false});
        for (const std::string& id : c.nodes) graph.setNode(id);
        int name = 0;
        // The running number as name keeps the two a to b edges of the cycle case apart.
        for (const auto& [v, w] : c.edges) graph.setEdge(v, w, nullptr, std::to_string(name++));
        EXPECT_EQ(connectedComponents(graph), c.expected) << c.name;
    }
}

TEST(ConnectedComponents, ALongChainNeedsNoDeepStack) {
    Graph graph(GraphOptions{true, false, false});
    const int n = 20000;
    for (int i = 0; i + 1 < n; ++i) graph.setEdge(std::to_string(i), std::to_string(i + 1));
    const Components components = connectedComponents(graph);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].size(), static_cast<std::size_t>(n));
    EXPECT_EQ(components[0].back(), std::to_string(n - 1));
}

InputGraph inputOf(const Ids& plain, const Ids& groupNodes = {}) {
    InputGraph input;
    for (const std::string& id : plain) {
        input.nodes[id] = NodeEntry{id, 1, 1, false, false};
        input.nodeOrder.push_back(id);
    }
    // Group ids go into nodeOrder behind the plain ones, so a component with a plain node never
    // has a group as its earliest id.
    for (const std::string& id : groupNodes) {
        input.nodes[id] = NodeEntry{id, 0, 0, true, false};
        input.nodeOrder.push_back(id);
    }
    return input;
}

TEST(SplitComponents, JoinsAndTheHub) {
    struct Case {
        const char* name;
        InputGraph input;
        Components expected;
    };
    std::vector<Case> cases;
    cases.push_back({"loose nodes join the first one", inputOf({"a", "b", "c"}), {{"a", "b", "c"}}});
    {
        InputGraph input = inputOf({"c", "a", "b"});
        // The hub is a, the first id with a link. With loose c as hub, nothing would tie c to the
        // a-b pair.
        input.edges.push_back({0, "a", "b", 1, 0, 0});
        cases.push_back({"the hub is the first joined id", std::move(input), {{"c", "a", "b"}}});
    }
    {
        InputGraph input = inputOf({"a"}, {"G"});
        cases.push_back({"a lone group node stays apart", std::move(input), {{"a"}, {"G"}}});
    }
    {
        InputGraph input = inputOf({"x", "y", "a", "b"});
        input.edges.push_back({0, "a", "b", 1, 0, 0});
        input.constraints.push_back({"x", "y", 0});
        cases.push_back({"constraint ends still count as loose", std::move(input), {{"x", "y", "a", "b"}}});
    }
    {
        InputGraph input = inputOf({"h", "x", "y"}, {"G"});
        input.chains = {"h", "x", "y"};
        cases.push_back({"a chain joins its ids to the first", std::move(input), {{"h", "x", "y"}, {"G"}}});
    }
    {
        InputGraph input = inputOf({"x", "y"}, {"G"});
        // x and y still share a component because both are loose, not because of the chain.
        input.chains = {"ghost", "x", "y"};
        cases.push_back({"a chain whose first id is no node joins nothing", std::move(input), {{"x", "y"}, {"G"}}});
    }
    {
        InputGraph input = inputOf({"m", "a", "b", "c", "d"}, {"G", "H"});
        // c-d is listed first, yet a and b come out ahead, since a stands before c in nodeOrder.
        input.edges.push_back({0, "c", "d", 1, 0, 0});
        input.edges.push_back({1, "a", "b", 1, 0, 0});
        GroupEntry g;
        g.id = "G";
        g.members = {"m", "ghost"};
        GroupEntry h;
        h.id = "H";
        h.parent = "G";
        input.groups = {g, h};
        cases.push_back({"groups join members and child groups; order by earliest id",
                         std::move(input),
                         {{"m", "G", "H"}, {"a", "b"}, {"c", "d"}}});
    }
    for (const Case& c : cases) EXPECT_EQ(splitComponents(c.input), c.expected) << c.name;
}

TEST(SplitComponents, AnIdWithoutNodeEntryIsLeftOut) {
    InputGraph input = inputOf({"a", "b"});
    input.nodeOrder.insert(input.nodeOrder.begin(), "ghost");
    // ghost leads nodeOrder and has an edge, but without an entry in input.nodes it is not listed.
    input.edges.push_back({0, "ghost", "b", 1, 0, 0});
    EXPECT_EQ(splitComponents(input), (Components{{"a", "b"}}));
}

}  // namespace
