#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "lumaret/layout/graph/graph.hpp"

// Refit of the edge routes of one group of an existing layered layout: every
// item keeps its rank, place and size; an edge that spans several ranks
// crosses each rank in between at one coordinate along the refit axis. Edges
// whose stored coordinates no longer fit get new ones between the fixed slots.
namespace lumaret::layout::column_refit {

// One occupant of a rank.
struct RefitNode {
    std::string id;  // unique within the group
    std::int32_t rank = 0;
    double center = 0.0;  // along the refit axis
    double size = 0.0;    // extent along the refit axis
    // The stored edge coordinates do not account for this item: edges ending
    // at it are re-placed, and stored coordinates are tested against it.
    bool changed = false;
};

struct RefitEdge {
    std::int32_t key = 0;
    std::string from;  // end with the lower rank
    std::string to;    // end with the higher rank
    double labelSpan = 0.0;  // label extent plus 10; 0 without a label
    // One stored coordinate per intermediate rank, from the rank after from's;
    // may be of another length when the stored route does not fit the ranks.
    std::vector<double> coordinates;
};

struct ColumnRefitInput {
    std::vector<RefitNode> nodes;
    std::vector<RefitEdge> edges;  // between items of different ranks
    double nodeSpacing = 0.0;  // half of it on each side of an item slot
    double edgeSpacing = 20.0;  // the same for an edge slot
    double lowerLimit = -std::numeric_limits<double>::infinity();  // lowest coordinate a slot may cover
    double upperLimit = std::numeric_limits<double>::infinity();
};

// One slot of a column.
struct ColumnEntry {
    std::string id;  // item id, or the slot id of an edge slot
    double pos = 0.0;
    double size = 0.0;
    bool isNode = false;
    bool replace = false;  // never set on an item slot
    std::uint64_t chainIndex = 0;
    std::uint64_t chainPos = 0;  // 0 at the rank after the chain's from end
    std::uint64_t seq = 0;       // creation number, the last tie-break
};

// One edge through the columns.
struct EdgeChain {
    const RefitEdge* edge = nullptr;
    const RefitNode* from = nullptr;
    const RefitNode* to = nullptr;
    std::vector<std::string> ids;  // from, the slot ids by ascending rank, to
    bool usesCoordinates = false;  // one stored coordinate per intermediate rank
    bool replace = false;
};

struct ColumnRefitResult {
    // Per edge with at least one intermediate rank: its coordinate on each,
    // from the rank next to from up to the rank next to to.
    std::map<std::int32_t, std::vector<double>> bendCoordinates;
    std::vector<std::int32_t> reroutedEdges;  // re-placed, ascending
};

// The working state of one refit; it points into its input, which must
// outlive it.
struct ColumnModel {
    const ColumnRefitInput* input = nullptr;
    std::unordered_map<std::string, const RefitNode*> nodeById;
    std::vector<EdgeChain> chains;  // ascending key
    std::map<std::int32_t, std::vector<ColumnEntry>> columns;
    std::unordered_map<std::string, double> coordById;
    std::unordered_map<std::string, double> placed;  // final coordinate of every re-placed slot
    std::vector<std::int32_t> refitRanks;
    std::uint64_t nextSeq = 0;

    // Adds the edge's chain and its slots. Throws std::out_of_range for an
    // end that names no item.
    void addEdgeChain(const RefitEdge& edge);
    // Places every slot to re-place in the rank's column between its fixed
    // neighbours. Throws std::out_of_range for a rank without a column.
    void placeRuns(std::int32_t rank);
    // The weighted crossings of the chain links in the current column order.
    double crossings(const Graph& graph) const;
};

ColumnModel buildColumnModel(const ColumnRefitInput& input);
ColumnModel buildColumnModel(const ColumnRefitInput&&) = delete;

// Column order: by coordinate; at equal coordinates fixed slots before
// re-placed ones (after them with replaceFirst), each kind by creation.
bool entryLess(const ColumnEntry& a, const ColumnEntry& b, bool replaceFirst);
// The smallest distance between the centres of neighbouring slots.
double entryGap(const ColumnEntry& a, const ColumnEntry& b, const ColumnRefitInput& input);
// The rank of an edge's label: halfway, rounding toward lo.
std::int32_t midRank(std::int32_t lo, std::int32_t hi);
// The id of an edge's slot on a rank, kept apart from item ids by a leading
// unit separator.
std::string slotId(std::int32_t key, std::int32_t rank);

// The graph whose crossings the refit counts: a node per slot, an edge per
// link of every chain, named "key:index".
Graph buildRefitGraph(const ColumnModel& model);
// The coordinates of every chain with an intermediate rank: the placed ones
// of a re-placed chain, else the stored ones.
void collectResult(ColumnRefitResult& result, const ColumnModel& model);

// Re-orders the slots to re-place on the refit ranks, sweep by sweep, and
// keeps the order with the fewest crossings. Returns the number of sweeps.
std::int32_t sweepColumns(ColumnModel& model, const Graph& graph);

// Refits the group: the stored coordinates that still fit stay, the others
// are placed anew between the fixed slots. Throws std::out_of_range for an
// edge end that names no item.
void refitColumns(const ColumnRefitInput& input, ColumnRefitResult& result);
void refitColumns(const ColumnRefitInput&&, ColumnRefitResult&) = delete;

}  // namespace lumaret::layout::column_refit
