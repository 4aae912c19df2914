/*
 * Finds L-shaped alternatives for a chain by moving one of its ends to a neighbouring side of its
 * node while the other end keeps its side. For both ends and both directions, a scan looks for a
 * bend position whose two legs stay out of the other nodes' keep-out boxes. The surviving options
 * are returned cheapest first. Chosen options live in a list sorted by chain id, which the lookup
 * relies on when the sides are written back into the plans.
 */
#include "lumaret/router/side_options.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

// An explicit rank keeps tie-breaking independent of the enum's values; Bottom takes the default
// and sorts first.
int side_rank(Side side) {
    switch (side) {
    case Side::Left: return 1;
    case Side::Right: return 2;
    case Side::Top: return 3;
    default: return 0;
    }
}

double box_line(const BoxD& box, Side side) {
    switch (side) {
    case Side::Left: return box.x0;
    case Side::Right: return box.x1;
    case Side::Top: return box.y0;
    default: return box.y1;
    }
}

// Tests one straight leg at coordinate c from lo to hi. The node given as skip is the one the leg
// ends on, whose own keep-out box would otherwise block it.
bool crosses_other(const SideScanIndex& index, std::uint32_t skip, int axis, double c, double lo, double hi) {
    for (const SideScanIndex::Entry& e : index.entries) {
        if (e.node_id == skip) continue;
        if (segment_crosses_box(axis, e.keep_out, c, lo, hi, 0.0)) return true;
    }
    return false;
}

// Here p is the node whose end moves and q the one that keeps its side. Take p as x 0 to 100, y 0
// to 40 and q as x 150 to 300 with its Top at 200, margin 5, least leg 20 and reach 160. The high
// direction starts at b = 100 and scans x from 155 to 260. If all is free, x is 155, the gap 55
// and the cost 180 + 55 = 235.
std::optional<SideOption> variant_option(SideVariant variant, bool low, const SideScanIndex& index,
                                         const ChainPlan& plan, const Config& config, int horizontal,
                                         double reach) {
    const bool move_source = variant == SideVariant::MoveSource;
    const SideScanIndex::Entry* p_entry = index.find(move_source ? plan.source : plan.target);
    const SideScanIndex::Entry* q_entry = index.find(move_source ? plan.target : plan.source);
    if (p_entry == nullptr || q_entry == nullptr) return std::nullopt;
    const Side kept = move_source ? plan.target_side : plan.source_side;
    const BoxD& p = p_entry->box;
    const BoxD& q = q_entry->box;
    const double alo = horizontal ? p.x0 : p.y0;
    const double ahi = horizontal ? p.x1 : p.y1;
    const double vlo = horizontal ? p.y0 : p.x0;
    const double vhi = horizontal ? p.y1 : p.x1;
    const double qlo = horizontal ? q.x0 : q.y0;
    const double qhi = horizontal ? q.x1 : q.y1;
    const double t = config.seat_corner_margin;
    const double cq = box_line(q, kept);
    const double vmid = (vlo + vhi) * 0.5;
    const double b = low ? alo : ahi;

    double least = config.side_l_min_leg;
    // A moved source needs a first leg long enough for its marker and the corner after it; without
    // a marker the stub is 0 and the configured minimum stands.
    if (move_source)
        least = std::max(least, double(decoration_stub(config.arrow_lead, plan.source_marker_len,
                                                       config.corner_radius)));
    // The bend must lie between least and reach away from the moved side, and also within q's side
    // less the corner margin.
    const double from = low ? std::max(b - reach, qlo + t) : std::max(b + least, qlo + t);
    const double to = low ? std::min(b - least, qhi - t) : std::min(b + reach, qhi - t);

    // Legs across run at constant along-coordinate: vertical when horizontal.
    const int across_axis = horizontal ? 0 : 1;
    const int along_axis = 1 - across_axis;
    // Covers the kept line and the whole usable stretch of the moved side, so the leg is tested
    // for whichever seat on that side is used.
    const double across_lo = std::min({vlo + t, vhi - t, cq});
    const double across_hi = std::max({vlo + t, vhi - t, cq});
    const std::uint32_t q_id = q_entry->node_id;
    const std::uint32_t p_id = p_entry->node_id;
    auto free = [&](double x) {
        // The leg across may touch q but not p, and the leg along may touch p but not q. The
        // second is tested at both ends and the middle of the moved side.
        if (crosses_other(index, q_id, across_axis, x, across_lo, across_hi)) return false;
        const double lo = std::min(x, b);
        const double hi = std::max(x, b);
        for (const double c : {vlo + t, vmid, vhi - t})
            if (crosses_other(index, p_id, along_axis, c, lo, hi)) return false;
        return true;
    };
    const std::optional<FreeRun> run = nearest_run(scan_free_runs(free, from, to, config.seat_scan_step), b);
    if (!run) return std::nullopt;

    // Takes the end of the run nearest to b, which gives the shortest leg: the upper end when
    // scanning below the box, the lower end above it.
    const double x = low ? run->second : run->first;
    const double gap = std::fabs(x - b);
    const Side moved = horizontal ? (low ? Side::Left : Side::Right) : (low ? Side::Top : Side::Bottom);
    SideOption option;
    option.chain_id = plan.edge;
    option.variant = variant;
    option.source_side = move_source ? moved : plan.source_side;
    option.target_side = move_source ? plan.target_side : moved;
    const double direction = double(plan.step);
    // The gap is signed by the plan's step, with opposite signs for the two ends: step 1 and gap
    // 55 give -55 for a moved source and 55 for a moved target.
    const SideOptionEnd moving{move_source ? -(direction * gap) : direction * gap, vmid, vlo + t, vhi - t};
    const SideOptionEnd keeping{b, x, run->first, run->second};
    option.source_end = move_source ? moving : keeping;
    option.target_end = move_source ? keeping : moving;
    option.cost = std::fabs(cq - vmid) + gap;
    return option;
}

// NaN costs go last, since comparing them directly would break the strict weak order std::sort
// needs. Equal costs fall back to variant and side ranks, so the result is repeatable.
bool option_less(const SideOption& a, const SideOption& b) {
    const bool an = std::isnan(a.cost);
    const bool bn = std::isnan(b.cost);
    if (an != bn) return bn;
    if (!an && a.cost != b.cost) return a.cost < b.cost;
    if (a.variant != b.variant) return a.variant < b.variant;
    if (side_rank(a.source_side) != side_rank(b.source_side))
        return side_rank(a.source_side) < side_rank(b.source_side);
    return side_rank(a.target_side) < side_rank(b.target_side);
}

}  // namespace

// The pointer leads into entries and is valid only while that vector is unchanged.
const SideScanIndex::Entry* SideScanIndex::find(std::uint32_t node_id) const {
    for (const Entry& e : entries)
        if (e.node_id == node_id) return &e;
    return nullptr;
}

SideScanIndex build_side_scan_index(const std::vector<SceneNode>& nodes, const Config& config) {
    SideScanIndex index;
    index.entries.reserve(nodes.size());
    // Each box grows on all sides by the clearance less the slack: 10 and 0.5 give 9.5.
    const double g = double(config.clearance) - config.clearance_slack;
    for (const SceneNode& node : nodes) {
        const BoxD box = to_double_box(node.box);
        index.entries.push_back({node.id, box, {box.x0 - g, box.y0 - g, box.x1 + g, box.y1 + g}});
    }
    return index;
}

std::vector<SideOption> side_variant_options(const SideScanIndex& index, const ChainPlan& plan,
                                             const Config& config) {
    std::vector<SideOption> options;
    const SideScanIndex::Entry* s = index.find(plan.source);
    const SideScanIndex::Entry* t = index.find(plan.target);
    if (s == nullptr || t == nullptr) return options;
    const int horizontal = is_horizontal_side(plan.source_side) ? 1 : 0;
    // The longest leg allowed scales with the distance between the two planned side lines, so
    // close nodes get only short detours.
    const double reach = std::fabs(box_line(t->box, plan.target_side) - box_line(s->box, plan.source_side)) *
                         config.side_l_ratio;
    for (const SideVariant variant : {SideVariant::MoveSource, SideVariant::MoveTarget})
        for (const bool low : {true, false})
            if (auto option = variant_option(variant, low, index, plan, config, horizontal, reach))
                options.push_back(*option);
    std::sort(options.begin(), options.end(), option_less);
    return options;
}

// Returns 0.0 when there is no usable range or step. A range inverted by no more than kEps counts
// as a single point.
double scan_step(double lo, double hi, double step) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step) || !(step > 0.0)) return 0.0;
    if (lo > hi + kEps) return 0.0;
    const double span = std::max(hi - lo, 0.0);
    // Widens the step to keep within the sample cap. If the cap were 101, a span of 1000 at step 5
    // would need 201 samples, so the step would become 10.
    if (span / step + 1.0 > double(kMaxScanSamples)) return span / double(kMaxScanSamples - 1);
    return step;
}

// Distance is measured to the ends of a run, even when p lies inside it. Ties keep the earlier
// run, and no runs give nullopt.
std::optional<FreeRun> nearest_run(const std::vector<FreeRun>& runs, double p) {
    std::optional<FreeRun> best;
    double best_distance = 0.0;
    for (const FreeRun& run : runs) {
        const double d = std::min(std::fabs(run.second - p), std::fabs(run.first - p));
        if (!best || d < best_distance) {
            best = run;
            best_distance = d;
        }
    }
    return best;
}

// Keeps the list sorted but does not replace: an entry with the same id is put in front of the old
// one and is then the one find_side_option returns.
void insert_side_option(SideOptionList& list, SideOption option) {
    const auto it = std::lower_bound(list.begin(), list.end(), option.chain_id,
                                     [](const SideOption& o, std::uint32_t id) { return o.chain_id < id; });
    list.insert(it, std::move(option));
}

const SideOption* find_side_option(const SideOptionList& list, std::uint32_t chain_id) {
    const auto it = std::lower_bound(list.begin(), list.end(), chain_id,
                                     [](const SideOption& o, std::uint32_t id) { return o.chain_id < id; });
    return it != list.end() && it->chain_id == chain_id ? &*it : nullptr;
}

// Both sides are overwritten, though the end that was not moved carries the side of the plan the
// option was made from.
void apply_side_options(std::vector<ChainPlan>& plans, const SideOptionList& options) {
    if (options.empty()) return;
    for (ChainPlan& plan : plans) {
        if (const SideOption* option = find_side_option(options, plan.edge)) {
            plan.source_side = option->source_side;
            plan.target_side = option->target_side;
        }
    }
}

}  // namespace lumaret::router
