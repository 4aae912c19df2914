#pragma once

// What the class renderer asks of the class model: kind heads, stereotype
// and badge choices, the header title and the keyword sets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/render/edge_markers.hpp"

namespace diagram::classdiag {

struct RelationKindMarker {
    std::optional<render::MarkerKind> marker;  // none: no head
    bool at_from_end = false;
};

RelationKindMarker relation_kind_marker(ClassRelationKind kind) noexcept;

// The figure code a class is drawn with: 0 a box, else the node's shape;
// 1 and 3 also show a stereotype line and the label.
std::uint8_t class_shape_kind(const ClassInfo& info) noexcept;
bool shape_shows_texts(std::uint8_t shape_kind) noexcept;
// The annotation, or the stereotype of a PlantUML class.
std::string_view class_stereotype_text(const ClassInfo& info) noexcept;
// PlantUML boxes other than objects.
bool shows_badge(const ClassInfo& info, bool plantuml_style) noexcept;
// The spot's letter, else "C".
std::string_view badge_letter(const ClassInfo& info) noexcept;

// Writes the header title (visibility mark and a no-break space, the
// display name, generic parameters) into out, and returns the format to
// draw it in: the Mermaid formats escaped in their own format, creole without
// angle brackets as creole, the rest plain.
LabelTextFormat class_title_label(std::string& out, const ClassInfo& info, LabelTextFormat label_format);
// The header title as plain text.
std::string class_title_text(const ClassInfo& info);

// Group keywords with a box title style of their own.
bool is_container_keyword(std::string_view keyword) noexcept;
// Keywords of element figures that are drawn without a stereotype line.
bool is_figure_keyword(std::string_view keyword) noexcept;
bool is_interface_or_circle_keyword(std::string_view keyword) noexcept;

}  // namespace diagram::classdiag

namespace diagram {

// The box title style of a group keyword: 1 a frame label for "frame", 2 a
// folder tab for "folder", else 0.
int group_title_style_code(std::string_view keyword) noexcept;

}  // namespace diagram
