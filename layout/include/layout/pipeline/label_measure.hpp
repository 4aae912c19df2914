#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/node_shape.hpp"
#include "diagram/plantuml/sprites.hpp"

namespace diagram {
class RichTextCache;
class DiagramGraph;
struct DiagramNode;
namespace layout {
struct LayoutConfig;
struct LayoutResult;
}  // namespace layout
}  // namespace diagram

// Node sizes that follow from their labels: the wrapped text fitted into the
// node's shape with padding, and the proportions of diamonds and interface
// circles. Lengths are layout units.
namespace diagram::layout {

// Minimum box width and height (the height is also the first trial height),
// the preferred maximum width (also the first trial width) and the least
// text width.
struct LabelLimits {
    float min_width = 0.0f;
    float min_height = 0.0f;
    float max_width = 0.0f;
    float min_text_width = 0.0f;
};

// What one fit measures: the text in its markup format, with the metrics
// and an optional rich-text cache handed to the wrapped measurement.
struct LabelText {
    std::string_view text;
    LabelTextFormat format = LabelTextFormat::Plain;
    const ITextMetrics* metrics = nullptr;
    RichTextCache* cache = nullptr;
};

inline constexpr int kDefaultLabelFontSize = 11;
inline constexpr LabelLimits kLabelBoxLimits{100.0f, 40.0f, 240.0f, 0.0f};
inline constexpr glm::vec2 kLabelBoxPadding{6.0f, 6.0f};

// 1 + the number of newline bytes.
int count_text_lines(std::string_view text) noexcept;
// max(base + line_height x lines, minimum).
float height_for_lines(std::string_view text, float line_height, float base, float minimum) noexcept;
// The metrics at the default label font size; the thread's own without a provider.
const ITextMetrics& default_label_metrics(const MetricsFn& provider);

// The box size that holds the wrapped label in the shape: trial boxes from
// (max width, min height), at most eight rounds. reserve is the room kept
// above the text (stereotype line, figure). The shape's box is ignored.
glm::vec2 fit_label_to_shape(const NodeShapeGeometry& shape, glm::vec2 padding, glm::vec2 reserve,
                             const LabelText& label, const LabelLimits& limits);
// fit_label_to_shape on the shape's outline with the label-box padding and limits.
glm::vec2 measure_label_box(const LabelText& label, const NodeShapeGeometry& shape);
// A diamond around the label, 2.5 times as wide as high until the maximum
// width, then taller instead.
glm::vec2 diamond_label_size(glm::vec2 padding, const LabelText& label, const LabelLimits& limits);
// Where the node's label is drawn inside its shape.
ui2::Rect node_label_rect(const DiagramNode& node, const NodeShapeGeometry& shape, glm::vec2 padding,
                          glm::vec2 reserve);
// Width of the node's stereotype line: a sprite named "$name" scaled to 18
// high, else the text in guillemets at 0.8 of the base font size; 0 without one.
float stereotype_line_width(const DiagramNode& node, const ITextMetrics& metrics,
                            std::span<const parser::plantuml::SpriteDefinition> sprites);
// An "interface" or "circle" element: at least 16 wide, a circle above its label.
glm::vec2 interface_circle_size(const DiagramNode& node, const LabelText& label,
                                std::span<const parser::plantuml::SpriteDefinition> sprites);

// The plain label of every node drawn with one, wrapped at the width of its
// text rectangle in the box the layout gave it, in the metrics that sized it:
// what drawing shows. Earlier entries are replaced.
void measure_node_label_lines(const DiagramGraph& graph, const LayoutConfig& config, LayoutResult& result);

}  // namespace diagram::layout
