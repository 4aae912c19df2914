#pragma once

// The layout pass: turns a context's element tree into window rectangles.
// Sizes resolve per axis (Fixed, Fit, Fill, Flex); containers with the layout
// flag stack or wrap their children; other elements hand their own rectangle
// to each child. Unchanged subtrees are skipped.

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/context_services.hpp"
#include "ui2/core/element.hpp"
#include "ui2/layout/measure_cache.hpp"
#include "ui2/layout/small_vec.hpp"

namespace ui2 {

class UIContext;

// One line of a wrap container.
struct WrapLine {
    int32_t first = 0;
    int32_t count = 0;
    float main_extent = 0.0f;
    float cross_extent = 0.0f;
};

// A wrap container's children broken into lines.
struct WrapLines {
    layout_detail::SmallVec<float, 32> main_sizes;
    layout_detail::SmallVec<float, 32> cross_sizes;
    layout_detail::SmallVec<WrapLine, 8> lines;
    float total_cross = 0.0f;
    float widest_line = 0.0f;
};

// Flow children of a container, by element index.
using FlowChildren = layout_detail::SmallVec<uint32_t, 64>;

// One item of a flex distribution.
struct FlexItem {
    uint32_t position = 0;  // in the flow list
    float weight = 0.0f;
    float min = -1.0f;
    float max = -1.0f;
};

// Shares free main-axis space among the items by weight within their bounds;
// out[k] receives item k's size.
void distribute_flex(const FlexItem* items, size_t count, float free_space, float* out);

class LayoutPass {
public:
    static constexpr int kMaxDepth = 64;

    // The measure depth counter is shared by every pass over the context.
    LayoutPass(UIContext& context, MeasureCache& cache, int32_t& measure_depth) noexcept
        : ctx_(context), cache_(cache), measure_depth_(measure_depth) {}

    void layout_roots(const std::vector<ElementId>& roots, LayoutRect viewport);
    void layout_element(size_t index, LayoutRect rect, int depth);
    void layout_plain_children(size_t index, int depth);
    void recurse_children_layout(size_t index, int depth);
    void layout_overlay_children(size_t index, LayoutRect content_box, int depth);

    void layout_stack(size_t index, int depth);
    void layout_wrap(size_t index, int depth);

    glm::vec2 measure_content(size_t index, glm::vec2 available);
    glm::vec2 measure_uncached(size_t index, glm::vec2 available);
    glm::vec2 measure_wrap(size_t index, glm::vec2 available);
    WrapLines break_wrap_lines(size_t index, const FlowChildren& children, LayoutRect box);

    void collect_layout_children(size_t index, FlowChildren& out);
    LayoutRect content_box(const Element& e) const noexcept;

private:
    struct FlowMeasure;  // measure_uncached's flow children
    struct StackSizing;  // layout_stack's child sizes

    Element& at(size_t index) noexcept;
    // recurse_children_layout over flow children the caller already holds.
    void descend_flow(size_t index, const FlowChildren& flow, int depth);
    // A leaf's size from its measure trait or the context's measure function.
    glm::vec2 measure_leaf(size_t index, glm::vec2 available);
    // The element memo, else measure_content; the memo is stored back.
    glm::vec2 measure_with_memo(size_t index, glm::vec2 available);
    void place_stack_children(size_t index, const FlowChildren& flow, const float* main_sizes,
                              const float* cross_sizes, LayoutRect box, int depth);
    void layout_splitter_handles(size_t index, const FlowChildren& flow, LayoutRect box);
    void update_scroll_extent(size_t index, glm::vec2 content, LayoutRect box);
    void clear_subtree_marks(size_t index) noexcept;

    UIContext& ctx_;
    MeasureCache& cache_;
    int32_t& measure_depth_;
};

// Installs the layout pass into the context's service table: full runs and
// single-container runs, with a measure depth counter of the context's own.
void install_layout_pass(UIContext& context);

}  // namespace ui2
