/*
 * Maps a diagram type to its stable-looking id and to the name shown for it. Both functions read
 * one constant table through row(), which uses the numeric value of the enum as index.
 */
#include "diagram/diagram_type.hpp"

#include <array>

namespace diagram {

namespace {

struct TypeRow {
    std::string_view id;
    std::string_view display;
};

// Rows must stand in the numeric order of DiagramType. The ids differ from each other, but display
// names do not: "C4Context" and "plantuml-c4-context" are both shown as "C4Context", so a display
// name cannot be turned back into a type.
constexpr std::array<TypeRow, 29> kTypes{{
    {"unknown", "Unknown"},
    {"flowchart", "Flowchart"},
    {"sequenceDiagram", "Sequence"},
    {"classDiagram", "Class"},
    {"stateDiagram", "State"},
    {"erDiagram", "ER"},
    {"gantt", "Gantt"},
    {"pie", "Pie"},
    {"gitGraph", "Git Graph"},
    {"journey", "Journey"},
    {"mindmap", "Mindmap"},
    {"timeline", "Timeline"},
    {"C4Context", "C4Context"},
    {"C4Container", "C4Container"},
    {"C4Component", "C4Component"},
    {"C4Dynamic", "C4Dynamic"},
    {"C4Deployment", "C4Deployment"},
    {"plantuml-activity", "PlantUML Activity"},
    {"plantuml-component", "PlantUML Component"},
    {"plantuml-sequence", "PlantUML Sequence"},
    {"plantuml-class", "PlantUML Class"},
    {"plantuml-state", "PlantUML State"},
    {"plantuml-c4-context", "C4Context"},
    {"plantuml-c4-container", "C4Container"},
    {"plantuml-c4-component", "C4Component"},
    {"plantuml-c4-dynamic", "C4Dynamic"},
    {"plantuml-c4-deployment", "C4Deployment"},
    {"plantuml-gantt", "PlantUML Gantt"},
    {"plantuml-unknown", "PlantUML"},
}};

const TypeRow& row(DiagramType type) noexcept {
    const auto code = static_cast<std::size_t>(type);
    // A value outside the table falls back to row 0, "unknown", so the returned reference is valid
    // for any input.
    return kTypes[code < kTypes.size() ? code : 0];
}

}  // namespace

std::string_view diagram_type_id(DiagramType type) noexcept { return row(type).id; }
std::string_view diagram_type_display_name(DiagramType type) noexcept { return row(type).display; }

}  // namespace diagram
