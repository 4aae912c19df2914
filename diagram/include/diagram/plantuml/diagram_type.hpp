#pragma once

// The kind of a PlantUML text: a "@startgantt" block is a gantt chart;
// otherwise a "'!korx_diagram <kind>" comment right after "@startuml"
// names it; otherwise every statement gives evidence and a fixed order of
// preference decides.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "diagram/diagram_type.hpp"
#include "diagram/parser/line_index.hpp"

namespace diagram::parser::plantuml {

struct DirectiveKind {
    diagram::DiagramType type;
    std::string_view name;
};

inline constexpr std::array<DirectiveKind, 10> kDirectiveKinds{{
    {diagram::DiagramType::PlantumlComponent, "component"},
    {diagram::DiagramType::PlantumlActivity, "activity"},
    {diagram::DiagramType::PlantumlClass, "class"},
    {diagram::DiagramType::PlantumlSequence, "sequence"},
    {diagram::DiagramType::PlantumlState, "state"},
    {diagram::DiagramType::PlantumlC4Context, "c4-context"},
    {diagram::DiagramType::PlantumlC4Container, "c4-container"},
    {diagram::DiagramType::PlantumlC4Component, "c4-component"},
    {diagram::DiagramType::PlantumlC4Deployment, "c4-deployment"},
    {diagram::DiagramType::PlantumlC4Dynamic, "c4-dynamic"},
}};

inline constexpr std::array<std::string_view, 4> kPlantumlExtensions{".puml", ".plantuml", ".pu", ".wsd"};

// What one statement says about the kind, and the sum over the statements read.
struct KindEvidence {
    std::optional<diagram::DiagramType> decisive;  // settles the kind; the walk stops
    bool sequence = false;
    bool state = false;
    bool activity = false;
    bool class_decl = false;
    bool usecase = false;
    bool gantt = false;
    bool has_c4 = false;  // c4_type is meaningful
    bool class_or_component = false;
    bool component_hint = false;
    diagram::DiagramType c4_type = diagram::DiagramType::PlantumlC4Context;
    std::optional<diagram::DiagramType> fallback;  // a C4 library named by an include

    void merge(const KindEvidence& other) noexcept;
    bool operator==(const KindEvidence&) const = default;
};

// The multi-line construct the walk is inside of; its statements are not inspected.
enum class OpenBlock : std::uint8_t { none = 0, note = 1, brace = 2, title = 3, style = 4, legend = 5 };

// One of PlantumlActivity..PlantumlUnknown; never fails.
diagram::DiagramType detect_diagram_type(std::string_view text);
diagram::DiagramType detect_diagram_type(const diagram::parser::LineIndex& lines);

// The kind of the text after the quote of a "'!korx_diagram <kind>" comment:
// the name exactly, no trailing blanks.
std::optional<diagram::DiagramType> parse_diagram_directive(std::string_view comment) noexcept;
// "'!korx_diagram " + the kind's name; empty for kinds without a directive.
std::string diagram_directive_comment(diagram::DiagramType type);
std::string_view directive_kind_name(diagram::DiagramType type) noexcept;
// PlantumlUnknown for a name not in kDirectiveKinds.
diagram::DiagramType directive_kind_from_name(std::string_view name) noexcept;

// Ends, in any ASCII letter case, in one of kPlantumlExtensions.
bool has_plantuml_extension(std::string_view file_name) noexcept;

// The statement walk from start, the offset just after the "@startuml" line.
diagram::DiagramType infer_type_from_statements(std::string_view text, std::size_t start);
// The line at position without its line end; position moves past the line
// end (CR LF, CR or LF). At the end: an empty line, position = text size.
std::string_view next_text_line(std::string_view text, std::size_t& position) noexcept;
// The block a trimmed statement opens.
OpenBlock opened_block_kind(std::string_view statement);
// The first name after a declaration keyword: a quoted text without its
// quotes, or a run of word characters and dots.
std::optional<std::string_view> declared_name_at(std::string_view rest) noexcept;

}  // namespace diagram::parser::plantuml
