#pragma once

// The in-memory form of a C4 diagram, whichever notation it was read from.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/c4/c4_codes.hpp"
#include "diagram/c4/c4_header_metrics.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/plantuml/link_style.hpp"

namespace diagram {
class RichTextCache;
struct DiagramNode;
}  // namespace diagram

namespace diagram::c4 {

struct C4ElementStyle {
    std::string bg_color;
    std::string font_color;
    std::string border_color;
    std::string shadowing;
    std::string shape_override;
    std::string legend_text;
    std::string legend_sprite;
    std::string border_style;
    std::string border_thickness;

    bool empty() const noexcept;
    bool operator==(const C4ElementStyle&) const = default;
};

struct C4RelStyle {
    std::string line_style;
    std::string line_color;
    std::string text_color;
    std::string line_thickness;

    bool empty() const noexcept;
    bool operator==(const C4RelStyle&) const = default;
};

struct C4Properties {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    bool has_no_rows() const noexcept { return rows.empty(); }
    bool operator==(const C4Properties&) const = default;
};

struct C4Element {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    C4Element() = default;
    C4Element(const C4Element&);
    C4Element(C4Element&&) noexcept;
    C4Element& operator=(const C4Element&);
    C4Element& operator=(C4Element&&) noexcept;
    ~C4Element();

    std::string alias;
    std::string label;
    std::string techn;
    std::string descr;
    structure::C4ElementKind kind = structure::C4ElementKind::System;
    std::string parent;
    std::string sprite;
    std::string link;
    std::string tags;  // joined by "+"
    C4ElementStyle style;
    C4Properties properties;
    std::string base_shape;

    bool operator==(const C4Element&) const = default;
};

// Where a deployment node's texts are aligned.
enum class C4TextSide : std::uint8_t { none = 0, left = 1, right = 2 };

struct C4Boundary {
    std::string alias;
    std::string label;
    structure::C4BoundaryKind kind = structure::C4BoundaryKind::Enterprise;
    std::string parent;
    std::string techn;
    std::string type;
    std::string link;
    std::string tags;
    C4ElementStyle style;
    C4TextSide text_side = C4TextSide::none;
    C4Properties properties;
    std::string descr;
    std::string sprite;

    bool operator==(const C4Boundary&) const = default;
};

struct C4RelAppearance {
    std::string text_color;
    std::string line_color;
    std::int32_t offset_x = 0;
    std::int32_t offset_y = 0;
    bool has_offset_x = false;
    bool has_offset_y = false;

    bool empty() const noexcept;
    bool operator==(const C4RelAppearance&) const = default;
};

enum class C4IndexMacroKind : std::uint8_t { Index = 0, SetIndex = 1, LastIndex = 2 };

// Index: value is the step. SetIndex: value is the new index, offset the
// step that follows.
struct C4IndexMacro {
    C4IndexMacroKind kind = C4IndexMacroKind::Index;
    std::int32_t value = 1;
    std::int32_t offset = 1;

    bool operator==(const C4IndexMacro&) const = default;
};

enum class C4IndexStepKind : std::uint8_t { Increment = 0, SetIndex = 1 };

struct C4IndexStep {
    C4IndexStepKind kind = C4IndexStepKind::Increment;
    std::int32_t value = 1;

    bool operator==(const C4IndexStep&) const = default;
};

// A relationship written as a plain PlantUML arrow.
struct C4RelArrow {
    model::Arrowhead head_start = model::Arrowhead::None;
    model::Arrowhead head_end = model::Arrowhead::None;
    diagram::plantuml::LinkStyle style;
    std::int32_t link_length = 1;
    bool reversed = false;
    EdgeMiddleGlyph circle_decoration = EdgeMiddleGlyph::None;

    bool operator==(const C4RelArrow&) const = default;
};

struct C4Relationship {
    // Copies, moves and destruction are defined in one unit: inline, their
    // code would be built again in every unit that uses the type.
    C4Relationship() = default;
    C4Relationship(const C4Relationship&);
    C4Relationship(C4Relationship&&) noexcept;
    C4Relationship& operator=(const C4Relationship&);
    C4Relationship& operator=(C4Relationship&&) noexcept;
    ~C4Relationship();

    std::string from;
    std::string to;
    std::string label;
    std::string techn;
    std::string descr;
    bool bidirectional = false;
    std::int32_t index = 0;
    structure::C4LayoutDirection direction = structure::C4LayoutDirection::None;
    structure::C4RelationDirection variant = structure::C4RelationDirection::Forward;
    std::string sprite;
    std::string link;
    std::string tags;
    C4RelAppearance appearance;
    std::optional<C4IndexMacro> index_macro;
    std::vector<C4IndexStep> index_steps;
    std::optional<C4RelArrow> arrow;
    C4Properties properties;
    std::string id;
    std::string statement_key;

    bool operator==(const C4Relationship&) const = default;
};

struct C4HeaderEntry {
    std::string key;
    std::string text;
    std::uint8_t kind = 0;

    bool operator==(const C4HeaderEntry&) const = default;
};

enum class C4HintDirection : std::uint8_t { down = 0, up = 1, left = 2, right = 3 };

struct C4LayoutHint {
    std::string from;
    std::string to;
    C4HintDirection dir = C4HintDirection::down;
    std::int32_t dist = 0;

    bool has_no_distance() const noexcept { return dist == 0; }
    bool operator==(const C4LayoutHint&) const = default;
};

struct C4Note {
    std::string alias;
    std::string text;
    std::string target;
    NoteSide position = NoteSide::Floating;

    bool operator==(const C4Note&) const = default;
};

// The macro that defined a tag style: AddPersonTag ... AddBoundaryTag, then
// UpdateElementStyle and UpdateBoundaryStyle.
enum class C4TagScope : std::uint8_t {
    person = 0,
    system = 1,
    container = 2,
    component = 3,
    element = 4,
    rel = 5,
    boundary = 6,
    element_style = 7,
    boundary_style = 8,
};

// UpdateElementStyle and UpdateBoundaryStyle restyle; they add no tag.
constexpr bool is_style_update(C4TagScope scope) noexcept { return scope > C4TagScope::boundary; }

struct C4TagStyle {
    std::string name;
    C4TagScope scope = C4TagScope::element;
    C4ElementStyle style;
    C4RelStyle rel_style;
    std::string techn;
    std::string sprite;

    bool operator==(const C4TagStyle&) const = default;
};

enum class C4BoxStyle : std::uint8_t { Default = 0, Rounded = 1, NewStyle = 2 };

// A show or hide switch of the PlantUML part; unset when the source names none.
enum class C4Visibility : std::uint8_t { unset = 0, show = 1, hide = 2 };

enum class C4PageLayout : std::uint8_t { unset = 0, top_down = 1, left_right = 2, landscape = 3 };

struct C4PlantUmlExtras {
    std::vector<C4LayoutHint> layout_hints;
    std::vector<C4Note> notes;
    std::vector<C4TagStyle> tag_styles;
    C4Visibility portrait_mode = C4Visibility::unset;
    C4Visibility legend_mode = C4Visibility::unset;
    C4PageLayout page_layout = C4PageLayout::unset;
    bool layout_with_legend = false;
    bool layout_as_sketch = false;
    C4Visibility stereotype_mode = C4Visibility::unset;
    C4RelStyle rel_style_update;
    C4BoxStyle box_style = C4BoxStyle::Default;

    bool operator==(const C4PlantUmlExtras&) const = default;
};

// The layout numbers of a C4 diagram. Only the two row counts come from
// diagram text; the others keep their defaults unless a layout request
// supplies other values.
struct C4LayoutConfig {
    float min_width = 200.0f;
    float max_width = 320.0f;
    float min_height = 150.0f;
    float max_height = 400.0f;
    float shape_gap_x = 40.0f;
    float row_gap = 60.0f;
    float boundary_padding = 24.0f;
    float boundary_header_height = default_boundary_header_metrics().height;  // the building thread's
    float boundary_content_gap = 12.0f;   // not positive: the padding
    std::int32_t shapes_in_row = 4;
    std::int32_t stack_threshold = 2;
    std::int32_t boundaries_in_row = 2;  // kept for writing back only
    LabelTextFormat label_format = LabelTextFormat::Plain;
    RichTextCache* rich_text_cache = nullptr;  // not owned

    bool operator==(const C4LayoutConfig&) const = default;
};

enum class C4Notation : std::uint8_t { Mermaid = 0, PlantUml = 1 };

struct C4DiagramModel {
    std::string title;
    std::string config_text;
    std::vector<C4HeaderEntry> header_entries;
    std::string acc_title;
    std::string acc_descr;
    std::vector<C4Element> elements;
    std::vector<C4Boundary> boundaries;
    std::vector<C4Relationship> relationships;
    C4LayoutConfig layout;
    C4Notation notation = C4Notation::Mermaid;
    bool dynamic = false;
    std::optional<C4PlantUmlExtras> plantuml;

    // First record with exactly that alias, or null.
    const C4Element* find_element(std::string_view alias) const;
    C4Element* find_element_mut(std::string_view alias);
    const C4Boundary* find_boundary(std::string_view alias) const;
    C4Boundary* find_boundary_mut(std::string_view alias);

    bool operator==(const C4DiagramModel&) const = default;
};

// What element measuring needs of the model's header: 16-bit code with the
// notation in the low byte.
struct C4HeaderStyle {
    C4Notation notation = C4Notation::Mermaid;
    bool show_stereotypes = false;

    constexpr std::uint16_t code() const noexcept {
        return static_cast<std::uint16_t>(static_cast<unsigned>(notation) | (show_stereotypes ? 0x100u : 0u));
    }
    bool operator==(const C4HeaderStyle&) const = default;
};

enum class C4ShapeFamily : std::uint8_t { box = 0, person = 1, database = 2, queue = 3, plain_element = 4 };

// Kind names; codes outside the tables give "Element" and "Boundary".
std::string_view element_kind_display_name(structure::C4ElementKind kind) noexcept;
std::string_view boundary_kind_display_name(structure::C4BoundaryKind kind) noexcept;
// "[System]" and the like; empty for codes outside the table.
std::string_view boundary_kind_bracket_label(structure::C4BoundaryKind kind) noexcept;
// "«node»" for deployment nodes, else empty.
std::string_view boundary_stereotype(const C4Boundary& boundary) noexcept;
// The PlantUML keyword of kinds Interface to Actor, else empty.
std::string_view plantuml_element_keyword(structure::C4ElementKind kind) noexcept;
C4ShapeFamily element_shape_family(structure::C4ElementKind kind) noexcept;

constexpr bool is_interface_kind(structure::C4ElementKind kind) noexcept {
    return kind == structure::C4ElementKind::Interface;
}
// Interface, DescriptionComponent, UseCase and Actor: plain PlantUML
// elements without a macro.
constexpr bool is_plantuml_element_kind(structure::C4ElementKind kind) noexcept {
    return kind >= structure::C4ElementKind::Interface && kind <= structure::C4ElementKind::Actor;
}
constexpr bool is_deployment_node_kind(structure::C4BoundaryKind kind) noexcept {
    return kind == structure::C4BoundaryKind::DeploymentNode || kind == structure::C4BoundaryKind::DeploymentNodeExt;
}
constexpr bool is_back_variant(structure::C4RelationDirection variant) noexcept {
    using structure::C4RelationDirection;
    return variant == C4RelationDirection::Back || variant == C4RelationDirection::BackNeighbor;
}

// No explicit arrow and a layout direction other than none.
bool has_layout_direction(const C4Relationship& relationship) noexcept;

C4HeaderStyle header_style_of(const C4DiagramModel& model) noexcept;
bool shows_stereotypes(const C4DiagramModel& model) noexcept;

// Deployment nodes on the boundary's parent chain, itself included; a
// cyclic chain ends after as many steps as there are boundaries.
int deployment_depth(const C4DiagramModel& model, const C4Boundary& boundary);

// 0 Mermaid, 1 PlantUML, 2 Mermaid dynamic, 3 PlantUML dynamic.
enum class C4NumberingMode : std::uint8_t { mermaid = 0, plantuml = 1, mermaid_dynamic = 2, plantuml_dynamic = 3 };
C4NumberingMode numbering_mode(const C4DiagramModel& model) noexcept;
// The number shown with each relationship, 0 for none, in model order.
std::vector<std::int32_t> relationship_numbers(const C4DiagramModel& model);

// The alias, or "__c4_note_<index>" for a note without one.
std::string note_key(const C4Note& note, std::size_t index);

struct C4NoteLink {
    const C4Note* note = nullptr;
    std::size_t note_index = 0;
    std::string_view other;  // the relationship's other end
};
// The note a relationship ends at (its target first), with the other end.
std::optional<C4NoteLink> note_link_of(const C4DiagramModel& model, const C4Relationship& relationship);
bool is_note_link(const C4DiagramModel& model, const C4Relationship& relationship);
// The deepest boundary that encloses the note's target and every end linked
// to the note; empty for the top level.
std::string note_group(const C4DiagramModel& model, const C4Note& note);

// The generic diagram node of an element: a plain node, or the PlantUML
// element node of kinds Interface to Actor.
DiagramNode element_node(structure::C4ElementKind kind, std::string alias, std::string label);

// "Property", "Value".
const std::vector<std::string>& default_property_header();

// Box style set by header directive lines: NEW_C4_STYLE wins over
// ROUNDED_STYLE.
C4BoxStyle box_style_from_lines(std::span<const std::string> lines);
bool no_lay_rotate_in_lines(std::span<const std::string> lines);
bool no_lay_rotate_in_header(std::span<const C4HeaderEntry> entries);

}  // namespace diagram::c4
