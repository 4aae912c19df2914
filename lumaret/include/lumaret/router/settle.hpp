#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "lumaret/router/config.hpp"
#include "lumaret/router/records.hpp"
#include "lumaret/router/route_evaluation.hpp"
#include "lumaret/router/seating.hpp"
#include "lumaret/router/settle_report.hpp"
#include "lumaret/router/trace.hpp"

// The settling pass of a full request: every edge planned through the
// ranks, its ends seated and spread along their sides, sides improved by
// side variants, and the routes replaced by the seated ones.
namespace lumaret::router {

struct VariantCandidate {
    std::uint32_t edge_id = 0;
    std::vector<SideOption> options;  // best first
    std::uint8_t done = 0;
};

// The sweeps never run more often than this, whatever the configuration asks.
inline constexpr std::uint32_t kMaxImproveRounds = 16;

struct VariantSweepOutcome {
    SeatingResult seating;
    VariantSweepReport report;
};

// Tries the side variants of every seated edge on a route longer than an L,
// keeping a variant when the edge ends on a clean L and no count worsens.
VariantSweepOutcome run_variant_sweeps(const SeatingContext& context, SeatingResult current);

// Replaces the outcome's routes by the settled ones and fills the settling
// fields of its reports; never throws on a bad scene.
SettleReport settle_routes(const Scene& scene, const Config& config, RouteOutcome& outcome, RouteTrace& trace);

}  // namespace lumaret::router
