#include "layout/engines/diagram_type_layout_table.hpp"

#include <array>
#include <cstddef>

namespace layout {

namespace {

constexpr std::uint16_t kGeneral = 0x00FD;   // dagre, the five ELK engines, graphviz
constexpr std::uint16_t kC4 = 0x0007;        // dagre, grid-band, elk-layered
constexpr std::uint16_t kActivity = 0x01FD;  // the general set and activity-tile

constexpr DiagramTypeLayoutRow row(LayoutEngineKind default_engine, std::uint16_t allowed,
                                   LayoutEngineKind secondary = LayoutEngineKind::dagre) {
    return DiagramTypeLayoutRow{default_engine, secondary, allowed};
}

constexpr LayoutEngineKind kDagre = LayoutEngineKind::dagre;
constexpr LayoutEngineKind kSelfRoute = LayoutEngineKind::dagre_self_route;
constexpr LayoutEngineKind kGraphviz = LayoutEngineKind::graphviz;

constexpr std::array<DiagramTypeLayoutRow, 29> kTable{{
    row(kDagre, kGeneral),      // unknown
    row(kSelfRoute, kGeneral),  // flowchart
    row(kDagre, kGeneral),      // sequence
    row(kSelfRoute, kGeneral),  // class
    row(kDagre, kGeneral),      // state
    row(kSelfRoute, kGeneral),  // er
    row(kDagre, kGeneral),      // gantt
    row(kDagre, kGeneral),      // pie
    row(kDagre, kGeneral),      // git graph
    row(kDagre, kGeneral),      // journey
    row(kDagre, kGeneral),      // mindmap
    row(kDagre, kGeneral),      // timeline
    row(kSelfRoute, kC4),       // C4 context
    row(kSelfRoute, kC4),       // C4 container
    row(kSelfRoute, kC4),       // C4 component
    row(kSelfRoute, kC4),       // C4 dynamic
    row(kSelfRoute, kC4),       // C4 deployment
    row(LayoutEngineKind::activity_tile, kActivity, LayoutEngineKind::activity_tile),  // PlantUML activity
    row(kGraphviz, kGeneral),   // PlantUML component
    row(kDagre, kGeneral),      // PlantUML sequence
    row(kGraphviz, kGeneral),   // PlantUML class
    row(kDagre, kGeneral),      // PlantUML state
    row(kSelfRoute, kC4),       // PlantUML C4 context
    row(kSelfRoute, kC4),       // PlantUML C4 container
    row(kSelfRoute, kC4),       // PlantUML C4 component
    row(kSelfRoute, kC4),       // PlantUML C4 dynamic
    row(kSelfRoute, kC4),       // PlantUML C4 deployment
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

bool engine_allowed_for_type(diagram::DiagramType type, LayoutEngineKind kind) noexcept {
    const auto code = static_cast<std::int32_t>(kind);
    const int bit = code >= 1 && code <= 8 ? code : 0;
    return (diagram_type_layout_row(type).allowed_engines >> bit & 1u) != 0;
}

}  // namespace layout
