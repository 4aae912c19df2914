/*
 * Reverses edges that close cycles before layout and restores them afterwards. run picks the
 * edges, by depth-first search or by the greedy method followed by that search, and turnAround
 * flips them, noting the old name and a reversed flag on the label. undo relies on those two
 * fields alone, so they must survive whatever happens between the two calls.
 */
#include "lumaret/layout/cycles/acyclic.hpp"

#include <string>
#include <vector>

#include "lumaret/layout/cycles/greedy_fas.hpp"
#include "lumaret/layout/edges/boundary_point.hpp"

namespace lumaret::layout::acyclic {

// An edge leading to a node on the current search path closes a cycle and is collected, self-loops
// included. For a->b->c->a entered at a, that is c->a. The stack is explicit, so long paths do not
// deepen the call stack.
std::vector<EdgeObj> dfsFAS(const Graph& g) {
    std::vector<EdgeObj> result;
    const auto slots = static_cast<std::size_t>(g.slotCount());
    std::vector<char> visited(slots, 0);
    std::vector<char> onStack(slots, 0);
    // The out-edges of every frame on the stack, each frame's at the end of
    // the ones below it.
    struct Out {
        const EdgeObj* edge;
        std::int32_t head;
    };
    std::vector<Out> outs;
    struct Frame {
        std::int32_t v;
        std::size_t begin;
        std::size_t next;
        std::size_t end;
    };
    std::vector<Frame> stack;
    auto enter = [&](std::int32_t v) {
        visited[static_cast<std::size_t>(v)] = 1;
        onStack[static_cast<std::size_t>(v)] = 1;
        const std::size_t begin = outs.size();
        g.forEachOutEdgeObjOfSlot(v, [&outs](const EdgeObj& e, std::int32_t w) { outs.push_back({&e, w}); });
        stack.push_back(Frame{v, begin, begin, outs.size()});
    };
    for (const std::int32_t root : g.sortedSlots()) {
        if (visited[static_cast<std::size_t>(root)]) continue;
        enter(root);
        while (!stack.empty()) {
            Frame& top = stack.back();
            // All edges of this node are done: it leaves the path, and cutting outs back to begin
            // drops just its own edges, as the frames above are already gone.
            if (top.next == top.end) {
                onStack[static_cast<std::size_t>(top.v)] = 0;
                outs.resize(top.begin);
                stack.pop_back();
                continue;
            }
            // Copied, with next advanced, before enter runs: enter can reallocate both vectors,
            // which would leave top dangling.
            const Out out = outs[top.next++];
            if (onStack[static_cast<std::size_t>(out.head)])
                result.push_back(*out.edge);
            else if (!visited[static_cast<std::size_t>(out.head)])
                enter(out.head);
        }
    }
    return result;
}

namespace {

void turnAround(Graph& g, const std::vector<EdgeObj>& fas) {
    for (const EdgeObj& e : fas) {
        const EdgeLabel* found = g.edgeConst(e);
        if (!found) continue;
        // The label is copied because found points into the graph and removeEdge follows.
        EdgeLabel label = *found;
        g.removeEdge(e);
        // An empty string stands for an edge without a name, and undo reads it that way.
        label.forwardName = e.name.value_or(std::string());
        label.reversed = true;
        // A fresh name lets the flipped edge stand beside an existing edge from w to v instead of
        // overwriting it.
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
    // Collected first, so the graph is not modified while it is being walked.
    g.forEachEdge([&reversed](const EdgeObj& e, const EdgeLabel& label) {
        if (label.reversed) reversed.push_back(e);
    });
    for (const EdgeObj& e : reversed) {
        const EdgeLabel* found = g.edgeConst(e);
        if (!found || !found->reversed) continue;
        EdgeLabel label = *found;
        g.removeEdge(e);
        // The old name must be taken out before the field is cleared.
        const std::string name = std::move(label.forwardName);
        label.forwardName.clear();
        label.reversed = false;
        // An edge that had no name goes back through the call without one, not under an empty
        // name.
        if (!name.empty())
            g.setEdge(e.w, e.v, &label, name);
        else
            g.setEdge(e.w, e.v, &label);
    }
}

}  // namespace lumaret::layout::acyclic
