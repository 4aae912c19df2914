/*
 * Gives each node that has both minRank and maxRank a left and a right border node on every rank
 * of that span, and links each side into a chain of edges from the lowest rank up. The walk
 * finishes a node's children before the node itself. Ranks must be handled in ascending order,
 * because a border node finds its predecessor through the map entry written for the rank before.
 */
#include "lumaret/layout/order/border_segments.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout {
namespace {

void addBorderNode(Graph& g, const std::string& side, const std::string& prefix,
                   const std::string& sg, std::int32_t rank) {
    const bool left = side == "borderLeft";
    std::optional<std::string> previous;
    {
        const NodeLabel& label = *g.nodeConst(sg);
        const auto& border = left ? label.borderLeft : label.borderRight;
        // With maps that start empty and a span of 2 to 4, rank 2 finds nothing and starts the
        // chain; ranks 3 and 4 link back to 2 and 3.
        if (const auto it = border.find(rank - 1); it != border.end()) previous = it->second;
    }
    NodeLabel border;
    border.rank = rank;
    border.borderType = side;
    const std::string id = insertDummyNode(g, "border", border, prefix);
    NodeLabel& label = *g.node(sg);
    (left ? label.borderLeft : label.borderRight)[rank] = id;
    g.setParent(id, sg);
    if (previous) {
        const EdgeLabel chain;
        g.setEdge(*previous, id, &chain);
    }
}

void addSegmentsOf(Graph& g, const std::string& v) {
    const NodeLabel* label = g.nodeConst(v);
    if (!label || !label->minRank || !label->maxRank) return;
    // Copied out before the loop, which inserts nodes, so that nothing depends on the label
    // pointer staying valid.
    const std::int32_t lo = *label->minRank;
    const std::int32_t hi = *label->maxRank;
    for (std::int32_t r = lo; r <= hi; ++r) {
        addBorderNode(g, "borderLeft", "_bl", v, r);
        addBorderNode(g, "borderRight", "_br", v, r);
        if (r == hi) break;  // hi may be the largest int
    }
}

}  // namespace

void addBorderSegments(Graph& g) {
    // Children first, walked with a stack of frames so that deep nesting
    // cannot exhaust the call stack.
    struct Frame {
        std::string id;
        std::vector<std::string> children;
        std::size_t next = 0;
    };
    if (g.leavesOnly()) {
        // No node has children to walk first.
        for (const std::string& v : g.children()) addSegmentsOf(g, v);
        return;
    }
    std::vector<Frame> stack;
    const std::vector<std::string> top = g.children();
    for (const std::string& root : top) {
        stack.push_back({root, g.children(root)});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next < frame.children.size()) {
                // The child is taken out before push_back, which can reallocate the stack and
                // leave frame dangling.
                std::string child = frame.children[frame.next++];
                std::vector<std::string> grandChildren = g.children(child);
                stack.push_back({std::move(child), std::move(grandChildren)});
                continue;
            }
            const std::string id = std::move(frame.id);
            stack.pop_back();
            addSegmentsOf(g, id);
        }
    }
}

}  // namespace lumaret::layout
