/*
 * Works out the final style of nodes, subgraphs and edges from a style sheet and writes it both to
 * each item's style and to its plain fields. For nodes and subgraphs, style statements come first,
 * then the item's own values, then classes. Edges take class values only where they have none, and
 * link rules then overwrite the result. The name indexes hold views and pointers into the sheet,
 * so it must not change during the call.
 */
#include "diagram/style/style_sheet.hpp"

#include <optional>
#include <string_view>

#include "diagram/graph.hpp"
#include "diagram/style/resolved_style.hpp"

namespace diagram {

namespace {

using ClassIndex = std::unordered_map<std::string_view, std::vector<const ClassStyleRule*>>;
using NodeIndex = std::unordered_map<std::string_view, std::vector<const NodeStyleRule*>>;

// Rules with the same class name are applied in sheet order, and a name without rules changes
// nothing.
void apply_classes(ResolvedStyle& out, const ClassIndex& classes, std::string_view name) {
    auto it = classes.find(name);
    if (it == classes.end()) return;
    for (const ClassStyleRule* rule : it->second) out.apply(rule->declarations);
}

void apply_assigned_classes(ResolvedStyle& out, const FlowchartStyleSheet& sheet, const ClassIndex& classes,
                            const std::string& item) {
    auto it = sheet.class_assignments.find(item);
    if (it == sheet.class_assignments.end()) return;
    for (const std::string& name : it->second) apply_classes(out, classes, name);
}

// Plain colour fields have no separate unset state, so alpha 0 stands for "not set".
bool colour_set(const glm::vec4& c) noexcept { return c.a > 0.0f; }

template <typename T>
std::optional<T> first_set(const std::optional<T>& a, const std::optional<T>& b, const std::optional<T>& c) {
    if (a) return a;
    if (b) return b;
    return c;
}

// The base sits between the two: it beats the classes but gives way to a style statement.
std::optional<glm::vec4> base_or(const std::optional<glm::vec4>& top, const glm::vec4& base,
                                 const std::optional<glm::vec4>& classes) {
    if (top) return top;
    if (colour_set(base)) return base;
    return classes;
}

// The merge shared by nodes and subgraphs. A is the style statements, B the classes.
template <typename Item>
void merge_item_style(Item& item, const ResolvedStyle& a, const ResolvedStyle& b) {
    // own is both input and output. It holds the item's earlier style, so each value has to be
    // read before it is replaced.
    ResolvedStyle& own = item.style;
    own.opacity = first_set(a.opacity, own.opacity, b.opacity);
    own.fill_opacity = first_set(a.fill_opacity, own.fill_opacity, b.fill_opacity);
    own.stroke_opacity = first_set(a.stroke_opacity, own.stroke_opacity, b.stroke_opacity);
    // Without a class opacity, the item keeps the class_opacity it had.
    if (b.opacity) item.class_opacity = b.opacity;

    // The font is built from the weakest layer up: classes, the item's own font, then statements.
    // It needs a separate variable because own.font is one of the layers.
    FontSpec font = b.font;
    font.overlay(own.font);
    font.overlay(a.font);
    own.font = font;

    own.stroke_dasharray = first_set(a.stroke_dasharray, own.stroke_dasharray, b.stroke_dasharray);

    // The middle layer here is the plain field, not own.fill. With a red item.fill, a blue class
    // and no statement, the item stays red.
    own.fill = base_or(a.fill, item.fill, b.fill);
    own.stroke = base_or(a.stroke, item.stroke, b.stroke);
    own.color = base_or(a.color, item.text_color, b.color);
    // A statement counts even when its width is 0, because it is tested for presence; in the plain
    // field, 0 means unset.
    if (a.stroke_width) {
        own.stroke_width = a.stroke_width;
    } else if (item.stroke_width > 0.0f) {
        own.stroke_width = item.stroke_width;
    } else {
        own.stroke_width = b.stroke_width;
    }

    // Copying back keeps the plain fields in step with the style; values that are still unset
    // leave them alone.
    if (own.fill) item.fill = *own.fill;
    if (own.stroke) item.stroke = *own.stroke;
    if (own.stroke_width) item.stroke_width = *own.stroke_width;
    if (own.color) item.text_color = *own.color;
}

// A name without rules gives an empty style, so the merge falls through to the next layer.
// Subgraph names are looked up here too.
ResolvedStyle node_rules_style(const NodeIndex& rules, std::string_view name) {
    ResolvedStyle out;
    auto it = rules.find(name);
    if (it == rules.end()) return out;
    for (const NodeStyleRule* rule : it->second) out.apply(rule->declarations);
    return out;
}

// Images, and icons drawn on a shape, take the "default" class opacity.
bool takes_default_opacity(const NodeMedia& media) noexcept {
    return media.is_icon == 0 || has_drawn_frame(media.form);
}

// Values already on the edge win over class values. The plain fields decide for colours and width,
// the optionals for dashes and stroke opacity.
void apply_edge_classes(DiagramEdge& edge, const ResolvedStyle& c) {
    ResolvedStyle& own = edge.style;
    own.stroke = colour_set(edge.color) ? std::optional<glm::vec4>(edge.color) : c.stroke;
    own.stroke_width = edge.width > 0.0f ? std::optional<float>(edge.width) : c.stroke_width;
    own.color = colour_set(edge.text_color) ? std::optional<glm::vec4>(edge.text_color) : c.color;
    if (!own.stroke_dasharray) own.stroke_dasharray = c.stroke_dasharray;
    if (!own.stroke_opacity) own.stroke_opacity = c.stroke_opacity;
    FontSpec font = c.font;
    font.overlay(own.font);
    own.font = font;
    if (own.stroke) edge.color = *own.stroke;
    if (own.stroke_width) edge.width = *own.stroke_width;
    if (own.color) edge.text_color = *own.color;
}

void apply_link_rule(DiagramEdge& edge, const LinkStyleRule& rule) {
    apply_edge_declarations(edge, rule.declarations);
    // The curve is not a declaration, so it is set apart, and an empty one keeps the edge's
    // current curve.
    if (!rule.curve.empty()) edge.interpolate = rule.curve;
}

}  // namespace

// Overwrites whatever the edge has with the values that are set and leaves the others. Colours and
// width go to both places so that they stay equal; the last call wins.
void apply_edge_declarations(DiagramEdge& edge, const StyleDeclarations& declarations) {
    const ResolvedStyle r(declarations);
    if (r.stroke_dasharray) edge.style.stroke_dasharray = r.stroke_dasharray;
    if (r.stroke_opacity) edge.style.stroke_opacity = r.stroke_opacity;
    edge.style.font.overlay(r.font);
    if (r.stroke) {
        edge.color = *r.stroke;
        edge.style.stroke = r.stroke;
    }
    if (r.stroke_width) {
        edge.style.stroke_width = r.stroke_width;
        edge.width = *r.stroke_width;
    }
    if (r.color) {
        edge.text_color = *r.color;
        edge.style.color = r.color;
    }
}

void apply_style_sheet(DiagramGraph& graph, const FlowchartStyleSheet& sheet) {
    ClassIndex classes;
    for (const ClassStyleRule& rule : sheet.class_rules) classes[rule.name].push_back(&rule);
    NodeIndex node_rules;
    for (const NodeStyleRule& rule : sheet.node_rules) node_rules[rule.node].push_back(&rule);

    ResolvedStyle defaults;
    // Resolved once, apart from the node loop, because images and framed icons below need the
    // default class by itself.
    apply_classes(defaults, classes, "default");

    for (DiagramNode& node : graph.nodes) {
        if (node.hidden != 0) continue;
        const ResolvedStyle a = node_rules_style(node_rules, node.name);
        ResolvedStyle b;
        // The default class goes in before the assigned ones, so they are applied on top of it.
        if (node.no_default_class == 0) apply_classes(b, classes, "default");
        apply_assigned_classes(b, sheet, classes, node.name);
        merge_item_style(node, a, b);
        // This must follow the merge because it replaces the opacity set there. For these nodes,
        // opacity from assigned classes is not used.
        if (node.media && takes_default_opacity(*node.media)) {
            // A "style" statement's own opacity still wins over the default class.
            node.style.opacity = a.opacity ? a.opacity : defaults.opacity;
            node.class_opacity = defaults.opacity;
        }
    }

    for (DiagramSubgraph& subgraph : graph.subgraphs) {
        const ResolvedStyle a = node_rules_style(node_rules, subgraph.name);
        // Unlike nodes, subgraphs do not start from the default class.
        ResolvedStyle b;
        apply_assigned_classes(b, sheet, classes, subgraph.name);
        merge_item_style(subgraph, a, b);
    }

    for (DiagramEdge& edge : graph.edges) {
        // Assignments are looked up by name, so an unnamed edge cannot have one.
        if (edge.name.empty()) continue;
        auto it = sheet.class_assignments.find(edge.name);
        if (it == sheet.class_assignments.end()) continue;
        ResolvedStyle c;
        for (const std::string& name : it->second) apply_classes(c, classes, name);
        apply_edge_classes(edge, c);
    }

    // Default rules go first, in a pass of their own, so that an indexed rule wins wherever it
    // stands in the sheet. If edge 0 is set to red and a later default says blue, edge 0 ends up
    // red.
    for (const LinkStyleRule& rule : sheet.link_rules) {
        if (!rule.is_default) continue;
        for (DiagramEdge& edge : graph.edges) apply_link_rule(edge, rule);
    }
    for (const LinkStyleRule& rule : sheet.link_rules) {
        // Indexes count from 0 in graph order. With 3 edges, 2 is the last one and 3 is ignored.
        if (rule.is_default || rule.index >= graph.edges.size()) continue;
        apply_link_rule(graph.edges[static_cast<std::size_t>(rule.index)], rule);
    }
}

}  // namespace diagram
