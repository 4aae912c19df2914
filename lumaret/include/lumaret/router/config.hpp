#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The tuning of the orthogonal edge router: distances in scene units, cost
// weights, steps and iteration limits.
namespace lumaret::router {

// The named configuration values, in field order.
enum class ConfigKey : std::uint8_t {
    schema_version = 0,
    lattice_mode = 1,
    clearance = 2,
    attachment_tolerance = 3,
    orthogonality_tolerance = 4,
    proximity_range = 5,
    arrow_lead = 6,
    corner_radius = 7,
    length_weight = 8,
    bend_weight = 9,
    track_spacing = 10,
    channel_edge_margin = 11,
    clearance_slack = 12,
    seat_corner_margin = 13,
    seat_pin_weight = 14,
    seat_close_distance = 15,
    seat_scan_step = 16,
    side_l_min_leg = 17,
    side_l_ratio = 18,
    overlap_distance = 19,
    tight_distance = 20,
};

inline constexpr std::uint32_t kConfigSchemaVersion = 8;

// Every value starts at its default. The unnamed values (weights, passes,
// rounds and the improvement switch) are never validated.
struct Config {
    std::uint32_t schema_version = kConfigSchemaVersion;
    std::uint8_t lattice_mode = 0;  // 1: rank structure lines instead of gap midlines
    float clearance = 20.0f;        // kept between routes and node boxes
    float attachment_tolerance = 0.5f;
    float orthogonality_tolerance = 0.5f;
    float proximity_range = 20.0f;
    float arrow_lead = 12.0f;  // straight lead before an arrow or marker
    float corner_radius = 8.0f;
    float length_weight = 1.0f;
    float bend_weight = 150.0f;
    double track_spacing = 12.0;  // between parallel routes
    double channel_edge_margin = 1.0;
    std::uint32_t crossing_weight = 1;
    std::uint32_t crowding_weight = 16;
    double clearance_slack = 0.01;
    double seat_corner_margin = 6.0;
    double seat_pin_weight = 50.0;
    std::uint32_t seat_align_passes = 12;
    std::uint32_t seat_rounds = 16;
    double seat_close_distance = 6.0;
    double seat_scan_step = 1.0;
    std::uint8_t improve_seats = 1;
    double side_l_min_leg = 12.0;
    double side_l_ratio = 1.0;
    std::uint32_t improve_rounds = 4;
    double overlap_distance = 2.0;
    double tight_distance = 6.0;

    // The larger of clearance and proximity_range.
    float search_margin() const;
    // clearance - clearance_slack, in 64-bit floats.
    double attach_limit() const;
    // FNV-1a over every field in order, each in its own type.
    std::uint64_t fingerprint() const;

    bool operator==(const Config&) const = default;
};

// The keys whose values are out of range, in ascending key order.
std::vector<ConfigKey> validate_config(const Config& config);

// Any value outside the table prints "schema_version".
std::string_view config_key_name(ConfigKey key);

}  // namespace lumaret::router
