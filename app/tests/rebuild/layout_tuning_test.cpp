/*
 * Checks how settings become layout parameters and how the export actions report. Environment
 * values are read into the settings first, and apply_layout_tuning_settings then carries the
 * settings into the base configuration, so a change has no effect there until it is applied again.
 * The export cases run a hook installed on the AppState and look at the status text afterwards.
 */
#include "app/rebuild/layout_tuning.hpp"

#include <gtest/gtest.h>

#include "app/settings/layout_env_overrides.hpp"
#include "tests/support/scoped_env.hpp"

namespace app {
namespace {

TEST(LayoutTuning, TheSnapGridFollowsTheSwitch) {
    struct Case {
        bool snap;
        float cell;
        float want;
    };
    // A step of 0 stands for no snapping. The cell size counts only when the switch is on and the
    // size is positive, so -4 gives 0 rather than a negative step.
    const Case cases[] = {{true, 20.0f, 20.0f}, {false, 20.0f, 0.0f}, {true, 0.0f, 0.0f}, {true, -4.0f, 0.0f}};
    for (const Case& c : cases) {
        AppState app;
        app.settings.canvas.snap_enabled = c.snap;
        app.settings.canvas.grid_cell_size = c.cell;
        EXPECT_EQ(effective_snap_grid(app), c.want) << c.snap << " " << c.cell;
    }
}

TEST(LayoutTuning, TheEnvironmentReachesTheBaseConfiguration) {
    testing::ScopedEnv env;
    env.set("LAYOUT_NODE_SPACING", "50");
    // Given no value, so that one already set in the shell cannot disturb the 42 expected below.
    env.set("LAYOUT_LAYER_SPACING", nullptr);
    AppState app;
    LayoutEnvOverrides overrides;
    read_layout_tuning_env(app.settings.layout, app.settings.label_placement, overrides);
    // Set after the environment has been read, which could otherwise write over it.
    app.settings.label_placement.max_iterations = 3;
    apply_layout_tuning_settings(app);
    EXPECT_EQ(app.base_layout_config.node_spacing, 50.0f);
    EXPECT_EQ(app.base_layout_config.layer_spacing, 42.0f);
    EXPECT_EQ(app.base_layout_config.grid_snap, 20.0f);
    EXPECT_EQ(app.base_label_placement.max_iterations, 3);

    // Switching snapping off changes the grid step only.
    const diagram::layout::LayoutConfig before = app.base_layout_config;
    app.settings.canvas.snap_enabled = false;
    apply_layout_tuning_settings(app);
    EXPECT_EQ(app.base_layout_config.grid_snap, 0.0f);
    EXPECT_EQ(app.base_layout_config.node_spacing, before.node_spacing);
    EXPECT_EQ(app.base_layout_config.layer_spacing, before.layer_spacing);
    EXPECT_EQ(app.base_layout_config.edge_label_pad, before.edge_label_pad);
    EXPECT_EQ(app.base_layout_config.edge_node_spacing, before.edge_node_spacing);
    EXPECT_EQ(app.base_layout_config.subgraph_margin, before.subgraph_margin);
}

TEST(LayoutTuning, ExportActionsReportInTheStatusText) {
    struct Case {
        const char* name;
        DiagramState state;
        bool installed;
        const char* message;
        const char* want;
    };
    // "before" is the text put in place ahead of each run, so expecting it means the action left
    // the status alone.
    const Case cases[] = {
        {"no diagram", std::monostate{}, true, "written", "Nothing to export"},
        {"no export", FlowchartFamilyState{}, false, "", "before"},
        {"a message", GanttState{}, true, "Saved out.svg", "Saved out.svg"},
        {"an empty message", FlowchartFamilyState{}, true, "", "before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool png : {true, false}) {
            AppState app;
            app.diagram_state = c.state;
            app.document_ui.status_text->set("before");
            int runs = 0;
            if (c.installed) {
                // Counts its runs through a reference to the local counter but owns its copy of
                // the message.
                auto hook = [&runs, message = std::string(c.message)] {
                    ++runs;
                    return ExportHookResult{true, message};
                };
                (png ? app.export_png : app.export_svg) = hook;
            }
            png ? run_png_export_action(app) : run_svg_export_action(app);
            EXPECT_EQ(app.document_ui.status_text->peek(), c.want);
            // The first case has a hook installed and still expects no run, because there is no
            // diagram to export.
            EXPECT_EQ(runs, c.installed && !std::holds_alternative<std::monostate>(c.state) ? 1 : 0);
        }
    }
}

}  // namespace
}  // namespace app
