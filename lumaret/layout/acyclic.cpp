/*
 * Makes a directed graph acyclic by turning edges around, and turns them back later. run picks a
 * set of edges that breaks the cycles, greedily or by depth-first search, and swaps them for
 * opposite edges whose labels are flagged reversed and carry the old name. undo works from that
 * flag and name, so both must stay on the label between the two calls.
 */
#include "lumaret/layout/acyclic.hpp"

#include <string>
#include <unordered_set>

#include "lumaret/layout/boundary_point.hpp"
#include "lumaret/layout/greedy_fas.hpp"

namespace lumaret::layout::acyclic {

// Walks depth first with its own stack, so a long chain does not deepen the call stack. An edge
// into a node still on the current path closes a cycle: in a to b to c to a, started at a, the
// edge c to a is returned. A self-loop counts too.
std::vector<EdgeObj> dfsFAS(const Graph& g) {
    std::vector<EdgeObj> result;
    std::unordered_set<std::string> visited;
    std::unordered_set<std::string> onStack;
    struct Frame {
        std::string v;
        std::vector<EdgeObj> out;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    auto enter = [&](const std::string& v) {
        visited.insert(v);
        onStack.insert(v);
        stack.push_back(Frame{v, g.outEdges(v), 0});
    };
    for (const std::string& root : g.nodeIds()) {
        if (visited.count(root)) continue;
        enter(root);
        while (!stack.empty()) {
            Frame& top = stack.back();
            if (top.next == top.out.size()) {
                onStack.erase(top.v);
                stack.pop_back();
                continue;
            }
            // Copied out because enter pushes a frame, which can reallocate the stack and leave
            // top dangling.
            const EdgeObj e = top.out[top.next++];
            if (onStack.count(e.w))
                result.push_back(e);
            else if (!visited.count(e.w))
                enter(e.w);
        }
    }
    return result;
}

namespace {

void turnAround(Graph& g, const std::vector<EdgeObj>& fas) {
    for (const EdgeObj& e : fas) {
        const EdgeLabel* found = g.edgeConst(e);
        if (!found) continue;
        // Copied before removeEdge, since found points at the label of the edge about to go.
        EdgeLabel label = *found;
        g.removeEdge(e);
        label.forwardName = e.name.value_or(std::string());
        label.reversed = true;
        // A fresh name keeps the turned edge apart from one that already runs from w to v.
        const std::string name = g.uniqueId("rev");
        g.setEdge(e.w, e.v, &label, name);
    }
}

}  // namespace

void run(Graph& g) {
    if (g.graphConst().acyclicer != "greedy") {
        turnAround(g, dfsFAS(g));
        return;
    }
    turnAround(g, greedy_fas::greedyFAS(g, edgeWeight(g)));
    // Edges lighter than 1 do not count in the greedy set; the search breaks
    // whatever cycles they leave. Self-loops stay as the greedy set left them.
    std::vector<EdgeObj> rest = dfsFAS(g);
    std::erase_if(rest, [](const EdgeObj& e) { return e.v == e.w; });
    turnAround(g, rest);
}

void undo(Graph& g) {
    // Restoring an edge never reverses another: the reversed ones are
    // listed once.
    std::vector<EdgeObj> reversed;
    g.forEachEdge([&reversed](const EdgeObj& e, const EdgeLabel& label) {
        if (label.reversed) reversed.push_back(e);
    });
    for (const EdgeObj& e : reversed) {
        const EdgeLabel* found = g.edgeConst(e);
        if (!found || !found->reversed) continue;
        EdgeLabel label = *found;
        g.removeEdge(e);
        const std::string name = std::move(label.forwardName);
        label.forwardName.clear();
        label.reversed = false;
        if (!name.empty())
            g.setEdge(e.w, e.v, &label, name);
        else
            g.setEdge(e.w, e.v, &label);
    }
}

}  // namespace lumaret::layout::acyclic
