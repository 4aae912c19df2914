/*
 * Converts a class diagram model and its drawn graph into the request the layout engine works on:
 * sized nodes, edges, groups and a name index. Qualifier texts are measured first, because both
 * the smallest size of a class and the room at relation ends depend on them. The helpers then
 * append to one shared request, so the order of the calls in build_class_layout_request fixes the
 * order of nodes and edges. Model and graph are joined by name throughout, which is why nodes take
 * the same names that edges and groups use later.
 */
#include "layout/class/class_layout_request.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/common.hpp>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/classdiag/class_styles.hpp"
#include "diagram/graph.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/shape_fit.hpp"
#include "layout/pipeline/label_measure.hpp"

namespace diagram::layout::classdiag {

namespace cd = diagram::classdiag;

namespace {

constexpr std::int32_t kTitleFontSize = 13;
constexpr std::int32_t kMemberFontSize = 12;
constexpr std::int32_t kQualifierFontSize = 12;
constexpr std::int32_t kPackageFontSize = 11;
// Added once to each dimension of a qualifier that has text: a text of 10 by 12 takes up 14 by 16.
constexpr float kQualifierPad = 4.0f;
constexpr float kQualifierGrowth = 1.3f;
constexpr float kFigureDiamond = 24.0f;
constexpr float kJunctionSize = 6.0f;
constexpr float kPackageTextPad = 32.0f;
constexpr float kPackageBoxHeight = 40.0f;

LabelTextFormat measured_format(const ClassLayoutConfig& config) {
    return is_primary_rich_format(config.notation) ? LabelTextFormat::Creole : LabelTextFormat::Plain;
}

glm::vec2 measure_wrapped(const ITextMetrics& metrics, const ClassLayoutConfig& config, std::string_view text) {
    const LinesAndSize size =
        measure_markup_text_wrapped(metrics, config.text_context, measured_format(config), text, 0.0f);
    return {size.width, size.height};
}

// The caller's base array supplies node spacing, layer spacing, grid snap and label pad in that
// order; the other distances are the same for every class diagram.
void apply_spacing(::layout::LayoutInput& input, const ClassLayoutConfig& config) {
    input.node_spacing = config.base[0];
    input.layer_spacing = config.base[1];
    input.grid_snap = config.base[2];
    input.edge_node_spacing = 25.0f;
    input.edge_label_pad = config.base[3];
    input.group_base_padding = 16.0f;
    input.group_label_band = 20.0f;
}

// Returns one entry per relation, in relation order, so callers can index it by relation number.
// An entry holds width and height at the from end, then width and height at the to end.
std::vector<QualifierSizes> measure_qualifiers(const cd::ClassDiagramModel& model, const ClassLayoutConfig& config) {
    std::vector<QualifierSizes> sizes(model.relations.size(), QualifierSizes{0.0f, 0.0f, 0.0f, 0.0f});
    if (model.relations.empty()) return sizes;
    const ITextMetrics& metrics = config.text_metrics(kQualifierFontSize);
    const LabelTextFormat format = measured_format(config);
    auto measure = [&](std::string_view text, float* out) {
        // Leaving the zeros in place keeps the pad off an end without a qualifier;
        // qualifier_minimums takes a zero width to mean there is nothing to make room for.
        if (text.empty()) return;
        const auto [w, h] = measure_markup_text(metrics, format, text);
        out[0] = w + kQualifierPad;
        out[1] = h + kQualifierPad;
    };
    for (std::size_t r = 0; r < model.relations.size(); ++r) {
        measure(model.relations[r].qualifier_from, &sizes[r][0]);
        measure(model.relations[r].qualifier_to, &sizes[r][2]);
    }
    return sizes;
}

using MinimumSizes = std::unordered_map<std::string_view, glm::vec2>;

// A qualifier widens its class across the edge: 1.3 times its extent there.
MinimumSizes qualifier_minimums(const cd::ClassDiagramModel& model, const std::vector<QualifierSizes>& sizes) {
    // The keys are views of end names held by the model's relations, so this map must not outlive
    // the model.
    MinimumSizes minimums;
    for (std::size_t r = 0; r < model.relations.size(); ++r) {
        const cd::ClassRelation& relation = model.relations[r];
        // The side to widen depends on how this one relation runs, not on the diagram alone. In a
        // top-to-bottom diagram a 20 by 10 qualifier asks for a class 26 wide, but if the relation
        // has minimum length 0 it runs sideways and asks for a height of 13.
        const bool across_width = is_vertical(relation_axis(model.direction, relation.min_length));
        auto raise = [&](std::string_view id, float w, float h) {
            if (!(w > 0.0f)) return;
            const glm::vec2 need = across_width ? glm::vec2{kQualifierGrowth * w, 0.0f}
                                                : glm::vec2{0.0f, kQualifierGrowth * h};
            glm::vec2& at = minimums[id];
            // Taken per component, so several qualifiers on one class keep the largest need in
            // each dimension instead of adding up.
            at = glm::max(at, need);
        };
        raise(relation.from, sizes[r][0], sizes[r][1]);
        raise(relation.to, sizes[r][2], sizes[r][3]);
    }
    return minimums;
}

::layout::LayoutNode class_node(const cd::ClassInfo& info, const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                                const ClassLayoutConfig& config, const MinimumSizes& minimums) {
    const cd::ClassBoxStyle style = cd::resolve_class_style(info, model.class_defs);
    // A font size of zero or less in the style counts as unset and falls back to the default.
    const std::int32_t title_size = style.font_size > 0 ? style.font_size : kTitleFontSize;
    const std::int32_t member_size = style.label_font_size > 0 ? style.label_font_size : kMemberFontSize;
    ::layout::LayoutNode node;
    node.id = info.id;
    // The pointer is null both for an ordinary class and for a figure the graph lacks, so the two
    // share the box branch below.
    const DiagramNode* drawn = info.figure == cd::ClassFigure::None ? nullptr : graph.find_node_by_name(info.id);
    if (drawn == nullptr) {
        // A figure without its graph node is measured as an ordinary box.
        node.size = measure_class_box(info, config, title_size, member_size).size;
        // Qualifier minimums are applied to boxes alone; figures return further down with the size
        // of their shape.
        if (const auto minimum = minimums.find(info.id); minimum != minimums.end())
            node.size = glm::max(node.size, minimum->second);
        node.label = std::string(cd::display_name_of(info));
        return node;
    }
    // Diamonds have a fixed size whatever their label says, while other figures grow with their
    // text.
    if (info.figure == cd::ClassFigure::Diamond || info.figure == cd::ClassFigure::AssociationDiamond) {
        node.size = {kFigureDiamond, kFigureDiamond};
    } else {
        const LabelText label{drawn->label, measured_format(config), &config.text_metrics(title_size),
                              config.text_context};
        node.size = measure_label_box(label, node_shape_geometry(*drawn, ui2::Rect{}, 0.0f));
    }
    node.label = drawn->label;
    node.shape = static_cast<std::uint8_t>(drawn->shape);
    node.layered_hint = true;
    return node;
}

// Adds a node for each namespace that the graph draws as a box of its own. The remaining ones get
// no node here, since add_package_groups builds groups from the graph's subgraphs.
void add_package_nodes(::layout::LayoutInput& input, const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                       const ClassLayoutConfig& config) {
    for (const cd::ClassNamespace& package : model.namespaces) {
        std::string key = cd::package_group_name(package);
        const DiagramNode* node = graph.find_node_by_name(key);
        // Packages drawn as groups stand in the graph as hidden nodes.
        if (node == nullptr || node->container == 0) continue;
        ::layout::LayoutNode out;
        const std::string_view keyword = package.deployment_keyword();
        if (!keyword.empty()) {
            out.size = package_box_with_keyword(*node, keyword, config);
        } else {
            const glm::vec2 text = measure_wrapped(config.text_metrics(kPackageFontSize), config, cd::package_title(package));
            // Without a keyword only the width follows the title: a title 60 wide gives a box of
            // 92 by 40.
            out.size = {text.x + kPackageTextPad, kPackageBoxHeight};
        }
        // The key is the package group name, the same one resolve_relation_end produces, so
        // relation edges find this node. It is moved only here, after its last use in the lookup.
        out.id = std::move(key);
        out.label = package.label;
        out.shape = static_cast<std::uint8_t>(node->shape);
        input.nodes.push_back(std::move(out));
    }
}

void add_note_nodes(::layout::LayoutInput& input, const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                    const ClassLayoutConfig& config) {
    if (model.notes.empty()) return;
    // Names and notes run in parallel: names[i] belongs to notes[i]. Each name is used for one
    // lookup and then moved into its node.
    std::vector<std::string> names = cd::note_node_names(model.notes);
    const ITextMetrics& metrics = default_label_metrics(config.text_metrics);
    for (std::size_t i = 0; i < model.notes.size(); ++i) {
        const DiagramNode* node = graph.find_node_by_name(names[i]);
        // A note that the graph does not hold gets no layout node.
        if (node == nullptr) continue;
        ::layout::LayoutNode out;
        const LabelText label{model.notes[i].text, config.notation, &metrics, config.text_context};
        out.size = measure_label_box(label, node_shape_geometry(*node, ui2::Rect{}, 0.0f));
        out.id = std::move(names[i]);
        out.label = model.notes[i].text;
        out.shape = static_cast<std::uint8_t>(model::NodeShape::Note);
        input.nodes.push_back(std::move(out));
    }
}

// Junctions are added even when the graph has no node for them, as a circle, because the relation
// edges already refer to them by name.
void add_junction_nodes(::layout::LayoutInput& input, const DiagramGraph& graph, const Junctions& junctions) {
    for (const cd::AssociationPoint& point : junctions) {
        ::layout::LayoutNode out;
        out.id = point.name;
        out.size = {kJunctionSize, kJunctionSize};
        const DiagramNode* node = graph.find_node_by_name(point.name);
        out.shape = static_cast<std::uint8_t>(node != nullptr ? node->shape : model::NodeShape::Circle);
        input.nodes.push_back(std::move(out));
    }
}

}  // namespace

// A relation of minimum length 0 runs across the diagram's direction, so its axis is the other
// one: left_right in a vertical diagram, top_bottom in a horizontal one. Callers use the result as
// an axis, not as a heading.
Direction relation_axis(Direction direction, std::int32_t min_length) noexcept {
    if (min_length != 0) return direction;
    return is_vertical(direction) ? Direction::left_right : Direction::top_bottom;
}

// Picks the dimension that uses up length on the edge: a 40 by 12 label takes 12 on a vertical
// edge and 40 on a horizontal one.
float extent_along(glm::vec2 size, Direction axis) noexcept { return is_vertical(axis) ? size.y : size.x; }

glm::vec2 package_box_with_keyword(const DiagramNode& node, std::string_view keyword, const ClassLayoutConfig& config) {
    const ITextMetrics& metrics = config.text_metrics(kPackageFontSize);
    glm::vec2 text = measure_wrapped(metrics, config, node.label);
    // A figure keyword gets no text line. Any other keyword is a line of its own in guillemets, so
    // heights add while the wider line decides the width: 50 by 14 with 70 by 14 becomes 70 by 28.
    if (!cd::is_figure_keyword(keyword)) {
        std::string line = "\u00ab";
        line += keyword;
        line += "\u00bb";
        const glm::vec2 extra = measure_wrapped(metrics, config, line);
        text.y += extra.y;
        text.x = std::max(text.x, extra.x);
    }
    const NodeShapeGeometry geometry = node_shape_geometry(node, ui2::Rect{}, 6.0f);
    // Rounded up before the fit, so the shape is never computed for less than the measured text.
    text = {std::ceil(text.x), std::ceil(text.y)};
    return common::fit_text_in_shape(geometry, {16.0f, 4.0f}, {0.0f, 0.0f}, text, {0.0f, kPackageBoxHeight});
}

// Gives the graph edge id for each relation, with 0 meaning that the relation has none. Without a
// map, edges and relations are paired by position, and relations beyond the last edge keep 0.
std::vector<std::uint32_t> relation_edge_ids(const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                                             const cd::RelationByEdge* relation_by_edge) {
    std::vector<std::uint32_t> ids(model.relations.size(), 0);
    if (relation_by_edge == nullptr) {
        for (std::size_t r = 0; r < ids.size() && r < graph.edges.size(); ++r) ids[r] = graph.edges[r].id;
        return ids;
    }
    // Several edges can belong to one relation; the smallest id wins, so the result does not
    // depend on the order of the map. Edges 7 and 4 for the same relation give 4.
    for (const auto& [edge, relation] : *relation_by_edge)
        if (relation < ids.size() && (ids[relation] == 0 || edge < ids[relation])) ids[relation] = edge;
    return ids;
}

ClassLayoutRequest build_class_layout_request(const cd::ClassDiagramModel& model, const DiagramGraph& graph,
                                              const ClassLayoutConfig& config,
                                              const cd::RelationByEdge* relation_by_edge) {
    ClassLayoutRequest request;
    // With no class, namespace or note the request stays as constructed, even if the model has
    // relations.
    if (model.classes.empty() && model.namespaces.empty() && model.notes.empty()) return request;
    ::layout::LayoutInput& input = request.input;
    input.direction = model.direction;
    apply_spacing(input, config);

    request.render_data.qualifier_sizes = measure_qualifiers(model, config);
    const MinimumSizes minimums = qualifier_minimums(model, request.render_data.qualifier_sizes);
    input.nodes.reserve(model.classes.size() + model.namespaces.size() + model.notes.size());
    for (const cd::ClassInfo& info : model.classes) input.nodes.push_back(class_node(info, model, graph, config, minimums));
    add_package_nodes(input, model, graph, config);

    const Junctions junctions = cd::collect_association_points(model);
    // Needs input.direction and the qualifier sizes set above, as it reads both from the request.
    add_relation_edges(request, model, graph, config, junctions, relation_edge_ids(model, graph, relation_by_edge));
    add_note_nodes(input, model, graph, config);
    add_junction_nodes(input, graph, junctions);
    // Must follow the relation edges: note links add to input.edges and edge_slots but not to
    // request.edges, so the entries of request.edges line up with the front of the other two.
    add_note_links(request, model, graph);
    add_package_groups(request, model, graph, config);
    // Done last, when no helper appends nodes any more and the positions are final.
    for (std::size_t i = 0; i < input.nodes.size(); ++i) input.node_index.emplace(input.nodes[i].id, i);
    return request;
}

}  // namespace diagram::layout::classdiag
