/*
 * Gives each block, a set of nodes that share a root, one x coordinate. compactBlocks turns the
 * layers into a graph whose edges hold the least distance between blocks that are neighbours in
 * some layer, then walks it twice: along the left neighbours to put blocks as far left as they can
 * go, then along the right ones to close gaps by moving blocks right. Both walks use
 * sweepBlockGraph, which steps a block after its neighbours. horizontalCompaction is the entry for
 * string ids: it maps them to indices, runs compactBlocks and maps the coordinates back.
 */
#include "lumaret/layout/horizontal_compaction.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "position_index.hpp"

namespace lumaret::layout::position {

// Depth-first walk with an explicit stack: the first pop of an element marks it and puts it back
// below its neighbours, so that its second pop, and with it step, comes after theirs. An element
// that is pushed by several others, or that is in start as well, is stepped again on each further
// pop, so step must give the same result when repeated. With start {0, 1} and 0 as the neighbour
// of 1, the steps are 0, 1, 0.
void sweepBlockGraph(const std::vector<std::size_t>& start,
                     const std::function<void(std::size_t)>& step,
                     const std::function<const std::vector<std::size_t>&(std::size_t)>& neighbours) {
    std::vector<std::size_t> stack = start;
    std::vector<bool> visited;
    while (!stack.empty()) {
        const std::size_t elem = stack.back();
        stack.pop_back();
        // Grows on demand, since the number of elements is not passed in.
        if (elem >= visited.size()) visited.resize(elem + 1, false);
        if (visited[elem]) {
            step(elem);
            continue;
        }
        visited[elem] = true;
        stack.push_back(elem);
        const std::vector<std::size_t>& next = neighbours(elem);
        stack.insert(stack.end(), next.begin(), next.end());
    }
}

namespace dense {
namespace {

// Separation between v and its left neighbour w.
double separation(const NodeFacts& vl, const NodeFacts& wl, double nodesep, double edgesep, bool reverseSep) {
    // With reverseSep false, v adds width * (1 - side) / 2 and w adds width * (1 + side) / 2;
    // reverseSep swaps the two signs. For v 40 wide and w 20 wide, both with side 0, a nodesep of
    // 50, an edgesep of 10 and w a dummy, the sum is 20 + 25 + 5 + 10 = 60.
    double sum = 0.0;
    sum += vl.width * 0.5;
    if (vl.side != 0) {
        const double delta = vl.side * (vl.width * 0.5);
        if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
    }
    sum += (vl.dummy ? edgesep : nodesep) * 0.5;
    sum += (wl.dummy ? edgesep : nodesep) * 0.5;
    sum += wl.width * 0.5;
    if (wl.side != 0) {
        const double delta = -wl.side * (wl.width * 0.5);
        if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
    }
    return sum;
}

// The blocks of one sweep and the separations between neighbouring blocks,
// by block index: roots in order of first occurrence, and each block's
// left and right neighbours in the order a layout graph would list them.
struct BlockGraph {
    std::vector<int> roots;
    std::vector<int> blockOf;                     // by node index
    std::vector<std::vector<std::size_t>> left;   // predecessors
    std::vector<std::vector<std::size_t>> right;  // successors
    std::vector<std::vector<double>> leftSep;     // parallel to left
    std::vector<std::vector<double>> rightSep;    // parallel to right

    // Returns the block index of root, made on first use. The lists grow together with roots, so
    // one index serves them all.
    std::size_t add(int root) {
        int& b = blockOf[static_cast<std::size_t>(root)];
        if (b == kNone) {
            b = static_cast<int>(roots.size());
            roots.push_back(root);
            left.emplace_back();
            right.emplace_back();
            leftSep.emplace_back();
            rightSep.emplace_back();
        }
        return static_cast<std::size_t>(b);
    }

    // Keeps one edge for a pair of blocks, with the largest separation that any layer asks for,
    // and the same value in both directions. Separations of 30 and then 45 for one pair leave 45;
    // a negative one counts as 0.
    void separate(std::size_t a, std::size_t b, double sep) {
        auto& out = right[a];
        for (std::size_t k = 0; k < out.size(); ++k)
            if (out[k] == b) {
                rightSep[a][k] = std::max(rightSep[a][k], sep);
                for (std::size_t j = 0; j < left[b].size(); ++j)
                    if (left[b][j] == a) leftSep[b][j] = rightSep[a][k];
                return;
            }
        out.push_back(b);
        rightSep[a].push_back(std::max(0.0, sep));
        left[b].push_back(a);
        leftSep[b].push_back(std::max(0.0, sep));
    }

    // Node order of a layout graph holding the roots (numeric ids first), and
    // every neighbour list in that order.
    std::vector<std::size_t> keyOrder(const PlacementIndex& index) {
        std::vector<std::size_t> order(roots.size());
        for (std::size_t b = 0; b < order.size(); ++b) order[b] = b;
        // Roots without a numeric key go last and keep their order of first occurrence: b, 10, a,
        // 2 becomes 2, 10, b, a if 10 and 2 have keys.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const auto& ka = index.facts(roots[a]).numericKey;
            const auto& kb = index.facts(roots[b]).numericKey;
            return ka && (!kb || *ka < *kb);
        });
        // The inverse of order: the place that each block has in it.
        std::vector<std::size_t> rankOf(roots.size());
        for (std::size_t k = 0; k < order.size(); ++k) rankOf[order[k]] = k;
        std::vector<std::pair<std::size_t, double>> sorted;
        const auto byKey = [&](std::vector<std::size_t>& ids, std::vector<double>& seps) {
            if (ids.size() < 2) return;
            sorted.clear();
            for (std::size_t k = 0; k < ids.size(); ++k) sorted.emplace_back(ids[k], seps[k]);
            // Each list names a block once, so the ranks never tie.
            std::sort(sorted.begin(), sorted.end(),
                      [&](const auto& a, const auto& b) { return rankOf[a.first] < rankOf[b.first]; });
            for (std::size_t k = 0; k < ids.size(); ++k) {
                ids[k] = sorted[k].first;
                seps[k] = sorted[k].second;
            }
        };
        for (std::size_t b = 0; b < roots.size(); ++b) {
            byKey(left[b], leftSep[b]);
            byKey(right[b], rightSep[b]);
        }
        return order;
    }
};

}  // namespace

Compaction compactBlocks(const PlacementIndex& index, const std::vector<std::vector<int>>& layers,
                         const std::vector<int>& root, bool reverseSep) {
    const double nodesep = index.graph().graphConst().nodesep;
    const double edgesep = index.graph().graphConst().edgesep;
    BlockGraph blocks;
    blocks.blockOf.assign(index.size(), kNone);
    for (const auto& layer : layers) {
        int leftNode = kNone;
        for (const int v : layer) {
            const int rv = root[static_cast<std::size_t>(v)];
            // A node without a root is passed over and leftNode stays as it is, so the nodes on
            // its two sides are separated directly from each other.
            if (rv == kNone) continue;
            const std::size_t b = blocks.add(rv);
            if (leftNode != kNone)
                blocks.separate(
                    blocks.add(root[static_cast<std::size_t>(leftNode)]), b,
                    separation(index.facts(v), index.facts(leftNode), nodesep, edgesep, reverseSep));
            leftNode = v;
        }
    }
    // Taken only once all separations are in, because it also reorders the neighbour lists that
    // the sweeps read.
    const std::vector<std::size_t> start = blocks.keyOrder(index);

    // Every block is stepped only after its neighbours; a neighbour without a
    // coordinate means the block graph has a cycle, which a consistent
    // alignment never makes.
    std::vector<double> xs(blocks.roots.size(), 0.0);
    std::vector<bool> placed(blocks.roots.size(), false);
    const auto at = [&](std::size_t b) {
        if (!placed[b])
            throw std::out_of_range("block " + index.id(blocks.roots[b]) + " has no coordinate yet");
        return xs[b];
    };
    sweepBlockGraph(
        start,
        [&](std::size_t b) {
            // Longest path from the left: a block without left neighbours lies at 0, any other at
            // the largest sum of a neighbour's x and the separation. If A must be 50 and B 100 to
            // the left of C, A and B get 0 and C gets 100.
            double x = 0.0;
            for (std::size_t k = 0; k < blocks.left[b].size(); ++k)
                x = std::max(x, at(blocks.left[b][k]) + blocks.leftSep[b][k]);
            xs[b] = x;
            placed[b] = true;
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return blocks.left[b]; });

    const std::string_view protectedBorder = reverseSep ? "borderLeft" : "borderRight";
    sweepBlockGraph(
        start,
        [&](std::size_t b) {
            // The furthest right that the right neighbours leave room for, or infinity without
            // any. In the example of the first sweep C stays at 100, B at 0, and A moves from 0 to
            // 50.
            double m = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < blocks.right[b].size(); ++k)
                m = std::min(m, at(blocks.right[b][k]) - blocks.rightSep[b][k]);
            const NodeFacts& facts = index.facts(blocks.roots[b]);
            // Without right neighbours there is no limit to move to, so the block stays, as does
            // one whose root has the protected border type. The maximum with the first sweep's x
            // means that no block moves left here, which would break its separations on that side.
            if (facts.known && !(m > std::numeric_limits<double>::max()) &&
                facts.borderType != protectedBorder)
                xs[b] = std::max(xs[b], m);
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return blocks.right[b]; });

    return {std::move(blocks.roots), std::move(blocks.blockOf), std::move(xs)};
}

}  // namespace dense

std::unordered_map<std::string, double> horizontalCompaction(
    const Graph& g, const std::vector<std::vector<std::string>>& layering,
    const std::unordered_map<std::string, std::string>& root,
    const std::unordered_map<std::string, std::string>& align, bool reverseSep) {
    dense::PlacementIndex index(g, layering);
    std::vector<int> roots(index.layered(), dense::kNone);
    for (std::size_t v = 0; v < roots.size(); ++v)
        if (const auto rv = root.find(index.id(static_cast<int>(v))); rv != root.end())
            roots[v] = index.add(rv->second);
    // add can give a root that no layer names an index of its own, so the index may have grown;
    // such entries have no root themselves.
    roots.resize(index.size(), dense::kNone);
    const dense::Compaction blocks = dense::compactBlocks(index, index.layers(), roots, reverseSep);

    std::unordered_map<std::string, double> out;
    out.reserve(align.size());
    for (const auto& [v, next] : align) {
        (void)next;
        // A key of align without a root gets no coordinate from this loop, while a root that no
        // layered node has is an error.
        const auto rv = root.find(v);
        if (rv == root.end()) continue;
        const int ri = index.find(rv->second);
        const int b = ri == dense::kNone ? dense::kNone : blocks.blockOf[static_cast<std::size_t>(ri)];
        if (b == dense::kNone) throw std::out_of_range("block " + rv->second + " is in no layer");
        out[v] = blocks.xs[static_cast<std::size_t>(b)];
    }
    // Roots that only the layering names keep their own coordinate too.
    for (std::size_t b = 0; b < blocks.roots.size(); ++b)
        out.emplace(index.id(blocks.roots[b]), blocks.xs[b]);
    return out;
}

}  // namespace lumaret::layout::position
