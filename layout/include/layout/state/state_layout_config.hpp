#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/statediag/state_model.hpp"

namespace diagram::layout::statediag {

// The settings of one state diagram layout.
struct StateLayoutConfig {
    // The engine's spacing block.
    float node_spacing = 35.0f;
    float layer_spacing = 50.0f;
    float grid_snap = 0.0f;
    float edge_label_pad = 8.0f;
    glm::vec2 state_size{120.0f, 40.0f};  // a plain state
    float pseudo_size = 14.0f;            // diameter of start, end, entry and exit points
    float choice_size = 28.0f;            // side of a choice diamond
    glm::vec2 bar_size{80.0f, 8.0f};      // fork and join bars
    float note_gap = 20.0f;               // between a note and its state
    float lane_padding = 48.0f;           // around the members of a concurrency lane
    MetricsFn text_metrics;               // by font size; empty: the thread's own
    LabelTextFormat notation = LabelTextFormat::Plain;
    RichTextCache* text_context = nullptr;

    // The starting size of a state of the kind; unknown kinds are plain states.
    glm::vec2 size_for_kind(diagram::statediag::StateKind kind) const noexcept;
};

}  // namespace diagram::layout::statediag
