/*
 * Builds the workspace that seating starts from: edge order, normalized prior routes, chain plans,
 * obstacles and straight-segment windows. The plans depend on the edge order and the windows on
 * the plans, so the steps must run in that sequence. For each plan the scanner takes the overlap
 * of the two end boxes, removes what other nodes block and keeps the widest free stretch.
 */
#include <algorithm>
#include <cmath>

#include "lumaret/router/seating.hpp"

namespace lumaret::router {

namespace {

constexpr double kEps = 1e-6;

double box_line(const BoxD& box, Side side) {
    switch (side) {
    case Side::Left: return box.x0;
    case Side::Right: return box.x1;
    case Side::Top: return box.y0;
    default: return box.y1;
    }
}

// The free cross coordinates of the straight segment between a plan's two
// facing sides.
class WindowScanner {
public:
    WindowScanner(const Scene& scene, const Config& config)
        : scene_(scene), config_(config), vertical_(scene.structure ? scene.structure->vertical : true),
          attach_(config.attach_limit()) {
        // The map points into scene.nodes, so that vector must not change while the scanner lives.
        // For a repeated id the first node is kept.
        for (const SceneNode& node : scene.nodes) nodes_.emplace(node.id, &node.box);
    }

    std::optional<Span> window(const ChainPlan& plan) const {
        // Only a plan without crossings can be a single straight segment between its two nodes.
        if (!plan.crossings.empty()) return std::nullopt;
        const auto s_it = nodes_.find(plan.source);
        const auto t_it = nodes_.find(plan.target);
        if (s_it == nodes_.end() || t_it == nodes_.end()) return std::nullopt;
        const Box& s = *s_it->second;
        const Box& t = *t_it->second;
        const double m = config_.seat_corner_margin;
        // The range is the overlap of both boxes across the rank axis, shrunk by the margin at
        // each end: x spans 0..100 and 60..200 with margin 8 give 68..92.
        const double lo = double(vertical_ ? std::max(s.x0, t.x0) : std::max(s.y0, t.y0)) + m;
        const double hi = double(vertical_ ? std::min(s.x1, t.x1) : std::min(s.y1, t.y1)) - m;
        const double a = box_line(to_double_box(s), plan.source_side);
        const double b = box_line(to_double_box(t), plan.target_side);
        const double gap_lo = std::min(a, b);
        const double gap_hi = std::max(a, b);

        std::vector<BoxD> obstacles;
        for (const SceneNode& node : scene_.nodes) {
            if (node.id == plan.source || node.id == plan.target) continue;
            const BoxD box = to_double_box(node.box);
            const double c0 = vertical_ ? box.y0 : box.x0;
            const double c1 = vertical_ ? box.y1 : box.x1;
            // Keeps boxes that reach into the gap once grown by attach_. With a gap of 100..200
            // and attach_ 10, a box starting at 205 counts, while one starting at 210 merely
            // touches and is left out thanks to kEps.
            if (gap_lo < c1 + attach_ - kEps && c0 - attach_ + kEps < gap_hi) obstacles.push_back(box);
        }
        // Along the rank axis: vertical segments when ranks follow along y.
        const int axis = vertical_ ? 0 : 1;
        auto free = [&](double x) {
            for (const BoxD& box : obstacles)
                if (segment_crosses_box(axis, box, x, gap_lo, gap_hi, attach_)) return false;
            return true;
        };
        const std::vector<FreeRun> runs = scan_free_runs(free, lo, hi, config_.seat_scan_step);
        std::optional<Span> best;
        // The strict comparison keeps the earliest run when widths tie; with no runs the result
        // stays empty.
        for (const FreeRun& run : runs)
            if (!best || run.second - run.first > best->hi - best->lo) best = Span{run.first, run.second};
        return best;
    }

private:
    const Scene& scene_;
    const Config& config_;
    bool vertical_;
    double attach_;
    std::unordered_map<std::uint32_t, const Box*> nodes_;
};

}  // namespace

WindowTable scan_windows(const Scene& scene, const SeatingWorkspace& workspace, const Config& config) {
    if (workspace.plans.empty()) return {};
    const WindowScanner scanner(scene, config);
    std::vector<EdgeWindow> list;
    list.reserve(workspace.plans.size());
    // A plan without a window still gets an entry, but WindowTable::find answers nullopt both for
    // it and for an unknown edge.
    for (const ChainPlan& plan : workspace.plans) list.push_back({plan.edge, scanner.window(plan)});
    return WindowTable(std::move(list));
}

SeatingWorkspace build_seating_workspace(const Scene& scene, const Config& config,
                                         const std::vector<EdgeReport>& reports,
                                         const std::vector<EdgeRoute>& routes) {
    SeatingWorkspace w;
    // Two passes put the edges whose kind is below unseated first, and each group keeps the order
    // of the reports.
    for (const EdgeReport& r : reports)
        if (std::uint8_t(r.kind) < std::uint8_t(RouteKind::unseated)) w.edge_order.push_back(r.edge);
    for (const EdgeReport& r : reports)
        if (std::uint8_t(r.kind) >= std::uint8_t(RouteKind::unseated)) w.edge_order.push_back(r.edge);
    // If an edge has several routes, try_emplace keeps the first.
    for (const EdgeRoute& route : routes)
        w.prior_routes.try_emplace(route.edge, normalize_polyline(to_double_points(route.points)));
    ChainPlanSet planned = plan_chains(scene, w.edge_order);
    w.plans = std::move(planned.plans);
    w.unplanned = std::move(planned.refusals);
    w.obstacles = build_obstacle_set(scene);
    w.windows = scan_windows(scene, w, config);
    return w;
}

}  // namespace lumaret::router
