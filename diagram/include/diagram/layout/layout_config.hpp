#pragma once

#include <functional>

namespace diagram {
class RichTextCache;
}

namespace diagram::layout {

class ITextMetrics;

// The parameters of one layout run that the engines, routers and the frame
// fitting read.
struct LayoutConfig {
    // Spacing of self-loops: a node's n-th loop (from 0) lies (n + 1) times
    // this from its box.
    float loop_size = 20.0f;
    float subgraph_padding = 12.0f;          // between a frame and its content, left, right and below
    float subgraph_label_band = 20.0f;       // label band of a frame that has not measured its own
    float subgraph_top_padding = 0.0f;       // above the content; 0 or less: the padding
    float subgraph_padding_override = 0.0f;  // above 0: used instead of the padding

    // Engine spacing.
    float node_spacing = 35.0f;
    float layer_spacing = 42.0f;
    float grid_snap = 0.0f;  // 0: none
    float edge_label_pad = 8.0f;
    float edge_node_spacing = 25.0f;
    float margin = 30.0f;           // around the whole diagram
    float subgraph_margin = 0.0f;   // around each frame; 0: the engine's own
    float subgraph_title_width = 200.0f;  // subgraph titles wrap here
    float route_clearance = 20.0f;  // routes keep this far from node boxes

    // Measuring: null or empty fall back to the thread's own metrics.
    const ITextMetrics* text_metrics = nullptr;
    std::function<const ITextMetrics&(int)> metrics_provider;  // by font size
    RichTextCache* measure_options = nullptr;
};

}  // namespace diagram::layout
