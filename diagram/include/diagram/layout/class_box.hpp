#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <glm/vec2.hpp>

#include "diagram/classdiag/class_members_layout.hpp"
#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"

namespace diagram::classdiag {
struct ClassInfo;
struct ClassNote;
}  // namespace diagram::classdiag

namespace diagram::layout {

// (height, width) of a label whose first line is 20 high.
std::pair<float, float> measure_label_lines(std::string_view text, const ITextMetrics& metrics, LabelTextFormat format,
                                            RichTextCache* cache);

// The metrics of the ui font role at a size, for the calling thread.
MetricsFn default_metrics_fn();

namespace classdiag {

// What sizing a class box reads of the class layout's configuration.
struct ClassLayoutConfig {
    // Node, layer and grid spacing and the edge label pad the engine runs
    // with; read when the layout request is built.
    std::array<float, 4> base{35.0f, 42.0f, 0.0f, 8.0f};
    // Header height, annotation line height (box_metrics.stereotype_height)
    // and the member rows.
    diagram::classdiag::MemberRowMetrics box_metrics;
    float min_class_width = 160.0f;
    float class_padding = 12.0f;  // left and right of the widest line
    MetricsFn text_metrics;       // by font size; must be set to measure
    LabelTextFormat notation = LabelTextFormat::Plain;
    RichTextCache* text_context = nullptr;
};

struct ClassBoxSize {
    bool has_annotation = false;  // the box carries an annotation line
    glm::vec2 size{0.0f};
};

// The box of an ordinary class: the widest of its title (after the kind
// badge, when drawn) and member rows, padded and at least the minimum width;
// the header, the annotation line and the member compartments high. Throws
// std::bad_function_call without text metrics.
ClassBoxSize measure_class_box(const diagram::classdiag::ClassInfo& info, const ClassLayoutConfig& config,
                               std::int32_t title_size, std::int32_t member_size);

// "__note_" and the alias; without an alias, the note's key among notes.
std::string note_layout_id(const diagram::classdiag::ClassNote& note, std::size_t index,
                           std::span<const diagram::classdiag::ClassNote> notes);

}  // namespace classdiag

}  // namespace diagram::layout
