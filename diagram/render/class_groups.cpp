/*
 * Draws the boxes that enclose groups of classes. They come from two sources: the graph's
 * subgraphs, painted from the outermost inwards, and then container nodes, which the layout placed
 * as ordinary nodes. For each one the layout rectangle is looked up by id and tested against the
 * visible area before the style is resolved from the package tables. Rectangles stay in layout
 * units until a paint helper or to_view applies the viewport.
 */
#include <algorithm>

#include "diagram/classdiag/class_drawing_queries.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/class_render.hpp"
#include "diagram/render/label_text.hpp"
#include "diagram/render/node_box.hpp"
#include "diagram/render/node_shape_paint.hpp"
#include "diagram/render/shape_text_insets.hpp"
#include "diagram/render/style_values.hpp"
#include "ui2/render_context/render_context.hpp"

namespace diagram::render {
namespace {

// Bounds the parent walk in nesting_depth, so a cycle in the parent ids still ends. Groups nested
// deeper than this all rank as 32.
constexpr int kMaxNesting = 32;

// Scales first and shifts second: x = 10 with zoom 2 and offset 5 becomes 25, while a width of 10
// becomes 20 because sizes take no offset.
ui2::Rect to_view(const ui2::Rect& r, const RenderViewport& t) {
    return {r.x * t.zoom + t.offset.x, r.y * t.zoom + t.offset.y, r.width * t.zoom, r.height * t.zoom};
}

// Counts ancestors by following parent_id, where 0 means no parent. Each step searches the list
// linearly.
int nesting_depth(const DiagramSubgraph& subgraph, const std::vector<DiagramSubgraph>& all) {
    int depth = 0;
    std::uint32_t parent = subgraph.parent_id;
    while (parent != 0 && depth < kMaxNesting) {
        const auto it = std::find_if(all.begin(), all.end(), [parent](const DiagramSubgraph& s) { return s.id == parent; });
        // A parent id that matches no subgraph ends the walk and isn't counted.
        if (it == all.end()) break;
        ++depth;
        parent = it->parent_id;
    }
    return depth;
}

// One line gets 20 units, and each further line adds the average measured line height. Three lines
// measured at 45 in total give 20 + 2 * 45 / 3 = 50.
float title_band_height(std::string_view label, const BoxStyle& style, const ClassRenderConfig& config) {
    const layout::ITextMetrics& metrics = layout::thread_metrics(ui2::text::FontRole::ui, style.title_font_size);
    RichTextCache* cache = config.label_layout_cache ? &config.label_layout_cache->labels : nullptr;
    const LabelTextFormat format =
        config.label_format == LabelTextFormat::Creole ? LabelTextFormat::Creole : LabelTextFormat::Plain;
    const layout::LinesAndSize size = layout::measure_markup_text_in_style(metrics, 0, cache, format, label, 0.0f);
    // This return also keeps a line count of zero away from the division below.
    if (size.lines <= 1) return 20.0f;
    return 20.0f + static_cast<float>(size.lines - 1) * size.height / static_cast<float>(size.lines);
}

void draw_class_group_box(ui2::IUIRenderContext& context, std::string_view name, std::string_view label,
                          const ui2::Rect& rect, const BoxStyle& style, const ClassRenderConfig& config,
                          const RenderViewport& t, int layer, bool selected) {
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    // The returned outline feeds the interaction outlines, so the box has to be drawn first.
    const BoxOutline outline = draw_node_box(context, label, rect, style, carrier, t, layer);
    draw_interaction_outlines(context, name, outline, selected, config.interaction, config.search_highlight,
                              make_box_paint(style, config.search_highlight, t.zoom), layer + 1, layer + 23);
}

// Paints the node's own shape instead of a titled box and puts the text inside it. The shape is
// built in layout units and converted only for painting, because the text rectangle below needs
// the unscaled geometry.
void draw_group_node_with_stereotype(ui2::IUIRenderContext& context, const DiagramNode& node, std::string_view label,
                                     std::string_view stereotype, const ui2::Rect& rect, const BoxStyle& style,
                                     const ClassRenderConfig& config, const RenderViewport& t, int layer,
                                     bool selected) {
    const NodeShapeGeometry shape =
        node_shape_geometry(node, rect, style.corner_radius);
    ShapeStyle paint;
    paint.fill_color = style.fill;
    paint.stroke_color = style.stroke;
    paint.stroke_width = style.stroke_width * t.zoom;
    paint_node_shape(context, shape_to_view(shape, t), false, paint, {layer, layer});
    const ui2::Rect text = common::shape_text_rect(shape, {16.0f, 4.0f}, {0.0f, 0.0f});
    const TextCarrier carrier = make_text_carrier(context, config.label_settings());
    float label_height = text.height;
    TextPlacement at;
    at.block_align = ui2::TextAlign::Centre;
    at.vertical_align = ui2::TextAlign::Centre;
    at.layout_option = 1;
    // A figure keyword isn't written out, so the label keeps the full text height. Any other
    // stereotype takes the upper half: a text height of 40 leaves 20 for each.
    if (!classdiag::is_figure_keyword(stereotype)) {
        label_height = text.height * 0.5f;
        // The escapes are the UTF-8 bytes of the left and right guillemets.
        std::string line = "\xC2\xAB";
        line += stereotype;
        line += "\xC2\xBB";
        at.rect = {rect.x, text.y, rect.width, text.height * 0.5f};
        draw_label_text(context, carrier, style.title_font_size, line, at, style.title_color, layer + 10, t);
    }
    // The label is aligned to the bottom of the text area. With the full height the offset is
    // zero, so one expression covers both cases.
    at.rect = {rect.x, text.y + text.height - label_height, rect.width, label_height};
    draw_label_text(context, carrier, style.title_font_size, label, at, style.title_color, layer + 10, t);
    BoxOutline outline;
    // No node box was drawn here to supply an outline, so one is built from the rectangle in view
    // units.
    outline.rect = to_view(rect, t);
    draw_interaction_outlines(context, node.name, outline, selected, config.interaction, config.search_highlight,
                              make_box_paint(style, config.search_highlight, t.zoom), layer + 1, layer + 23);
}

}  // namespace

// Starts from the configured group style and lets the package tables override it: first by
// keyword, then by the package's own fill and header text. A name missing from the index keeps the
// defaults and the given label.
ClassGroupStyle class_group_box_style(std::string_view name, std::string_view label, const ClassRenderInputs& inputs,
                                      const ClassRenderConfig& config) {
    ClassGroupStyle out{config.group_box_style, std::string(label), {}};
    BoxStyle& style = out.box;
    std::string_view key = name;
    // The size test guarantees seven characters to remove, since remove_prefix beyond the end is
    // undefined.
    if (key.size() > 6 && key.starts_with(classdiag::kPackageGroupPrefix)) key.remove_prefix(7);
    const auto found = inputs.styles.package_index.find(std::string(key));
    if (found != inputs.styles.package_index.end()) {
        const std::size_t index = found->second;
        // The index is checked against each table separately, so one table can contribute when the
        // other is shorter.
        if (index < inputs.model.namespaces.size()) {
            const classdiag::ClassNamespace& group = inputs.model.namespaces[index];
            if (group.keyword == "namespace") style.stroke = config.namespace_stroke;
            else if (classdiag::is_container_keyword(group.keyword))
                apply_box_title_style(group_title_style_code(group.keyword), style);
            out.stereotype = group.stereotype;
        }
        if (index < inputs.styles.package_styles.size()) {
            const classdiag::PackageBoxStyle& record = inputs.styles.package_styles[index];
            if (record.fill.set) {
                style.fill = record.fill.rgba;
                // The configured title colour is passed in rather than style.title_color, so a
                // colour left by the keyword step is replaced.
                style.title_color =
                    resolve_text_color(std::nullopt, record.fill.rgba, config.group_box_style.title_color);
            }
            out.label = record.header_text;
        }
    }
    // Measured last because the height depends on the final label and title font size.
    style.title_band = title_band_height(out.label, style, config);
    return out;
}

void draw_class_groups(ui2::IUIRenderContext& context, const ClassRenderInputs& inputs,
                       const layout::LayoutResult& layout, const ClassRenderConfig& config, const RenderViewport& t,
                       int layer, const VisibleArea& visible) {
    const std::vector<DiagramSubgraph>& subgraphs = inputs.graph.subgraphs;
    // Returning here skips the container nodes as well as the subgraphs.
    if (inputs.model.namespaces.empty() && subgraphs.empty()) return;
    RenderScratch local;
    // A scratch supplied by the config lets the order vector keep its capacity between calls.
    RenderScratch& scratch = config.scratch ? *config.scratch : local;
    auto& order = scratch.group_order;
    order.clear();
    for (std::size_t i = 0; i < subgraphs.size(); ++i) order.emplace_back(nesting_depth(subgraphs[i], subgraphs), i);
    // Boxes share one layer, so a nested box must be submitted after the box around it. The stable
    // sort keeps input order among groups of equal depth.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    for (const auto& [depth, index] : order) {
        const DiagramSubgraph& group = subgraphs[index];
        const auto box = layout.subgraph_boxes.find(group.id);
        if (box == layout.subgraph_boxes.end()) continue;
        const ui2::Rect rect{box->second.x, box->second.y, box->second.width, box->second.height};
        if (!is_visible_in_viewport(to_view(rect, t), visible)) continue;
        const ClassGroupStyle style = class_group_box_style(group.name, group.label, inputs, config);
        draw_class_group_box(context, group.name, style.label, rect, style.box, config, t, layer,
                             group.id == config.interaction.selected_group_id);
    }

    for (const DiagramNode& node : inputs.graph.nodes) {
        if (node.is_container() == 0) continue;
        const auto box = layout.nodes.find(node.id);
        if (box == layout.nodes.end()) continue;
        const ui2::Rect rect{box->second.x, box->second.y, box->second.width, box->second.height};
        if (!is_visible_in_viewport(to_view(rect, t), visible)) continue;
        const ClassGroupStyle style = class_group_box_style(node.name, node.label, inputs, config);
        // Container nodes are matched to the selection by name, whereas subgraphs above are
        // matched by id.
        const bool selected = node.name == config.interaction.first_selected_name;
        if (style.stereotype.empty()) {
            draw_class_group_box(context, node.name, style.label, rect, style.box, config, t, layer, selected);
        } else {
            draw_group_node_with_stereotype(context, node, node.label, style.stereotype, rect, style.box, config, t,
                                            layer, selected);
        }
    }
}

}  // namespace diagram::render
