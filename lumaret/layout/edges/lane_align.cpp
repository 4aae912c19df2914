/*
 * Moves the straight inner stretch of long edges along the order axis, so that it can run straight
 * into the ports of its end nodes. LaneAlignState turns the input into lanes and indexes;
 * runLanePasses then calls moveLane on the lanes over and over until a pass moves nothing or the
 * pass limit is reached. For one lane, portRange and freeIntervals give the places worth going to,
 * corridor gives the room its neighbours leave, and the nearest place in both wins. The lanes
 * share current and portSlots, so a move shows at once to the lanes after it.
 */
#include "lumaret/layout/edges/lane_align.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lumaret::layout {

namespace {

constexpr double kEps = 1e-6;
constexpr double kSame = 0.01;  // two lane coordinates this close are one
// A scan longer than this is not worth making; its range gives no candidate.
constexpr double kMaxSamples = 1 << 22;
constexpr double kInf = std::numeric_limits<double>::infinity();

bool inBand(const LaneAlignInput& input, std::int32_t band) {
    return band >= 0 && static_cast<std::size_t>(band) < input.bands.size();
}

// Distance kept from a neighbour dist away: at most the clearance, never
// more than the lane already keeps.
double keep(double dist, double clearance) {
    // With clearance 10, a lane 25 away may come as near as 10, while a lane 3 away may not come
    // nearer than 3.
    return std::min(dist, clearance);
}

}  // namespace

void initLaneAlignParams(LaneAlignParams& params, double nodeSep, double edgeSep, double nodeMargin,
                         double maxPortStep) {
    params.nodeSep = nodeSep;
    params.edgeSep = edgeSep;
    params.nodeMargin = nodeMargin;
    params.maxPortStep = maxPortStep;
    params.marginTolerance = 0.01;
    params.maxPortInset = 6.0;
    params.scanStep = 1.0;
    params.maxPasses = 8;
}

bool portSlotLess(const PortSlot& a, const PortSlot& b) {
    if (a.key != b.key) return a.key < b.key;
    if (a.tie != b.tie) return a.tie < b.tie;
    return a.atTarget && !b.atTarget;
}

double midpoint(double a, double b) {
    // Halving before adding keeps the sum of two huge values from overflowing.
    return a * 0.5 + b * 0.5;
}

// Goes through decimal text, so the result is the double nearest to the two-decimal number:
// 12.3456 gives 12.35. The largest double takes 309 digits plus sign, point and two decimals,
// which fits the 320 characters.
double roundToHundredths(double x) {
    if (!std::isfinite(x)) return x;
    char buf[320];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    if (ec != std::errc()) return x;
    double out = x;
    std::from_chars(buf, end, out);
    return out;
}

// An edge becomes a lane only if both ends are known, lie in different bands with at least one
// between them, and there is one coordinate per band between. From band 1 to band 4 that is bands
// 2 and 3, so two coordinates. Other edges are passed over here but can still take a port slot. Of
// nodes or links with the same id the first one counts.
LaneAlignState::LaneAlignState(const LaneAlignInput& in) : input(in) {
    const LaneAlignParams& p = in.params;
    nodeClearance = (p.nodeSep + p.edgeSep) / 2;
    blockMargin = p.nodeMargin - p.marginTolerance;

    // A node whose band index lies past the bands is taken as lying in none.
    bandMembers.resize(in.bands.size());
    bandLanes.resize(in.bands.size());
    for (std::size_t i = 0; i < in.nodes.size(); ++i) {
        const LaneNode& n = in.nodes[i];
        nodeIndex.try_emplace(n.id, i);
        if (inBand(in, n.band)) bandMembers[static_cast<std::size_t>(n.band)].push_back(i);
    }
    for (const LaneLink& l : in.links) portLinks.try_emplace(l.edgeId, l);

    std::vector<const LaneEdge*> sorted;
    sorted.reserve(in.edges.size());
    for (const LaneEdge& e : in.edges) sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const LaneEdge* a, const LaneEdge* b) { return a->id < b->id; });
    for (const LaneEdge* e : sorted) {
        auto v = nodeIndex.find(e->v);
        auto w = nodeIndex.find(e->w);
        if (v == nodeIndex.end() || w == nodeIndex.end()) continue;
        const std::int32_t s = in.nodes[v->second].band;
        const std::int32_t t = in.nodes[w->second].band;
        if (!inBand(in, s) || !inBand(in, t) || s == t) continue;
        Lane lane;
        lane.edgeId = e->id;
        lane.dir = s < t ? 1 : -1;
        for (std::int32_t b = s + lane.dir; b != t; b += lane.dir) lane.bands.push_back(b);
        if (lane.bands.empty() || lane.bands.size() != e->laneCoords.size()) continue;
        lane.laneCoords = e->laneCoords;
        lane.source = v->second;
        lane.target = w->second;
        lane.movable = e->movable;
        current.try_emplace(e->id, e->laneCoords);
        // lanes.size() is the index this lane is about to get, so this has to come before
        // push_back.
        for (std::int32_t b : lane.bands) bandLanes[static_cast<std::size_t>(b)].push_back(lanes.size());
        lanes.push_back(std::move(lane));
    }
}

LaneAlignResult alignLongEdges(const LaneAlignInput& input) {
    LaneAlignState state(input);
    return runLanePasses(state);
}

// Passes repeat because a lane that moves changes the room and the port order for others. With a
// limit of 8, a fourth pass without a move ends the run with passes 4 and unsettled false; an
// eighth pass that still moves something ends it with unsettled true.
LaneAlignResult runLanePasses(LaneAlignState& state) {
    LaneAlignResult result;
    const std::int32_t maxPasses = state.input.params.maxPasses;
    if (maxPasses >= 1) {
        if (state.lanes.empty()) {
            result.passes = 1;
        } else {
            std::int32_t pass = 0;
            bool movedAny = true;
            while (movedAny) {
                movedAny = false;
                for (const Lane& lane : state.lanes) {
                    if (!state.portSlotsValid) {
                        rebuildPortSlots(state);
                        state.portSlotsValid = true;
                    }
                    if (moveLane(state, lane)) movedAny = true;
                }
                ++pass;
                result.passes = pass;
                if (movedAny && pass >= maxPasses) break;
            }
            result.unsettled = movedAny;
        }
    }
    for (const Lane& lane : state.lanes) {
        if (!state.moved.count(lane.edgeId)) continue;
        result.shifts.push_back({lane.edgeId, lane.laneCoords, state.current.at(lane.edgeId).front()});
    }
    std::stable_sort(result.shifts.begin(), result.shifts.end(),
                     [](const LaneShift& a, const LaneShift& b) { return a.edgeId < b.edgeId; });
    return result;
}

// Lists, for each side of a node, the edge ends attached there, sorted by where their lanes run. A
// key is the lane's current coordinate next to that end, or the middle of the opposite node when
// there is no lane. For an edge from band 1 to 3, the source end goes on side 1 and the target end
// on side -1.
void rebuildPortSlots(LaneAlignState& state) {
    const LaneAlignInput& in = state.input;
    state.portSlots.clear();
    for (const LaneEdge& e : in.edges) {
        auto v = state.nodeIndex.find(e.v);
        auto w = state.nodeIndex.find(e.w);
        if (v == state.nodeIndex.end() || w == state.nodeIndex.end()) continue;
        const LaneNode& source = in.nodes[v->second];
        const LaneNode& target = in.nodes[w->second];
        if (!inBand(in, source.band) || !inBand(in, target.band) || source.band == target.band) continue;
        const std::int32_t dir = source.band < target.band ? 1 : -1;

        std::int32_t lane = e.id;
        bool reversed = false;
        std::int32_t tie = e.tie;
        if (auto link = state.portLinks.find(e.id); link != state.portLinks.end()) {
            lane = link->second.laneEdgeId;
            reversed = link->second.reversed;
            tie = link->second.tie;
        }
        double sourceKey = midpoint(target.orderLo, target.orderHi);
        double targetKey = midpoint(source.orderLo, source.orderHi);
        if (auto c = state.current.find(lane); c != state.current.end() && !c->second.empty()) {
            sourceKey = c->second.front();
            targetKey = c->second.back();
        }
        // A reversed link runs against its lane, so the lane's first coordinate lies at this
        // edge's target.
        if (reversed) std::swap(sourceKey, targetKey);
        state.portSlots[{v->second, dir}].push_back({sourceKey, tie, false, e.id});
        state.portSlots[{w->second, -dir}].push_back({targetKey, tie, true, e.id});
    }
    for (auto& [side, slots] : state.portSlots) std::stable_sort(slots.begin(), slots.end(), portSlotLess);
}

// With 4 ports on a span of 40, maxInset 6 and maxStep 8, the inset is min(5, 6) = 5 and the step
// 30 / 3 = 10, cut to 8. n must be at least 1; the test n > 2 spares a single port a division by
// zero.
std::pair<double, double> portSpacing(std::size_t n, double span, double maxInset, double maxStep) {
    const double inset = std::min(span / (2.0 * static_cast<double>(n)), maxInset);
    double step = span - 2 * inset;
    if (n > 2) step /= static_cast<double>(n - 1);
    step = std::min(step, maxStep);
    return {inset, step};
}

LaneInterval portRange(const LaneAlignState& state, const Lane& lane, bool atTarget) {
    const std::size_t node = atTarget ? lane.target : lane.source;
    const std::int32_t side = atTarget ? -lane.dir : lane.dir;
    const LaneNode& n = state.input.nodes[node];
    const double lo = n.orderLo;
    const double hi = n.orderHi;
    auto it = state.portSlots.find({node, side});
    if (it == state.portSlots.end() || it->second.empty()) return {lo, hi};
    const std::vector<PortSlot>& slots = it->second;
    const std::size_t count = slots.size();
    const auto [inset, step] =
        portSpacing(count, hi - lo, state.input.params.maxPortInset, state.input.params.maxPortStep);
    std::size_t i = 0;
    for (std::size_t k = 0; k < count; ++k) {
        if (slots[k].edgeId == lane.edgeId && slots[k].atTarget == atTarget) {
            i = k;
            break;
        }
    }
    // The low end packs all ports towards lo, the high end towards hi, so the ports before and
    // after this one keep their places. Three ports on 0 to 40 with inset 6 and step 10 give the
    // middle one 16 to 24.
    return {lo + inset + step * static_cast<double>(i),
            hi - inset - static_cast<double>(count - 1 - i) * step};
}

// a must not exceed b. The lane's own end nodes are left out, as the lane has to reach them.
std::vector<const LaneNode*> blockersBetween(const LaneAlignState& state, const Lane& lane, double a,
                                             double b) {
    const double m = state.blockMargin;
    std::vector<const LaneNode*> out;
    for (std::size_t i = 0; i < state.input.nodes.size(); ++i) {
        if (i == lane.source || i == lane.target) continue;
        const LaneNode& n = state.input.nodes[i];
        if (a < n.rankHi + m - kEps && b > n.rankLo - m + kEps) out.push_back(&n);
    }
    return out;
}

// Samples the order axis in steps and joins neighbouring free samples. From 0 to 10 with step 1
// and 2.5 to 5.5 covered, this gives [0, 2] and [6, 10]. The interval ends are samples, so they
// may lie up to a step inside the free stretch.
std::vector<LaneInterval> freeIntervals(const LaneAlignState& state,
                                        const std::vector<const LaneNode*>& blockers, double p, double q,
                                        double from, double to, double step) {
    std::vector<LaneInterval> out;
    const double lo = std::min(p, q);
    const double hi = std::max(p, q);
    // The slack keeps the last sample when adding step again and again overshoots the end by a
    // rounding error.
    const double end = to + kEps;
    if (from > end) return out;
    // A step that is not positive, or a range too long to sample, would never
    // end the scan.
    if (!(step > 0) || !std::isfinite(from) || !std::isfinite(end) || (end - from) / step > kMaxSamples)
        return out;
    const double m = state.blockMargin;
    // The open stretches of the order axis that the blockers across the rank
    // range cover, joined where they overlap, so that the samples are tested
    // in one sweep.
    std::vector<LaneInterval> covered;
    for (const LaneNode* b : blockers) {
        if (!(lo < b->rankHi + m - kEps && hi > b->rankLo - m + kEps)) continue;
        const LaneInterval c{b->orderLo - m + kEps, b->orderHi + m - kEps};
        if (c.lo < c.hi) covered.push_back(c);
    }
    std::sort(covered.begin(), covered.end(),
              [](const LaneInterval& a, const LaneInterval& b) { return a.lo < b.lo; });
    std::vector<LaneInterval> joined;
    for (const LaneInterval& c : covered) {
        // Strict, because the stretches are open: where one ends exactly where the next begins,
        // that point is free.
        if (!joined.empty() && c.lo < joined.back().hi)
            joined.back().hi = std::max(joined.back().hi, c.hi);
        else
            joined.push_back(c);
    }
    std::size_t k = 0;
    for (double x = from; x <= end; x += step) {
        while (k < joined.size() && joined[k].hi <= x) ++k;
        if (k < joined.size() && x > joined[k].lo) continue;  // blocked
        if (!out.empty() && x - out.back().hi <= step + kEps)
            out.back().hi = x;
        else
            out.push_back({x, x});
    }
    return out;
}

namespace {

// The room a straight lane at t has in one band, as [lower, upper].
struct Window {
    double lo = -kInf;
    double hi = kInf;
    void raise(double v) { lo = std::max(lo, v); }
    void drop(double v) { hi = std::min(hi, v); }
};

// Narrows w below a thing at x that lies on or below t, keeping at most
// clearance from it.
void fenceBelow(Window& w, double t, double x, double clearance) {
    // A thing at 5 with clearance 10 raises the floor to 15 for a lane at 20, and to 8 for a lane
    // at 8. A negative clearance counts as 0.
    double d = keep(t - x, clearance);
    if (d < 0) d = 0;
    w.raise(x + d);
}

void fenceAbove(Window& w, double t, double x, double clearance) {
    const double d = keep(x - t, clearance);
    w.drop(d >= 0 ? x - d : x);
}

Window bandWindow(const LaneAlignState& state, const Lane& lane, std::int32_t band, double t) {
    const LaneAlignInput& in = state.input;
    const double edgeSep = in.params.edgeSep;
    const Window pinned{t, t};
    Window w;
    for (std::size_t pos : state.bandMembers[static_cast<std::size_t>(band)]) {
        const LaneNode& n = in.nodes[pos];
        if (n.orderHi <= t)
            fenceBelow(w, t, n.orderHi, state.nodeClearance);
        else if (n.orderLo < t)
            return pinned;  // t lies inside the box
        else
            fenceAbove(w, t, n.orderLo, state.nodeClearance);
        if (w.lo == t && w.hi == t) return pinned;
    }
    for (std::size_t other : state.bandLanes[static_cast<std::size_t>(band)]) {
        const Lane& o = state.lanes[other];
        if (o.edgeId == lane.edgeId) continue;
        // A lane at the same coordinate counts as below: it bars the way down and leaves the way
        // up open.
        const double p = state.current.at(o.edgeId).front();
        if (t < p)
            fenceAbove(w, t, p, edgeSep);
        else
            fenceBelow(w, t, p, edgeSep);
    }
    for (const LaneObstacle& ob : in.obstacles) {
        if (ob.band != band || ob.gapAfter >= 0 || ob.ownerEdgeId == lane.edgeId) continue;
        const double lo = ob.center - ob.halfWidth;
        const double hi = ob.center + ob.halfWidth;
        if (t >= hi) {
            fenceBelow(w, t, hi, edgeSep);
        } else if (t <= lo) {
            fenceAbove(w, t, lo, edgeSep);
        } else {
            w.raise(t);
            w.drop(t);
        }
    }
    for (const LaneFrame& f : in.frames) {
        if (band < f.firstBand || band > f.lastBand) continue;
        // Both sides of a frame act as fences, so a lane inside stays inside and a lane outside
        // stays outside.
        for (double x : {f.lo, f.hi}) {
            if (x <= t)
                fenceBelow(w, t, x, edgeSep);
            else
                fenceAbove(w, t, x, edgeSep);
        }
    }
    return w;
}

// The corridor of a straight lane at t: the room of all its bands, less the
// boxes in the gaps it crosses.
Window corridor(const LaneAlignState& state, const Lane& lane, double t) {
    const LaneAlignInput& in = state.input;
    Window c;
    for (std::int32_t band : lane.bands) {
        const Window w = bandWindow(state, lane, band, t);
        c.raise(w.lo);
        c.drop(w.hi);
    }
    const std::int32_t s = in.nodes[lane.source].band;
    const std::int32_t tb = in.nodes[lane.target].band;
    for (const LaneObstacle& ob : in.obstacles) {
        if (ob.band >= 0 || ob.gapAfter < 0 || ob.ownerEdgeId == lane.edgeId) continue;
        // Gap i follows band i, so a lane between bands 1 and 4 crosses gaps 1, 2 and 3 in either
        // direction.
        if (ob.gapAfter < std::min(s, tb) || ob.gapAfter >= std::max(s, tb)) continue;
        const double reach = ob.halfWidth + in.params.edgeSep;
        if (t >= ob.center)
            fenceBelow(c, t, ob.center, reach);
        else
            fenceAbove(c, t, ob.center, reach);
    }
    return c;
}

bool contains(const LaneInterval& r, double x, double slack) {
    return x >= r.lo - slack && x <= r.hi + slack;
}

}  // namespace

// Returns true only when the lane has moved. First it looks for places where one straight line
// meets both end nodes within their port ranges; failing that, for places that suit one end. A
// lane with a coordinate more than kSame away from its first is bent and stays as it is.
bool moveLane(LaneAlignState& state, const Lane& lane) {
    if (!lane.movable) return false;
    std::vector<double>& coords = state.current.at(lane.edgeId);
    if (coords.empty()) return false;
    const double t = coords.front();
    // The test is a negated <=, so NaN fails it too and the lane stays.
    for (double c : coords)
        if (!(std::abs(c - t) <= kSame)) return false;

    const Window room = corridor(state, lane, t);

    const LaneAlignInput& in = state.input;
    const LaneNode& source = in.nodes[lane.source];
    const LaneNode& target = in.nodes[lane.target];
    const double u = lane.dir >= 1 ? source.rankHi : source.rankLo;
    const double v = lane.dir >= 1 ? target.rankLo : target.rankHi;
    const LaneInterval sr = portRange(state, lane, false);
    const LaneInterval tr = portRange(state, lane, true);
    const double step = in.params.scanStep;

    std::vector<LaneInterval> candidates =
        freeIntervals(state, blockersBetween(state, lane, std::min(u, v), std::max(u, v)), u, v,
                      std::max(sr.lo, tr.lo), std::min(sr.hi, tr.hi), step);
    if (candidates.empty()) {
        // A lane that already suits one end is not moved just to suit the other.
        if (contains(sr, t, kEps) || contains(tr, t, kEps)) return false;
        const LaneBand& last = in.bands[static_cast<std::size_t>(lane.bands.back())];
        const LaneBand& first = in.bands[static_cast<std::size_t>(lane.bands.front())];
        const double far = lane.dir > 0 ? last.hi : last.lo;
        const double near = lane.dir > 0 ? first.lo : first.hi;
        candidates = freeIntervals(state, blockersBetween(state, lane, std::min(u, far), std::max(u, far)),
                                   u, far, sr.lo, sr.hi, step);
        const std::vector<LaneInterval> into =
            freeIntervals(state, blockersBetween(state, lane, std::min(near, v), std::max(near, v)), near,
                          v, tr.lo, tr.hi, step);
        candidates.insert(candidates.end(), into.begin(), into.end());
        if (candidates.empty()) return false;
    }

    bool found = false;
    double best = 0.0;
    for (const LaneInterval& c : candidates) {
        const double lo = std::max(room.lo, c.lo);
        const double hi = std::min(room.hi, c.hi);
        if (!(lo <= hi)) continue;
        // t clamped into the interval is its nearest point; of equal distances the first candidate
        // wins. For t = 12, [0, 5] gives 5 and [20, 30] gives 20, so best is 5.
        const double nearest = std::min(hi, std::max(lo, t));
        if (!found || std::abs(nearest - t) < std::abs(best - t)) best = nearest;
        found = true;
    }
    if (!found) return false;
    const double to = roundToHundredths(best);
    if (std::abs(to - t) <= kSame) return false;
    for (const LaneInterval& c : candidates)
        if (contains(c, t, 0.0)) return false;

    // Writes into state.current, and since port keys come from there, the slots must be sorted
    // anew.
    std::fill(coords.begin(), coords.end(), to);
    state.moved.insert(lane.edgeId);
    state.portSlotsValid = false;
    return true;
}

}  // namespace lumaret::layout
