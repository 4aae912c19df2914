/*
 * Finds pairs of nodes in neighbouring layers that must not line up, and joins nodes with their
 * median neighbours into vertical blocks. The work runs on integer indices in dense; the functions
 * taking string ids build the index, call it and turn the result back into ids. Conflicts go into
 * a set that is sealed after its last insert and read only afterwards. alignVertically takes the
 * conflicts as a table keyed by id, so one table serves layerings in different orders.
 */
#include "lumaret/layout/position/vertical_alignment.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "position_index.hpp"

namespace lumaret::layout::position {
namespace dense {
namespace {

// The first dummy predecessor of a dummy node: the upper end of its inner
// segment.
int innerSegmentPartner(const PlacementIndex& index, const Neighbours& preds, int v) {
    if (!index.facts(v).dummy) return kNone;
    for (const int* u = preds.begin(v); u != preds.end(v); ++u)
        if (index.facts(*u).dummy) return *u;
    return kNone;
}

}  // namespace

// Sweeps each lower layer, closing a window [k0, k1] of upper positions at every dummy that has a
// dummy predecessor. Take five upper nodes and lower nodes a, b, c, where only b has such a
// partner, at order 2. At b, a and b are checked against [0, 2], so an edge into a from order 3 is
// marked. At c, the last node, the window is [2, 5], so an edge into c from order 1 is marked.
void markType1(const PlacementIndex& index, const Neighbours& preds, ConflictSet& out) {
    const auto& layering = index.layers();
    for (std::size_t i = 1; i < layering.size(); ++i) {
        const auto& upper = layering[i - 1];
        const auto& lower = layering[i];
        if (lower.empty()) continue;
        std::int64_t k0 = 0;
        std::size_t scanPos = 0;
        const auto prevLen = static_cast<std::int64_t>(upper.size());
        for (std::size_t j = 0; j < lower.size(); ++j) {
            const int v = lower[j];
            const int partner = innerSegmentPartner(index, preds, v);
            // Without a partner the window stays open to the right, which is what the last node of
            // the layer needs to check the nodes still waiting.
            std::int64_t k1 = prevLen;
            if (partner != kNone)
                if (const auto& order = index.facts(partner).order) k1 = *order;
            if (partner == kNone && v != lower.back()) continue;
            for (std::size_t s = scanPos; s <= j; ++s) {
                const int t = lower[s];
                const bool tDummy = index.facts(t).dummy;
                for (const int* u = preds.begin(t); u != preds.end(t); ++u) {
                    const NodeFacts& uf = index.facts(*u);
                    if (!uf.order) continue;
                    // An edge between two dummies is passed over even when it leaves the window;
                    // markType2 looks at those.
                    if ((*uf.order < k0 || *uf.order > k1) && !(uf.dummy && tDummy)) out.insert(*u, t);
                }
            }
            // Each lower node is checked once, in the first window that closes at or after it.
            scanPos = j + 1;
            k0 = k1;
        }
    }
}

// Marks only edges between two dummies. Border dummies split the lower layer, and the order of a
// border's first predecessor splits the upper one. With a border at position 2 whose predecessor
// has order 3, positions 0 and 1 may reach orders up to 3, and positions from 2 on must reach
// order 3 or higher; other dummy edges are marked.
void markType2(const PlacementIndex& index, const Neighbours& preds, ConflictSet& out) {
    const auto& layering = index.layers();
    const auto scan = [&](const std::vector<int>& south, std::size_t from, std::size_t to, std::int64_t lo,
                          std::int64_t hi) {
        for (std::size_t s = from; s < to; ++s) {
            const int t = south[s];
            if (!index.facts(t).dummy) continue;
            for (const int* u = preds.begin(t); u != preds.end(t); ++u) {
                const NodeFacts& uf = index.facts(*u);
                if (!uf.dummy) continue;
                if (uf.order && (*uf.order < lo || *uf.order > hi)) out.insert(*u, t);
            }
        }
    };
    for (std::size_t i = 1; i < layering.size(); ++i) {
        const auto& north = layering[i - 1];
        const auto& south = layering[i];
        if (south.empty()) continue;
        std::int64_t prevNorthPos = -1;
        std::optional<std::int64_t> nextNorthPos;
        std::size_t southPos = 0;
        // The scan to the end of the layer repeats after every node; until a
        // border moves its start or bounds it finds what it found before.
        std::optional<std::pair<std::size_t, std::int64_t>> lastTailScan;
        for (std::size_t k = 0; k < south.size(); ++k) {
            const int v = south[k];
            if (index.facts(v).borderDummy && preds.begin(v) != preds.end(v))
                if (const auto& order = index.facts(*preds.begin(v)).order) {
                    nextNorthPos = *order;
                    scan(south, southPos, k, prevNorthPos, *nextNorthPos);
                    // The border itself opens the next range, so its own edges are checked against
                    // the next pair of bounds.
                    southPos = k;
                    prevNorthPos = *nextNorthPos;
                }
            if (nextNorthPos && lastTailScan != std::make_pair(southPos, *nextNorthPos)) {
                // Nodes from the latest border onwards are bounded on the left by its predecessor,
                // and on the right only by the layer size.
                scan(south, southPos, south.size(), *nextNorthPos, static_cast<std::int64_t>(north.size()));
                lastTailScan = std::make_pair(southPos, *nextNorthPos);
            }
        }
    }
}

// Builds blocks as circular lists: root names a block's first node, and align leads to the next
// node, from the last one back to the root. Joining b under a sets align[a] = b, align[b] = a and
// root[b] = a; joining c under b then gives align[b] = c, align[c] = a and root[c] = a. Layers are
// taken in the given order, so the neighbours must lie in the layer before. Nodes outside the
// layers keep kNone.
Blocks alignBlocks(const PlacementIndex& index, const std::vector<std::vector<int>>& layers,
                   const ConflictSet& conflicts, const Neighbours& neighbours) {
    Blocks blocks;
    blocks.root.assign(index.size(), kNone);
    blocks.align.assign(index.size(), kNone);
    std::vector<std::int32_t> pos(index.size(), -1);
    for (const auto& layer : layers)
        for (std::size_t p = 0; p < layer.size(); ++p) {
            const auto v = static_cast<std::size_t>(layer[p]);
            blocks.root[v] = layer[p];
            blocks.align[v] = layer[p];
            pos[v] = static_cast<std::int32_t>(p);
        }
    // Neighbours outside the layering sort after the rest.
    const auto key = [&pos](int w) {
        const std::int32_t p = w == kNone ? -1 : pos[static_cast<std::size_t>(w)];
        return p < 0 ? std::numeric_limits<std::int32_t>::max() : p;
    };

    std::vector<int> ws;
    for (const auto& layer : layers) {
        // Position of the last neighbour joined in this layer. Later joins must lie strictly to
        // its right, so the joins of one layer neither cross nor share a neighbour.
        std::int64_t prevIdx = -1;
        for (const int v : layer) {
            ws.assign(neighbours.begin(v), neighbours.end(v));
            // Besides having nothing to join, an empty list would make size() - 1 wrap around
            // below.
            if (ws.empty()) continue;
            if (ws.size() > 1)
                std::stable_sort(ws.begin(), ws.end(), [&key](int a, int b) { return key(a) < key(b); });
            // An odd count has one median and an even count two: three neighbours give mid 1, so
            // only index 1 is tried; four give 1.5, so indices 1 and 2 are tried, left one first.
            const double mid = static_cast<double>(ws.size() - 1) * 0.5;
            const auto lo = static_cast<std::size_t>(std::floor(mid));
            const auto hi = static_cast<std::size_t>(std::ceil(mid));
            const auto vi = static_cast<std::size_t>(v);
            for (std::size_t idx = lo; idx <= hi; ++idx) {
                const int w = ws[idx];
                const std::int32_t pw = key(w);
                // Has to come before the casts and lookups below, because w may be kNone here.
                if (pw == std::numeric_limits<std::int32_t>::max()) continue;
                const auto wi = static_cast<std::size_t>(w);
                // Once v is joined, align[v] points at its root instead of v, so the second median
                // is tried only if the first was refused.
                if (blocks.align[vi] == v && prevIdx < pw && !conflicts.contains(v, w)) {
                    blocks.align[wi] = v;
                    blocks.align[vi] = blocks.root[wi];
                    blocks.root[vi] = blocks.root[wi];
                    prevIdx = pw;
                }
            }
        }
    }
    return blocks;
}

}  // namespace dense

// The lesser id is the outer key, so a pair is stored once whichever way round it is given;
// containsConflict orders its arguments the same way.
void insertConflict(ConflictTable& conflicts, const std::string& v, const std::string& w) {
    if (v > w)
        conflicts[w].insert(v);
    else
        conflicts[v].insert(w);
}

bool containsConflict(const ConflictTable& conflicts, const std::string& v, const std::string& w) {
    const std::string& lo = v > w ? w : v;
    const std::string& hi = v > w ? v : w;
    const auto it = conflicts.find(lo);
    return it != conflicts.end() && it->second.count(hi) != 0;
}

namespace {

ConflictTable markConflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering,
                            bool type1) {
    dense::PlacementIndex index(g, layering);
    const dense::Neighbours preds = dense::graphNeighbours(index, true);
    dense::ConflictSet set;
    if (type1)
        dense::markType1(index, preds, set);
    else
        dense::markType2(index, preds, set);
    set.seal();
    ConflictTable conflicts;
    for (const std::uint64_t key : set.pairs()) {
        const auto [v, w] = dense::ConflictSet::split(key);
        insertConflict(conflicts, index.id(v), index.id(w));
    }
    return conflicts;
}

}  // namespace

ConflictTable markType1Conflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering) {
    return markConflicts(g, layering, true);
}

ConflictTable markType2Conflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering) {
    return markConflicts(g, layering, false);
}

BlockAlignment alignVertically(const Graph& g, const std::vector<std::vector<std::string>>& layering,
                               const ConflictTable& conflicts, const NeighbourFn& neighbours) {
    dense::PlacementIndex index(g, layering);
    // Indices below n belong to nodes in the layering; the tests against n keep the others out.
    const std::size_t n = index.layered();
    // Only pairs within the layering can stand in a join's way.
    dense::ConflictSet set;
    for (const auto& [v, ws] : conflicts)
        if (const int vi = index.find(v); vi != dense::kNone && static_cast<std::size_t>(vi) < n)
            for (const std::string& w : ws)
                if (const int wi = index.find(w); wi != dense::kNone && static_cast<std::size_t>(wi) < n)
                    set.insert(vi, wi);
    set.seal();
    dense::Neighbours lists;
    // The neighbours of v occupy list from from[v] up to from[v + 1], hence the leading 0 and one
    // more entry after each node.
    lists.from.push_back(0);
    for (std::size_t v = 0; v < n; ++v) {
        for (const std::string& w : neighbours(index.id(static_cast<int>(v)))) {
            const int wi = index.find(w);
            // A neighbour outside the layering keeps its slot as kNone. It can't be joined but
            // still counts towards the median: with two layered neighbours and one such slot, the
            // middle index is 1, the right one of the two.
            lists.list.push_back(wi != dense::kNone && static_cast<std::size_t>(wi) < n ? wi : dense::kNone);
        }
        lists.from.push_back(lists.list.size());
    }
    const dense::Blocks blocks = dense::alignBlocks(index, index.layers(), set, lists);
    BlockAlignment out;
    for (std::size_t v = 0; v < n; ++v) {
        out.root[index.id(static_cast<int>(v))] = index.id(blocks.root[v]);
        out.align[index.id(static_cast<int>(v))] = index.id(blocks.align[v]);
    }
    return out;
}

}  // namespace lumaret::layout::position
