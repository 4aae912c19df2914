#pragma once

namespace diagram::layout {

// The parameters of one layout run that the routers read.
struct LayoutConfig {
    // Spacing of self-loops: a node's n-th loop (from 0) lies (n + 1) times
    // this from its box.
    float loop_size = 20.0f;
};

}  // namespace diagram::layout
