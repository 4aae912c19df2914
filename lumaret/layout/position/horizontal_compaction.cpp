#include "lumaret/layout/position/horizontal_compaction.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "position_index.hpp"

namespace lumaret::layout::position {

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

namespace dense {
namespace {

// Separation between v and its left neighbour w.
double separation(const NodeFacts& vl, const NodeFacts& wl, double nodesep, double edgesep, bool reverseSep) {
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

// One separation: block `left` stands left of block `right` in some layer.
struct Link {
    std::uint32_t left;
    std::uint32_t right;
    double sep;
};

// Neighbour lists of every block in one array: block b's are at
// [from[b], from[b + 1]).
struct BlockLists {
    std::vector<std::uint32_t> from;
    std::vector<std::uint32_t> block;
    std::vector<double> sep;
};

// Lists of `links` by `owner`, each list in `rankOf` order of its other ends.
// `links` holds each pair once.
template <class Owner, class Other>
BlockLists listBy(std::vector<Link>& links, std::size_t blocks, const std::vector<std::uint32_t>& rankOf,
                  Owner owner, Other other) {
    std::sort(links.begin(), links.end(), [&](const Link& a, const Link& b) {
        if (owner(a) != owner(b)) return owner(a) < owner(b);
        return rankOf[other(a)] < rankOf[other(b)];
    });
    BlockLists lists;
    lists.from.assign(blocks + 1, 0);
    lists.block.reserve(links.size());
    lists.sep.reserve(links.size());
    for (const Link& link : links) {
        ++lists.from[owner(link) + 1];
        lists.block.push_back(other(link));
        lists.sep.push_back(link.sep);
    }
    for (std::size_t b = 0; b < blocks; ++b) lists.from[b + 1] += lists.from[b];
    return lists;
}

// Steps every block of `start`'s reach once, after the blocks its lists
// name, walking depth first from the end of `start` as sweepBlockGraph does.
template <class Step>
void sweepLists(const std::vector<std::uint32_t>& start, const BlockLists& lists, Step&& step) {
    std::vector<std::uint32_t> stack = start;
    std::vector<char> visited(lists.from.size() - 1, 0);
    while (!stack.empty()) {
        const std::uint32_t b = stack.back();
        stack.pop_back();
        if (visited[b]) {
            step(b);
            continue;
        }
        visited[b] = 1;
        stack.push_back(b);
        stack.insert(stack.end(), lists.block.begin() + lists.from[b], lists.block.begin() + lists.from[b + 1]);
    }
}

}  // namespace

Compaction compactBlocks(const PlacementIndex& index, const std::vector<std::vector<int>>& layers,
                         const std::vector<int>& root, bool reverseSep) {
    const double nodesep = index.graph().graphConst().nodesep;
    const double edgesep = index.graph().graphConst().edgesep;
    // Blocks in order of first occurrence, and the separations of
    // neighbours in every layer.
    std::vector<int> roots;
    std::vector<int> blockOf(index.size(), kNone);
    const auto add = [&](int r) {
        int& b = blockOf[static_cast<std::size_t>(r)];
        if (b == kNone) {
            b = static_cast<int>(roots.size());
            roots.push_back(r);
        }
        return static_cast<std::uint32_t>(b);
    };
    std::vector<Link> links;
    for (const auto& layer : layers) {
        int leftNode = kNone;
        for (const int v : layer) {
            const int rv = root[static_cast<std::size_t>(v)];
            if (rv == kNone) continue;
            const std::uint32_t b = add(rv);
            if (leftNode != kNone)
                links.push_back({add(root[static_cast<std::size_t>(leftNode)]), b,
                                 separation(index.facts(v), index.facts(leftNode), nodesep, edgesep, reverseSep)});
            leftNode = v;
        }
    }
    const std::size_t blocks = roots.size();

    // The node order of a layout graph holding the roots: numeric ids first.
    std::vector<std::uint32_t> start(blocks);
    for (std::size_t b = 0; b < blocks; ++b) start[b] = static_cast<std::uint32_t>(b);
    std::stable_sort(start.begin(), start.end(), [&](std::uint32_t a, std::uint32_t b) {
        const auto& ka = index.facts(roots[a]).numericKey;
        const auto& kb = index.facts(roots[b]).numericKey;
        return ka && (!kb || *ka < *kb);
    });
    std::vector<std::uint32_t> rankOf(blocks);
    for (std::size_t k = 0; k < blocks; ++k) rankOf[start[k]] = static_cast<std::uint32_t>(k);

    // One link per pair, with the largest separation asked for and never
    // less than zero; the stable sort keeps repeats in layer order.
    std::stable_sort(links.begin(), links.end(), [](const Link& a, const Link& b) {
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    });
    std::size_t kept = 0;
    for (std::size_t k = 0; k < links.size(); ++k) {
        if (kept > 0 && links[kept - 1].left == links[k].left && links[kept - 1].right == links[k].right) {
            links[kept - 1].sep = std::max(links[kept - 1].sep, links[k].sep);
            continue;
        }
        links[kept] = links[k];
        links[kept].sep = std::max(0.0, links[k].sep);
        ++kept;
    }
    links.resize(kept);
    const BlockLists right = listBy(links, blocks, rankOf, [](const Link& l) { return l.left; },
                                    [](const Link& l) { return l.right; });
    const BlockLists left = listBy(links, blocks, rankOf, [](const Link& l) { return l.right; },
                                   [](const Link& l) { return l.left; });

    // Every block is stepped only after its neighbours; a neighbour without a
    // coordinate means the block graph has a cycle, which a consistent
    // alignment never makes.
    std::vector<double> xs(blocks, 0.0);
    std::vector<char> placed(blocks, 0);
    const auto at = [&](std::uint32_t b) {
        if (!placed[b]) throw std::out_of_range("block " + index.id(roots[b]) + " has no coordinate yet");
        return xs[b];
    };
    sweepLists(start, left, [&](std::uint32_t b) {
        double x = 0.0;
        for (std::uint32_t k = left.from[b]; k < left.from[b + 1]; ++k)
            x = std::max(x, at(left.block[k]) + left.sep[k]);
        xs[b] = x;
        placed[b] = 1;
    });

    const std::string_view protectedBorder = reverseSep ? "borderLeft" : "borderRight";
    sweepLists(start, right, [&](std::uint32_t b) {
        double m = std::numeric_limits<double>::infinity();
        for (std::uint32_t k = right.from[b]; k < right.from[b + 1]; ++k)
            m = std::min(m, at(right.block[k]) - right.sep[k]);
        const NodeFacts& facts = index.facts(roots[b]);
        if (facts.known && !(m > std::numeric_limits<double>::max()) && facts.borderType != protectedBorder)
            xs[b] = std::max(xs[b], m);
    });

    return {std::move(roots), std::move(blockOf), std::move(xs)};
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
    roots.resize(index.size(), dense::kNone);
    const dense::Compaction blocks = dense::compactBlocks(index, index.layers(), roots, reverseSep);

    std::unordered_map<std::string, double> out;
    out.reserve(align.size());
    for (const auto& [v, next] : align) {
        (void)next;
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
