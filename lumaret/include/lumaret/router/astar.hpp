#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lumaret/router/approach_guard.hpp"
#include "lumaret/router/lattice.hpp"
#include "lumaret/router/scene.hpp"

// The cheapest orthogonal route over a search space from an edge's source
// tip to its target tip: length and bends weighed, under an expansion budget.
namespace lumaret::router {

enum class FailureReason : std::uint8_t { none = 0, no_tips = 1, tips_coincide = 2, no_route = 3, cap_reached = 4 };

// Any other value prints "none".
std::string_view failure_reason_name(FailureReason reason);

struct SearchRequest {
    std::span<const Point> sources;
    std::span<const Point> targets;
    ApproachGuard guard;
    float length_weight = 1.0f;
    float bend_weight = 150.0f;
    float soft_bend_cost = 131.25f;  // a turn right at the start, or into the target across its axis
    // The most expansions; 0 stands for the space's state count (three a node).
    std::uint64_t budget = 0;
};

struct SearchResult {
    std::vector<Point> path;  // empty on failure
    FailureReason reason = FailureReason::none;
    std::uint64_t expansions = 0;
};

// The goal box and the segment a route arrives on.
struct GoalRecord {
    Point min_corner;
    Point max_corner;
    Point target_dir;
    std::array<float, 2> x_range{};
    std::array<float, 2> y_range{};
};

// The segment runs along the box's longer extent (along x when square).
GoalRecord make_goal(Point a, Point b, Point target_dir);

// Manhattan distance from p to the box spanned by the two corners.
float box_distance(Point p, Point a, Point b);

// A lower estimate of the bends still needed to reach the goal, cached by
// the point's position class relative to the goal.
class GoalEstimator {
public:
    static constexpr std::size_t kKeys = 1536;

    void reset(const GoalRecord& goal);
    const GoalRecord& goal() const { return goal_; }
    // class_ is the axis the route arrived at the point along: 0 none, 1 x, 2 y.
    float estimate(std::uint8_t class_, Point p);

private:
    GoalRecord goal_;
    std::array<float, kKeys> cache_{};
    std::array<std::uint32_t, kKeys> stamps_{};
    std::uint32_t generation_ = 0;
};

// Uncached bend estimate.
float bend_estimate(const GoalRecord& goal, std::uint8_t class_, Point p);

struct OpenEntry {
    float f = 0.0f;
    float g = 0.0f;
    std::uint32_t state = 0;
};

// Kept across the searches of one pass; generation stamps stand for clearing.
struct SearchState {
    float g = 0.0f;
    std::int32_t came_from = 0;
    std::uint32_t stamp = 0;  // the state is reached in the search of this generation
};

struct SearchScratch {
    std::vector<SearchState> states;  // three per node, side by side: one cache line per visit
    std::uint32_t generation = 0;
    std::vector<std::uint32_t> target_nodes;
    std::vector<OpenEntry> open_list;  // binary heap: least f, then least state, on top
    GoalEstimator estimator;
};

SearchResult astar_search(const SearchSpace& space, const SearchRequest& request, SearchScratch& scratch);

}  // namespace lumaret::router
