#pragma once

#include <cstdint>
#include <string_view>

#include "diagram/graph.hpp"
#include "model/canonical_document.hpp"

namespace model {

// Default arrowheads and line of a relationship kind, for properties that are absent.
struct EdgeStyleDefaults {
    Arrowhead arrow_type = Arrowhead::Filled;  // at the target
    Arrowhead arrow_start = Arrowhead::None;
    LineStyle line_style = LineStyle::Solid;
};

EdgeStyleDefaults default_edge_style(RelationshipKind kind) noexcept;
NodeShape default_component_kind(ElementKind kind) noexcept;

}  // namespace model

namespace app::model_bridge {

// Style keys of an element read into a node; absent keys leave the field,
// except the stroke pattern, the markdown flag and the callback arguments.
void apply_element_style_to_node(diagram::DiagramNode& node, const model::Element& element);
// Edge keys of a relationship read into an edge; absent keys leave the field.
void apply_relationship_style_to_edge(diagram::DiagramEdge& edge, const model::Relationship& relationship);

// Whether the element's map changed. The node's own style colours win over
// its plain fill and stroke.
bool write_node_style_properties(model::Element& element, const diagram::DiagramNode& node);
// Values equal to the relationship kind's defaults are erased.
void write_edge_style_properties(model::Relationship& relationship, const diagram::DiagramEdge& edge);

// Mirrors one plain style key into "element_style_props"; other keys are ignored.
void set_element_style_prop(model::PropertyMap& properties, std::string_view key, std::string_view value);

// Presets an edge with the default arrowheads and line of the kind.
void apply_default_edge_style(diagram::DiagramEdge& edge, model::RelationshipKind kind) noexcept;

}  // namespace app::model_bridge
