/*
 * Works out how much extra height each rank needs below it so that edges can run sideways before
 * the next rank with real nodes. rankGaps turns the edges between two such ranks into horizontal
 * segments, asks countTracks how many parallel tracks they take, and records what the existing
 * spacing lacks. countTracks weighs each close pair with crossingCost, lets trackOrder arrange the
 * segments, and then assigns tracks greedily; very large channels use a sweep instead. Pitch must
 * be the same throughout, since it decides which segments may share a track.
 */
#include "lumaret/layout/router_reserve/rank_gaps.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "lumaret/layout/router_reserve/corridors.hpp"
#include "lumaret/layout/router_reserve/end_placement.hpp"
#include "lumaret/layout/router_reserve/rank_index.hpp"

namespace lumaret::layout::router_reserve {

namespace {

constexpr double kInsideEps = 1e-6;

// A segment may run right to left, so startX can exceed endX. Overlap tests use these sorted
// bounds, while crossingCost needs the directed ends.
double lowOf(const TrackSegment& s) { return std::min(s.startX, s.endX); }
double highOf(const TrackSegment& s) { return std::max(s.startX, s.endX); }
// Touching an end does not count: for a segment from 10 to 30, x = 10 is outside.
bool inside(double x, const TrackSegment& s) { return lowOf(s) + kInsideEps < x && x < highOf(s) - kInsideEps; }

// The order in which segments take their tracks: sources first, sinks last,
// feedback broken by the largest surplus of outgoing preference.
std::vector<std::size_t> trackOrder(const std::vector<TrackSegment>& segments,
                                    const std::vector<std::vector<std::pair<std::size_t, double>>>& out,
                                    const std::vector<std::vector<std::pair<std::size_t, double>>>& in) {
    const std::size_t n = segments.size();
    std::vector<bool> remaining(n, true);
    std::size_t left = n;
    // Counts only arcs to segments not yet taken, so a segment turns into a source or sink as
    // others leave. Arc weights are positive and each sum starts afresh, which makes the
    // comparisons with 0.0 exact.
    const auto weightIn = [&](const std::vector<std::pair<std::size_t, double>>& arcs) {
        double sum = 0.0;
        for (const auto& [other, w] : arcs)
            if (remaining[other]) sum += w;
        return sum;
    };
    std::vector<std::size_t> s1, s2;
    while (left > 0) {
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < n; ++i)
            if (remaining[i]) candidates.push_back(i);
        // Sorting by left bound and then tieRank fixes the order in which equal choices are taken.
        std::sort(candidates.begin(), candidates.end(), [&](std::size_t a, std::size_t b) {
            if (lowOf(segments[a]) != lowOf(segments[b])) return lowOf(segments[a]) < lowOf(segments[b]);
            return segments[a].tieRank < segments[b].tieRank;
        });
        bool removed = false;
        for (const std::size_t x : candidates) {
            // A sink must still have incoming weight. A segment with no arcs left therefore goes
            // to the source pass below and lands in s1.
            if (remaining[x] && weightIn(out[x]) == 0.0 && weightIn(in[x]) > 0.0) {
                s2.push_back(x);
                remaining[x] = false;
                --left;
                removed = true;
            }
        }
        for (const std::size_t x : candidates) {
            if (remaining[x] && weightIn(in[x]) == 0.0) {
                s1.push_back(x);
                remaining[x] = false;
                --left;
                removed = true;
            }
        }
        // After any removal the weights have changed, so sources and sinks are looked for again
        // before a cycle is broken. Past this line nothing was removed this round, every candidate
        // remains, and best is sure to be set.
        if (removed || left == 0) continue;
        std::optional<std::size_t> best;
        double bestSurplus = 0.0;
        for (const std::size_t x : candidates) {
            if (!remaining[x]) continue;
            const double surplus = weightIn(out[x]) - weightIn(in[x]);
            // The strict comparison keeps the earliest candidate on a tie, the one furthest left.
            if (!best || surplus > bestSurplus) {
                best = x;
                bestSurplus = surplus;
            }
        }
        s1.push_back(*best);
        remaining[*best] = false;
        --left;
    }
    // Sinks were collected from the end backwards: C taken before B must come out as B, C.
    s1.insert(s1.end(), s2.rbegin(), s2.rend());
    return s1;
}

}  // namespace

// The cost of giving a a lower track number than b. For a from 0 to 20, b from 10 to 30 and pitch
// 4, the cost is 2, since a's end lies inside b and b's start inside a. The other way round it is
// 0, so b goes first. The 16 outweighs both crossings together, so an end and a start closer than
// a pitch are kept apart first.
double crossingCost(const TrackSegment& a, const TrackSegment& b, double pitch) {
    return (inside(a.endX, b) ? 1.0 : 0.0) + (inside(b.startX, a) ? 1.0 : 0.0) +
           (std::abs(a.endX - b.startX) < pitch ? 16.0 : 0.0);
}

namespace {

// Segments closer than a pitch share no track: at least as many tracks as
// segments meet at one point. Found by one sweep.
std::size_t deepestOverlap(const std::vector<TrackSegment>& segments, double pitch) {
    std::vector<std::pair<double, int>> events;
    events.reserve(2 * segments.size());
    for (const TrackSegment& s : segments) {
        events.emplace_back(lowOf(s), 0);  // opens sort before closes at one x
        // Closing a pitch late makes near segments overlap: with pitch 4, a segment from 0 to 10
        // is still open until 14 when one from 12 to 20 starts, giving depth 2.
        events.emplace_back(highOf(s) + pitch, 1);
    }
    std::sort(events.begin(), events.end());
    std::size_t open = 0, deepest = 0;
    for (const auto& [x, closes] : events) {
        if (closes != 0) {
            --open;
        } else {
            deepest = std::max(deepest, ++open);
        }
    }
    return deepest;
}

// Beyond this many segments in one channel the pairwise order costs more
// than it saves: the channel reserves its deepest overlap.
constexpr std::size_t kPairwiseSegmentLimit = 512;

}  // namespace

// Returns the highest track used plus one, so a track skipped in between still counts. No segments
// give 0.
std::size_t countTracks(const std::vector<TrackSegment>& segments, double pitch) {
    const std::size_t n = segments.size();
    if (n == 0) return 0;
    if (n > kPairwiseSegmentLimit) return deepestOverlap(segments, pitch);
    std::vector<std::vector<std::size_t>> neighbours(n);
    std::vector<std::vector<std::pair<std::size_t, double>>> out(n), in(n);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const TrackSegment& a = segments[i];
            const TrackSegment& b = segments[j];
            // Segments exactly one pitch apart still count as neighbours, which matches the sweep,
            // where opens come before closes.
            if (!(lowOf(a) <= highOf(b) + pitch && lowOf(b) <= highOf(a) + pitch)) continue;
            neighbours[i].push_back(j);
            neighbours[j].push_back(i);
            // A positive d means i is cheaper on the lower track, so the arc runs from i to j.
            // Equal costs leave no arc, but the two remain neighbours and still need different
            // tracks.
            const double d = crossingCost(b, a, pitch) - crossingCost(a, b, pitch);
            if (d > 0) {
                out[i].emplace_back(j, d);
                in[j].emplace_back(i, d);
            } else if (d < 0) {
                out[j].emplace_back(i, -d);
                in[i].emplace_back(j, -d);
            }
        }
    }

    const std::vector<std::size_t> order = trackOrder(segments, out, in);
    std::vector<std::optional<std::size_t>> track(n);
    std::size_t count = 0;
    for (const std::size_t x : order) {
        std::set<std::size_t> used;
        std::size_t lower = 0;
        for (const std::size_t y : neighbours[x]) {
            // Neighbours later in the order have no track yet and do not constrain x; they will
            // avoid x's track when their turn comes.
            if (!track[y]) continue;
            used.insert(*track[y]);
            // A placed neighbour that is cheaper below x forces x above it. Any other placed
            // neighbour only blocks its own track, which is how a preference given up to break a
            // cycle is handled.
            if (crossingCost(segments[y], segments[x], pitch) < crossingCost(segments[x], segments[y], pitch))
                lower = std::max(lower, *track[y] + 1);
        }
        std::size_t t = lower;
        while (used.count(t) != 0) ++t;
        track[x] = t;
        count = std::max(count, t + 1);
    }
    return count;
}

// A base of 6, a minimum of 8 and a pad of 2 give max(10, 8) + 2 = 12. The negated test also turns
// a NaN base into 0, and a result that is not finite becomes 0 so it cannot spread into the gaps.
double endClearance(const RouterTrackReserve& reserve) {
    if (!(reserve.endClearanceBase > 0.0)) return 0.0;
    const double c = std::max(reserve.endClearanceBase + 4.0, reserve.endClearanceMin) +
                     std::max(reserve.endClearancePad, 0.0);
    return std::isfinite(c) ? c : 0.0;
}

// Entry i is extra space below rank i. It stays 0 for ranks without real nodes and for the last
// rank that has one. The structure must come from the same graph and rows, because its ends are
// matched here by edge id.
std::vector<double> rankGaps(const Graph& g, const std::vector<std::vector<std::string>>& rows,
                             const RouteRecord& structure, const RouterTrackReserve& reserve) {
    const std::size_t ranks = rows.size();
    std::vector<double> gaps(ranks, 0.0);
    const double m = reserve.trackMargin;
    const double p = reserve.trackPitch;
    const double s = g.graphConst().ranksep;
    const double c = endClearance(reserve);

    std::unordered_map<std::string, std::size_t> rankOf;
    std::vector<bool> hasReal(ranks, false);
    std::vector<double> tallest(ranks, 0.0);
    for (std::size_t i = 0; i < ranks; ++i) {
        for (const std::string& v : rows[i]) {
            rankOf[v] = i;
            const NodeLabel* label = g.nodeConst(v);
            if (label == nullptr) continue;
            tallest[i] = std::max(tallest[i], label->height);
            if (label->dummy.empty()) hasReal[i] = true;
        }
    }

    const std::vector<double> portX = placeEdgeEnds(structure, makePortParams(reserve));
    // Keyed by edge id and whether the end sits on a node's bottom side. The first entry wins if a
    // key repeats.
    std::map<std::pair<std::int32_t, bool>, double> ports;
    for (std::size_t k = 0; k < structure.ends.size() && k < portX.size(); ++k)
        ports.try_emplace({structure.ends[k].edge, structure.ends[k].bottom}, portX[k]);

    const auto rankKnown = [&](const std::string& v) -> std::optional<std::size_t> {
        const auto it = rankOf.find(v);
        if (it == rankOf.end()) return std::nullopt;
        return it->second;
    };
    const auto limit = static_cast<std::size_t>(g.nodeCount());

    // Expects a < b, both with real nodes and with none such in between. It writes only gaps[a].
    const auto channel = [&](std::size_t a, std::size_t b) {
        std::vector<TrackSegment> segments;
        std::vector<std::int32_t> ids;
        for (const std::string& v : rows[a]) {
            const NodeLabel* vl = g.nodeConst(v);
            if (vl == nullptr || !(vl->dummy.empty() || isEdgeDummy(*vl))) continue;
            for (const EdgeObj& e : g.outEdges(v)) {
                const std::optional<std::int32_t> id = chainEdgeId(g, e).id;
                if (!id) continue;
                // The upper node is left through its bottom side, so the key has true here and
                // false for the lower end.
                const auto upper = ports.find({*id, true});
                if (upper == ports.end()) continue;
                std::string w = e.w;
                // Skips edge dummies in the ranks between a and b and stops at the first node in
                // rank b. The step limit ends the walk if the edges form a cycle.
                for (std::size_t steps = 0; steps < limit; ++steps) {
                    const NodeLabel* wl = g.nodeConst(w);
                    const std::optional<std::size_t> rw = rankKnown(w);
                    if (wl == nullptr || !isEdgeDummy(*wl) || !rw || *rw >= b) break;
                    const std::vector<EdgeObj> next = g.outEdges(w);
                    if (next.size() != 1) break;
                    w = next.front().w;
                }
                const NodeLabel* wl = g.nodeConst(w);
                const std::optional<std::size_t> rw = rankKnown(w);
                if (wl == nullptr || !(wl->dummy.empty() || isEdgeDummy(*wl)) || !rw || *rw != b) continue;
                // At a real node the edge uses its placed port; at a dummy it continues in that
                // dummy's lane.
                const double startX = vl->dummy.empty() ? upper->second : vl->x;
                double endX = wl->x;
                if (wl->dummy.empty()) {
                    // The structure gives every chain both ends; a missing lower
                    // end leaves the edge out rather than ending the layout.
                    const auto lower = ports.find({*id, false});
                    if (lower == ports.end()) continue;
                    endX = lower->second;
                }
                // An edge that passes straight down needs no track.
                if (std::abs(startX - endX) <= 1e-6) continue;
                segments.push_back({startX, endX, 0});
                ids.push_back(*id);
            }
        }
        // Ranks segments by edge id, so ties do not depend on the order in which edges were found.
        // Ids 7, 3, 5 get tie ranks 2, 0, 1.
        std::vector<std::size_t> byId(segments.size());
        std::iota(byId.begin(), byId.end(), std::size_t{0});
        std::stable_sort(byId.begin(), byId.end(), [&](std::size_t x, std::size_t y) { return ids[x] < ids[y]; });
        for (std::size_t k = 0; k < byId.size(); ++k) segments[byId[k]].tieRank = k;

        const std::size_t t = countTracks(segments, p);
        // With c = 0, margin 10, pitch 8 and three tracks, need is 20 + 16 + 2 = 38. A single
        // track asks for nothing beyond the two end clearances.
        double need = 2.0 * c;
        if (t > 1) need = std::max(need, 2.0 * m + static_cast<double>(t - 1) * p + 2.0);
        if (!(need > 0.0)) return;
        // Each rank in between adds its own height and one more ranksep. If 25 is available and 38
        // needed, rank a gets 13; a surplus gives 0, never a negative gap.
        double available = static_cast<double>(b - a) * s;
        for (std::size_t r = a + 1; r < b; ++r) available += tallest[r];
        gaps[a] = std::max(need - available, 0.0);
    };

    // Pairs each rank holding a real node with the previous such rank, so dummy-only ranks fall
    // inside a channel instead of bounding one.
    std::optional<std::size_t> last;
    for (std::size_t b = 0; b < ranks; ++b) {
        if (!hasReal[b]) continue;
        if (last) channel(*last, b);
        last = b;
    }
    return gaps;
}

}  // namespace lumaret::layout::router_reserve
