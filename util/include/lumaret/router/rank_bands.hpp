#pragma once

#include <cstdint>

// The intervals the ranks of a layered layout occupy along the rank axis, and
// the free intervals between them: what the layout records and the edge
// router routes through.
namespace lumaret::router {

// The interval a rank occupies along the rank axis.
struct RankBand {
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    std::int32_t rank = 0;
    float lo = 0.0f;
    float hi = 0.0f;

    bool operator==(const RankBand&) const = default;
};

// The free interval between the band of after_rank and the next band.
struct RankChannel {
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    std::int32_t after_rank = 0;
    float lo = 0.0f;
    float hi = 0.0f;

    bool operator==(const RankChannel&) const = default;
};

}  // namespace lumaret::router
