#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "lumaret/router/chain_plans.hpp"
#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/config.hpp"
#include "lumaret/router/obstacle_set.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/route_memo.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/separation.hpp"
#include "lumaret/router/settle_report.hpp"
#include "lumaret/router/side_options.hpp"

// Seating of chain plans: both ends of every planned edge get a position on
// their node sides, spread along each side, and the edge's route is rebuilt
// on those seats. What stays fixed between seat scans lives in the
// workspace; one scan gives a SeatingResult.
namespace lumaret::router {

struct Span {
    double lo = 0.0;
    double hi = 0.0;

    bool operator==(const Span&) const = default;
};

struct EdgeWindow {
    std::uint32_t edge = 0;
    std::optional<Span> window;

    bool operator==(const EdgeWindow&) const = default;
};

// Ascending by edge.
struct WindowTable {
    std::vector<EdgeWindow> entries;

    WindowTable() = default;
    explicit WindowTable(std::vector<EdgeWindow> list);
    // None for an edge the table lacks or that has no window.
    std::optional<Span> find(std::uint32_t edge) const;
};

// Ascending by (edge, end).
struct SeatTable {
    std::vector<SeatTableEntry> entries;

    SeatTable() = default;
    explicit SeatTable(std::vector<SeatTableEntry> list);
    // None for a key the table lacks.
    std::optional<double> position(std::uint32_t edge, SeatEnd end) const;
};

struct ChainSeat {
    std::uint32_t edge = 0;
    SeatEnd end = SeatEnd::Source;
    std::uint32_t node = 0;
    Side side = Side::Bottom;
    double order_key = 0.0;  // orders the side's seats; also the fallback position
    double preferred = 0.0;  // where the seat starts
    std::uint8_t pinned = 0;  // sits on a column of the plan
    Span option_span;
    std::uint8_t optioned = 0;  // from a forced side option

    bool operator==(const ChainSeat&) const = default;
};

struct SeatGroup {
    std::uint32_t node = 0;
    Side side = Side::Bottom;
    Span span;                        // the side's extent
    std::vector<std::uint64_t> seats;  // in side order

    bool operator==(const SeatGroup&) const = default;
};

struct SeatPair {
    std::uint64_t source_seat = 0;
    std::uint64_t target_seat = 0;

    bool operator==(const SeatPair&) const = default;
};

// Pair i holds seats 2i and 2i + 1; every seat is in exactly one group.
struct SeatLayout {
    std::vector<ChainSeat> seats;
    std::vector<SeatGroup> groups;
    std::vector<SeatPair> pairs;  // ascending by edge
    std::vector<std::optional<Span>> pair_windows;

    bool operator==(const SeatLayout&) const = default;
};

// What the passes of one seat scan remember. The separation state holds the
// window of every edge seen (an invalid span: no window), the bounds put on
// single seats and the edges whose window conflict resolution emptied.
struct SeatMemory {
    SeparationState lanes;
    std::set<std::uint32_t> windows_dropped_by_face;
    std::uint32_t seat_bounds_dropped = 0;

    bool operator==(const SeatMemory&) const = default;
};

// The window state an edge has in memory: none when it has no entry yet,
// else its window or an empty one.
std::optional<std::optional<Span>> remembered_window(const SeatMemory& memory, std::uint32_t edge);
void remember_window(SeatMemory& memory, std::uint32_t edge, const std::optional<Span>& window);
// How the memory holds a window: invalid for none.
SingleSegmentSpan window_span(const std::optional<Span>& window);
std::optional<Span> seat_bound(const SeatMemory& memory, std::uint32_t edge, SeatEnd end);

// The last two checked polylines of each edge with their verdicts, most
// recently used first.
struct RouteCheckCache {
    struct Entry {
        std::vector<PointD> points;
        std::uint8_t verdict = 0;  // 1: passed
    };
    std::unordered_map<std::uint32_t, std::vector<Entry>> entries;
};

struct SeatingWorkspace {
    std::vector<ChainPlan> plans;
    std::vector<ChainRefusal> unplanned;
    WindowTable windows;
    std::vector<std::uint32_t> edge_order;  // routed edges first
    std::unordered_map<std::uint32_t, std::vector<PointD>> prior_routes;
    ObstacleSet obstacles;  // the scene's node boxes with their grid
    RouteMemo memo;         // route builder and finisher caches
    RouteCheckCache checks;
};

struct SeatingContext {
    const Scene& scene;
    const ObstacleSet& obstacles;
    const Config& config;
    SeatingWorkspace& workspace;
    const WindowTable& windows;
    const std::vector<std::uint32_t>& edge_order;
    const std::unordered_map<std::uint32_t, std::vector<PointD>>& prior_routes;
    RouteMemo& memo;

    SeatingContext(SeatingWorkspace& w, const Scene& s, const Config& c);
};

struct SeatOutcome {
    std::uint8_t state = 0;  // 1: seated and its finished route passed the check
    std::vector<Point> polyline;

    bool operator==(const SeatOutcome&) const = default;
};

struct SeatingResult {
    SideOptionList options;
    std::vector<ChainPlan> plans;
    SeatLayout layout;
    SeatMemory memory;
    SeparationUsage conflict_moves;
    SeatTable seat_table;
    std::vector<ChainRefusal> unseatable;
    std::vector<std::uint32_t> seated;  // ascending
    std::vector<RoutePath> routes;
    std::vector<ChannelReport> lanes;
    std::int32_t lane_total = 0;
    std::vector<SegmentConflict> open_conflicts;
    std::unordered_map<std::uint32_t, SeatOutcome> outcomes;
    std::int32_t seat_passes = 0;
    std::int32_t rejected_seat_routes = 0;
};

// The straight window of every plan without columns: the widest free run
// of cross coordinates both facing sides offer, less the corner margin.
WindowTable scan_windows(const Scene& scene, const SeatingWorkspace& workspace, const Config& config);

SeatingWorkspace build_seating_workspace(const Scene& scene, const Config& config,
                                         const std::vector<EdgeReport>& reports,
                                         const std::vector<EdgeRoute>& routes);

// Plans whose node the scene lacks get no seats.
SeatLayout collect_seats(const Scene& scene, const std::vector<ChainPlan>& plans, const WindowTable& windows,
                         const SideOptionList& options);

struct Placement {
    std::vector<double> positions;
    std::uint8_t feasible = 1;
};

struct PlacementWork {
    struct Block {
        double sum = 0.0;
        double weight = 0.0;
        std::uint64_t count = 0;
    };
    std::vector<double> forward;
    std::vector<double> backward;
    std::vector<Block> blocks;
};

// Weighted least squares of the wanted positions in their order, at least
// gap apart, within the bounds; weights may be empty (all 1).
void place_ordered(const std::vector<double>& lows, const std::vector<double>& highs,
                   const std::vector<double>& weights, const std::vector<double>& wanted, PlacementWork& work,
                   Placement& placement, double gap);
void place_ordered_into(const std::vector<double>& lows, const std::vector<double>& highs,
                        const std::vector<double>& weights, const std::vector<double>& wanted, PlacementWork& work,
                        Placement& placement, double gap);

struct SeatTarget {
    std::optional<Span> window;
    double desired = 0.0;
};

struct SeatSolver {
    const SeatLayout& layout;
    SeatMemory& memory;
    const Config& config;
    std::vector<SeatTarget> targets;
    std::vector<double> positions;
    std::vector<std::int64_t> group_of;
    std::vector<std::uint8_t> dirty;  // per group: 1 when it must be placed again
    std::vector<double> lows, highs, wanted, weights;
    PlacementWork work;
    Placement placement;

    SeatSolver(const SeatLayout& l, SeatMemory& m, const Config& c);

    void mark_dirty(std::uint64_t seat);
    // One sweep over the dirty groups; false when it relaxed a constraint
    // of a side that could not hold its seats.
    bool settle();
};

SeatTable solve_seats(const SeatLayout& layout, SeatMemory& memory, const Config& config);

// Loops driven by configuration values stop at these counts whatever the
// values ask.
inline constexpr std::uint32_t kMaxSeatRounds = 64;
inline constexpr std::uint32_t kMaxAlignPasses = 64;

// Seats the result's plans, builds their routes on the seats, finishes every
// route of the edge order and lists the close lanes left.
void seating_pass(const SeatingContext& context, SeatingResult& result);

// Seats every plan of the workspace, with the forced options taken over,
// resolving close lanes between passes; each edge keeps its finished route
// when it passes the route check, else its route from before.
SeatingResult seat_chains(const SeatingContext& context, SideOptionList options);

// 1 when the route passes the route check; each edge's last two polylines
// are remembered.
std::uint8_t check_route_cached(RouteCheckCache& cache, const RoutePath& route, const Scene& scene,
                                const ObstacleSet& obstacles, const Config& config);

}  // namespace lumaret::router
