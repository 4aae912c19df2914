#pragma once

namespace diagram::layout {

// The parameters of one layout run that the routers and the frame fitting read.
struct LayoutConfig {
    // Spacing of self-loops: a node's n-th loop (from 0) lies (n + 1) times
    // this from its box.
    float loop_size = 20.0f;
    float subgraph_padding = 12.0f;          // between a frame and its content, left, right and below
    float subgraph_label_band = 20.0f;       // label band of a frame that has not measured its own
    float subgraph_top_padding = 0.0f;       // above the content; 0 or less: the padding
    float subgraph_padding_override = 0.0f;  // above 0: used instead of the padding

    bool operator==(const LayoutConfig&) const = default;
};

}  // namespace diagram::layout
