#pragma once

// Measuring C4 items: the natural box and texts of an element, its texts in
// a box of a given size, boundary headers, the size of a boundary without
// children and the box of a relationship label.

#include <cstdint>
#include <functional>
#include <string>

#include <glm/vec2.hpp>

#include "diagram/c4/c4_model.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/layout/c4_layout_tables.hpp"
#include "diagram/layout/fit_text.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/render/shape_text_insets.hpp"

namespace diagram {
class DiagramGraph;
class RichTextCache;
}  // namespace diagram

namespace diagram::layout::c4 {

using diagram::c4::C4Boundary;
using diagram::c4::C4Element;
using diagram::c4::C4ElementTextLayout;
using diagram::c4::C4HeaderStyle;
using diagram::c4::C4LayoutConfig;
using diagram::c4::C4Relationship;
using diagram::c4::C4RelationshipLabel;
using diagram::c4::C4TextBlock;

// The least height that still shows the header and the label at the width.
float c4_type_and_label_floor_height_at_width(const C4Element& element, C4HeaderStyle style,
                                               const C4LayoutConfig& config, const MetricsFn& metrics, float width);

namespace detail {

// Moves the fitted lines, size, rich source, wrap width and line metrics;
// the block's height stays.
void fill_text_block(C4TextBlock& block, FittedText&& fitted);

struct ElementMeasure {
    const C4Element* element = nullptr;
    const C4LayoutConfig* config = nullptr;
    const MetricsFn* metrics = nullptr;
    std::string header_text;
    std::string body_text;
    std::int32_t max_header_lines = 3;
};

struct HeightBudget {
    float width = 0.0f;
    float text_width = 0.0f;
    float header_block = 0.0f;
    float label_block = 0.0f;
    float body_block = 0.0f;
    float body_padding = 16.0f;
    float label_height = 0.0f;
    float header_lines_height = 0.0f;
};

struct ElementTexts {
    C4TextBlock header;
    C4TextBlock label;
    C4TextBlock body;
    float box_height = 0.0f;
};

using diagram::common::TextInsets;

enum class SettleStatus : std::uint8_t { settled = 0, cycle = 1, unsettled = 2 };
struct SettledInsets {
    TextInsets insets;
    SettleStatus status = SettleStatus::settled;
};

ElementMeasure make_element_measure(const C4Element& element, C4HeaderStyle style, const C4LayoutConfig& config,
                                    const MetricsFn& metrics);
float element_min_height(const C4Element& element, const C4LayoutConfig& config);
float choose_element_width(const ElementMeasure& measure, const TextInsets& insets);
HeightBudget height_budget(const ElementMeasure& measure, const TextInsets& insets, float width);
ElementTexts layout_element_texts(const ElementMeasure& measure, const HeightBudget& budget, const TextInsets& insets);
// Steps 1 to 4 of the text layout: header and label filled, body empty.
ElementTexts layout_header_and_label(const ElementMeasure& measure, const HeightBudget& budget);
void place_body(const ElementMeasure& measure, const HeightBudget& budget, const TextInsets& insets, float box_height,
                ElementTexts& texts);
void squeeze_body(const ElementMeasure& measure, const HeightBudget& budget, const TextInsets& insets,
                  float box_height, ElementTexts& texts);
// Up to four steps; a step that comes back to an earlier value ends it with
// the largest of each value over the cycle.
SettledInsets settle_text_insets(const TextInsets& initial,
                                 const std::function<TextInsets(const TextInsets&)>& step);
C4ElementPlacement layout_uml_element(const C4Element& element, const C4LayoutConfig& config,
                                      const MetricsFn& metrics);

C4ElementPlacement compute_element_layout(const C4Element& element, C4HeaderStyle style,
                                          const C4LayoutConfig& config, const MetricsFn& metrics);
// The texts laid out again inside a box of the given size, with the inputs
// they came from.
C4ElementTextLayout compute_element_layout_in_box(const C4Element& element, std::uint16_t style_code,
                                                  const C4LayoutConfig& config, const MetricsFn& metrics,
                                                  glm::vec2 size);

C4BoundaryHeader measure_boundary_header(const C4Boundary& boundary, diagram::c4::C4Notation notation,
                                         const C4LayoutConfig& config, const MetricsFn& metrics);
glm::vec2 empty_boundary_size(const C4Boundary& boundary, const C4BoundaryHeader& header,
                              const C4LayoutConfig& config, const MetricsFn& metrics);
// Header heights and widths into the graph's boundary subgraphs.
void apply_boundary_headers(DiagramGraph& graph, const diagram::c4::C4DiagramModel& model,
                            const C4LayoutConfig& config, const MetricsFn& metrics);

C4RelationshipLabel measure_relationship_label(const C4Relationship& relationship, std::int32_t number,
                                               const MetricsFn& metrics, LabelTextFormat format,
                                               RichTextCache* cache);

// The first two words of the size-16 font: a changed font measures again.
void font_key_of(const MetricsFn& metrics, std::uint32_t (&key)[2]);

}  // namespace detail

}  // namespace diagram::layout::c4
