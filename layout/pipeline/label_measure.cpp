/*
 * Sizes node boxes from their label text, and afterwards breaks labels into lines for boxes that
 * are already placed. For general shapes fit_label_to_shape searches for a size by trial, since
 * the wrap width depends on the box and the box on the wrapped text; measure_label_box and
 * interface_circle_size prepare its input. Diamonds are solved directly by a formula.
 * measure_node_label_lines comes after placement: it reads the boxes in the result and replaces
 * the stored label lines.
 */
#include "layout/pipeline/label_measure.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "diagram/activity_structure.hpp"
#include "diagram/graph.hpp"
#include "diagram/layout/layout_config.hpp"
#include "diagram/layout/layout_result.hpp"
#include "diagram/node_geometry.hpp"
#include "diagram/render/node_label.hpp"
#include "diagram/render/shape_fit.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram::layout {
namespace {

constexpr float kFitTolerance = 0.001f;
constexpr float kFitMargin = 0.01f;
constexpr int kFitRounds = 8;
constexpr float kSpriteTargetHeight = 18.0f;

// The shape is taken by value, so a trial box can be set without touching the caller's geometry.
// Padding larger than the box yields zero, not a negative wrap width.
float text_area_width(NodeShapeGeometry shape, float width, float height, glm::vec2 padding, glm::vec2 reserve) {
    shape.box = {0.0f, 0.0f, width, height};
    return std::max(0.0f, common::shape_text_rect(shape, padding, reserve).width);
}

LinesAndSize measure_wrapped(const LabelText& label, float width) {
    const ITextMetrics& metrics = label.metrics != nullptr ? *label.metrics : default_thread_metrics();
    return measure_markup_text_wrapped(metrics, label.cache, label.format, label.text, width);
}

}  // namespace

// Counts line breaks plus one, so empty text is one line and a trailing break adds another:
// "a\nb\n" gives 3.
int count_text_lines(std::string_view text) noexcept {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A base of 10 with a line height of 16 and two lines gives 42, unless the minimum is larger.
float height_for_lines(std::string_view text, float line_height, float base, float minimum) noexcept {
    return std::max(base + line_height * static_cast<float>(count_text_lines(text)), minimum);
}

const ITextMetrics& default_label_metrics(const MetricsFn& provider) {
    return metrics_for_size(provider, ui2::text::FontRole::ui, kDefaultLabelFontSize);
}

// Starts from the maximum width and minimum height, wraps the text to that box's text area, and
// asks for a box holding the result. It stops when the new area is wide enough, when the box no
// longer changes, or after eight rounds, which bounds the search if sizes keep alternating.
glm::vec2 fit_label_to_shape(const NodeShapeGeometry& shape, glm::vec2 padding, glm::vec2 reserve,
                             const LabelText& label, const LabelLimits& limits) {
    const bool square = common::shape_text_inset_rule(shape).inscribed;
    const glm::vec2 minimum{limits.min_width, limits.min_height};
    float w = limits.max_width;
    float h = limits.min_height;
    float widest = w;
    for (int round = 1;; ++round) {
        const float area = text_area_width(shape, w, h, padding, reserve);
        const LinesAndSize text = measure_wrapped(label, area);
        const float fit_width = std::max(limits.min_text_width, text.width);
        const glm::vec2 box = common::fit_text_in_shape(shape, padding, reserve, {fit_width, text.height}, minimum);
        float next_w = box.x;
        // Text still wider than its area after wrapping may push the box past the maximum width,
        // and later rounds may then use that width too. With a maximum of 200, an overflow needing
        // 230 raises the cap to 230; otherwise the width is held to the cap.
        if (text.width > area + kFitTolerance) {
            widest = std::max(widest, box.x);
        } else {
            next_w = std::min(widest, box.x);
        }
        float next_h = box.y;
        // Inscribed shapes keep equal sides. This runs after the cap, so the height can win: a 180
        // by 210 box becomes 210 by 210.
        if (square) next_w = next_h = std::max(box.y, next_w);
        const float next_area = text_area_width(shape, next_w, next_h, padding, reserve);
        if (next_area + kFitTolerance >= fit_width || (next_w == w && next_h == h) || round == kFitRounds) {
            // Text is wrapped at the area's exact width: a fit a hair short
            // of the text would break its last word onto a line with no room.
            if (next_area < fit_width && next_area + kFitTolerance >= fit_width) {
                // The slope is the text width gained per unit of box width. With a slope of 0.5
                // and a shortfall of 0.0005, the box grows by 0.0105 / 0.5 = 0.021. A slope of
                // zero means widening does not help, and the division is skipped.
                const float slope = text_area_width(shape, next_w + 1.0f, next_h, padding, reserve) - next_area;
                if (slope > 0.0f) next_w += (fit_width - next_area + kFitMargin) / slope;
                if (square) next_h = next_w;
            }
            return {next_w, next_h};
        }
        w = next_w;
        h = next_h;
    }
}

glm::vec2 measure_label_box(const LabelText& label, const NodeShapeGeometry& shape) {
    // Takes over the fields that describe the outline and leaves the rest at their defaults, so
    // the fit depends on nothing else from the given shape.
    NodeShapeGeometry bare;
    bare.outline = shape.outline;
    bare.cap_ratio = shape.cap_ratio;
    bare.cap_count = shape.cap_count;
    bare.horizontal = shape.horizontal;
    bare.path = shape.path;
    return fit_label_to_shape(bare, kLabelBoxPadding, {0.0f, 0.0f}, label, kLabelBoxLimits);
}

// A centred rectangle t by u fits a w by h diamond when t / w + u / h is at most 1. Putting w =
// aspect * h into this gives h = t / aspect + u; with an aspect of 1, t 100 and u 40, h is 140.
glm::vec2 diamond_label_size(glm::vec2 padding, const LabelText& label, const LabelLimits& limits) {
    const float side_pad = 0.6f * padding.x * 2.0f;
    const float top_pad = 0.5f * padding.y;
    const float wrap = std::max(common::kDiamondTextCap - side_pad, 0.0f);
    const LinesAndSize text = measure_wrapped(label, wrap);
    const float aspect = shape_size_rule(model::NodeShape::Diamond).aspect;
    const float t = std::max(limits.min_text_width, text.width) + side_pad;
    const float u = text.height + 2.0f * top_pad;
    const float h = std::max(t / aspect + u, std::max(limits.min_width / aspect, limits.min_height));
    const float w = aspect * h;
    // Text that overflowed the wrap width keeps the proportional size even beyond the maximum, as
    // it cannot be wrapped narrower. Otherwise the width is fixed and the same condition is solved
    // for h: a maximum of 200, t 120 and u 40 give 40 / (1 - 0.6) = 100.
    if (w <= limits.max_width || text.width > wrap) return {w, h};
    // Wider than allowed: keep the maximum width and grow downwards.
    return {limits.max_width, std::max(u / (1.0f - t / limits.max_width), limits.min_height)};
}

ui2::Rect node_label_rect(const DiagramNode& node, const NodeShapeGeometry& shape, glm::vec2 padding,
                          glm::vec2 reserve) {
    if (node.shape == model::NodeShape::Connector && !shape_size_rule(node.shape).fixed) return shape.box;
    if (node.shape == model::NodeShape::Diamond && !node.media && !node.detail) {
        return common::diamond_label_rect(shape.box, padding);
    }
    return common::shape_text_rect(shape, padding, reserve);
}

float stereotype_line_width(const DiagramNode& node, const ITextMetrics& metrics,
                            std::span<const parser::plantuml::SpriteDefinition> sprites) {
    const std::string_view text = node.stereotype_text();
    if (text.empty()) return 0.0f;
    // A leading dollar sign names a sprite. If no sprite matches, the text, sign included, is
    // measured as an ordinary quoted stereotype.
    if (text.front() == '$') {
        const std::string_view name = text.substr(1);
        const auto sprite = std::find_if(sprites.begin(), sprites.end(),
                                         [&](const parser::plantuml::SpriteDefinition& s) { return s.name == name; });
        if (sprite != sprites.end()) {
            // Returns before the division below, which needs a positive height.
            if (sprite->height < 1) return 0.0f;
            const float height = static_cast<float>(sprite->height);
            // Sprites are scaled down to the target height but not up: one of 48 by 36 becomes 24
            // wide, while one 10 high keeps its width.
            return static_cast<float>(sprite->width) * std::min(1.0f, kSpriteTargetHeight / height);
        }
    }
    const int base = metrics.font_metrics().size_px;
    // The cast cuts off the fraction, so a base size of 14 gives 11; the lower bound keeps tiny
    // fonts at 1.
    const int size = std::max(1, static_cast<int>(0.8f * static_cast<float>(base)));
    const std::string quoted = "\u00AB" + std::string(text) + "\u00BB";
    return text_width(metrics_for_size({}, ui2::text::FontRole::ui, size), quoted);
}

glm::vec2 interface_circle_size(const DiagramNode& node, const LabelText& label,
                                std::span<const parser::plantuml::SpriteDefinition> sprites) {
    const ITextMetrics& metrics = label.metrics != nullptr ? *label.metrics : default_thread_metrics();
    const LabelLimits limits{0.0f, 0.0f, 240.0f, stereotype_line_width(node, metrics, sprites)};
    const DecorationReserve decoration = node.decoration_reserve();
    const glm::vec2 reserve{decoration.stereotype, decoration.figure};
    const NodeShapeGeometry shape = node_shape_geometry(node, ui2::Rect{}, 0.0f);
    const glm::vec2 fit = fit_label_to_shape(shape, {10.0f, 0.0f}, reserve, label, limits);
    // The fitted height plus 12 is doubled, so a fit of 40 by 20 gives 40 by 64. The width does
    // not go below 16.
    return {std::max(16.0f, fit.x), 2.0f * (fit.y + 12.0f)};
}

void measure_node_label_lines(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result) {
    // Cleared first so that nodes skipped below keep no lines from an earlier run.
    result.node_labels.clear();
    const ITextMetrics& base = config.text_metrics != nullptr ? *config.text_metrics : default_thread_metrics();
    const ActivityStructure activity(graph);
    for (const DiagramNode& node : graph.nodes) {
        const auto box = result.nodes.find(node.id);
        if (box == result.nodes.end() || node.is_note() || terminal_kind_of(node) != TerminalKind::None ||
            activity.is_structural(node) || graph.has_subgraph_named(node.name)) {
            continue;
        }
        const std::string text = render::node_display_label(node);
        // Rich text gets no entry here, and neither does an empty label.
        if (text.empty() || render::label_needs_rich_text(node.effective_text_format(graph.label_format), text))
            continue;
        const ui2::Rect at{box->second.x, box->second.y, box->second.width, box->second.height};
        // Uses the width inside the placed box, not the one found while fitting, so the lines
        // follow a box that was resized since.
        const float width = node.media ? render::node_label_rect(node, at).width
                                       : render::node_text_area(node, at, graph.label_format).width;
        result.node_labels.emplace(node.id,
                                   measure_label_lines(node.style.font.resolve_metrics(base), text, width));
    }
}

}  // namespace diagram::layout
