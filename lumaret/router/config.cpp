/*
 * Checks the router's settings and gives their keys printable names. validate_config tests each
 * field by itself and returns the keys that failed, so an empty list means that the config passed.
 * The small member functions derive distances from the raw fields.
 */
#include "lumaret/router/config.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumaret::router {

namespace {

// The order must follow the numeric values of ConfigKey, because config_key_name uses the key as
// an index.
constexpr std::array<std::string_view, 21> kKeyNames = {
    "schema_version",      "lattice_mode",       "clearance",          "attachment_tolerance",
    "orthogonality_tolerance", "proximity_range", "arrow_lead",        "corner_radius",
    "length_weight",       "bend_weight",        "track_spacing",      "channel_edge_margin",
    "clearance_slack",     "seat_corner_margin", "seat_pin_weight",    "seat_close_distance",
    "seat_scan_step",      "side_l_min_leg",     "side_l_ratio",       "overlap_distance",
    "tight_distance",
};

// A negative zero passes; NaN and infinities fail.
template <typename T>
bool at_least(T value, T least) {
    // The comparison alone would let positive infinity through. Both arguments share one type, so
    // float fields need a float limit such as 0.0f.
    return std::isfinite(value) && value >= least;
}

}  // namespace

// With a clearance of 8 and a proximity range of 12 the margin is 12.
float Config::search_margin() const { return std::max(clearance, proximity_range); }

// Widened to double before the subtraction, so the slack is not rounded to float.
double Config::attach_limit() const { return static_cast<double>(clearance) - clearance_slack; }

// Goes on after a failure, so one call reports all bad keys, in the order of the checks.
std::vector<ConfigKey> validate_config(const Config& c) {
    std::vector<ConfigKey> bad;
    auto check = [&](bool ok, ConfigKey key) {
        if (!ok) bad.push_back(key);
    };
    check(c.schema_version == kConfigSchemaVersion, ConfigKey::schema_version);
    check(c.lattice_mode <= 1, ConfigKey::lattice_mode);
    check(at_least(c.clearance, 0.0f), ConfigKey::clearance);
    check(at_least(c.attachment_tolerance, 0.0f), ConfigKey::attachment_tolerance);
    check(at_least(c.orthogonality_tolerance, 0.0f), ConfigKey::orthogonality_tolerance);
    check(at_least(c.proximity_range, 0.0f), ConfigKey::proximity_range);
    check(at_least(c.arrow_lead, 0.0f), ConfigKey::arrow_lead);
    check(at_least(c.corner_radius, 0.0f), ConfigKey::corner_radius);
    check(at_least(c.length_weight, 0.0f), ConfigKey::length_weight);
    check(at_least(c.bend_weight, 0.0f), ConfigKey::bend_weight);
    // The spacing must be truly positive, hence a small floor in place of zero.
    check(at_least(c.track_spacing, 1e-6), ConfigKey::track_spacing);
    check(at_least(c.channel_edge_margin, 0.0), ConfigKey::channel_edge_margin);
    check(at_least(c.clearance_slack, 0.0), ConfigKey::clearance_slack);
    check(at_least(c.seat_corner_margin, 0.0), ConfigKey::seat_corner_margin);
    // Zero is refused but there is no smallest allowed value, which at_least could not express.
    check(std::isfinite(c.seat_pin_weight) && c.seat_pin_weight > 0.0, ConfigKey::seat_pin_weight);
    check(at_least(c.seat_close_distance, 0.0), ConfigKey::seat_close_distance);
    check(at_least(c.seat_scan_step, 1e-6), ConfigKey::seat_scan_step);
    check(at_least(c.side_l_min_leg, 0.0), ConfigKey::side_l_min_leg);
    check(at_least(c.side_l_ratio, 0.0), ConfigKey::side_l_ratio);
    check(at_least(c.overlap_distance, 0.0), ConfigKey::overlap_distance);
    check(at_least(c.tight_distance, 0.0), ConfigKey::tight_distance);
    return bad;
}

std::string_view config_key_name(ConfigKey key) {
    const auto i = static_cast<std::size_t>(key);
    // A key outside the table gets the first name, so the array is never read past its end.
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

}  // namespace lumaret::router
