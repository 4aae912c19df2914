#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lumaret/router/approach_guard.hpp"
#include "lumaret/router/lattice.hpp"
#include "lumaret/router/records.hpp"

// The cheapest route of at most four lattice cells between an edge's tips:
// a straight run, an L with one corner, or a U that goes out past both tips
// along the source's direction and comes back.
namespace lumaret::router {

struct LadderRequest {
    std::span<const Point> sources;
    std::span<const Point> targets;
    ApproachGuard guard;
};

// Kept by the caller across the edges of a run.
struct LadderStats {
    std::uint64_t candidates = 0;  // shapes evaluated, valid or not
    std::uint64_t found = 0;
    std::uint64_t u_found = 0;

    bool operator==(const LadderStats&) const = default;
};

enum class LadderReason : std::uint8_t { none = 0, no_tips = 1, tips_coincide = 2, no_shape = 3 };
enum class LadderShape : std::uint8_t { straight = 0, l = 1, u = 2 };

// Any other value prints "none".
std::string_view ladder_reason_name(LadderReason reason);
// Any other value prints "straight".
std::string_view ladder_shape_name(LadderShape shape);

// On failure every field but reason is zero.
struct LadderResult {
    std::array<LatticeCell, 4> cells{};
    std::uint8_t cell_count = 0;  // 2 straight, 3 l, 4 u
    std::uint32_t bends = 0;
    float length = 0.0f;
    bool found = false;
    LadderReason reason = LadderReason::none;

    LadderShape shape() const;

    bool operator==(const LadderResult&) const = default;
};

// Fewest bends first, then the shorter length; candidates are counted into
// the stats whether they are valid or not.
LadderResult ladder_search(const LadderGeometry& geometry, const LadderRequest& request, LadderStats& stats);

// The positions of the result's cells, without the points of straight runs.
std::vector<Point> ladder_polyline(const LadderGeometry& geometry, const LadderResult& result);

}  // namespace lumaret::router
