/*
 * Moves style between string property maps and the typed fields of diagram nodes and edges, in
 * both directions. The readers mostly leave a field alone when its property is empty, so defaults
 * must already be in the edge: apply_default_edge_style runs first,
 * apply_relationship_style_to_edge second. The writers do the reverse and store empty text for a
 * value equal to the default, using the same default tables. set_element_style_prop works apart
 * from them and updates one entry inside the JSON kept under element_style_props.
 */
#include "model/bridge/flow_style.hpp"

#include <optional>
#include <string>

#include "diagram/plantuml/keyword_tables.hpp"

#include "diagram/style/css_values.hpp"
#include "diagram/style/model_text.hpp"
#include "diagram/style/style_json.hpp"
#include "util/text.hpp"

namespace model {

// The writer compares against this table and stores nothing for a match, so changing a row also
// changes how saved relationships without explicit edge properties are drawn and exported.
EdgeStyleDefaults default_edge_style(RelationshipKind kind) noexcept {
    using A = Arrowhead;
    using L = LineStyle;
    switch (kind) {
        case RelationshipKind::Association: return {A::None, A::None, L::Solid};
        case RelationshipKind::Flow: return {A::Filled, A::None, L::Solid};
        case RelationshipKind::Dependency: return {A::Filled, A::None, L::Dashed};
        case RelationshipKind::Composition: return {A::Filled, A::Filled, L::Solid};
        case RelationshipKind::Aggregation: return {A::None, A::Circle, L::Solid};
        case RelationshipKind::Realization: return {A::None, A::HollowTriangle, L::Dashed};
        case RelationshipKind::Assignment: return {A::None, A::Filled, L::Solid};
        case RelationshipKind::Serving: return {A::Open, A::None, L::Solid};
        case RelationshipKind::Access: return {A::Open, A::None, L::Dashed};
        case RelationshipKind::Influence: return {A::None, A::Open, L::Dashed};
        // Custom leaves the switch and gets the result below, the same one as Flow. A value
        // outside the enumerators ends there too.
        case RelationshipKind::Custom: break;
    }
    return {A::Filled, A::None, L::Solid};
}

// Kinds not listed here fall to RoundedRect, so a new ElementKind works without a case of its own.
NodeShape default_component_kind(ElementKind kind) noexcept {
    switch (kind) {
        case ElementKind::Person: return NodeShape::Stadium;
        case ElementKind::System:
        case ElementKind::Container:
        case ElementKind::ExternalSystem: return NodeShape::Rect;
        case ElementKind::Database: return NodeShape::Cylinder;
        case ElementKind::Decision: return NodeShape::Diamond;
        case ElementKind::Queue: return NodeShape::Hexagon;
        default: return NodeShape::RoundedRect;
    }
}

// A recognised keyword in the properties wins over the element's kind. An absent or unknown
// keyword falls through, so a Database element without one gives Cylinder.
NodeShape Element::component_element_kind() const noexcept {
    const std::string_view keyword = find_property(properties, "component_element_kind");
    if (!keyword.empty()) {
        if (const std::optional<NodeShape> shape = diagram::plantuml::shape_of_element_keyword(keyword)) return *shape;
    }
    return default_component_kind(kind);
}

}  // namespace model

namespace app::model_bridge {

namespace {

using model::find_property;
using model::set_property;

// Zero alpha stands for "no colour set" in the plain colour fields. Alpha 0.5 gives CSS text,
// alpha 0 gives empty text.
std::string colour_text_or_empty(const glm::vec4& colour) {
    return colour.a > 0.0f ? diagram::css_color_text(colour) : std::string();
}

// Zero, negative and NaN widths all fail the comparison and count as not set.
std::string width_text_or_empty(float width) {
    return width > 0.0f ? diagram::format_number_g(width) : std::string();
}

// Unreadable text becomes 0, the same value width_text_or_empty later turns into empty text.
float number_or_zero(std::string_view text) { return util::parse_float(text).value_or(0.0f); }

// Can set a field but not clear it: an empty or absent property keeps the earlier text.
void read_text(std::string& field, const model::PropertyMap& properties, std::string_view key) {
    const std::string_view value = find_property(properties, key);
    if (!value.empty()) field.assign(value);
}

void read_colour(glm::vec4& field, const model::PropertyMap& properties, std::string_view key) {
    const std::string_view value = find_property(properties, key);
    if (!value.empty()) field = diagram::parse_color_or_transparent(value);
}

}  // namespace

// Two rules are mixed here. The icon, stroke pattern, markdown flag and callback arguments are
// overwritten on each call, while the other fields change only when their property has text, so a
// reused node keeps earlier values in those.
void apply_element_style_to_node(diagram::DiagramNode& node, const model::Element& element) {
    const model::PropertyMap& p = element.properties;
    node.icon = element.icon;
    if (auto shape = find_property(p, "node_shape"); !shape.empty()) node.shape = model::parse_node_shape(shape);
    read_colour(node.fill, p, "fill");
    read_colour(node.stroke, p, "stroke");
    read_colour(node.text_color, p, "text_color");
    if (auto width = find_property(p, "stroke_width"); !width.empty()) node.stroke_width = number_or_zero(width);
    // Passed on even when empty, since the writer stores Solid as empty text.
    node.stroke_pattern = model::parse_stroke_pattern(find_property(p, "stroke_pattern"));
    node.is_markdown = model::property_is_true(p, "node_is_markdown") ? 1 : 0;
    read_text(node.link_url, p, "element_link_url");
    read_text(node.link_target, p, "element_link_target");
    read_text(node.callback_name, p, "element_callback_name");
    // Assigned without an emptiness test, unlike its neighbours, so missing arguments clear old
    // ones.
    node.callback_args.assign(find_property(p, "element_callback_args"));
    read_text(node.link_tooltip, p, "element_link_tooltip");
}

// Lays explicit properties over what the edge already holds. It does not look up the kind's
// defaults itself.
void apply_relationship_style_to_edge(diagram::DiagramEdge& edge, const model::Relationship& relationship) {
    const model::PropertyMap& p = relationship.properties;
    if (auto v = find_property(p, "edge_line_style"); !v.empty()) edge.line_style = model::parse_line_style(v);
    if (auto v = find_property(p, "edge_arrow_type"); !v.empty()) edge.arrow_end = model::parse_arrowhead(v);
    read_colour(edge.color, p, "edge_color");
    if (auto v = find_property(p, "edge_width"); !v.empty()) edge.width = number_or_zero(v);
    read_colour(edge.text_color, p, "edge_text_color");
    // Text that is not a number gives 1, which the writer treats as the default length: "3" gives
    // 3, "abc" gives 1.
    if (auto v = find_property(p, "edge_min_length"); !v.empty()) edge.min_length = util::parse_int(v).value_or(1);
    read_text(edge.name, p, "edge_name");
    if (auto v = find_property(p, "edge_arrow_start"); !v.empty()) edge.arrow_start = model::parse_arrowhead(v);
    read_text(edge.interpolate, p, "edge_interpolate");
}

// Returns whether at least one set_property call reported true. The results are joined with |= and
// not ||, because || would stop at the first change and leave the later properties unwritten.
bool write_node_style_properties(model::Element& element, const diagram::DiagramNode& node) {
    model::PropertyMap& p = element.properties;
    // The comparison uses the element's own default, keyword included. A Database node drawn as
    // Cylinder stores empty text, while one drawn as Diamond stores the shape's name.
    const bool default_shape = node.shape == element.component_element_kind();
    bool changed = set_property(p, "node_shape", default_shape ? std::string() : model::node_shape_name(node.shape));
    // A colour in node.style takes precedence over the plain field. It is also written when its
    // alpha is 0, whereas a plain colour with alpha 0 becomes empty text, so a deliberately
    // transparent fill is still recorded.
    const glm::vec4 fill = node.style.fill ? *node.style.fill : node.fill;
    const glm::vec4 stroke = node.style.stroke ? *node.style.stroke : node.stroke;
    changed |= set_property(p, "fill", node.style.fill ? diagram::css_color_text(fill) : colour_text_or_empty(fill));
    changed |= set_property(p, "stroke",
                            node.style.stroke ? diagram::css_color_text(stroke) : colour_text_or_empty(stroke));
    changed |= set_property(p, "text_color", colour_text_or_empty(node.text_color));
    changed |= set_property(p, "stroke_width", width_text_or_empty(node.stroke_width));
    changed |= set_property(p, "stroke_pattern",
                            node.stroke_pattern == model::StrokePattern::Solid
                                ? std::string()
                                : model::stroke_pattern_name(node.stroke_pattern));
    changed |= set_property(p, "node_is_markdown", node.is_markdown ? "true" : "");
    changed |= set_property(p, "element_link_url", node.link_url);
    changed |= set_property(p, "element_link_target", node.link_target);
    changed |= set_property(p, "element_callback_name", node.callback_name);
    changed |= set_property(p, "element_callback_args", node.callback_args);
    changed |= set_property(p, "element_link_tooltip", node.link_tooltip);
    return changed;
}

// The kind must be final before this runs, because it decides what counts as default. A dashed
// line on a Dependency stores empty text, but on a Flow it stores the style's name.
void write_edge_style_properties(model::Relationship& relationship, const diagram::DiagramEdge& edge) {
    model::PropertyMap& p = relationship.properties;
    const model::EdgeStyleDefaults defaults = model::default_edge_style(relationship.kind);
    set_property(p, "edge_line_style",
                 edge.line_style == defaults.line_style ? std::string() : model::line_style_name(edge.line_style));
    set_property(p, "edge_arrow_type",
                 edge.arrow_end == defaults.arrow_type ? std::string() : model::arrowhead_name(edge.arrow_end));
    set_property(p, "edge_color", colour_text_or_empty(edge.color));
    set_property(p, "edge_width", width_text_or_empty(edge.width));
    set_property(p, "edge_text_color", colour_text_or_empty(edge.text_color));
    // Length 1 is stored as empty text, and the flowchart export falls back to 1 for it.
    set_property(p, "edge_min_length", edge.min_length == 1 ? std::string() : std::to_string(edge.min_length));
    set_property(p, "edge_name", edge.name);
    set_property(p, "edge_arrow_start",
                 edge.arrow_start == defaults.arrow_start ? std::string() : model::arrowhead_name(edge.arrow_start));
    set_property(p, "edge_interpolate", edge.interpolate);
}

// Overwrites both heads and the line style without looking at them, so calling it after the
// explicit properties were applied would discard those.
void apply_default_edge_style(diagram::DiagramEdge& edge, model::RelationshipKind kind) noexcept {
    const model::EdgeStyleDefaults defaults = model::default_edge_style(kind);
    edge.arrow_end = defaults.arrow_type;
    edge.arrow_start = defaults.arrow_start;
    edge.line_style = defaults.line_style;
}

// Node and edge keys share the same four style slots: "stroke" and "edge_color" both land in
// stroke. An empty value clears the slot. The property named by key is not written here.
void set_element_style_prop(model::PropertyMap& properties, std::string_view key, std::string_view value) {
    enum class Field { Fill, Stroke, Width, Color };
    Field field;
    if (key == "fill") {
        field = Field::Fill;
    } else if (key == "stroke" || key == "edge_color") {
        field = Field::Stroke;
    } else if (key == "stroke_width" || key == "edge_width") {
        field = Field::Width;
    } else if (key == "text_color" || key == "edge_text_color") {
        field = Field::Color;
    } else {
        // Other keys leave the properties untouched. Returning here also guarantees that field has
        // been assigned before the switch below reads it.
        return;
    }
    // Starting from the stored style keeps the slots this call does not touch. JSON that gives no
    // style is replaced by an empty one.
    diagram::StyleDefinition style =
        diagram::style_from_json_text(find_property(properties, "element_style_props")).value_or(diagram::StyleDefinition{});
    // Stays empty for an empty value, which clears the slot. Otherwise a width of "2" becomes
    // "2px", and a colour is parsed and rewritten in style form.
    std::string text;
    if (!value.empty()) {
        text = field == Field::Width ? std::string(value) + "px"
                                     : diagram::color_to_style_text(diagram::parse_color_or_transparent(value));
    }
    switch (field) {
        case Field::Fill: style.fill = std::move(text); break;
        case Field::Stroke: style.stroke = std::move(text); break;
        case Field::Width: style.stroke_width = std::move(text); break;
        case Field::Color: style.color = std::move(text); break;
    }
    // A style with nothing in it is stored as empty text and not as "{}", so clearing the last
    // slot leaves no empty object behind.
    const std::string json = style.empty() ? std::string() : diagram::style_to_json_text(style);
    set_property(properties, "element_style_props", json == "{}" ? std::string() : json);
}

}  // namespace app::model_bridge
