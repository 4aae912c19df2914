#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "lumaret/router/chain_plans.hpp"
#include "lumaret/router/channel_tracks.hpp"
#include "lumaret/router/config.hpp"
#include "lumaret/router/obstacle_set.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/settle_report.hpp"
#include "lumaret/router/side_options.hpp"

// Chain routes: each chain plan shaped into an orthogonal ladder (or an L
// where the edge has a side variant) between its two seats, refused when it
// comes too close to another node or leaves no room for the source marker.
namespace lumaret::router {

// The seat of an edge end in a seat table ascending by (edge, end); none
// when the table lacks it.
std::optional<double> seat_of(const std::vector<SeatTableEntry>& seats, std::uint32_t edge, SeatEnd end);

struct ChainRoute {
    std::vector<PointD> points;  // kept also when failed
    ChainFailure reason = ChainFailure::none;
    bool failed = false;

    bool operator==(const ChainRoute&) const = default;
};

struct ChainRouteSet {
    std::vector<RoutePath> routes;        // plans whose route did not fail, in plan order
    std::vector<ChainRefusal> refusals;   // the others

    bool operator==(const ChainRouteSet&) const = default;
};

// What shapes a chain route besides its plan.
struct ChainRouteKey {
    std::uint8_t variant_flag = 0;
    bool has_variant = false;
    Side source_side = Side::Left;
    Side target_side = Side::Left;
    double source_seat = 0.0;
    double target_seat = 0.0;

    // Seats bit for bit; the flag only with a variant.
    bool operator==(const ChainRouteKey& other) const;
};

// The two most recently used shaped routes per edge, failed ones included.
struct ChainRouteCache {
    struct Entry {
        ChainRouteKey key;
        ChainRoute route;
    };
    std::unordered_map<std::uint32_t, std::vector<Entry>> entries;

    // A hit moves its entry to the front; the answer stays valid until the
    // next store for the edge.
    const ChainRoute* find(std::uint32_t edge, const ChainRouteKey& key);
    const ChainRoute& store(std::uint32_t edge, ChainRoute route, const ChainRouteKey& key);
    std::vector<Entry>& slot(std::uint32_t edge);
};

// Node boxes by id, the first node of an id winning, built on first use.
struct NodeBoxMap {
    std::unordered_map<std::uint32_t, Box> boxes;
    bool built = false;
};

struct ChainShapeContext {
    NodeBoxMap& node_boxes;
    const Scene& scene;
    const ChainPlan& plan;
    const SideOption* variant = nullptr;  // a forced option of the plan's edge
    const std::vector<SeatTableEntry>& seats;
    const ObstacleSet& obstacles;
    const Config& config;
};

ChainRoute shape_chain_route(ChainShapeContext& context);
// Routes are built into the point storage of spare's routes while it has
// any, taken from its back.
ChainRouteSet route_chains(const Scene& scene, const ObstacleSet& obstacles, const std::vector<ChainPlan>& plans,
                           const std::vector<SeatTableEntry>& seats, const SideOptionList& options,
                           const Config& config, ChainRouteCache* cache, std::vector<RoutePath>* spare = nullptr);
// The route from spare's back with the points copied in, or a new one.
RoutePath reuse_route(std::vector<RoutePath>* spare, std::uint32_t edge, const std::vector<PointD>& points);

// Segments passing within the margin of a node box other than the source's
// (first segment) and the target's (last segment).
std::uint32_t count_route_intrusions(const std::vector<PointD>& points, const Scene& scene,
                                     const ObstacleSet& obstacles, std::uint32_t source, std::uint32_t target,
                                     double margin);
// The larger extent of the first segment; 0 with fewer than two points.
double first_leg_length(const std::vector<PointD>& points);

}  // namespace lumaret::router
