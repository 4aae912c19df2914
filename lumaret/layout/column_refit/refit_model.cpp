/*
 * Turns placed nodes and routed edges into one column of entries per rank, where an edge gets a
 * slot on every rank strictly between its ends. buildColumnModel enters the nodes first, because
 * addEdgeChain looks up both ends of an edge in nodeById, then adds the edge chains, and sorts the
 * columns last. Nodes and slots draw their sequence numbers from the same counter, which settles
 * ties in the sort. The model keeps pointers into the input, so the input must outlive it.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "lumaret/layout/column_refit/column_refit.hpp"

namespace lumaret::layout::column_refit {

namespace {

// Slack taken off the required gap, so that rounding does not reroute an edge lying exactly at the
// permitted distance from a changed node.
constexpr double kClearanceTolerance = 1e-9;

// The coordinate at rank r of the straight line between the chain's ends.
double straightLine(const RefitNode& from, const RefitNode& to, std::int32_t r) {
    // Ranks are subtracted in 64 bits so that far-apart values cannot overflow. The two end ranks
    // must differ, or this divides by zero. From rank 2 at 10 to rank 6 at 30, rank 3 is a quarter
    // of the way and yields 15.
    const double along = static_cast<double>(static_cast<std::int64_t>(r) - from.rank) /
                         static_cast<double>(static_cast<std::int64_t>(to.rank) - from.rank);
    return from.center + along * (to.center - from.center);
}

void sortColumns(ColumnModel& model) {
    // A stable sort stays inside the column whatever a NaN coordinate does to
    // the order.
    for (auto& [rank, column] : model.columns)
        std::stable_sort(column.begin(), column.end(),
                         [](const ColumnEntry& a, const ColumnEntry& b) { return entryLess(a, b, false); });
}

}  // namespace

std::int32_t midRank(std::int32_t lo, std::int32_t hi) {
    // Widening first keeps the difference from overflowing; for lo up to hi an uneven middle
    // rounds towards lo, so ranks 2 and 5 give 3.
    const std::int64_t l = lo;
    return static_cast<std::int32_t>(l + (static_cast<std::int64_t>(hi) - l) / 2);
}

std::string slotId(std::int32_t key, std::int32_t rank) {
    // The control character in front sets slot ids apart from ordinary node ids, and the colon
    // between the numbers keeps key 1 at rank 23 distinct from key 12 at rank 3.
    std::string id = "\x1f" "dummy:";
    id += std::to_string(key);
    id += ':';
    id += std::to_string(rank);
    return id;
}

// Position decides first. On a tie, replaceFirst puts the replaceable entries ahead of the fixed
// ones and also reverses the order among them; fixed entries stay in ascending seq either way.
bool entryLess(const ColumnEntry& a, const ColumnEntry& b, bool replaceFirst) {
    if (a.pos != b.pos) return a.pos < b.pos;
    if (a.replace == b.replace) return a.replace && replaceFirst ? a.seq > b.seq : a.seq < b.seq;
    return replaceFirst ? a.replace : b.replace;
}

double entryGap(const ColumnEntry& a, const ColumnEntry& b, const ColumnRefitInput& input) {
    const double sa = a.isNode ? input.nodeSpacing : input.edgeSpacing;
    const double sb = b.isNode ? input.nodeSpacing : input.edgeSpacing;
    // Centre-to-centre distance: half of both sizes plus the mean of both spacings. A node of size
    // 20 beside a slot of size 0, with spacings 30 and 10, needs 10 + 20 = 30.
    return (a.size + b.size) * 0.5 + (sa + sb) * 0.5;
}

void ColumnModel::addEdgeChain(const RefitEdge& edge) {
    const RefitNode& from = *nodeById.at(edge.from);
    const RefitNode& to = *nodeById.at(edge.to);
    // Counts the ranks strictly between the ends: 2 to 5 gives 2. It is zero or negative for
    // neighbouring, equal or descending ranks, and then no slot is added.
    const std::int64_t span = static_cast<std::int64_t>(to.rank) - from.rank - 1;
    const std::int32_t proxyRank = midRank(from.rank, to.rank);
    auto labelSize = [&](std::int32_t r) { return r == proxyRank && edge.labelSpan > 0 ? edge.labelSpan : 0.0; };

    EdgeChain chain;
    chain.edge = &edge;
    chain.from = &from;
    chain.to = &to;
    // Stored coordinates are used only when there is exactly one per rank in between; coordinate k
    // belongs to rank from.rank + k + 1.
    if (span > 0 && edge.coordinates.size() == static_cast<std::size_t>(span)) {
        chain.usesCoordinates = true;
        // A changed end reroutes the edge outright; otherwise the loop looks for a changed node on
        // the way that now sits too close.
        chain.replace = from.changed || to.changed;
        for (std::int64_t k = 0; k < span && !chain.replace; ++k) {
            const auto r = static_cast<std::int32_t>(from.rank + k + 1);
            const double c = edge.coordinates[static_cast<std::size_t>(k)];
            for (const RefitNode& n : input->nodes) {
                if (!n.changed || n.rank != r) continue;
                const double gap = (n.size + labelSize(r)) * 0.5 +
                                   (input->nodeSpacing + input->edgeSpacing) * 0.5 - kClearanceTolerance;
                if (std::abs(c - n.center) < gap) {
                    chain.replace = true;
                    break;
                }
            }
        }
    } else {
        chain.usesCoordinates = false;
        chain.replace = true;
    }

    // Slots refer to their chain by index, which stays valid when the chains vector grows.
    const std::uint64_t index = chains.size();
    // The ids run from one end to the other, so slot k sits at ids[k + 1] with its neighbours at
    // ids[k] and ids[k + 2].
    chain.ids.push_back(edge.from);
    for (std::int64_t k = 0; k < span; ++k) {
        const auto r = static_cast<std::int32_t>(from.rank + k + 1);
        const double pos = chain.usesCoordinates ? edge.coordinates[static_cast<std::size_t>(k)]
                                                 : straightLine(from, to, r);
        ColumnEntry entry;
        entry.id = slotId(edge.key, r);
        entry.pos = pos;
        entry.size = labelSize(r);
        entry.isNode = false;
        entry.replace = chain.replace;
        entry.chainIndex = index;
        entry.chainPos = static_cast<std::uint64_t>(k);
        entry.seq = nextSeq++;
        coordById[entry.id] = pos;
        chain.ids.push_back(entry.id);
        columns[r].push_back(std::move(entry));
    }
    chain.ids.push_back(edge.to);
    chains.push_back(std::move(chain));
}

ColumnModel buildColumnModel(const ColumnRefitInput& input) {
    ColumnModel model;
    model.input = &input;

    std::vector<const RefitNode*> items;
    items.reserve(input.nodes.size());
    for (const RefitNode& n : input.nodes) items.push_back(&n);
    // Sorting by id, and edges by key below, makes the sequence numbers and so the tie order
    // independent of the input order as long as ids and keys are unique.
    std::stable_sort(items.begin(), items.end(),
                     [](const RefitNode* a, const RefitNode* b) { return a->id < b->id; });
    for (const RefitNode* n : items) {
        model.nodeById[n->id] = n;
        ColumnEntry entry;
        entry.id = n->id;
        entry.pos = n->center;
        entry.size = n->size;
        entry.isNode = true;
        entry.seq = model.nextSeq++;
        model.columns[n->rank].push_back(std::move(entry));
        model.coordById[n->id] = n->center;
    }

    std::vector<const RefitEdge*> edges;
    edges.reserve(input.edges.size());
    for (const RefitEdge& e : input.edges) edges.push_back(&e);
    std::stable_sort(edges.begin(), edges.end(),
                     [](const RefitEdge* a, const RefitEdge* b) { return a->key < b->key; });
    for (const RefitEdge* e : edges) model.addEdgeChain(*e);

    sortColumns(model);
    return model;
}

}  // namespace lumaret::layout::column_refit
