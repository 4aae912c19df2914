/*
 * Picks the box size of a flowchart node through a chain of cases: structural nodes, terminals,
 * fixed sizes, connectors and notes return early, and the rest have their label fitted to the
 * shape. The order matters, since a node that matches an early case skips the limit and media
 * handling below it. Minimum and maximum sizes come from the shape's own rule combined with the
 * constants here, and media can raise the maximum afterwards.
 */
#include "layout/flowchart/node_size.hpp"

#include <algorithm>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/shape_fit.hpp"
#include "layout/pipeline/label_measure.hpp"

namespace diagram::layout::flowchart {
namespace {

constexpr glm::vec2 kLabelPadding{10.0f, 8.0f};
constexpr float kMinWidth = 80.0f;
constexpr float kMinHeight = 36.0f;
constexpr float kMaxWidth = 240.0f;
constexpr float kWideMaxWidth = 480.0f;
constexpr float kTerminalSide = 22.0f;
constexpr float kConnectorPad = 8.0f;
constexpr float kConnectorMinSide = 20.0f;

const ITextMetrics& node_metrics(const LayoutConfig& config) {
    return config.text_metrics != nullptr ? *config.text_metrics : default_thread_metrics();
}

// Gives the width to keep free for the node's media. A circular frame has to enclose the corners
// of a square, hence the factor of about the square root of two: a height of 40 gives 55 for a
// square frame and about 71.6 for a circle.
float media_reserve(const NodeMedia& media) {
    switch (media.form) {
    case IconForm::Square:
    case IconForm::Rounded: return media.height + 15.0f;
    case IconForm::Circle: return media.height * 1.4142135f + 15.0f;
    case IconForm::Node:
    case IconForm::None: break;
    }
    return media.height;
}

LabelLimits size_limits(const DiagramNode& node, const NodeShapeGeometry& geometry) {
    LabelLimits limits{kMinWidth, kMinHeight, kMaxWidth, 0.0f};
    const ShapeSizeRule rule = shape_size_rule(node.shape);
    limits.min_width = std::max(rule.min_width, kMinWidth);
    limits.min_height = std::max(rule.min_height, kMinHeight);
    // A rule can narrow the default maximum but not widen it, and a rule of zero or less sets no
    // maximum. The diamond outline replaces whatever was chosen here, so its check has to stay
    // last.
    if (rule.max_width > 0.0f) limits.max_width = std::min(rule.max_width, kMaxWidth);
    if (geometry.outline == ShapeOutline::Diamond) limits.max_width = kWideMaxWidth;
    return limits;
}

}  // namespace

glm::vec2 flowchart_node_size(const DiagramNode& node, const LayoutConfig& config, const DiagramGraph& graph,
                              const ActivityStructure& activity) {
    if (activity.is_structural(node)) return {0.0f, 0.0f};
    if (terminal_kind_of(node) != TerminalKind::None) return {kTerminalSide, kTerminalSide};
    if (const std::optional<glm::vec2> fixed = node.fixed_size(graph)) return *fixed;
    const ITextMetrics& base = node_metrics(config);
    if (node.shape == model::NodeShape::Connector) {
        const float width = text_width(base, node.label);
        // Padding is added before the comparison, so a label 10 wide gives 18 and falls back to
        // 20, while one 30 wide gives 38.
        const float side = width + kConnectorPad > kConnectorMinSide ? width + kConnectorPad : kConnectorMinSide;
        return {side, side};
    }

    const LabelTextFormat format = node.effective_text_format(graph.label_format);
    const NodeShapeGeometry geometry = node_shape_geometry(node, ui2::Rect{}, 0.0f);
    const DecorationReserve decoration = node.decoration_reserve();
    const glm::vec2 reserve{decoration.stereotype, decoration.figure};
    if (node.is_note()) {
        const LabelText label{node.label, format, &default_label_metrics(config.metrics_provider),
                              config.measure_options};
        return measure_label_box(label, geometry);
    }

    const ITextMetrics& metrics = node.style.font.resolve_metrics(base);
    LabelLimits limits = size_limits(node, geometry);
    if (node.shape == model::NodeShape::Diamond && !node.media && !node.detail &&
        graph.label_format != LabelTextFormat::Creole) {
        const LabelText label{node.label, format, &metrics, config.measure_options};
        return diamond_label_size(kLabelPadding, label, limits);
    }

    float content_width = stereotype_line_width(node, metrics, graph.sprites);
    if (node.media) {
        content_width = std::max(media_reserve(*node.media), content_width);
        // Asks how large the shape must be to hold this width alone, with no height demanded, and
        // lifts the maximum to match so that the later fit is not capped below it.
        const glm::vec2 needed = common::fit_text_in_shape(geometry, kLabelPadding, reserve, {content_width, 0.0f},
                                                           {limits.min_width, limits.min_height});
        limits.max_width = std::max(limits.max_width, needed.x);
    }
    limits.min_text_width = std::max(limits.min_text_width, content_width);
    const std::string text = node.display_label();
    glm::vec2 size = fit_label_to_shape(geometry, kLabelPadding, reserve,
                                        {text, format, &metrics, config.measure_options}, limits);
    if (geometry.outline == ShapeOutline::Parallelogram || geometry.outline == ShapeOutline::ParallelogramInv) {
        // Slanted sides take extra width in proportion to the height: without a cap ratio, a 100
        // by 40 box becomes 112 wide.
        const float ratio = geometry.cap_ratio > 0.0f ? geometry.cap_ratio : 0.3f;
        size.x += ratio * size.y;
    }
    if (graph.label_format == LabelTextFormat::Creole) return size;
    return apply_shape_aspect(node.shape, size);
}

}  // namespace diagram::layout::flowchart
