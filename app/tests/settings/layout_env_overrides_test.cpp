/*
 * Pins how environment variables override layout settings and which of those overrides are noted.
 * The ELK address is worked out from a server URL, a bundled port and the configured address, then
 * written into the caller's string. Spacings and label spreading are read into their records, and
 * unusable text leaves the old value in place. An override is noted with its prior and new value
 * when it really changes something, which later allows the prior value to be saved.
 */
#include "app/settings/layout_env_overrides.hpp"

#include <gtest/gtest.h>

#include "app/settings/app_settings.hpp"
#include "tests/support/scoped_env.hpp"

namespace {

using app::testing::ScopedEnv;

TEST(ResolveElkUrl, OnlyTheDefaultUrlTurnsToTheBundledServer) {
    struct Case {
        const char* current;
        const char* server_url;  // nullptr: unset
        const char* port;        // nullptr: unset
        std::optional<std::string> want;
    };
    // The port is read as a number and written back, so "00080" ends up as port 80. Accepted
    // values run from 1 to 65535; 0, 65536, a sign, a space on either side and a number too long
    // for an integer are refused. An empty server URL counts as unset, while a filled one
    // suppresses the bundled address.
    const Case cases[] = {
        {"http://127.0.0.1:7777", nullptr, "41234", "http://127.0.0.1:41234"},
        {"http://127.0.0.1:7777", "", "00080", "http://127.0.0.1:80"},
        {"http://127.0.0.1:7777", nullptr, "65535", "http://127.0.0.1:65535"},
        {"http://127.0.0.1:7777", "http://elsewhere:1", "41234", std::nullopt},
        {"http://127.0.0.1:7777/", nullptr, "41234", std::nullopt},
        {"http://localhost:7777", nullptr, "41234", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, nullptr, std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "0", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "65536", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "70000", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "+80", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, " 80", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "80 ", std::nullopt},
        {"http://127.0.0.1:7777", nullptr, "99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        // Both variables are set or cleared in each row, so values from the shell that runs the
        // tests cannot decide the outcome.
        env.set("ELK_SERVER_URL", c.server_url);
        env.set("KORVANE_BUNDLED_ELK_PORT", c.port);
        EXPECT_EQ(app::resolve_elk_url(c.current), c.want) << c.current << " port " << (c.port ? c.port : "unset");
    }
}

TEST(ReadElkUrlEnv, WhichAddressWinsAndWhatIsNoted) {
    struct Case {
        const char* configured;
        const char* server_url;
        const char* port;
        const char* want_url;
        bool noted;
    };
    const Case cases[] = {
        // The outside server is taken verbatim, even when the client will refuse it.
        {"http://127.0.0.1:7777", "https://remote:9", "41234", "https://remote:9", true},
        {"http://127.0.0.1:7777", "", "41234", "http://127.0.0.1:41234", true},
        {"http://127.0.0.1:7777", nullptr, nullptr, "http://127.0.0.1:7777", false},
        {"http://mine:1", nullptr, "41234", "http://mine:1", false},
        // The same address as before is set but not noted.
        {"http://mine:1", "http://mine:1", nullptr, "http://mine:1", false},
    };
    for (const Case& c : cases) {
        ScopedEnv env;
        env.set("ELK_SERVER_URL", c.server_url);
        env.set("KORVANE_BUNDLED_ELK_PORT", c.port);
        // The string is both input and output: it goes in as the configured address and comes back
        // as the one in force.
        std::string url = c.configured;
        app::LayoutEnvOverrides overrides;
        app::read_elk_url_env(url, overrides);
        SCOPED_TRACE(c.want_url);
        EXPECT_EQ(url, c.want_url);
        // This has to be an ASSERT, since the checks below dereference the optional.
        ASSERT_EQ(overrides.elk_url.has_value(), c.noted);
        if (c.noted) {
            EXPECT_EQ(overrides.elk_url->prior_value, c.configured);
            EXPECT_EQ(overrides.elk_url->override_value, c.want_url);
        }
        // Reading the address must leave the label overrides alone, although they share the same
        // record.
        EXPECT_FALSE(overrides.label_enabled || overrides.label_padding_px || overrides.label_max_iterations ||
                     overrides.label_convergence_px);
    }
}

}  // namespace

namespace {

TEST(LayoutTuningEnv, SetsTheSpacingAndTheLabelSpreading) {
    struct Case {
        const char* name;
        const char* variable;
        const char* value;
        // A pointer to member lets a single loop check a different field in each row.
        float app::LayoutSettings::*spacing;  // null: not a spacing
        float want;
    };
    // Whole and fractional numbers are taken, and so is 0. Text, a number with a unit, a negative
    // number, infinity and an empty string are refused, which leaves the defaults of 35 for node
    // spacing and 42 for layer spacing.
    const Case cases[] = {
        {"node spacing", "LAYOUT_NODE_SPACING", "50", &app::LayoutSettings::node_spacing, 50.0f},
        {"layer spacing", "LAYOUT_LAYER_SPACING", "12.5", &app::LayoutSettings::layer_spacing, 12.5f},
        {"label pad", "LAYOUT_EDGE_LABEL_PAD", "0", &app::LayoutSettings::edge_label_pad, 0.0f},
        {"edge-node spacing", "LAYOUT_EDGE_NODE_SPACING", "30", &app::LayoutSettings::edge_node_spacing, 30.0f},
        {"subgraph margin", "LAYOUT_SUBGRAPH_MARGIN", "16", &app::LayoutSettings::subgraph_margin, 16.0f},
        {"not a number", "LAYOUT_NODE_SPACING", "wide", &app::LayoutSettings::node_spacing, 35.0f},
        {"trailing text", "LAYOUT_NODE_SPACING", "50px", &app::LayoutSettings::node_spacing, 35.0f},
        {"negative", "LAYOUT_NODE_SPACING", "-5", &app::LayoutSettings::node_spacing, 35.0f},
        {"not finite", "LAYOUT_LAYER_SPACING", "inf", &app::LayoutSettings::layer_spacing, 42.0f},
        {"empty", "LAYOUT_LAYER_SPACING", "", &app::LayoutSettings::layer_spacing, 42.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv env;
        // All five spacing variables are cleared before the row sets its own, so a value from the
        // surrounding environment cannot slip in.
        for (const char* name : {"LAYOUT_LAYER_SPACING", "LAYOUT_NODE_SPACING", "LAYOUT_EDGE_LABEL_PAD",
                                 "LAYOUT_EDGE_NODE_SPACING", "LAYOUT_SUBGRAPH_MARGIN"}) {
            env.set(name, nullptr);
        }
        env.set(c.variable, c.value);
        app::LayoutSettings layout;
        app::LabelPlacementSettings labels;
        app::LayoutEnvOverrides overrides;
        app::read_layout_tuning_env(layout, labels, overrides);
        EXPECT_EQ(layout.*c.spacing, c.want);
        // Spacing variables must not spill over into the label record filled by the same call.
        EXPECT_EQ(labels, app::LabelPlacementSettings{});
    }
}

// A note is made by comparing with the value held before: padding goes from 4 to 6 and is noted
// with prior value 4, while 8 iterations equal the default and leave no note.
TEST(LayoutTuningEnv, LabelSpreadingFromTheEnvironmentIsNoted) {
    ScopedEnv env;
    env.set("LABEL_SPREAD_ENABLED", "false");
    env.set("LABEL_SPREAD_PADDING_PX", "6");
    env.set("LABEL_SPREAD_MAX_ITERATIONS", "8");  // the value it holds: not noted
    env.set("LABEL_SPREAD_CONVERGENCE_PX", "2.5");
    app::LayoutSettings layout;
    app::LabelPlacementSettings labels;
    app::LayoutEnvOverrides overrides;
    app::read_layout_tuning_env(layout, labels, overrides);
    EXPECT_FALSE(labels.enabled);
    EXPECT_EQ(labels.padding_px, 6.0f);
    EXPECT_EQ(labels.max_iterations, 8);
    EXPECT_EQ(labels.convergence_threshold_px, 2.5f);
    ASSERT_TRUE(overrides.label_enabled);
    // Checks the stored prior value, which is true, and not merely that an override is present;
    // the line above covers presence.
    EXPECT_TRUE(overrides.label_enabled->prior_value);
    ASSERT_TRUE(overrides.label_padding_px);
    EXPECT_EQ(overrides.label_padding_px->prior_value, 4.0f);
    EXPECT_FALSE(overrides.label_max_iterations);
    EXPECT_TRUE(overrides.label_convergence_px);

    // The second pass uses fresh records and refused text: "maybe" is not a boolean and 2.5 is not
    // a whole number of iterations. Nothing may change and nothing may be noted.
    env.set("LABEL_SPREAD_ENABLED", "maybe");
    env.set("LABEL_SPREAD_MAX_ITERATIONS", "2.5");
    app::LabelPlacementSettings unchanged;
    app::LayoutEnvOverrides none;
    // Padding and convergence still hold valid values from the first pass, which would change the
    // fresh record if they were not cleared.
    env.set("LABEL_SPREAD_PADDING_PX", nullptr);
    env.set("LABEL_SPREAD_CONVERGENCE_PX", nullptr);
    app::read_layout_tuning_env(layout, unchanged, none);
    EXPECT_EQ(unchanged, app::LabelPlacementSettings{});
    EXPECT_FALSE(none.label_enabled || none.label_max_iterations);
}

}  // namespace
