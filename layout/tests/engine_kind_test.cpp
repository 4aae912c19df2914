/*
 * Pins the table of layout engines: its order, ids, names and capability flags, and the lookups by
 * kind and by id. The value of a kind is also the index of its row, so enum and table have to
 * change together. Lookups by a kind outside the table answer with the first row's id and name and
 * with false flags, whereas parsing an unknown id gives no value.
 */
#include "layout/engine_kind.hpp"

#include <gtest/gtest.h>

namespace {

using layout::LayoutEngineKind;

TEST(EngineKind, TableRowsRoundTripThroughTheirIds) {
    const auto table = layout::engine_descriptors();
    // Ten rows make 0 to 9 the valid kinds; the 10 and -1 in the next test lie just outside.
    ASSERT_EQ(table.size(), 10u);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const auto kind = static_cast<LayoutEngineKind>(i);
        EXPECT_EQ(table[i].kind, kind);
        EXPECT_EQ(layout::parse_engine_kind(layout::engine_id(kind)), kind) << table[i].id;
    }
}

TEST(EngineKind, DescriptorsOfEveryKind) {
    struct Row {
        LayoutEngineKind kind;
        const char* id;
        const char* algorithm;
        const char* display;
        bool elk, selectable, graphviz;
    };
    const Row rows[] = {
        {LayoutEngineKind::dagre, "dagre", "", "Dagre + libavoid", false, true, false},
        {LayoutEngineKind::grid_band, "grid-band", "", "Grid-band", false, true, false},
        {LayoutEngineKind::elk_layered, "elk-layered", "layered", "ELK Layered", true, true, false},
        {LayoutEngineKind::elk_force, "elk-force", "force", "ELK Force", true, false, false},
        {LayoutEngineKind::elk_stress, "elk-stress", "stress", "ELK Stress", true, false, false},
        {LayoutEngineKind::elk_mrtree, "elk-mrtree", "mrtree", "ELK Mrtree", true, false, false},
        {LayoutEngineKind::elk_radial, "elk-radial", "radial", "ELK Radial", true, false, false},
        {LayoutEngineKind::graphviz, "graphviz", "", "Graphviz (dot)", false, true, true},
        {LayoutEngineKind::activity_tile, "activity-tile", "", "Activity Tile", false, true, false},
        {LayoutEngineKind::dagre_self_route, "dagre-self-route", "", "Lumaret", false, true, false},
        // Outside the table: the dagre row's id and name, nothing else.
        {static_cast<LayoutEngineKind>(10), "dagre", "", "Dagre + libavoid", false, false, false},
        {static_cast<LayoutEngineKind>(-1), "dagre", "", "Dagre + libavoid", false, false, false},
    };
    for (const auto& row : rows) {
        const auto kind = row.kind;
        // The rows share one test, so the trace adds the number of the kind to a failure message.
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_EQ(layout::engine_id(kind), row.id);
        EXPECT_EQ(layout::engine_elk_algorithm(kind), row.algorithm);
        EXPECT_EQ(layout::engine_display_name(kind), row.display);
        EXPECT_EQ(layout::engine_is_elk(kind), row.elk);
        // Needing the network goes with being an ELK engine, so both answers are compared with the
        // same column.
        EXPECT_EQ(layout::engine_requires_network(kind), row.elk);
        EXPECT_EQ(layout::engine_is_selectable(kind), row.selectable);
        EXPECT_EQ(layout::engine_is_graphviz(kind), row.graphviz);
    }
}

TEST(EngineKind, ParsingIsExact) {
    EXPECT_EQ(layout::parse_engine_kind("elk-layered"), LayoutEngineKind::elk_layered);
    EXPECT_EQ(layout::parse_engine_kind("dagre-self-route"), LayoutEngineKind::dagre_self_route);
    // Neither case nor surrounding spaces are forgiven, and the front part of an id, such as
    // "elk", is not enough.
    for (const char* text : {"Dagre", " dagre", "dagre ", "", "dagre-self", "elk"}) {
        EXPECT_FALSE(layout::parse_engine_kind(text).has_value()) << '"' << text << '"';
    }
}

TEST(EngineKind, ElkEngineName) {
    EXPECT_EQ(layout::make_elk_engine_name("stress"), "elk-stress");
    // The name is only put together and not looked up, so an empty algorithm leaves the bare
    // prefix.
    EXPECT_EQ(layout::make_elk_engine_name(""), "elk-");
}

}  // namespace
