/*
 * Decides which nodes of adjacent layers share one vertical line. The two marking functions
 * compare each layer with the one above and record edges that cross an inner segment, a link
 * between two dummy nodes, or that leave the range set by a border. alignVertically then joins
 * nodes to their median neighbours and avoids the recorded pairs. Conflict tables are keyed by
 * ordered pairs, so they should be written and read through insertConflict and containsConflict.
 */
#include "lumaret/layout/vertical_alignment.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace lumaret::layout::position {
namespace {

bool isDummy(const Graph& g, const std::string& v) {
    const NodeLabel* label = g.nodeConst(v);
    return label && !label->dummy.empty();
}

// Empty both for an unknown node and for one without an order, so callers skip either with one
// test.
std::optional<std::int32_t> orderOf(const Graph& g, const std::string& v) {
    const NodeLabel* label = g.nodeConst(v);
    return label ? label->order : std::nullopt;
}

// The first dummy predecessor of a dummy node: the upper end of its inner
// segment.
std::optional<std::string> innerSegmentPartner(const Graph& g, const std::string& v) {
    if (!isDummy(g, v)) return std::nullopt;
    for (const std::string& u : g.predecessors(v))
        if (isDummy(g, u)) return u;
    return std::nullopt;
}

}  // namespace

void insertConflict(ConflictTable& conflicts, const std::string& v, const std::string& w) {
    // The smaller id is the key, so (b, a) and (a, b) are both stored under a.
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

ConflictTable markType1Conflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering) {
    ConflictTable conflicts;
    for (std::size_t i = 1; i < layering.size(); ++i) {
        const auto& upper = layering[i - 1];
        const auto& lower = layering[i];
        if (lower.empty()) continue;
        // k0 and k1 bound the stretch of the upper layer between two successive inner segments; an
        // edge from a node waiting between them must end inside it.
        std::int64_t k0 = 0;
        std::size_t scanPos = 0;
        const auto prevLen = static_cast<std::int64_t>(upper.size());
        for (std::size_t j = 0; j < lower.size(); ++j) {
            const std::string& v = lower[j];
            const std::optional<std::string> partner = innerSegmentPartner(g, v);
            std::int64_t k1 = prevLen;
            if (partner)
                if (const auto order = orderOf(g, *partner)) k1 = *order;
            // Nodes wait until an inner segment or the last node of the layer closes the stretch.
            // With k0 at 0 and a segment whose upper end has order 2, a waiting node with a plain
            // predecessor at order 3 crosses that segment and is marked.
            if (!partner && v != lower.back()) continue;
            for (std::size_t s = scanPos; s <= j; ++s) {
                const std::string& t = lower[s];
                for (const std::string& u : g.predecessors(t)) {
                    const auto order = orderOf(g, u);
                    if (!order) continue;
                    // Pairs of dummies are left to markType2Conflicts, which looks at nothing
                    // else.
                    if ((*order < k0 || *order > k1) && !(isDummy(g, u) && isDummy(g, t)))
                        insertConflict(conflicts, u, t);
                }
            }
            scanPos = j + 1;
            k0 = k1;
        }
    }
    return conflicts;
}

ConflictTable markType2Conflicts(const Graph& g, const std::vector<std::vector<std::string>>& layering) {
    ConflictTable conflicts;
    const auto scan = [&](const std::vector<std::string>& south, std::size_t from, std::size_t to,
                          std::int64_t lo, std::int64_t hi) {
        for (std::size_t s = from; s < to; ++s) {
            const std::string& t = south[s];
            if (!isDummy(g, t)) continue;
            for (const std::string& u : g.predecessors(t)) {
                if (!isDummy(g, u)) continue;
                const auto order = orderOf(g, u);
                if (order && (*order < lo || *order > hi)) insertConflict(conflicts, u, t);
            }
        }
    };
    for (std::size_t i = 1; i < layering.size(); ++i) {
        const auto& north = layering[i - 1];
        const auto& south = layering[i];
        if (south.empty()) continue;
        std::int64_t prevNorthPos = -1;
        // Unset until a border with an ordered predecessor turns up, so a layer without one
        // records nothing.
        std::optional<std::int64_t> nextNorthPos;
        std::size_t southPos = 0;
        // The scan to the end of the layer repeats after every node; until a
        // border moves its start or bounds it finds what it found before.
        std::optional<std::pair<std::size_t, std::int64_t>> lastTailScan;
        for (std::size_t k = 0; k < south.size(); ++k) {
            const std::string& v = south[k];
            const NodeLabel* label = g.nodeConst(v);
            if (label && label->dummy == "border") {
                const std::vector<std::string> preds = g.predecessors(v);
                // Such a border splits the layer. Dummy edges left of it must end between the
                // previous border's upper position and this one's; edges from it onwards must end
                // at or beyond this one's.
                if (!preds.empty())
                    if (const auto order = orderOf(g, preds.front())) {
                        nextNorthPos = *order;
                        scan(south, southPos, k, prevNorthPos, *nextNorthPos);
                        southPos = k;
                        prevNorthPos = *nextNorthPos;
                    }
            }
            if (nextNorthPos && lastTailScan != std::make_pair(southPos, *nextNorthPos)) {
                scan(south, southPos, south.size(), *nextNorthPos,
                     static_cast<std::int64_t>(north.size()));
                lastTailScan = std::make_pair(southPos, *nextNorthPos);
            }
        }
    }
    return conflicts;
}

BlockAlignment alignVertically(const Graph& /*g*/, const std::vector<std::vector<std::string>>& layering,
                               const ConflictTable& conflicts, const NeighbourFn& neighbours) {
    BlockAlignment blocks;
    std::unordered_map<std::string, std::int32_t> pos;
    for (const auto& layer : layering)
        for (std::size_t p = 0; p < layer.size(); ++p) {
            blocks.root[layer[p]] = layer[p];
            blocks.align[layer[p]] = layer[p];
            pos[layer[p]] = static_cast<std::int32_t>(p);
        }

    for (const auto& layer : layering) {
        std::int64_t prevIdx = -1;
        for (const std::string& v : layer) {
            std::vector<std::string> ws = neighbours(v);
            if (ws.empty()) continue;
            std::stable_sort(ws.begin(), ws.end(), [&pos](const std::string& a, const std::string& b) {
                // Neighbours missing from the layering sort last but still count towards the
                // median.
                const auto pa = pos.find(a);
                if (pa == pos.end()) return false;
                const auto pb = pos.find(b);
                return pb == pos.end() || pa->second < pb->second;
            });
            // Four neighbours give 1.5 and the candidates 1 and 2; three give 1 alone.
            const double mid = static_cast<double>(ws.size() - 1) * 0.5;
            const auto lo = static_cast<std::size_t>(std::floor(mid));
            const auto hi = static_cast<std::size_t>(std::ceil(mid));
            for (std::size_t idx = lo; idx <= hi; ++idx) {
                const std::string& w = ws[idx];
                const auto pw = pos.find(w);
                if (pw == pos.end()) continue;
                // Once v is joined the first test fails, so the second median is tried only if the
                // first was refused. prevIdx has to rise strictly, which keeps the joins of one
                // layer from crossing or sharing a neighbour.
                if (blocks.align.at(v) == v && prevIdx < pw->second &&
                    !containsConflict(conflicts, v, w)) {
                    // align is a ring through the block and root names its first node: joining b
                    // to a and then c to b leaves a pointing to b, b to c and c back to a.
                    blocks.align[w] = v;
                    blocks.align[v] = blocks.root.at(w);
                    blocks.root[v] = blocks.root.at(w);
                    prevIdx = pw->second;
                }
            }
        }
    }
    return blocks;
}

}  // namespace lumaret::layout::position
