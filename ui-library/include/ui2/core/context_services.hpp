#pragma once

// Types the element tree shares with the layout pass, the renderer, the popup
// manager and the input layer, and the hooks through which the context calls
// those services. Every hook may be left empty: the context then skips it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"
#include "ui2/popup/popup_manager.hpp"

namespace ui2 {

class UIContext;

// Read-only snapshot of the tree for walks outside the context; valid until the
// next change of the context.
struct ElementTreeView {
    const Element* elements = nullptr;
    size_t element_count = 0;
    const uint8_t* alive = nullptr;
    size_t alive_count = 0;
    const uint8_t* effective_active = nullptr;
    size_t effective_active_count = 0;
    const std::unordered_map<uint32_t, size_t>* id_to_index = nullptr;
    const uint32_t* roots = nullptr;
    size_t root_count = 0;
    uint32_t max_depth = 64;
};

// Working state of one layout run, kept between runs.
struct LayoutScratch {
    std::vector<uint32_t> order;
    std::vector<glm::vec2> sizes;
    uint32_t count = 0;
    size_t slot_count = 0;  // set to the number of element slots before each run
};

namespace detail {
void reset_layout_scratch(LayoutScratch& scratch) noexcept;
}

// Asks the window presenter for a new frame; set here, read and cleared there.
struct PresentationMarks {
    bool paint = false;
    bool layout = false;
};

// Rectangle handed to the layout pass.
struct LayoutRect {
    glm::vec2 origin{0.0f, 0.0f};
    glm::vec2 size{0.0f, 0.0f};
};

// Measures an element's content for the space offered; nullopt when it did
// not measure the element.
using MeasureFunc = std::function<std::optional<glm::vec2>(Element&, glm::vec2 available)>;

// Services of other parts of the library that the context calls.
struct ContextServices {
    // Lays out every existing root and its subtree inside the rectangle.
    std::function<void(UIContext&, LayoutScratch&, const std::vector<ElementId>& roots, LayoutRect)>
        run_layout_pass;
    // Lays out the element's children inside its current computed size.
    std::function<void(UIContext&, LayoutScratch&, Element&, int flag)> layout_subtree;
    // Replace the built-in ensure_scrollbars (true when it created or
    // destroyed a bar) and layout_scrollbars.
    std::function<bool(UIContext&)> sync_auto_scrollbars;
    std::function<void(UIContext&)> place_scrollbars;
    // Repositions open popups against their anchors and the viewport; when
    // empty the context's popup manager does it.
    std::function<void(UIContext&)> update_popup_positions;
    // Refits floating-window bounds after a viewport change.
    std::function<void(UIContext&)> refit_window_bounds;
    // Closes the tooltip popup of a destroyed element.
    std::function<void(UIContext&, ElementId)> on_tooltip_destroyed;
    // Rebuilds the cached render command list.
    std::function<void(UIContext&, const ElementTreeView&, std::shared_ptr<void>& list)>
        collect_render_commands;
    // Replaces the built-in hit test: low half the topmost interactable id,
    // high half the topmost id.
    std::function<uint64_t(const ElementTreeView&, glm::vec2 point)> hit_test_walk;
    // Replaces the built-in query of the ids under the point, highest
    // computed_z first.
    std::function<std::vector<ElementId>(const ElementTreeView&, glm::vec2 point, int arg)>
        elements_at_walk;
};

// Counts of awake elements.
struct WakeCounts {
    int32_t awake = 0;
    int32_t input_awake = 0;
    int32_t animation_awake = 0;
};

namespace detail {
// Adds the bits the element lacks and keeps the counts and the parents'
// awake-children counts.
void wake_counts_add(WakeCounts& counts, size_t index, uint8_t bits, std::vector<Element>& elements);
// Removes the given bits the element has, the reverse of wake_counts_add.
void wake_counts_remove(WakeCounts& counts, size_t index, uint8_t bits,
                        std::vector<Element>& elements);
}  // namespace detail

}  // namespace ui2
