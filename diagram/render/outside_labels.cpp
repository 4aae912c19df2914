/*
 * Keeps a cache of measured label lines for nodes whose plain-text label sits outside their shape.
 * A refresh walks the graph, drops nodes that no longer qualify, and measures again where the
 * width, font or text has changed. Entries of deleted nodes are swept out at the end, since the
 * walk cannot reach them.
 */
#include "diagram/render/outside_labels.hpp"

#include <string_view>

#include "diagram/graph.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/node_label.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram::render {

namespace {

bool has_body_rows(const DiagramNode& node) noexcept {
    const UmlElementInfo* info = node.element_info();
    return info != nullptr && !info->extension_points.empty();
}

}  // namespace

void refresh_outside_label_lines(const DiagramGraph& graph, const layout::NodeBoxMap& boxes,
                                 const layout::ITextMetrics& base_font, OutsideLabelLinesMap& cache) {
    std::string display;
    for (const DiagramNode& node : graph.nodes) {
        // Nodes named like a subgraph are passed over before the cache is touched.
        if (!node.name.empty() && graph.has_subgraph_named(node.name)) continue;
        const auto box = boxes.find(node.id);
        const bool qualifies = node_has_outside_label(node) &&
                               !label_needs_rich_text(node.effective_text_format(graph.label_format), node.label) &&
                               !node.is_note() && box != boxes.end();
        if (!qualifies) {
            cache.erase(node.id);
            continue;
        }
        const layout::NodeBox& b = box->second;
        const NodeShapeGeometry geometry = node_shape_geometry(node, b, 0.0f);
        const DecorationReserve reserve = node.decoration_reserve();
        const glm::vec2 bands{reserve.stereotype, reserve.figure};
        const float width = common::shape_text_rect(geometry, {10.0f, 8.0f}, bands).width;
        // text may view this string, which is declared outside the loop so that it outlives the
        // view.
        if (has_body_rows(node)) display = node_display_label(node);
        const std::string_view text = has_body_rows(node) ? std::string_view(display) : std::string_view(node.label);

        OutsideLabelLines& entry = cache[node.id];
        const layout::ITextMetrics& metrics = node.style.font.resolve_metrics(base_font);
        const ui2::text::SizedFont font = metrics.font_metrics();
        const layout::LabelLines& kept = entry.measured;
        // A new entry holds default values and is normally measured. Exact float comparison works
        // because unchanged input yields the same width again.
        if (kept.wrap_width == width && kept.font_size == font.size_px && kept.pixel_size == font.quantised_px &&
            entry.text == text) {
            continue;
        }
        entry.measured = layout::measure_label_lines(metrics, text, width);
        entry.text.assign(text);
    }
    std::erase_if(cache, [&graph](const auto& entry) { return graph.find_node(entry.first) == nullptr; });
}

}  // namespace diagram::render
