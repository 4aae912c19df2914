#pragma once

// A container that lays out two or more panes side by side (or stacked)
// with draggable bars between them; one pane absorbs the space the others
// leave.

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/traits.hpp"

namespace ui2 {

class UIContext;

struct PaneSpec {
    float size = 0.0f;       // along the split direction
    float min_size = 0.0f;   // used when > 0
    float max_size = -1.0f;  // used when >= 0
    bool flex_absorber = false;
};

// Panes side by side (sized by width) or stacked (sized by height).
enum class SplitOrientation : uint8_t { SideBySide = 0, Stacked = 1 };

struct SplitPaneConfig {
    SplitOrientation orientation = SplitOrientation::SideBySide;
    std::vector<PaneSpec> panes;
    float thickness = 4.0f;
    float hit_margin = 5.0f;  // grab reach beyond the bar, kept by the input handler
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.15f};
    glm::vec4 hover_color{1.0f, 1.0f, 1.0f, 0.4f};
    glm::vec4 drag_color{0.4f, 0.7f, 1.0f, 0.6f};
};

struct SplitPaneResult {
    uint32_t container = 0;  // 0 on failure
    std::vector<uint32_t> panes;
};

using SplitResizeCallback = std::function<void(unsigned, float, const SplitterTrait::SplitterResizeInfo&)>;

SplitPaneResult split_pane(UIContext& ctx, uint32_t parent, const SplitPaneConfig& config,
                           SplitResizeCallback on_resize = {});
// Two panes side by side: the first sized within [first_min, first_max], the second absorbing the rest.
SplitPaneResult split_two_panes(UIContext& ctx, uint32_t parent, float first_size, float first_min, float first_max);

}  // namespace ui2
