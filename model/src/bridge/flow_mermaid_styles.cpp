/*
 * Stores the styling parsed from a Mermaid flowchart as properties of the view, its elements and
 * its relationships. Elements are matched to parsed statements through their "import_name",
 * relationships through the position of their edge in the graph. Styles are kept twice: resolved
 * into plain values such as fill and stroke width, and as JSON definitions in which local and
 * included declarations stay apart. import_mermaid_styles runs the whole sequence, so names and
 * the import summary must be in place before it is called.
 */
#include "model/bridge/flow_mermaid_styles.hpp"

#include <algorithm>
#include <map>

#include "util/json.hpp"

#include "diagram/mermaid/shape_metadata.hpp"
#include "diagram/style/model_text.hpp"
#include "diagram/style/resolved_style.hpp"
#include "diagram/style/style_json.hpp"
#include "model/bridge/bridge_properties.hpp"
#include "util/json_text.hpp"

namespace app::model_bridge {

namespace {

using model::set_property;
using Declarations = std::vector<diagram::parser::StyleDeclaration>;

// Keeps repeated properties as separate entries in source order, leaving the choice between them
// to ResolvedStyle; apply_declarations instead sets them one after another on a single definition.
void append_declarations(diagram::StyleDeclarations& list, const Declarations& declarations) {
    for (const auto& d : declarations) list.emplace_back(d.property, d.value);
}

void apply_declarations(diagram::StyleDefinition& style, const Declarations& declarations) {
    for (const auto& d : declarations) style.set_property(d.property, d.value);
}

std::string colour_or_empty(const std::optional<glm::vec4>& colour) {
    return colour ? diagram::css_color_text(*colour) : std::string();
}

std::string width_or_empty(const std::optional<float>& width) {
    return width ? diagram::format_number_g(*width) : std::string();
}

// The returned view points into the map's value, so the map must outlive it. An absent name and an
// empty value look the same to the caller.
template <typename Map>
std::string_view lookup(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? std::string_view{} : std::string_view(it->second);
}

// The "curve" pair of an edge's shape data, decoded; empty when absent.
std::string shape_data_curve(std::string_view data) {
    // The first "curve" entry is taken if the key is repeated.
    for (const auto& entry : diagram::parser::parse_shape_metadata(data)) {
        if (entry.key == "curve") return diagram::parser::metadata_value_text(entry);
    }
    return {};
}

// Class definitions of the view, local and included under their own keys.
// The included styles of other notations are written by the view style
// definitions, which this stays in step with.
void store_class_definitions(model::PropertyMap& properties, const diagram::parser::flowchart::FlowchartExtras& extras) {
    std::vector<diagram::ClassStyleDefinition> definitions;
    for (const auto& record : extras.class_defs) {
        // Name and included flag together form the key, so a local and an included class of the
        // same name stay separate. Two local records for class a, one with a fill and one with a
        // stroke, end up in one definition holding both.
        auto it = std::find_if(definitions.begin(), definitions.end(), [&](const diagram::ClassStyleDefinition& d) {
            return d.name == record.name && d.included == record.included;
        });
        if (it == definitions.end()) {
            definitions.push_back({record.name, {}, 0, record.included});
            it = std::prev(definitions.end());
        }
        apply_declarations(it->style, record.declarations);
    }
    std::vector<diagram::ClassStyleDefinition> local;
    std::vector<diagram::ClassStyleDefinition> included;
    // A definition is moved whole into its list, and first-seen order is kept within both lists.
    for (auto& definition : definitions) (definition.included ? included : local).push_back(std::move(definition));
    set_property(properties, "class_style_defs", local.empty() ? std::string() : diagram::class_styles_to_json_text(local));
    set_property(properties, "included_class_style_defs",
                 included.empty() ? std::string() : diagram::class_styles_to_json_text(included));
}

// Index i must mean the same edge in the summary, in the graph and in the link style records.
// Taking the smaller of the two sizes keeps the loop inside both arrays, and an empty id marks an
// edge that has no relationship to write to.
void write_edge_styles(model::CanonicalDocument& document, const diagram::DiagramGraph& graph,
                       const diagram::parser::flowchart::FlowchartExtras& extras, const DiagramImportSummary& summary) {
    const std::size_t count = std::min(summary.relationship_id_by_edge.size(), graph.edges.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& id = summary.relationship_id_by_edge[i];
        model::Relationship* relationship = id.empty() ? nullptr : document.find_mutable_relationship(id);
        if (relationship == nullptr) continue;
        const diagram::DiagramEdge& edge = graph.edges[i];
        diagram::StyleDeclarations list;
        // Defaults from both local and included records go into the list first, so that the edge's
        // own declarations come after them when the style is resolved.
        for (const auto& record : extras.link_styles) {
            if (record.is_default) append_declarations(list, record.declarations);
        }
        const std::string_view shape_data = edge.name.empty() ? std::string_view{} : lookup(extras.edge_metadata, edge.name);
        // The curve from the shape data is the starting value. A local record for this edge with a
        // curve of its own replaces it further down, while an included record's curve is kept
        // separately.
        std::string local_curve = shape_data.empty() ? std::string() : shape_data_curve(shape_data);
        std::string included_curve;
        diagram::StyleDefinition local;
        diagram::StyleDefinition included;
        for (const auto& record : extras.link_styles) {
            if (record.is_default) {
                // Included defaults are copied into the included style of every written edge.
                // Local defaults are left out of the edge's JSON because write_view_link_defaults
                // stores them once on the view; dropping either half would lose declarations.
                if (record.included) apply_declarations(included, record.declarations);
                continue;
            }
            // Negative indexes are rejected before the cast, which would otherwise turn -1 into a
            // huge unsigned number.
            if (record.index < 0 || static_cast<std::uint64_t>(record.index) != i) continue;
            append_declarations(list, record.declarations);
            if (!record.curve.empty()) (record.included ? included_curve : local_curve) = record.curve;
            apply_declarations(record.included ? included : local, record.declarations);
        }
        const diagram::ResolvedStyle resolved(list);
        model::PropertyMap& p = relationship->properties;
        set_property(p, "edge_color", colour_or_empty(resolved.stroke));
        set_property(p, "edge_width", width_or_empty(resolved.stroke_width));
        set_property(p, "edge_text_color", colour_or_empty(resolved.color));
        set_property(p, "element_style_props", style_json_or_empty(local));
        set_property(p, "included_style_props", style_json_or_empty(included));
        set_property(p, "edge_is_markdown", extras.markdown_edges.count(i) != 0 ? "true" : "");
        set_property(p, "edge_interpolate", local_curve);
        set_property(p, "included_edge_curve", included_curve);
        // Shape data and classes are looked up by edge name, so an unnamed edge has neither and
        // gets empty values.
        if (edge.name.empty()) {
            set_property(p, "mermaid_shape_data", {});
            set_property(p, "element_css_classes", {});
            set_property(p, "included_css_classes", {});
        } else {
            // The curve is left out of the JSON because it has already been taken into account for
            // "edge_interpolate".
            set_property(p, "mermaid_shape_data", shape_data_json(shape_data, {"curve"}));
            write_css_class_properties(p, extras, edge.name);
        }
    }
}

// Covers the default link records that write_edge_styles does not keep per edge: local default
// declarations, and default curves of both kinds. Included default declarations are skipped here
// since the edges carry them.
void write_view_link_defaults(model::PropertyMap& properties, const diagram::parser::flowchart::FlowchartExtras& extras) {
    set_accessibility_properties(properties, extras.acc_title, extras.acc_descr);
    diagram::StyleDefinition defaults;
    std::string local_curve;
    std::string included_curve;
    for (const auto& record : extras.link_styles) {
        if (!record.is_default) continue;
        if (!record.included) apply_declarations(defaults, record.declarations);
        // A later default with a curve replaces an earlier one, but a record without a curve
        // leaves the earlier value standing.
        if (!record.curve.empty()) (record.included ? included_curve : local_curve) = record.curve;
    }
    set_property(properties, "link_style_default", style_json_or_empty(defaults));
    set_property(properties, "link_style_default_curve", local_curve);
    set_property(properties, "included_default_curve", included_curve);
}

}  // namespace

// The text is checked as well as the style, so a definition that serializes to an empty object is
// also reported as empty text.
std::string style_json_or_empty(const diagram::StyleDefinition& style) {
    if (style.empty()) return {};
    std::string text = diagram::style_to_json_text(style);
    return text == "{}" ? std::string() : text;
}

// Data whose keys are all excluded yields empty text and not "{}": with "curve" excluded, data
// holding just a curve gives an empty string. A repeated key keeps its last value, and
// nlohmann::json objects are written in sorted key order.
std::string shape_data_json(std::string_view data, const std::vector<std::string_view>& excluded_keys) {
    if (data.empty()) return {};
    nlohmann::json object = nlohmann::json::object();
    for (const auto& entry : diagram::parser::parse_shape_metadata(data)) {
        if (std::find(excluded_keys.begin(), excluded_keys.end(), entry.key) != excluded_keys.end()) continue;
        object[std::string(entry.key)] = diagram::parser::metadata_value_text(entry);
    }
    return object.empty() ? std::string() : util::dump_json_replacing(object);
}

// Splits the classes of one node or edge into local and included ones. It starts from the full
// class list and moves out those that an included assignment names: with classes a and b, and an
// included record giving b, a stays local and b becomes included.
void write_css_class_properties(model::PropertyMap& properties, const diagram::parser::flowchart::FlowchartExtras& extras, std::string_view name) {
    std::vector<std::string> classes;
    if (auto it = extras.node_classes.find(name); it != extras.node_classes.end()) classes = it->second;
    std::vector<std::string> included;
    for (const auto& record : extras.class_assignments) {
        if (!record.included || std::find(record.nodes.begin(), record.nodes.end(), name) == record.nodes.end()) {
            continue;
        }
        auto it = std::find(classes.begin(), classes.end(), record.class_name);
        // An included record whose class is no longer in the list adds nothing, so a second record
        // for b does not list it twice. One record takes out one occurrence, so a class listed
        // twice can stay local as well.
        if (it == classes.end()) continue;
        classes.erase(it);
        included.push_back(record.class_name);
    }
    set_property(properties, "element_css_classes", model::to_json_string_array(classes));
    set_property(properties, "included_css_classes", model::to_json_string_array(included));
}

// Writes the style properties of elements that have an import name. CSS classes are not handled
// here, so a caller using this function directly must write them through
// write_css_class_properties.
void write_mermaid_node_styles(model::CanonicalDocument& document, const model::View& view,
                               const diagram::parser::flowchart::FlowchartExtras& extras) {
    // Grouping by target saves a scan of all statements per element and keeps statement order
    // within a target. The map holds pointers into extras.styles, which must not change while it
    // is in use.
    std::map<std::string_view, std::vector<const diagram::parser::flowchart::FlowchartStyleStatement*>, std::less<>>
        by_target;
    for (const auto& record : extras.styles) by_target[record.node].push_back(&record);
    for (const std::string& id : view.element_ids) {
        model::Element* element = document.find_mutable_element(id);
        if (element == nullptr) continue;
        // The name is copied because the property map it comes from is modified by the
        // set_property calls below.
        const std::string name(model::find_property(element->properties, "import_name"));
        if (name.empty()) continue;
        diagram::StyleDeclarations list;
        diagram::StyleDefinition local;
        diagram::StyleDefinition included;
        if (auto it = by_target.find(name); it != by_target.end()) {
            for (const auto* record : it->second) {
                append_declarations(list, record->declarations);
                apply_declarations(record->included ? included : local, record->declarations);
            }
        }
        // Resolution sees local and included declarations together in statement order, while the
        // two JSON properties keep them apart.
        const diagram::ResolvedStyle resolved(list);
        model::PropertyMap& p = element->properties;
        set_property(p, "fill", colour_or_empty(resolved.fill));
        set_property(p, "stroke", colour_or_empty(resolved.stroke));
        set_property(p, "stroke_width", width_or_empty(resolved.stroke_width));
        set_property(p, "text_color", colour_or_empty(resolved.color));
        set_property(p, "element_style_props", style_json_or_empty(local));
        set_property(p, "included_style_props", style_json_or_empty(included));
        if (model::is_group_element(*element)) {
            set_property(p, "node_is_markdown", extras.markdown_subgraphs.count(name) != 0 ? "true" : "");
        }
        const std::string_view word = lookup(extras.node_shape_names, name);
        // The result is empty both when the node has no shape word and when
        // approximated_shape_name yields nothing for it.
        const auto shape = word.empty() ? std::nullopt : diagram::parser::approximated_shape_name(word);
        set_property(p, "mermaid_shape", shape ? *shape : std::string_view{});
        // No keys are excluded for nodes, so a "curve" entry would stay in the JSON here, unlike
        // for edges.
        set_property(p, "mermaid_shape_data", shape_data_json(lookup(extras.node_metadata, name), {}));
    }
}

// Elements need their "import_name" before this runs, since both element passes skip those without
// one. The steps write to different properties, apart from the view's map, where the class
// definitions and the link defaults use separate keys.
void import_mermaid_styles(model::CanonicalDocument& document, model::View& view, const diagram::DiagramGraph& graph,
                           const diagram::parser::flowchart::FlowchartExtras& extras, const DiagramImportSummary& summary) {
    store_class_definitions(view.properties, extras);
    for (const std::string& id : view.element_ids) {
        model::Element* element = document.find_mutable_element(id);
        if (element == nullptr) continue;
        const std::string name(model::find_property(element->properties, "import_name"));
        if (!name.empty()) write_css_class_properties(element->properties, extras, name);
    }
    write_mermaid_node_styles(document, view, extras);
    write_edge_styles(document, graph, extras, summary);
    write_view_link_defaults(view.properties, extras);
}

}  // namespace app::model_bridge
