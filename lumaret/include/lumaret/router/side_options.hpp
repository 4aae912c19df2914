#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "lumaret/router/chain_plans.hpp"
#include "lumaret/router/config.hpp"
#include "lumaret/router/scene.hpp"
#include "lumaret/router/segments.hpp"
#include "lumaret/router/sides.hpp"

// Side variants of a chain: one end keeps its planned side, the other moves
// to a perpendicular side, so that a route between two parallel sides
// becomes an L with a single bend.
namespace lumaret::router {

// The node boxes of a scene, in scene order, with their boxes grown by the
// attach limit.
struct SideScanIndex {
    struct Entry {
        std::uint32_t node_id = 0;
        BoxD box;
        BoxD keep_out;
    };
    std::vector<Entry> entries;

    // The first entry of the id, or null.
    const Entry* find(std::uint32_t node_id) const;
};

enum class SideVariant : std::uint8_t { MoveSource = 0, MoveTarget = 1 };

struct SideOptionEnd {
    double order_key = 0.0;
    double seat_position = 0.0;
    double span_lo = 0.0;
    double span_hi = 0.0;

    bool operator==(const SideOptionEnd&) const = default;
};

struct SideOption {
    std::uint32_t chain_id = 0;  // the edge id of the plan
    SideVariant variant = SideVariant::MoveSource;
    Side source_side = Side::Bottom;
    Side target_side = Side::Top;
    SideOptionEnd source_end;
    SideOptionEnd target_end;
    double cost = 0.0;  // length of the L

    bool operator==(const SideOption&) const = default;
};

// Ascending by chain id; one id may repeat.
using SideOptionList = std::vector<SideOption>;

using FreeRun = std::pair<double, double>;

// Scans never sample a side more often than this: a longer side is sampled
// with a proportionally larger step.
inline constexpr std::size_t kMaxScanSamples = 256;

SideScanIndex build_side_scan_index(const std::vector<SceneNode>& nodes, const Config& config);

// Every option of the plan, best first: by cost (NaN last), MoveSource
// first, then the source side and the target side ranked Bottom, Left,
// Right, Top. None for a plan whose node the index lacks.
std::vector<SideOption> side_variant_options(const SideScanIndex& index, const ChainPlan& plan,
                                             const Config& config);

// The closed runs of samples lo, lo + step, ... (at most kMaxScanSamples,
// never past hi + 1e-6) where the predicate holds; samples at most
// step + 1e-6 apart join one run. Empty for a non-finite or non-positive
// step or bound.
template <typename Predicate>
std::vector<FreeRun> scan_free_runs(Predicate&& free, double lo, double hi, double step);

// The run whose nearer end lies closest to p; the first of equals.
std::optional<FreeRun> nearest_run(const std::vector<FreeRun>& runs, double p);

void insert_side_option(SideOptionList& list, SideOption option);
// The first option of the chain, or null.
const SideOption* find_side_option(const SideOptionList& list, std::uint32_t chain_id);
// Gives every plan with an option the option's sides.
void apply_side_options(std::vector<ChainPlan>& plans, const SideOptionList& options);

// The sample step that keeps a scan of [lo, hi] within kMaxScanSamples;
// 0 when no scan should run.
double scan_step(double lo, double hi, double step);

template <typename Predicate>
std::vector<FreeRun> scan_free_runs(Predicate&& free, double lo, double hi, double step) {
    constexpr double kEps = 1e-6;
    std::vector<FreeRun> runs;
    const double used = scan_step(lo, hi, step);
    if (!(used > 0.0)) return runs;
    double x = lo;
    for (std::size_t i = 0; i < kMaxScanSamples && !(x > hi + kEps); ++i, x += used) {
        if (!free(x)) continue;
        if (!runs.empty() && x - runs.back().second <= used + kEps)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

}  // namespace lumaret::router
