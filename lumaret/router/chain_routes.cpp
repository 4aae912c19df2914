/*
 * Shapes chain plans into right-angled routes between the seats of their two nodes. route_chains
 * goes through the plans, looks up each edge's side option and seats, and asks the cache for a
 * route before shape_chain_route builds one. A shaped route fails if it comes too close to other
 * nodes or if its first leg is too short for the source marker. Failures are cached like good
 * routes, and each plan ends up as either a route or a refusal.
 */
#include "lumaret/router/chain_routes.hpp"

#include <algorithm>
#include <cmath>

#include "lumaret/router/box_grid.hpp"

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;
// Two entries let an edge switch back and forth between two keys without being shaped again.
constexpr std::size_t kEntriesPerEdge = 2;

// Fills the map on the first call only, so a map must not be carried over to a scene with other
// boxes. route_chains starts each call with a new one.
void build_node_boxes(NodeBoxMap& map, const Scene& scene) {
    if (map.built) return;
    for (const SceneNode& node : scene.nodes) map.boxes.emplace(node.id, node.box);
    map.built = true;
}

bool segment_blocked(const std::vector<BoxD>& rects, std::uint32_t at, int axis, double c, double lo, double hi,
                     double margin) {
    // An index past the end of the rectangles counts as not blocked.
    return at < rects.size() && segment_crosses_box(axis, rects[at], c, lo, hi, margin);
}

}  // namespace

namespace {

// The table is sorted by edge, then end: an edge's target entry comes
// first and its source entry right after it.
struct EndSeats {
    // Stays empty when the table has no entry for that end.
    std::optional<double> source;
    std::optional<double> target;
};

// The first entry of each end among the edge's entries from at on.
EndSeats seats_from(std::vector<SeatTableEntry>::const_iterator at, std::vector<SeatTableEntry>::const_iterator end,
                    std::uint32_t edge) {
    EndSeats out;
    for (; at != end && at->edge == edge; ++at) {
        if (at->end == SeatEnd::Target && !out.target) out.target = at->position;
        if (at->end == SeatEnd::Source && !out.source) out.source = at->position;
    }
    return out;
}

// Searches the whole table on each call and needs no cursor, which suits single look-ups outside a
// walk over the plans.
EndSeats seats_of_edge(const std::vector<SeatTableEntry>& seats, std::uint32_t edge) {
    const auto it = std::lower_bound(seats.begin(), seats.end(), edge,
                                     [](const SeatTableEntry& e, std::uint32_t id) { return e.edge < id; });
    return seats_from(it, seats.end(), edge);
}

// Plans come by ascending edge, like the table and the options: each
// look-up goes on from the previous one, and starts over by binary search
// when an edge goes back.
class PlanLookup {
public:
    // The last edge starts at 0, so the first look-up cannot count as going back.
    PlanLookup(const std::vector<SeatTableEntry>& seats, const SideOptionList& options)
        : seats_(seats), options_(options), seat_(seats.begin()), option_(options.begin()) {}

    // For edges 3, 7, 5 the cursor moves forward twice and the third call searches again. It stays
    // on the edge's first entry, because seats_from advances its own copy, so asking twice for one
    // edge gives the same seats.
    EndSeats seats(std::uint32_t edge) {
        if (edge < seat_edge_)
            seat_ = std::lower_bound(seats_.begin(), seats_.end(), edge,
                                     [](const SeatTableEntry& e, std::uint32_t id) { return e.edge < id; });
        seat_edge_ = edge;
        while (seat_ != seats_.end() && seat_->edge < edge) ++seat_;
        return seats_from(seat_, seats_.end(), edge);
    }

    // Returns null when the edge has no option; otherwise the pointer leads into the option list.
    const SideOption* option(std::uint32_t edge) {
        if (edge < option_edge_)
            option_ = std::lower_bound(options_.begin(), options_.end(), edge,
                                       [](const SideOption& o, std::uint32_t id) { return o.chain_id < id; });
        option_edge_ = edge;
        while (option_ != options_.end() && option_->chain_id < edge) ++option_;
        return option_ != options_.end() && option_->chain_id == edge ? &*option_ : nullptr;
    }

private:
    // Held by reference with iterators into them, so both lists must outlive the look-up and must
    // not change meanwhile.
    const std::vector<SeatTableEntry>& seats_;
    const SideOptionList& options_;
    std::vector<SeatTableEntry>::const_iterator seat_;
    SideOptionList::const_iterator option_;
    std::uint32_t seat_edge_ = 0;
    std::uint32_t option_edge_ = 0;
};

}  // namespace

std::optional<double> seat_of(const std::vector<SeatTableEntry>& seats, std::uint32_t edge, SeatEnd end) {
    const EndSeats found = seats_of_edge(seats, edge);
    return end == SeatEnd::Source ? found.source : found.target;
}

// The flag counts only when a variant is present. has_variant keeps a route without an option,
// stored with flag 0, apart from an option whose own value is 0.
bool ChainRouteKey::operator==(const ChainRouteKey& other) const {
    return has_variant == other.has_variant && (!has_variant || variant_flag == other.variant_flag) &&
           source_side == other.source_side && target_side == other.target_side &&
           same_bits(source_seat, other.source_seat) && same_bits(target_seat, other.target_seat);
}

// The pointer is good until the edge's list changes; a later find for the same edge can reorder
// the entries under it.
const ChainRoute* ChainRouteCache::find(std::uint32_t edge, const ChainRouteKey& key) {
    const auto it = entries.find(edge);
    if (it == entries.end()) return nullptr;
    std::vector<Entry>& list = it->second;
    const auto hit = std::find_if(list.begin(), list.end(), [&](const Entry& e) { return e.key == key; });
    if (hit == list.end()) return nullptr;
    // Brings the hit to the front and keeps the order of the rest, so the last entry is the one
    // used longest ago.
    std::rotate(list.begin(), hit, hit + 1);
    return &list.front().route;
}

// Does not look for an equal key, so callers try find first.
const ChainRoute& ChainRouteCache::store(std::uint32_t edge, ChainRoute route, const ChainRouteKey& key) {
    std::vector<Entry>& list = slot(edge);
    // Drops the entry used longest ago; a full list of two shrinks to one before the new entry
    // goes in front.
    if (list.size() >= kEntriesPerEdge) list.resize(kEntriesPerEdge - 1);
    list.insert(list.begin(), Entry{key, std::move(route)});
    return list.front().route;
}

// Creates an empty list the first time an edge is seen.
std::vector<ChainRouteCache::Entry>& ChainRouteCache::slot(std::uint32_t edge) { return entries[edge]; }

// The larger of the two differences is the full length, since a leg runs along one axis.
double first_leg_length(const std::vector<PointD>& points) {
    if (points.size() < 2) return 0.0;
    return std::max(std::fabs(points[0].x - points[1].x), std::fabs(points[0].y - points[1].y));
}

// Counts blocked segments, not nodes: a segment adds at most one, however many boxes it crosses.
std::uint32_t count_route_intrusions(const std::vector<PointD>& points, const Scene& scene,
                                     const ObstacleSet& obstacles, std::uint32_t source, std::uint32_t target,
                                     double margin) {
    const std::size_t n = points.size();
    if (n < 2) return 0;
    std::uint32_t count = 0;
    std::vector<std::uint32_t> candidates;
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const PointD& a = points[k];
        const PointD& b = points[k + 1];
        const bool vertical = std::fabs(a.x - b.x) < kEps;
        // Axis 0 means a segment with constant x, axis 1 one with constant y.
        const int axis = vertical ? 0 : 1;
        const double c = vertical ? a.x : a.y;
        const double lo = vertical ? std::min(a.y, b.y) : std::min(a.x, b.x);
        const double hi = vertical ? std::max(a.y, b.y) : std::max(a.x, b.x);
        obstacles.index.query(segment_box(axis, c, lo, hi, margin), candidates);
        for (const std::uint32_t at : candidates) {
            // Candidates are used as positions in both the scene's nodes and the obstacle
            // rectangles, so the two must be in the same order.
            if (at >= scene.nodes.size()) continue;
            const std::uint32_t node = scene.nodes[at].id;
            // The first segment has to touch the source and the last one the target. Other
            // segments that pass their own end nodes still count. A route of two points has a
            // single segment, which is exempt from both.
            if ((k == 0 && node == source) || (k + 2 == n && node == target)) continue;
            if (segment_blocked(obstacles.rectangles, at, axis, c, lo, hi, margin)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// On failure the route carries the reason. It may still hold points, so callers must look at
// failed first.
ChainRoute shape_chain_route(ChainShapeContext& context) {
    ChainRoute route;
    const ChainPlan& plan = context.plan;
    auto fail = [&](ChainFailure reason) {
        route.failed = true;
        route.reason = reason;
        return route;
    };
    build_node_boxes(context.node_boxes, context.scene);
    const auto source_box = context.node_boxes.boxes.find(plan.source);
    const auto target_box = context.node_boxes.boxes.find(plan.target);
    if (source_box == context.node_boxes.boxes.end() || target_box == context.node_boxes.boxes.end())
        return fail(ChainFailure::missing_node);
    const auto [source_seat, target_seat] = seats_of_edge(context.seats, plan.edge);
    if (!source_seat || !target_seat) return fail(ChainFailure::missing_seat);

    const bool vertical = context.scene.structure ? context.scene.structure->vertical : true;
    const double s0 = side_line(source_box->second, plan.source_side);
    const double s1 = side_line(target_box->second, plan.target_side);
    const double s = *source_seat;
    const double t = *target_seat;
    std::vector<PointD> points;
    if (context.variant != nullptr) {
        // A variant gives an L with one bend. If the source is left along x, then s0 = 100, s =
        // 40, t = 200 and s1 = 300 give (100,40), (200,40), (200,300). The plan's sides must fit
        // this shape, because s0 is then used as an x and s1 as a y.
        const bool source_across = vertical == (context.variant->variant == SideVariant::MoveSource);
        if (source_across)
            points = {{s0, s}, {t, s}, {t, s1}};
        else
            points = {{s, s0}, {s, t}, {s1, t}};
    } else {
        // (cross, layer) to (x, y).
        auto at = [&](double cross, double layer) { return vertical ? PointD{cross, layer} : PointD{layer, cross}; };
        // The cross position reached so far. With seat 10, crossing 30 and target seat 30, the
        // first channel moves the route from 10 to 30 and the second adds no bend.
        double cur = s;
        points.push_back(at(cur, s0));
        for (std::size_t i = 0; i < plan.channel_spans.size(); ++i) {
            // There is one crossing fewer than channels, so the last channel leads to the target
            // seat.
            const double next = i < plan.crossings.size() ? plan.crossings[i] : t;
            // cur is left as it is, so tiny differences cannot add up and the leg stays exactly
            // straight.
            if (std::fabs(next - cur) <= kEps) continue;
            const auto [lo, hi] = plan.channel_spans[i];
            // Sideways moves run along the middle of the channel: bounds 100 and 140 give 120.
            const double middle = round_hundredths((lo + hi) * 0.5);
            points.push_back(at(cur, middle));
            points.push_back(at(next, middle));
            cur = next;
        }
        points.push_back(at(cur, s1));
    }
    route.points = normalize_polyline(points);

    const Config& config = context.config;
    // A clearance of 8 with a slack of 0.5 tests for 7.5, so gaps slightly under the clearance
    // still pass.
    const double margin = double(config.clearance) - config.clearance_slack;
    if (count_route_intrusions(route.points, context.scene, context.obstacles, plan.source, plan.target, margin) != 0)
        return fail(ChainFailure::too_close);
    const double need = marker_lead(config.arrow_lead, plan.source_marker_len, config.corner_radius);
    if (need > first_leg_length(route.points) + kEps) return fail(ChainFailure::short_first_leg);
    return route;
}

// Takes over the point buffer of a spare route, which saves an allocation when its capacity is
// enough; the old contents are overwritten.
RoutePath reuse_route(std::vector<RoutePath>* spare, std::uint32_t edge, const std::vector<PointD>& points) {
    if (spare == nullptr || spare->empty()) return {edge, points};
    RoutePath route = std::move(spare->back());
    spare->pop_back();
    route.edge = edge;
    route.points.assign(points.begin(), points.end());
    return route;
}

// cache and spare may both be null: each route is then shaped anew and gets its own storage.
ChainRouteSet route_chains(const Scene& scene, const ObstacleSet& obstacles, const std::vector<ChainPlan>& plans,
                           const std::vector<SeatTableEntry>& seats, const SideOptionList& options,
                           const Config& config, ChainRouteCache* cache, std::vector<RoutePath>* spare) {
    ChainRouteSet out;
    out.routes.reserve(plans.size());
    NodeBoxMap node_boxes;
    PlanLookup lookup(seats, options);
    for (const ChainPlan& plan : plans) {
        const SideOption* variant = lookup.option(plan.edge);
        ChainShapeContext context{node_boxes, scene, plan, variant, seats, obstacles, config};
        const ChainRoute* route = nullptr;
        // Declared outside the branches because route may point to it until the end of the loop
        // body.
        ChainRoute shaped;
        const auto [source_seat, target_seat] = lookup.seats(plan.edge);
        // The key needs both seats. Without them the cache is left alone and shape_chain_route
        // reports the failure.
        if (cache != nullptr && source_seat && target_seat) {
            const std::uint8_t flag = variant ? std::uint8_t(variant->variant) : std::uint8_t(0);
            // The key holds no boxes, obstacles, crossings or config values, so cached routes are
            // valid only while those stay the same.
            const ChainRouteKey key{flag, variant != nullptr, plan.source_side,
                                    plan.target_side, *source_seat, *target_seat};
            route = cache->find(plan.edge, key);
            if (route == nullptr) route = &cache->store(plan.edge, shape_chain_route(context), key);
        } else {
            shaped = shape_chain_route(context);
            route = &shaped;
        }
        if (route->failed)
            out.refusals.push_back({plan.edge, route->reason});
        else
            out.routes.push_back(reuse_route(spare, plan.edge, route->points));
    }
    return out;
}

}  // namespace lumaret::router
