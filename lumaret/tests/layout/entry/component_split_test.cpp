/*
 * Checks how a graph falls into connected components, and how an input graph is split once edges,
 * groups, chains and constraints have tied its nodes together. Small tables pin the order of ids
 * inside and between components, since the comparisons are on ordered lists. Generated inputs then
 * run through both splitComponents and splitOnJoinGraph, which must agree on that order too. Plain
 * nodes that no edge, group or chain touches count as loose and are tied to one hub.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "generated_inputs.hpp"
#include "lumaret/layout/entry/component_split.hpp"
#include "lumaret/layout/graph/graph.hpp"

namespace {

using namespace lumaret::layout;
using lumaret::layout::testing::inputOf;
using lumaret::layout::testing::randomInput;
using Ids = std::vector<std::string>;
using Components = std::vector<Ids>;

TEST(ConnectedComponents, PreorderSuccessorsBeforePredecessors) {
    struct Case {
        const char* name;
        Ids nodes;
        std::vector<std::pair<std::string, std::string>> edges;
        Components expected;
    };
    // In "a predecessor joins late" the walk starts at a, finds no successor, steps back to c, and
    // b begins a new component. In "depth first" 2 comes before 3 because 1 is finished first; a
    // breadth-first walk would give 0, 1, 3, 2.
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
        // A fresh name per edge keeps the repeated a to b as two parallel edges instead of one
        // edge set twice.
        for (const auto& [v, w] : c.edges) graph.setEdge(v, w, nullptr, std::to_string(name++));
        EXPECT_EQ(connectedComponents(graph), c.expected) << c.name;
    }
}

TEST(ConnectedComponents, ALongChainNeedsNoDeepStack) {
    Graph graph(GraphOptions{true, false, false});
    const int n = 20000;
    // A recursive walk would go 20000 calls deep here. The nodes come into being through setEdge,
    // 19999 edges making 20000 of them, and the walk from 0 ends on the last.
    for (int i = 0; i + 1 < n; ++i) graph.setEdge(std::to_string(i), std::to_string(i + 1));
    const Components components = connectedComponents(graph);
    ASSERT_EQ(components.size(), 1u);
    EXPECT_EQ(components[0].size(), static_cast<std::size_t>(n));
    EXPECT_EQ(components[0].back(), std::to_string(n - 1));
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
        // c is first in the input but loose; a is the first id with a link, so c is tied to a. The
        // list still starts with c, the earliest id in input order.
        InputGraph input = inputOf({"c", "a", "b"});
        input.edges.push_back({0, "a", "b", 1, 0, 0});
        cases.push_back({"the hub is the first joined id", std::move(input), {{"c", "a", "b"}}});
    }
    {
        InputGraph input = inputOf({"a"}, {"G"});
        cases.push_back({"a lone group node stays apart", std::move(input), {{"a"}, {"G"}}});
    }
    {
        // The constraint ties x to y without marking them as joined, so both are also tied to the
        // hub a. If it marked them, the result would be {x, y} and {a, b}.
        InputGraph input = inputOf({"x", "y", "a", "b"});
        input.edges.push_back({0, "a", "b", 1, 0, 0});
        input.constraints.push_back({"x", "y", ::layout::RankConstraintKind::same_rank});
        cases.push_back({"constraint ends still count as loose", std::move(input), {{"x", "y", "a", "b"}}});
    }
    {
        InputGraph input = inputOf({"h", "x", "y"}, {"G"});
        input.chains = {"h", "x", "y"};
        cases.push_back({"a chain joins its ids to the first", std::move(input), {{"h", "x", "y"}, {"G"}}});
    }
    {
        InputGraph input = inputOf({"x", "y"}, {"G"});
        input.chains = {"ghost", "x", "y"};
        cases.push_back({"a chain whose first id is no node joins nothing", std::move(input), {{"x", "y"}, {"G"}}});
    }
    {
        // The edge c to d is listed first, yet {a, b} comes ahead of {c, d} because a stands
        // earlier in nodeOrder. G reaches H only through H's parent link, as its member list does
        // not name H.
        InputGraph input = inputOf({"m", "a", "b", "c", "d"}, {"G", "H"});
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
    input.edges.push_back({0, "ghost", "b", 1, 0, 0});
    EXPECT_EQ(splitComponents(input), (Components{{"a", "b"}}));
}

// The split as it was built on a string-keyed join graph, kept to check the
// one over node numbers against.
Components splitOnJoinGraph(const InputGraph& input) {
    IdMap inputToLayout;
    IdMap layoutToInput;
    std::size_t next = 0;
    for (const std::string& id : input.nodeOrder) {
        // A repeated id uses up a number, but emplace keeps its first one: for a, b, a the id a
        // stays 0, and 2 never becomes a node of the join graph.
        if (!input.hasNode(id)) continue;
        const std::string layoutId = std::to_string(next++);
        inputToLayout.emplace(id, layoutId);
        layoutToInput.emplace(layoutId, id);
    }
    Graph join(GraphOptions{true, false, false});
    for (const std::string& id : input.nodeOrder) {
        if (const auto it = inputToLayout.find(id); it != inputToLayout.end()) join.setNode(it->second);
    }
    IdSet joined;
    const auto link = [&](const std::string& first, const std::string& second, bool marked) {
        const auto a = inputToLayout.find(first);
        const auto b = inputToLayout.find(second);
        // An id without a node entry has no layout id, so a link to it ends here, before it could
        // mark the other end as joined.
        if (a == inputToLayout.end() || b == inputToLayout.end()) return;
        join.setEdge(a->second, b->second);
        if (marked) {
            joined.insert(a->second);
            joined.insert(b->second);
        }
    };
    for (const EdgeEntry& edge : input.edges) link(edge.source, edge.target, true);
    for (const GroupEntry& group : input.groups) {
        if (inputToLayout.count(group.id) == 0) continue;
        for (const std::string& member : group.members) link(group.id, member, true);
        for (const GroupEntry& child : input.groups)
            if (child.parent && *child.parent == group.id) link(group.id, child.id, true);
    }
    if (!input.chains.empty() && inputToLayout.count(input.chains.front()) != 0)
        for (std::size_t i = 1; i < input.chains.size(); ++i) link(input.chains.front(), input.chains[i], true);
    for (const ConstraintEntry& constraint : input.constraints) link(constraint.first, constraint.second, false);
    const auto isJoined = [&](const std::string& id) {
        const auto it = inputToLayout.find(id);
        return it != inputToLayout.end() && joined.count(it->second) != 0;
    };
    const auto isLoose = [&](const std::string& id) {
        const NodeEntry* node = input.findNode(id);
        return node != nullptr && !node->isGroup && !isJoined(id);
    };
    // The hub is the first joined id in input order, or the first loose one when nothing is
    // joined. If neither exists, as when there are only unlinked group nodes, no links are added.
    auto hub = std::find_if(input.nodeOrder.begin(), input.nodeOrder.end(), isJoined);
    if (hub == input.nodeOrder.end()) hub = std::find_if(input.nodeOrder.begin(), input.nodeOrder.end(), isLoose);
    if (hub != input.nodeOrder.end())
        for (const std::string& id : input.nodeOrder)
            if (id != *hub && isLoose(id)) join.setEdge(inputToLayout.at(*hub), inputToLayout.at(id));
    Components components;
    for (const Ids& component : connectedComponents(join)) {
        Ids ids;
        for (const std::string& layoutId : component)
            if (const auto it = layoutToInput.find(layoutId); it != layoutToInput.end()) ids.push_back(it->second);
        components.push_back(std::move(ids));
    }
    return components;
}

TEST(SplitComponents, MatchesTheSplitOnAJoinGraph) {
    for (std::uint32_t seed = 1; seed <= 400; ++seed) {
        const InputGraph input = randomInput(seed);
        // randomInput takes nothing but the seed, so the printed number is enough to rebuild a
        // failing case.
        EXPECT_EQ(splitComponents(input), splitOnJoinGraph(input)) << "seed " << seed;
    }
}

}  // namespace
