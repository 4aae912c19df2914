#pragma once

#include <cstdint>

namespace diagram::layout {

// Tuning of the in-house edge router; the values are the preset's.
struct RouterTuning {
    float clearance = 20.0f;      // distance routes keep from node boxes
    float track_spacing = 12.0f;  // distance between parallel tracks
    float arrow_lead = 12.0f;     // straight run before an arrow head
    float corner_radius = 8.0f;
    std::int32_t reserved = 0;

    bool operator==(const RouterTuning&) const = default;
};

}  // namespace diagram::layout
