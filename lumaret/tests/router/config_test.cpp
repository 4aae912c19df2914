/*
 * Pins the router's default configuration, the check of its values, the names of its keys and two
 * distances worked out from its fields. Most limits are held by one table, where a row changes a
 * Config and names the keys that validation must report. Rows with an empty list mark values that
 * must be accepted.
 */
#include "lumaret/router/config.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using namespace lumaret::router;

// Float fields take these through a cast, which keeps NaN as NaN and infinity as infinity.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RouterConfig, DefaultsValidate) {
    const Config c;
    EXPECT_TRUE(validate_config(c).empty());
    EXPECT_EQ(c.schema_version, 8u);
    EXPECT_FLOAT_EQ(c.search_margin(), 20.0f);
    EXPECT_DOUBLE_EQ(c.attach_limit(), 20.0 - 0.01);
}

TEST(RouterConfig, EachKeyFailsOnItsOwn) {
    struct Case {
        const char* what;
        std::function<void(Config&)> set;
        std::vector<ConfigKey> issues;
    };
    using K = ConfigKey;
    // The rows fix where the ranges begin: 0 passes as a close distance but not as a pin weight or
    // scan step. A track spacing of 1e-6 passes and 1e-7 does not, so its lower limit lies between
    // them.
    const std::vector<Case> cases = {
        {"schema 4", [](Config& c) { c.schema_version = 4; }, {K::schema_version}},
        {"lattice mode 2", [](Config& c) { c.lattice_mode = 2; }, {K::lattice_mode}},
        {"lattice mode 1", [](Config& c) { c.lattice_mode = 1; }, {}},
        {"clearance NaN", [](Config& c) { c.clearance = static_cast<float>(kNaN); }, {K::clearance}},
        {"clearance -0", [](Config& c) { c.clearance = -0.0f; }, {}},
        {"clearance negative", [](Config& c) { c.clearance = -1.0f; }, {K::clearance}},
        {"bend weight infinite", [](Config& c) { c.bend_weight = static_cast<float>(kInf); }, {K::bend_weight}},
        {"orthogonality negative", [](Config& c) { c.orthogonality_tolerance = -0.5f; }, {K::orthogonality_tolerance}},
        {"track spacing 1e-7", [](Config& c) { c.track_spacing = 1e-7; }, {K::track_spacing}},
        {"track spacing 1e-6", [](Config& c) { c.track_spacing = 1e-6; }, {}},
        {"channel margin NaN", [](Config& c) { c.channel_edge_margin = kNaN; }, {K::channel_edge_margin}},
        {"slack negative", [](Config& c) { c.clearance_slack = -0.01; }, {K::clearance_slack}},
        {"corner margin inf", [](Config& c) { c.seat_corner_margin = kInf; }, {K::seat_corner_margin}},
        {"pin weight 0", [](Config& c) { c.seat_pin_weight = 0.0; }, {K::seat_pin_weight}},
        {"close distance 0", [](Config& c) { c.seat_close_distance = 0.0; }, {}},
        {"scan step 0", [](Config& c) { c.seat_scan_step = 0.0; }, {K::seat_scan_step}},
        {"min leg NaN", [](Config& c) { c.side_l_min_leg = kNaN; }, {K::side_l_min_leg}},
        {"ratio negative", [](Config& c) { c.side_l_ratio = -1.0; }, {K::side_l_ratio}},
        {"overlap inf", [](Config& c) { c.overlap_distance = kInf; }, {K::overlap_distance}},
        {"tight negative", [](Config& c) { c.tight_distance = -6.0; }, {K::tight_distance}},
        {"unnamed values are never checked",
         [](Config& c) {
             c.crossing_weight = 0;
             c.seat_rounds = 0;
             c.improve_seats = 7;
             c.improve_rounds = 1000000;
         },
         {}},
        {"several, in key order",
         [](Config& c) {
             // Assigned in reverse, so a list built in order of assignment would not match the
             // expected one.
             c.tight_distance = -1;
             c.lattice_mode = 9;
             c.schema_version = 4;
         },
         {K::schema_version, K::lattice_mode, K::tight_distance}},
    };
    for (const Case& c : cases) {
        // A fresh Config for each row keeps one row's bad value from showing up in the next.
        Config config;
        c.set(config);
        // Whole lists are compared, so an extra, repeated or misplaced key fails as surely as a
        // missing one.
        EXPECT_EQ(validate_config(config), c.issues) << c.what;
    }
}

TEST(RouterConfig, KeyNames) {
    EXPECT_EQ(config_key_name(ConfigKey::schema_version), "schema_version");
    EXPECT_EQ(config_key_name(ConfigKey::track_spacing), "track_spacing");
    EXPECT_EQ(config_key_name(ConfigKey::seat_scan_step), "seat_scan_step");
    EXPECT_EQ(config_key_name(ConfigKey::tight_distance), "tight_distance");
    // Both 21 and 255 come back as schema_version, so that name alone does not prove which key was
    // passed.
    EXPECT_EQ(config_key_name(static_cast<ConfigKey>(21)), "schema_version");
    EXPECT_EQ(config_key_name(static_cast<ConfigKey>(255)), "schema_version");
}

TEST(RouterConfig, SearchMarginIsTheLargerDistance) {
    Config c;
    c.clearance = 8;
    c.proximity_range = 30;
    EXPECT_FLOAT_EQ(c.search_margin(), 30.0f);
    c.clearance = 0.1f;
    // With no slack the subtraction changes nothing, so the exact comparison sees only the
    // widening: 0.1f as a double is about 0.1000000015, not 0.1.
    c.clearance_slack = 0.0;
    EXPECT_EQ(c.attach_limit(), static_cast<double>(0.1f));  // widened before subtracting
}

}  // namespace
