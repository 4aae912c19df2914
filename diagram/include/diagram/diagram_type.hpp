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

// Pie, GitGraph, Journey, Mindmap and Timeline: Mermaid kinds that are told
// but not read.
constexpr bool is_unread_mermaid_kind(DiagramType type) noexcept {
    return type >= DiagramType::Pie && type <= DiagramType::Timeline;
}

// PlantumlActivity to PlantumlC4Deployment: the PlantUML kinds a grammar
// would read; Gantt and unknown PlantUML texts are not among them.
constexpr bool is_plantuml_grammar_kind(DiagramType type) noexcept {
    return type >= DiagramType::PlantumlActivity && type <= DiagramType::PlantumlC4Deployment;
}

// PlantumlC4Context to PlantumlC4Deployment.
constexpr bool is_plantuml_c4_kind(DiagramType type) noexcept {
    return type >= DiagramType::PlantumlC4Context && type <= DiagramType::PlantumlC4Deployment;
}

// The Mermaid and PlantUML C4 kinds.
constexpr bool is_c4_kind(DiagramType type) noexcept {
    return (type >= DiagramType::C4Context && type <= DiagramType::C4Deployment) || is_plantuml_c4_kind(type);
}

// Codes above 28 read as Unknown.
std::string_view diagram_type_id(DiagramType type) noexcept;
std::string_view diagram_type_display_name(DiagramType type) noexcept;

}  // namespace diagram
