#pragma once

#include <cstdint>
#include <string_view>

namespace diagram {

// The kind of a diagram text: 1-16 Mermaid kinds, 17-28 PlantUML kinds.
enum class DiagramType : std::uint8_t {
    Unknown = 0, Flowchart, Sequence, Class, State, Er, Gantt, Pie, GitGraph, Journey, Mindmap, Timeline,
    C4Context, C4Container, C4Component, C4Dynamic, C4Deployment,
    PlantumlActivity, PlantumlComponent, PlantumlSequence, PlantumlClass, PlantumlState,
    PlantumlC4Context, PlantumlC4Container, PlantumlC4Component, PlantumlC4Dynamic, PlantumlC4Deployment,
    PlantumlGantt, PlantumlUnknown,
};

// Codes above 28 read as Unknown.
std::string_view diagram_type_id(DiagramType type) noexcept;
std::string_view diagram_type_display_name(DiagramType type) noexcept;

}  // namespace diagram
