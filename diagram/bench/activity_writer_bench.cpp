/*
 * Times write_activity_text on a synthetic graph and reports the real node count and the number of
 * top-level statements beside the time. activity_graph adds equal rounds through GraphBuilder, and
 * the join that closes one round is the tail from which the next one starts. Edges refer to nodes
 * by id, while merge_id and join_id refer to them by name, so names have to be unique. The writer
 * takes the graph as const, so one graph serves all iterations.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/graph.hpp"
#include "diagram/plantuml/activity_writer.hpp"

// Writing an activity graph of about `nodes` nodes as PlantUML statements:
// actions, if blocks, while loops and forks in a lane, one after another.
// 1,000 nodes should take at most 5 ms; 10,000 at most twelve times that.
namespace {

using diagram::ActivityRole;
using diagram::EdgeBranch;

struct GraphBuilder {
    diagram::DiagramGraph graph;
    std::uint32_t counter = 0;

    std::uint32_t node(const char* prefix, ActivityRole role, std::string label = {}) {
        diagram::DiagramNode n;
        // One counter serves all prefixes, so names never repeat: the first ones are start_0, a_1,
        // if_2 and merge_3.
        n.name = std::string(prefix) + "_" + std::to_string(counter++);
        n.label = label.empty() ? n.name : std::move(label);
        n.ensure_activity_info().role = role;
        return graph.add_node(std::move(n));
    }
    void edge(std::uint32_t from, std::uint32_t to, EdgeBranch branch = EdgeBranch::None, std::string label = {}) {
        diagram::DiagramEdge e;
        e.from = from;
        e.to = to;
        e.label = std::move(label);
        // A plain edge gets no activity info here, whereas node() sets it for every node, even
        // with the role None.
        if (branch != EdgeBranch::None) e.ensure_activity_info().branch = branch;
        graph.add_edge(std::move(e));
    }
    // The id must exist, as the result is dereferenced unchecked. The view points into the graph's
    // node, so callers copy it into a string before they add more nodes.
    std::string_view name(std::uint32_t id) const { return graph.find_node(id)->name; }
};

diagram::DiagramGraph activity_graph(int nodes) {
    GraphBuilder b;
    std::uint32_t tail = b.node("start", ActivityRole::Start);
    // back() is the start node only as long as nothing else has been added.
    b.graph.nodes.back().shape = model::NodeShape::Circle;
    std::vector<std::uint32_t> lane_members{tail};
    // The size is checked between rounds, and each round adds 11 nodes to the start node. A
    // request for 1000 therefore stops after 91 rounds with 1002 nodes, and one for 10000 after
    // 909 rounds with exactly 10000.
    for (int round = 0; static_cast<int>(b.graph.nodes.size()) < nodes; ++round) {
        const std::uint32_t action = b.node("a", ActivityRole::None, "step " + std::to_string(round));
        b.edge(tail, action);
        // if (c) then (yes) :x; else (no) :y; endif
        const std::uint32_t cond = b.node("if", ActivityRole::IfCond, "ready?");
        const std::uint32_t merge = b.node("merge", ActivityRole::Merge);
        // The merge has to be created before this line, since its generated name is what ties the
        // condition to it.
        b.graph.find_node_mut(cond)->ensure_activity_info().merge_id = std::string(b.name(merge));
        const std::uint32_t x = b.node("x", ActivityRole::None);
        const std::uint32_t y = b.node("y", ActivityRole::None);
        b.edge(action, cond);
        b.edge(cond, x, EdgeBranch::Yes, "yes");
        b.edge(cond, y, EdgeBranch::No, "no");
        b.edge(x, merge);
        b.edge(y, merge);
        // while (more?) is (yes) :work; endwhile (no)
        const std::uint32_t loop = b.node("while", ActivityRole::WhileCond, "more?");
        const std::uint32_t work = b.node("w", ActivityRole::None);
        b.edge(merge, loop);
        b.edge(loop, work, EdgeBranch::Yes, "yes");
        // Marked as a back edge because it returns to the loop condition; the way out is the No
        // edge to the fork.
        b.edge(work, loop, EdgeBranch::BackEdge);
        // fork :p; fork again :q; end fork
        const std::uint32_t fork = b.node("fork", ActivityRole::Fork);
        const std::uint32_t join = b.node("join", ActivityRole::Join);
        b.graph.find_node_mut(fork)->ensure_activity_info().join_id = std::string(b.name(join));
        const std::uint32_t p = b.node("p", ActivityRole::None);
        const std::uint32_t q = b.node("q", ActivityRole::None);
        b.edge(loop, fork, EdgeBranch::No, "no");
        b.edge(fork, p);
        b.edge(fork, q);
        b.edge(p, join);
        b.edge(q, join);
        tail = join;
        // The merge and join nodes are the two of the round that are not listed as lane members.
        for (const std::uint32_t id : {action, cond, x, y, loop, work, fork, p, q}) lane_members.push_back(id);
    }
    diagram::DiagramSubgraph lane;
    lane.name = "lane_1";
    lane.label = "Sales";
    lane.kind = diagram::SubgraphKind::ConcurrencyLane;
    lane.ensure_activity_info().role = ActivityRole::Swimlane;
    lane.members = std::move(lane_members);
    b.graph.add_subgraph(std::move(lane));
    // The graph is a member of b, not a local variable of its own, so without std::move the return
    // would copy it.
    return std::move(b.graph);
}

void BM_WriteActivityText(benchmark::State& state) {
    const diagram::DiagramGraph graph = activity_graph(int(state.range(0)));
    std::size_t statements = 0;
    for (auto _ : state) {
        const diagram::text::TextDocument plan = diagram::plantuml::write_activity_text(graph, nullptr, 0, nullptr, 0);
        // Counts only the entries directly in the body part, not statements nested inside them.
        // The plan is also destroyed within the timed loop.
        statements = plan.parts[diagram::text::document_part::body].size();
        benchmark::DoNotOptimize(statements);
    }
    // The real size, which can exceed the requested one: 1002 for 1000.
    state.counters["nodes"] = double(graph.nodes.size());
    state.counters["top_statements"] = double(statements);
}

}  // namespace

BENCHMARK(BM_WriteActivityText)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
