#pragma once

// The parameters of one layout run.
namespace diagram::layout {

struct LayoutConfig {
    float subgraph_padding = 12.0f;          // between a frame and its content, left, right and below
    float subgraph_label_band = 20.0f;       // label band of a frame that has not measured its own
    float subgraph_top_padding = 0.0f;       // above the content; 0 or less: the padding
    float subgraph_padding_override = 0.0f;  // above 0: used instead of the padding

    bool operator==(const LayoutConfig&) const = default;
};

}  // namespace diagram::layout
