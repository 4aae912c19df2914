/*
 * Gathers the nodes, obstacles and long edges of a ranked graph for lane alignment, then writes
 * the chosen lanes back into a map of x coordinates. buildLaneAlignInput first stacks the ranks
 * and numbers as rows only those that hold a real node; bands, nodes, obstacles and lane
 * coordinates all depend on that numbering. It also stores each numbered chain's node ids in the
 * input. applyLaneShifts looks edges up there, so it must get the same input the shifts were
 * computed from.
 */
#include "lumaret/layout/router_reserve/lane_input.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/router_reserve/rank_index.hpp"

namespace lumaret::layout::router_reserve {

namespace {

// The edge label goes along because edgeIdOf takes a reversed edge's number from the label's
// forward name.
std::optional<std::int32_t> edgeNumberOf(const NodeLabel& label) {
    if (!label.edgeObj) return std::nullopt;
    return edgeIdOf(*label.edgeObj, label.edgeLabel ? &*label.edgeLabel : nullptr);
}

}  // namespace

LaneAlignInput buildLaneAlignInput(const Graph& g, const RouterTrackReserve& reserve) {
    LaneAlignInput input;
    const std::vector<std::vector<std::string>> layers = rankRows(g);
    if (layers.empty()) return input;
    const GraphLabel& gl = g.graphConst();
    const std::size_t ranks = layers.size();

    // Rank centres without extra gaps, and each rank's tallest node.
    std::vector<double> rankY(ranks), tallest(ranks, 0.0);
    std::vector<bool> hasReal(ranks, false);
    double total = 0.0;
    for (std::size_t r = 0; r < ranks; ++r) {
        for (const std::string& v : layers[r]) {
            const NodeLabel* label = g.nodeConst(v);
            if (label == nullptr) continue;
            tallest[r] = std::max(tallest[r], label->height);
            if (label->dummy.empty()) hasReal[r] = true;
        }
        // With rank heights 40 and 20 and a ranksep of 50, the centres are 20 and 100: the second
        // rank starts at 90 and adds half its own height.
        rankY[r] = total + tallest[r] / 2.0;
        total += tallest[r] + gl.ranksep;
    }

    // A rank with a real node has a row and afterRow -1; any other rank has rowOf -1 and the last
    // row before it. Ranks real, dummy, real give rowOf 0, -1, 1 and afterRow -1, 0, -1.
    std::vector<std::int32_t> rowOf(ranks, -1), afterRow(ranks, -1);
    std::int32_t rows = 0;
    for (std::size_t r = 0; r < ranks; ++r) {
        if (hasReal[r]) {
            rowOf[r] = rows++;
        } else {
            afterRow[r] = rows - 1;
        }
    }

    initLaneAlignParams(input.params, gl.nodesep, gl.edgesep, reserve.trackMargin, reserve.trackPitch);

    // Bands are pushed in rank order for ranks with a row, so a band's index equals its row
    // number.
    for (std::size_t r = 0; r < ranks; ++r)
        if (hasReal[r]) input.bands.push_back({rankY[r] - tallest[r] / 2.0, rankY[r] + tallest[r] / 2.0});

    for (std::size_t r = 0; r < ranks; ++r) {
        for (const std::string& v : layers[r]) {
            const NodeLabel* label = g.nodeConst(v);
            if (label == nullptr || !label->dummy.empty()) continue;
            input.nodes.push_back({v, rowOf[r], label->x - label->width / 2.0, label->x + label->width / 2.0,
                                   rankY[r] - label->height / 2.0, rankY[r] + label->height / 2.0});
        }
    }

    for (std::size_t r = 0; r < ranks; ++r) {
        // Both are -1 only ahead of the first row, where an obstacle would have no row to refer
        // to.
        if (rowOf[r] < 0 && afterRow[r] < 0) continue;
        for (const std::string& v : layers[r]) {
            const NodeLabel* label = g.nodeConst(v);
            if (label == nullptr || label->dummy.empty()) continue;
            const std::optional<std::int32_t> number = edgeNumberOf(*label);
            std::optional<std::int32_t> owner;
            // Owner -1 marks an obstacle tied to no edge. An edge label counts only in a rank
            // without real nodes, and keeps its edge number if it has one. Other numbered dummies,
            // borders aside, get no owner and are left out.
            if (label->dummy == "edge-label") {
                if (rowOf[r] >= 0) continue;
                owner = number.value_or(-1);
            } else if (label->dummy == "border") {
                owner = -1;
            } else if (!number) {
                owner = -1;
            }
            if (!owner) continue;
            input.obstacles.push_back({*owner, rowOf[r], afterRow[r], label->x, label->width / 2.0});
        }
    }

    // A chain's walk visits each node at most once.
    const auto limit = static_cast<std::size_t>(g.nodeCount());
    for (const std::string& first : gl.dummyChains) {
        const NodeLabel* head = g.nodeConst(first);
        if (head == nullptr || !head->edgeObj) continue;
        const std::optional<std::int32_t> number = edgeNumberOf(*head);
        if (!number) continue;
        // Only the two end names are swapped for a reversed edge; laneCoords stay in the order of
        // the walk.
        const bool reversed = head->edgeLabel && head->edgeLabel->reversed;
        LaneEdge edge{*number, reversed ? head->edgeObj->w : head->edgeObj->v,
                      reversed ? head->edgeObj->v : head->edgeObj->w, *number, {}, true};
        std::vector<std::string> chain;
        std::string v = first;
        while (chain.size() < limit) {
            const NodeLabel* label = g.nodeConst(v);
            if (label == nullptr || !isEdgeDummy(*label)) break;
            chain.push_back(v);
            // Ranks without a row add no coordinate, but their dummies still join the chain.
            // Dummies in three ranks of which one has a row give one coordinate and three chain
            // ids.
            if (label->rank && *label->rank >= 0 && static_cast<std::size_t>(*label->rank) < ranks &&
                rowOf[static_cast<std::size_t>(*label->rank)] >= 0)
                edge.laneCoords.push_back(label->x);
            const std::vector<std::string> next = g.adjacentNodes(v);
            if (next.empty()) break;
            v = next.front();
        }
        // If two chains share a number, the first one's node list is kept.
        input.laneNodes.try_emplace(*number, std::move(chain));
        input.edges.push_back(std::move(edge));
    }
    return input;
}

// Sets one x for a whole chain, dummies in ranks without a row included, so the lane becomes a
// straight vertical line. Shifts for an edge without a stored chain are skipped.
void applyLaneShifts(const LaneAlignInput& input, const std::vector<LaneShift>& shifts,
                     std::unordered_map<std::string, double>& xs) {
    for (const LaneShift& shift : shifts) {
        const auto lane = input.laneNodes.find(shift.edgeId);
        if (lane == input.laneNodes.end()) continue;
        for (const std::string& v : lane->second) xs[v] = shift.newCoord;
    }
}

}  // namespace lumaret::layout::router_reserve
