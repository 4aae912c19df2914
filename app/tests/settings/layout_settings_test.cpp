/*
 * Checks that five spacings are copied between the application's layout settings and the layout
 * engine's configuration in both directions. Fields that just one of the two records holds must
 * come through each copy untouched.
 */
#include "app/settings/layout_settings.hpp"

#include "diagram/layout/layout_config.hpp"

namespace {

// The defaults of both records agree, so copying them changes nothing.
TEST(LayoutSettingsCopy, DefaultsAgreeAndCopiesGoBothWays) {
    const app::LayoutSettings defaults;
    diagram::layout::LayoutConfig config;
    diagram::layout::copy_layout_settings(config, defaults);
    // An untouched configuration is the yardstick: after the defaults are copied over it, the
    // other one must still match in the five spacings.
    const diagram::layout::LayoutConfig fresh;
    EXPECT_EQ(config.layer_spacing, fresh.layer_spacing);
    EXPECT_EQ(config.node_spacing, fresh.node_spacing);
    EXPECT_EQ(config.edge_label_pad, fresh.edge_label_pad);
    EXPECT_EQ(config.edge_node_spacing, fresh.edge_node_spacing);
    EXPECT_EQ(config.subgraph_margin, fresh.subgraph_margin);

    // The five values all differ, so two fields swapped in the copy would show up.
    app::LayoutSettings tuned;
    tuned.layer_spacing = 60;
    tuned.node_spacing = 10;
    tuned.edge_label_pad = 3;
    tuned.edge_node_spacing = 7;
    tuned.subgraph_margin = 12;
    diagram::layout::copy_layout_settings(config, tuned);
    EXPECT_EQ(config.layer_spacing, 60);
    EXPECT_EQ(config.node_spacing, 10);
    EXPECT_EQ(config.edge_label_pad, 3);
    EXPECT_EQ(config.edge_node_spacing, 7);
    EXPECT_EQ(config.subgraph_margin, 12);
    EXPECT_EQ(config.margin, fresh.margin);  // what the settings do not hold stays
    EXPECT_EQ(config.loop_size, fresh.loop_size);

    app::LayoutSettings back;
    // The timeout has no part in the copy back. The odd value 1234 shows that it is kept and not
    // reset to its default.
    back.elk_timeout_ms = 1234;
    diagram::layout::read_layout_settings(back, config);
    EXPECT_EQ(back.layer_spacing, 60);
    EXPECT_EQ(back.node_spacing, 10);
    EXPECT_EQ(back.edge_label_pad, 3);
    EXPECT_EQ(back.edge_node_spacing, 7);
    EXPECT_EQ(back.subgraph_margin, 12);
    EXPECT_EQ(back.elk_timeout_ms, 1234);
}

}  // namespace
