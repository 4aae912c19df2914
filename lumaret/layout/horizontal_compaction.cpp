#include "lumaret/layout/horizontal_compaction.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "lumaret/layout/id_order.hpp"

namespace lumaret::layout::position {
namespace {

using SepFn = std::function<double(const Graph&, const std::string&, const std::string&)>;

// +1 for a label side starting with r or R, -1 for l or L, else 0.
int labelSide(const NodeLabel& label) {
    if (label.labelpos.empty()) return 0;
    switch (std::tolower(static_cast<unsigned char>(label.labelpos.front()))) {
        case 'l':
            return -1;
        case 'r':
            return 1;
        default:
            return 0;
    }
}

SepFn makeSepFn(double nodesep, double edgesep, bool reverseSep) {
    return [nodesep, edgesep, reverseSep](const Graph& g, const std::string& v,
                                          const std::string& w) {
        const NodeLabel& vl = *g.nodeConst(v);
        const NodeLabel& wl = *g.nodeConst(w);
        double sum = 0.0;
        sum += vl.width * 0.5;
        if (const int side = labelSide(vl); side != 0) {
            const double delta = side * (vl.width * 0.5);
            if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
        }
        sum += (vl.dummy.empty() ? nodesep : edgesep) * 0.5;
        sum += (wl.dummy.empty() ? nodesep : edgesep) * 0.5;
        sum += wl.width * 0.5;
        if (const int side = labelSide(wl); side != 0) {
            const double delta = -side * (wl.width * 0.5);
            if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
        }
        return sum;
    };
}

}  // namespace

void sweepBlockGraph(const std::vector<std::size_t>& start,
                     const std::function<void(std::size_t)>& step,
                     const std::function<const std::vector<std::size_t>&(std::size_t)>& neighbours) {
    std::vector<std::size_t> stack = start;
    std::vector<bool> visited;
    while (!stack.empty()) {
        const std::size_t elem = stack.back();
        stack.pop_back();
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

namespace {

// The blocks of one sweep and the separations between neighbouring blocks,
// by block index: roots in order of first occurrence, and each block's
// left and right neighbours in the order a layout graph would list them.
struct BlockGraph {
    std::vector<std::string> roots;
    std::unordered_map<std::string, std::size_t> index;
    std::vector<std::vector<std::size_t>> left;  // predecessors
    std::vector<std::vector<std::size_t>> right;  // successors
    std::vector<std::vector<double>> leftSep;     // parallel to left
    std::vector<std::vector<double>> rightSep;    // parallel to right

    std::size_t add(const std::string& root) {
        const auto [it, added] = index.emplace(root, roots.size());
        if (added) {
            roots.push_back(root);
            left.emplace_back();
            right.emplace_back();
            leftSep.emplace_back();
            rightSep.emplace_back();
        }
        return it->second;
    }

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
    std::vector<std::size_t> keyOrder() {
        const std::vector<std::string> sorted = sortIds(roots);
        std::vector<std::size_t> order;
        std::vector<std::size_t> rankOf(roots.size());
        for (std::size_t k = 0; k < sorted.size(); ++k) {
            order.push_back(index.at(sorted[k]));
            rankOf[order.back()] = k;
        }
        const auto byKey = [&rankOf](std::vector<std::size_t>& ids, std::vector<double>& seps) {
            std::vector<std::size_t> perm(ids.size());
            for (std::size_t k = 0; k < perm.size(); ++k) perm[k] = k;
            std::sort(perm.begin(), perm.end(),
                      [&](std::size_t a, std::size_t b) { return rankOf[ids[a]] < rankOf[ids[b]]; });
            std::vector<std::size_t> sortedIds;
            std::vector<double> sortedSeps;
            for (const std::size_t k : perm) {
                sortedIds.push_back(ids[k]);
                sortedSeps.push_back(seps[k]);
            }
            ids = std::move(sortedIds);
            seps = std::move(sortedSeps);
        };
        for (std::size_t b = 0; b < roots.size(); ++b) {
            byKey(left[b], leftSep[b]);
            byKey(right[b], rightSep[b]);
        }
        return order;
    }
};

}  // namespace

std::unordered_map<std::string, double> horizontalCompaction(
    const Graph& g, const std::vector<std::vector<std::string>>& layering,
    const std::unordered_map<std::string, std::string>& root,
    const std::unordered_map<std::string, std::string>& align, bool reverseSep) {
    BlockGraph blocks;
    const SepFn sep = makeSepFn(g.graphConst().nodesep, g.graphConst().edgesep, reverseSep);
    for (const auto& layer : layering) {
        const std::string* leftNode = nullptr;
        for (const std::string& v : layer) {
            const auto rv = root.find(v);
            if (rv == root.end()) continue;
            const std::size_t b = blocks.add(rv->second);
            if (leftNode)
                if (const auto ru = root.find(*leftNode); ru != root.end())
                    blocks.separate(blocks.add(ru->second), b, sep(g, v, *leftNode));
            leftNode = &v;
        }
    }
    const std::vector<std::size_t> start = blocks.keyOrder();

    // Every block is stepped only after its neighbours; a neighbour without a
    // coordinate means the block graph has a cycle, which a consistent
    // alignment never makes.
    std::vector<double> xs(blocks.roots.size(), 0.0);
    std::vector<bool> placed(blocks.roots.size(), false);
    const auto at = [&](std::size_t b) {
        if (!placed[b]) throw std::out_of_range("block " + blocks.roots[b] + " has no coordinate yet");
        return xs[b];
    };
    sweepBlockGraph(
        start,
        [&](std::size_t b) {
            double x = 0.0;
            for (std::size_t k = 0; k < blocks.left[b].size(); ++k)
                x = std::max(x, at(blocks.left[b][k]) + blocks.leftSep[b][k]);
            xs[b] = x;
            placed[b] = true;
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return blocks.left[b]; });

    const std::string protectedBorder = reverseSep ? "borderLeft" : "borderRight";
    sweepBlockGraph(
        start,
        [&](std::size_t b) {
            double m = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < blocks.right[b].size(); ++k)
                m = std::min(m, at(blocks.right[b][k]) - blocks.rightSep[b][k]);
            const NodeLabel* label = g.nodeConst(blocks.roots[b]);
            if (label && !(m > std::numeric_limits<double>::max()) &&
                label->borderType != protectedBorder)
                xs[b] = std::max(xs[b], m);
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return blocks.right[b]; });

    std::unordered_map<std::string, double> out;
    out.reserve(align.size());
    for (const auto& [v, next] : align) {
        (void)next;
        const auto rv = root.find(v);
        if (rv == root.end()) continue;
        const auto b = blocks.index.find(rv->second);
        if (b == blocks.index.end())
            throw std::out_of_range("block " + rv->second + " is in no layer");
        out[v] = xs[b->second];
    }
    // Roots that only the layering names keep their own coordinate too.
    for (std::size_t b = 0; b < blocks.roots.size(); ++b) out.emplace(blocks.roots[b], xs[b]);
    return out;
}

}  // namespace lumaret::layout::position
