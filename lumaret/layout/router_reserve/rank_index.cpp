/*
 * Reads edge ids out of a layered graph and rebuilds whole edges from the pieces that run through
 * dummy nodes. buildRoutingStructure indexes the ranks first, then follows each edge from real
 * node to real node with collectEdgeChains, looks for a straight corridor per chain and finally
 * collects the edge ends. The chain step needs the finished index, because it checks every span
 * against the occupied ranks and their top and bottom bounds. Edges that fail a check are dropped
 * without an error.
 */
#include "lumaret/layout/router_reserve/rank_index.hpp"

#include <algorithm>
#include <limits>

namespace lumaret::layout::router_reserve {

// Accepts decimal digits only, so a sign or a space gives no id, while "007" gives 7. Testing the
// range after every digit rejects "2147483648" and keeps the 64-bit value from overflowing on long
// input.
std::optional<std::int32_t> parseEdgeId(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// A reversed edge takes its id from forwardName alone; there is no fallback to the edge's own name
// if that does not parse.
std::optional<std::int32_t> edgeIdOf(const EdgeObj& e, const EdgeLabel* label) {
    if (label != nullptr && label->reversed) return parseEdgeId(label->forwardName);
    if (e.name) return parseEdgeId(*e.name);
    return std::nullopt;
}

bool isEdgeDummy(const NodeLabel& label) { return label.dummy == "edge" || label.dummy == "edge-label"; }

// A piece of a split edge takes its id from a dummy at one of its ends, v before w. The first edge
// dummy decides: if it has no edgeObj the result is empty and the other end is not tried. Between
// two other nodes the edge's own label is used. The label comes back as a pointer, not a copy, so
// it must not be used after the label it points to is gone.
ChainEdgeRef chainEdgeId(const Graph& g, const EdgeObj& e) {
    for (const std::string* end : {&e.v, &e.w}) {
        const NodeLabel* node = g.nodeConst(*end);
        if (node == nullptr || !isEdgeDummy(*node)) continue;
        if (!node->edgeObj) return {};
        const EdgeLabel* label = node->edgeLabel ? &*node->edgeLabel : nullptr;
        return {edgeIdOf(*node->edgeObj, label), label};
    }
    const EdgeLabel* label = g.edgeConst(e);
    return {edgeIdOf(e, label), label};
}

// Every listed node gets a rank, but only real nodes get a box and make their rank occupied. A
// rank without any keeps top at +infinity and bottom at -infinity, so readers must check occupied
// first. A rank missing from rankY is placed at 0.
RankIndex buildRankIndex(const Graph& g, const std::vector<std::vector<std::string>>& rows,
                         const std::vector<double>& rankY) {
    RankIndex index{g, rankY, {}, {}, {}, {}, {}};
    const std::size_t n = rows.size();
    index.occupied.assign(n, false);
    index.rankTop.assign(n, std::numeric_limits<double>::infinity());
    index.rankBottom.assign(n, -std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < n; ++i) {
        for (const std::string& v : rows[i]) {
            index.rankOf[v] = static_cast<std::int32_t>(i);
            const NodeLabel* label = g.nodeConst(v);
            if (label == nullptr || !label->dummy.empty()) continue;
            const double y = i < rankY.size() ? rankY[i] : 0.0;
            index.occupied[i] = true;
            index.rankTop[i] = std::min(index.rankTop[i], y - label->height / 2.0);
            index.rankBottom[i] = std::max(index.rankBottom[i], y + label->height / 2.0);
            index.boxes.push_back({v, {label->x - label->width / 2.0, label->x + label->width / 2.0},
                                   {y - label->height / 2.0, y + label->height / 2.0}});
        }
    }
    return index;
}

std::optional<std::int32_t> findRank(const RankIndex& index, const std::string& id) {
    const auto it = index.rankOf.find(id);
    if (it == index.rankOf.end()) return std::nullopt;
    return it->second;
}

// The id must be in the index, since at() throws for an unknown one. Callers with an unchecked id
// should go through findRank.
NodeExtent nodeBox(const RankIndex& index, const std::string& id, const NodeLabel& label) {
    const auto rank = static_cast<std::size_t>(index.rankOf.at(id));
    const double y = rank < index.rankY.size() ? index.rankY[rank] : 0.0;
    return {{label.x - label.width / 2.0, label.x + label.width / 2.0},
            {y - label.height / 2.0, y + label.height / 2.0}};
}

namespace {

// The real node at the far end of e through edge dummies, and the dummies on
// the way; none when the walk branches, meets a group, another dummy kind,
// the start itself or an unknown id.
bool walkChain(const Graph& g, const std::string& u, const EdgeObj& e, std::string& end,
               std::vector<std::string>& dummies) {
    std::string w = e.w;
    // A chain visits each node at most once; a longer walk has met a cycle.
    const auto limit = static_cast<std::size_t>(g.nodeCount());
    while (true) {
        const NodeLabel* label = g.nodeConst(w);
        if (label == nullptr) return false;
        if (isEdgeDummy(*label)) {
            // The list's size serves as the step count, so the caller has to pass it empty. After
            // a failed walk it may hold part of a chain.
            if (dummies.size() >= limit) return false;
            dummies.push_back(w);
            const std::vector<EdgeObj> out = g.outEdges(w);
            if (out.size() != 1) return false;
            w = out.front().w;
            continue;
        }
        // Only this success path sets end, so it has no meaning when the walk returns false.
        if (!label->dummy.empty() || label->isGroup || w == u) return false;
        end = w;
        return true;
    }
}

}  // namespace

// Starts from the real, ungrouped nodes in box order and keeps an edge only if it has an id, leads
// to a later rank and has exactly one dummy for each occupied rank it passes.
std::vector<EdgeChain> collectEdgeChains(const RankIndex& index) {
    const Graph& g = index.graph;
    std::vector<EdgeChain> chains;
    for (const RankedBox& box : index.boxes) {
        const std::string& u = box.id;
        const NodeLabel* ul = g.nodeConst(u);
        if (ul == nullptr || !ul->dummy.empty() || ul->isGroup) continue;
        for (const EdgeObj& e : g.outEdges(u)) {
            std::string v;
            std::vector<std::string> dummies;
            if (!walkChain(g, u, e, v, dummies)) continue;
            const ChainEdgeRef ref = chainEdgeId(g, e);
            if (!ref.id) continue;
            const std::optional<std::int32_t> ru = findRank(index, u);
            const std::optional<std::int32_t> rv = findRank(index, v);
            if (!ru || !rv || *ru >= *rv) continue;

            // Every occupied rank of the span lies strictly above the next.
            bool ordered = true;
            std::optional<std::size_t> previous;
            for (auto r = static_cast<std::size_t>(*ru); r <= static_cast<std::size_t>(*rv); ++r) {
                // An empty rank's infinite bounds would pass every comparison and then replace
                // previous, hiding an overlap between the occupied ranks on either side of it.
                if (!index.occupied[r]) continue;
                if (previous && !(index.rankBottom[*previous] < index.rankTop[r])) ordered = false;
                previous = r;
            }
            if (!ordered) continue;

            EdgeChain chain;
            bool ranked = true;
            for (const std::string& d : dummies) {
                const std::optional<std::int32_t> rank = findRank(index, d);
                if (!rank) {
                    ranked = false;
                    break;
                }
                // Dummies in unoccupied ranks give no lane, as there is no real node to pass
                // there.
                if (index.occupied[static_cast<std::size_t>(*rank)]) chain.laneX.push_back(g.nodeConst(d)->x);
            }
            if (!ranked) continue;
            std::size_t between = 0;
            for (auto r = static_cast<std::size_t>(*ru) + 1; r < static_cast<std::size_t>(*rv); ++r)
                if (index.occupied[r]) ++between;
            // Lanes carry no rank number, so their count has to match the occupied ranks between
            // the ends. From rank 0 to rank 4 with ranks 1 and 3 occupied, exactly two are needed.
            if (between != chain.laneX.size()) continue;

            // The walk runs from the upper node u to the lower node v, but the chain is stored in
            // the edge's own direction. For a reversed edge lanes 40, 70 become 70, 40, and the
            // edge leaves v at its top and enters u at its bottom.
            const bool reversed = ref.label != nullptr && ref.label->reversed;
            chain.edgeId = *ref.id;
            if (reversed) std::reverse(chain.laneX.begin(), chain.laneX.end());
            chain.from = reversed ? v : u;
            chain.to = reversed ? u : v;
            chain.fromAtBottom = !reversed;
            chain.toAtBottom = reversed;
            // Both ids passed findRank above, so the at() in nodeBox cannot throw here.
            chain.fromBox = nodeBox(index, chain.from, *g.nodeConst(chain.from));
            chain.toBox = nodeBox(index, chain.to, *g.nodeConst(chain.to));
            chains.push_back(std::move(chain));
        }
    }
    return chains;
}

// corridors runs parallel to chains, with an empty entry where no straight corridor was found.
// Skipping such entries would shift the pairing that collectEdgeEnds receives.
RouteRecord buildRoutingStructure(const Graph& g, const std::vector<std::vector<std::string>>& rows,
                                  const std::vector<double>& rankY, const PortParams& params) {
    const RankIndex index = buildRankIndex(g, rows, rankY);
    const std::vector<EdgeChain> chains = collectEdgeChains(index);
    std::vector<std::optional<Corridor>> corridors;
    corridors.reserve(chains.size());
    for (const EdgeChain& chain : chains) corridors.push_back(findStraightCorridor(chain, index.boxes, params));
    return collectEdgeEnds(chains, corridors);
}

}  // namespace lumaret::layout::router_reserve
