/*
 * Expresses containment as edges that a ranking can obey. A container gets a border node above and
 * one below its children, and a root node is tied to the leaves and outermost containers. Existing
 * edges are stretched by a factor first, which makes room for the border ranks and is kept in
 * nodeRankFactor. Cleanup takes away the root and the marked nesting edges but keeps the border
 * nodes.
 */
#include "lumaret/layout/rank/nesting_graph.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "lumaret/layout/graph/dummy_nodes.hpp"
#include "lumaret/layout/graph/layered_helpers.hpp"

namespace lumaret::layout::nesting_graph {

// Outermost nodes have depth 1 and each level of containment adds 1, leaves included.
DepthMap treeDepths(const Graph& g) {
    DepthMap depths;
    // Children are stored before their parent; an explicit stack keeps deep
    // containment off the call stack.
    struct Frame {
        std::string id;
        std::int32_t depth;
        std::vector<std::string> children;
        std::size_t next = 0;
    };
    std::vector<Frame> stack;
    for (const std::string& top : g.children()) {
        stack.push_back({top, 1, g.children(top)});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < f.children.size()) {
                std::string child = f.children[f.next++];
                const std::int32_t depth = f.depth + 1;
                // The push may reallocate the stack and leave f dangling, so f is not read after
                // it.
                stack.push_back({child, depth, g.children(child)});
                continue;
            }
            depths[f.id] = f.depth;
            stack.pop_back();
        }
    }
    return depths;
}

namespace {

// Only the part of the inset that ranksep does not already cover: inset 50 with ranksep 20 gives
// 30, inset 10 gives 0.
double borderHeight(double inset, double ranksep) {
    const double h = inset - ranksep;
    return h > 0.0 ? h : 0.0;  // NaN fails the test too
}

}  // namespace

void addNestingEdges(Graph& g, const std::string& root, std::int32_t factor,
                     std::int32_t height, const DepthMap& depths, const std::string& v,
                     double weight) {
    // Listed before the border nodes join v, so the recursion below never visits them.
    const std::vector<std::string> children = g.children(v);
    if (children.empty()) {
        if (v != root) {
            EdgeLabel label;
            label.minlen = factor;
            bool linked = false;
            g.forEachInEdge(v, [&linked](const EdgeObj&, const EdgeLabel&) { linked = true; });
            g.forEachOutEdge(v, [&linked](const EdgeObj&, const EdgeLabel&) { linked = true; });
            // A leaf with no edge gets weight 1, which draws it towards the root; for a linked
            // leaf only the minimum length counts.
            label.weight = linked ? 0.0 : 1.0;
            g.setEdge(root, v, &label);
        }
        return;
    }

    const std::string top = insertBorderNode(g, "_bt", -1, -1);
    const std::string bottom = insertBorderNode(g, "_bb", -1, -1);
    g.setParent(top, v);
    g.node(v)->borderTop = top;
    g.setParent(bottom, v);
    g.node(v)->borderBottom = bottom;

    const double ranksep = g.graphConst().ranksep;
    g.node(top)->height = borderHeight(g.nodeConst(v)->insetTop, ranksep);
    g.node(bottom)->height = borderHeight(g.nodeConst(v)->insetSide, ranksep);

    const std::int32_t depthV = depths.at(v);
    for (const std::string& c : children) {
        // Must come first: it sets the child's border names read below, and a leaf's test for
        // edges must run before its nesting edges exist.
        addNestingEdges(g, root, factor, height, depths, c, weight);
        const NodeLabel* child = g.nodeConst(c);
        const std::string childTop = child->borderTop.empty() ? c : child->borderTop;
        const std::string childBottom = child->borderBottom.empty() ? c : child->borderBottom;
        const double thisWeight = child->borderTop.empty() ? 2.0 * weight : weight;
        // A container child has two distinct ends and takes 1. With height 2, a leaf takes 2 in a
        // container of depth 1 and 1 in one of depth 2, so both lie at least 2 below the outermost
        // top.
        const std::int32_t minlen = childTop != childBottom ? 1 : height - depthV + 1;

        EdgeLabel label;
        label.minlen = minlen;
        label.weight = thisWeight;
        label.nestingEdge = true;
        g.setEdge(top, childTop, &label);
        g.setEdge(childBottom, bottom, &label);
    }

    if (!g.parent(v)) {
        EdgeLabel label;
        // With height 2 and depth 1 this is 3; the 2 from that top to a leaf make 5, the same as
        // factor.
        label.minlen = height + depthV;
        label.weight = 0.0;
        g.setEdge(root, top, &label);
    }
}

void run(Graph& g) {
    const std::string root = insertDummyNode(g, "root", NodeLabel{}, "_root");
    const DepthMap depths = treeDepths(g);
    std::int32_t maxDepth = 1;
    for (const auto& entry : depths) maxDepth = std::max(maxDepth, entry.second);
    const std::int32_t height = maxDepth - 1;
    // Three levels give height 2 and factor 5.
    const std::int32_t factor = 2 * maxDepth - 1;

    g.graph().nestingRoot = root;
    // Runs before nesting edges are added, so their lengths are not multiplied.
    g.forEachEdge([factor](const EdgeObj&, EdgeLabel& edge) { edge.minlen *= factor; });

    double weight = 0.0;
    g.forEachEdge([&weight](const EdgeObj&, const EdgeLabel& edge) { weight += edge.weight; });
    // One more than all edge weights together: weights 1 and 2 give 4, and 8 on the nesting edges
    // of a leaf.
    weight += 1.0;

    for (const std::string& v : g.children()) addNestingEdges(g, root, factor, height, depths, v, weight);
    g.graph().nodeRankFactor = factor;
}

void cleanup(Graph& g) {
    GraphLabel& label = g.graph();
    if (!label.nestingRoot.empty() && g.hasNode(label.nestingRoot)) g.removeNode(label.nestingRoot);
    label.nestingRoot.clear();
    std::vector<EdgeObj> nesting;
    g.forEachEdge([&nesting](const EdgeObj& e, const EdgeLabel& edge) {
        if (edge.nestingEdge) nesting.push_back(e);
    });
    for (const EdgeObj& e : nesting) g.removeEdge(e);
}

}  // namespace lumaret::layout::nesting_graph
