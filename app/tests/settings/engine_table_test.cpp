/*
 * Checks how a layout engine chosen for a diagram kind becomes the one in force: an engine the
 * kind accepts is kept, another gives way to that kind's default. Each row goes through both the
 * single-kind function and the whole-table function, so the two have to agree. A last test runs
 * the default settings through the same check.
 */
#include "app/settings/engine_table.hpp"

#include <gtest/gtest.h>

namespace app {
namespace {

using diagram::DiagramType;
using layout::LayoutEngineKind;

TEST(EffectiveEngine, KeepsAnAllowedEngineAndReplacesTheRestByTheKindsDefault) {
    struct Case {
        DiagramType kind;
        LayoutEngineKind chosen;
        LayoutEngineKind want;
    };
    // The fallback depends on the kind: grid_band stays for C4Container, but turns into
    // dagre_self_route for Flowchart and into graphviz for PlantumlClass.
    const Case cases[] = {
        {DiagramType::Flowchart, LayoutEngineKind::elk_force, LayoutEngineKind::elk_force},
        {DiagramType::Flowchart, LayoutEngineKind::grid_band, LayoutEngineKind::dagre_self_route},
        {DiagramType::Flowchart, LayoutEngineKind::activity_tile, LayoutEngineKind::dagre_self_route},
        {DiagramType::C4Container, LayoutEngineKind::grid_band, LayoutEngineKind::grid_band},
        {DiagramType::C4Container, LayoutEngineKind::graphviz, LayoutEngineKind::dagre_self_route},
        {DiagramType::PlantumlC4Dynamic, LayoutEngineKind::elk_stress, LayoutEngineKind::dagre_self_route},
        {DiagramType::PlantumlActivity, LayoutEngineKind::activity_tile, LayoutEngineKind::activity_tile},
        {DiagramType::PlantumlClass, LayoutEngineKind::grid_band, LayoutEngineKind::graphviz},
        // Self-routing goes wherever dagre does, and so does a code past the table.
        {DiagramType::Sequence, LayoutEngineKind::dagre_self_route, LayoutEngineKind::dagre_self_route},
        {DiagramType::C4Context, static_cast<LayoutEngineKind>(42), static_cast<LayoutEngineKind>(42)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", engine " << int(c.chosen));
        EngineTable engines{};
        // The kind's numeric value is its index in the table. The other entries stay
        // value-initialized, and the checks below read just this one.
        engines[static_cast<std::size_t>(c.kind)] = c.chosen;
        EXPECT_EQ(effective_engine_for_kind(engines, c.kind), c.want);
        EXPECT_EQ(effective_engine_table(engines)[static_cast<std::size_t>(c.kind)], c.want);
    }
}

// A new settings record's engines, each kind's default, pass unchanged.
TEST(EffectiveEngine, TheDefaultSettingsPassTheCheck) {
    const LayoutSettings settings;
    EXPECT_EQ(effective_engine_table(settings.engine_by_type), settings.engine_by_type);
}

}  // namespace
}  // namespace app
