#include "layout/engines/diagram_type_layout_table.hpp"

#include <array>
#include <cstddef>

namespace layout {

namespace {

constexpr std::uint16_t kGeneral = 0x00FD;   // dagre, the five ELK engines, graphviz
constexpr std::uint16_t kC4 = 0x0007;        // dagre, grid-band, elk-layered
constexpr std::uint16_t kActivity = 0x01FD;  // the general set and activity-tile

// Edge routers: flowcharts for dagre and elk-layered; class and ER diagrams
// for dagre and every ELK engine; state and C4 diagrams for every kind.
constexpr std::uint16_t kRoutedFlow = 5;
constexpr std::uint16_t kRoutedClass = 125;
constexpr std::uint16_t kRoutedAll = 511;

constexpr DiagramTypeLayoutRow row(LayoutEngineKind default_engine, std::uint16_t allowed, std::uint16_t routed = 0,
                                   LayoutEngineKind secondary = LayoutEngineKind::dagre) {
    return DiagramTypeLayoutRow{default_engine, secondary, allowed, routed};
}

constexpr LayoutEngineKind kDagre = LayoutEngineKind::dagre;
constexpr LayoutEngineKind kSelfRoute = LayoutEngineKind::dagre_self_route;
constexpr LayoutEngineKind kGraphviz = LayoutEngineKind::graphviz;

constexpr std::array<DiagramTypeLayoutRow, 29> kTable{{
    row(kDagre, kGeneral),      // unknown
    row(kSelfRoute, kGeneral, kRoutedFlow),  // flowchart
    row(kDagre, kGeneral),      // sequence
    row(kSelfRoute, kGeneral, kRoutedClass),  // class
    row(kDagre, kGeneral, kRoutedAll),  // state
    row(kSelfRoute, kGeneral, kRoutedClass),  // er
    row(kDagre, kGeneral),      // gantt
    row(kDagre, kGeneral),      // pie
    row(kDagre, kGeneral),      // git graph
    row(kDagre, kGeneral),      // journey
    row(kDagre, kGeneral),      // mindmap
    row(kDagre, kGeneral),      // timeline
    row(kSelfRoute, kC4, kRoutedAll),       // C4 context
    row(kSelfRoute, kC4, kRoutedAll),       // C4 container
    row(kSelfRoute, kC4, kRoutedAll),       // C4 component
    row(kSelfRoute, kC4, kRoutedAll),       // C4 dynamic
    row(kSelfRoute, kC4, kRoutedAll),       // C4 deployment
    row(LayoutEngineKind::activity_tile, kActivity, kRoutedFlow, LayoutEngineKind::activity_tile),  // PlantUML activity
    row(kGraphviz, kGeneral, kRoutedFlow),  // PlantUML component
    row(kDagre, kGeneral),      // PlantUML sequence
    row(kGraphviz, kGeneral, kRoutedClass),  // PlantUML class
    row(kDagre, kGeneral, kRoutedAll),  // PlantUML state
    row(kSelfRoute, kC4, kRoutedAll),       // PlantUML C4 context
    row(kSelfRoute, kC4, kRoutedAll),       // PlantUML C4 container
    row(kSelfRoute, kC4, kRoutedAll),       // PlantUML C4 component
    row(kSelfRoute, kC4, kRoutedAll),       // PlantUML C4 dynamic
    row(kSelfRoute, kC4, kRoutedAll),       // PlantUML C4 deployment
    row(kDagre, kGeneral),      // PlantUML gantt
    row(kDagre, kGeneral),      // PlantUML unknown
}};

static_assert(kTable.size() == static_cast<std::size_t>(diagram::DiagramType::PlantumlUnknown) + 1);

}  // namespace

std::span<const DiagramTypeLayoutRow> diagram_type_layout_table() noexcept { return kTable; }

const DiagramTypeLayoutRow& diagram_type_layout_row(diagram::DiagramType type) noexcept {
    const auto index = static_cast<std::size_t>(type);
    return index < kTable.size() ? kTable[index] : kTable[0];
}

namespace {

int engine_bit(LayoutEngineKind kind) noexcept {
    const auto code = static_cast<std::int32_t>(kind);
    return code >= 1 && code <= 8 ? code : 0;
}

}  // namespace

bool engine_allowed_for_type(diagram::DiagramType type, LayoutEngineKind kind) noexcept {
    return (diagram_type_layout_row(type).allowed_engines >> engine_bit(kind) & 1u) != 0;
}

bool engine_uses_edge_router(diagram::DiagramType type, LayoutEngineKind kind) noexcept {
    return (diagram_type_layout_row(type).routed_engines >> engine_bit(kind) & 1u) != 0;
}

}  // namespace layout
