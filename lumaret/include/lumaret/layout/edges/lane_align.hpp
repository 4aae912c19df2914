#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Straightening of long edges: a long edge crosses every band between its end
// nodes at one coordinate per band (its lane). A straight lane is shifted along
// the order axis, inside the room its neighbours leave it, to a place from
// which a straight segment reaches a port on its source or target node.
// Two axes only: the rank axis across the bands and the order axis along them.
namespace lumaret::layout {

struct LaneBand {
    double lo = 0.0;  // extent on the rank axis, lo <= hi
    double hi = 0.0;
};

struct LaneNode {
    std::string id;
    std::int32_t band = -1;  // index into the bands; negative outside all bands
    double orderLo = 0.0;
    double orderHi = 0.0;
    double rankLo = 0.0;
    double rankHi = 0.0;
};

struct LaneEdge {
    std::int32_t id = 0;
    std::string v;  // tail
    std::string w;  // head
    std::int32_t tie = 0;  // second key of the port order
    // The order-axis coordinate in each band strictly between the bands of v
    // and w, starting next to v.
    std::vector<double> laneCoords;
    bool movable = false;
};

// A box that a lane keeps clear of: in a band, or in the gap after a band.
struct LaneObstacle {
    std::int32_t ownerEdgeId = -1;  // the edge it belongs to, -1 for none
    std::int32_t band = -1;         // -1 when it lies in a gap
    std::int32_t gapAfter = -1;     // -1 when it lies in a band
    double center = 0.0;
    double halfWidth = 0.0;
};

// Two borders on the order axis over the bands firstBand..lastBand.
struct LaneFrame {
    double lo = 0.0;
    double hi = 0.0;
    std::int32_t firstBand = 0;
    std::int32_t lastBand = 0;
};

// An edge whose ports take their keys from another edge's lane.
struct LaneLink {
    std::int32_t edgeId = 0;
    std::int32_t tie = 0;  // replaces the edge's tie
    std::int32_t laneEdgeId = 0;
    bool reversed = false;  // that lane runs from this edge's head to its tail
};

struct LaneAlignParams {
    double nodeSep = 50.0;
    double edgeSep = 20.0;
    double nodeMargin = 20.0;
    double marginTolerance = 0.01;
    double maxPortInset = 6.0;
    double maxPortStep = 12.0;
    double scanStep = 1.0;
    std::int32_t maxPasses = 8;
};

struct LaneAlignInput {
    std::vector<LaneBand> bands;  // in rank order
    std::vector<LaneNode> nodes;
    std::vector<LaneEdge> edges;
    std::vector<LaneObstacle> obstacles;
    std::vector<LaneFrame> frames;
    std::vector<LaneLink> links;
    LaneAlignParams params;
    // For the builder's own use: the layout nodes that carry each edge's lane,
    // by edge id. The search does not read it.
    std::map<std::int32_t, std::vector<std::string>> laneNodes;
};

struct LaneShift {
    std::int32_t edgeId = 0;
    std::vector<double> laneCoords;  // as the input gives them
    double newCoord = 0.0;
};

struct LaneAlignResult {
    std::vector<LaneShift> shifts;  // ascending edge id
    std::int32_t passes = 0;
    bool unsettled = false;  // the last pass still moved a lane
};

// Stores the four values; the tolerance, port inset, scan step and pass
// limit take their usual values.
void initLaneAlignParams(LaneAlignParams& params, double nodeSep, double edgeSep, double nodeMargin,
                         double maxPortStep);

LaneAlignResult alignLongEdges(const LaneAlignInput& input);

// The working state of one search, exposed for its parts' tests.

struct Lane {
    std::int32_t edgeId = 0;
    std::vector<std::int32_t> bands;  // strictly between the end bands, from the source
    std::vector<double> laneCoords;   // the input's, never changed
    std::size_t source = 0;           // node positions
    std::size_t target = 0;
    std::int32_t dir = 1;  // +1 when the source's band is below the target's
    bool movable = false;
};

struct PortSlot {
    double key = 0.0;  // order-axis coordinate towards which the edge leaves the node
    std::int32_t tie = 0;
    bool atTarget = false;
    std::int32_t edgeId = 0;
};

bool portSlotLess(const PortSlot& a, const PortSlot& b);

struct LaneInterval {
    double lo = 0.0;
    double hi = 0.0;
};

struct LaneAlignState {
    // Builds the node index, band members, port links and lanes of the input,
    // which must outlive the state.
    explicit LaneAlignState(const LaneAlignInput& input);
    LaneAlignState(const LaneAlignInput&&) = delete;

    const LaneAlignInput& input;
    double nodeClearance = 0.0;
    double blockMargin = 0.0;
    std::unordered_map<std::string, std::size_t> nodeIndex;  // first of equal ids
    std::vector<std::vector<std::size_t>> bandMembers;
    std::vector<Lane> lanes;                       // ascending edge id
    std::vector<std::vector<std::size_t>> bandLanes;  // lanes through each band, in lane order
    std::unordered_map<std::int32_t, std::vector<double>> current;
    std::map<std::pair<std::size_t, std::int32_t>, std::vector<PortSlot>> portSlots;  // (node, side)
    bool portSlotsValid = false;
    std::unordered_map<std::int32_t, LaneLink> portLinks;
    std::set<std::int32_t> moved;
};

LaneAlignResult runLanePasses(LaneAlignState& state);
void rebuildPortSlots(LaneAlignState& state);
bool moveLane(LaneAlignState& state, const Lane& lane);

// The lowest and highest place of the lane's port on one of its end nodes.
LaneInterval portRange(const LaneAlignState& state, const Lane& lane, bool atTarget);
// (inset, step) of n ports over a side of the given span.
std::pair<double, double> portSpacing(std::size_t n, double span, double maxInset, double maxStep);
// The nodes other than the lane's ends that overlap the rank range [a, b].
std::vector<const LaneNode*> blockersBetween(const LaneAlignState& state, const Lane& lane, double a,
                                             double b);
// The sampled stretches of [from, to] where a segment across the rank range
// (p, q) meets no blocker. An empty list for a step that is not positive or a
// range that cannot be sampled.
std::vector<LaneInterval> freeIntervals(const LaneAlignState& state,
                                        const std::vector<const LaneNode*>& blockers, double p, double q,
                                        double from, double to, double step);
double midpoint(double a, double b);
// x in fixed notation with two decimals, read back; infinities and NaN as they are.
double roundToHundredths(double x);

}  // namespace lumaret::layout
