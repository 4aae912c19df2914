#pragma once

#include <cstdint>

#include "diagram/diagram_type.hpp"

// The markup dialect of node and edge labels, and small functions over it.
// The three Mermaid dialects form one group.
namespace diagram {

enum class LabelTextFormat : std::uint8_t {
    Plain = 0,
    Creole = 1,
    Markdown = 2,
    MermaidClass = 3,
    MermaidEr = 4,
    MermaidState = 5,
};

// Any format but plain.
constexpr bool is_rich_text_format(LabelTextFormat format) noexcept { return format != LabelTextFormat::Plain; }

constexpr bool is_primary_rich_format(LabelTextFormat format) noexcept { return format == LabelTextFormat::Creole; }

constexpr bool is_grouped_rich_format(LabelTextFormat format) noexcept {
    return format == LabelTextFormat::MermaidClass || format == LabelTextFormat::MermaidEr ||
           format == LabelTextFormat::MermaidState;
}

constexpr LabelTextFormat collapse_text_format(LabelTextFormat format) noexcept {
    return is_grouped_rich_format(format) ? LabelTextFormat::MermaidEr : format;
}

constexpr LabelTextFormat fold_grouped_format_to_markdown(LabelTextFormat format) noexcept {
    return is_grouped_rich_format(format) ? LabelTextFormat::Markdown : format;
}

constexpr LabelTextFormat fold_format_three_to_five(LabelTextFormat format) noexcept {
    return format == LabelTextFormat::MermaidClass ? LabelTextFormat::MermaidState : format;
}

// The label format a diagram kind writes its labels in: Markdown for
// flowcharts, the class and state format for those two, the ER format for
// ER diagrams, creole for every PlantUML kind, plain text otherwise (and
// for codes above 28).
constexpr LabelTextFormat label_text_format_of_kind(DiagramType kind) noexcept {
    switch (kind) {
    case DiagramType::Flowchart: return LabelTextFormat::Markdown;
    case DiagramType::Class:
    case DiagramType::State: return LabelTextFormat::MermaidClass;
    case DiagramType::Er: return LabelTextFormat::MermaidEr;
    default: break;
    }
    const auto code = static_cast<std::uint8_t>(kind);
    return code >= static_cast<std::uint8_t>(DiagramType::PlantumlActivity) &&
                   code <= static_cast<std::uint8_t>(DiagramType::PlantumlUnknown)
               ? LabelTextFormat::Creole
               : LabelTextFormat::Plain;
}

}  // namespace diagram
