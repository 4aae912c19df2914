#pragma once

// The element drag handlers: move handles, resize grips, scrollbar thumbs and
// splitter dividers. The click resolver offers a press to each through its
// try_begin, the input frame calls update every frame while one is active and
// ends it with release; drop_if_stale runs every frame before the handlers so
// that a drag whose elements were destroyed ends quietly.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/element.hpp"
#include "ui2/input/active_drag.hpp"

namespace ui2 {

// Drags an element by a move handle (an element with a MoveHandleTrait).
class MoveInputHandler final : public IActiveDrag {
public:
    // Press at position: starts dragging the topmost visible move handle
    // under it (first in storage order on equal draw order). A non-zero scope
    // must be the handle or one of its ancestors. Refused (false) for a
    // destroyed target and for a target placed by a layout container; a
    // target anchored elsewhere than the top-left corner is re-anchored there
    // at the same place first.
    bool try_begin(UIContext& ctx, ElementId scope, glm::vec2 position, int64_t pointer_id);
    // Moves the target by the pointer's travel since the press.
    void update(UIContext& ctx, int64_t pointer_id, glm::vec2 position, float frame_time) override;
    // Ends the drag when pointer_id started it.
    void release(UIContext& ctx, int64_t pointer_id);
    // Ends the drag when its handle or target no longer exists.
    void drop_if_stale(UIContext& ctx);

    bool is_active() const override { return active_; }
    bool is_hovering() const override { return false; }
    // Move while dragging.
    std::optional<input::CursorKind> cursor() const override;

    ElementId handle() const noexcept { return handle_; }
    ElementId target() const noexcept { return target_; }
    int64_t pointer() const noexcept { return pointer_; }

private:
    void reset() noexcept;

    ElementId handle_ = 0;
    ElementId target_ = 0;
    int64_t pointer_ = -1;
    glm::vec2 press_position_{0.0f};
    glm::vec2 start_position_{0.0f};
    bool popup_mode_ = false;
    bool active_ = false;
};

// Part of a resizable element under the pointer: the right edge, the bottom
// edge or the corner grip, which resizes both.
enum class ResizeZone : uint8_t { None = 0, Right = 1, Bottom = 2, Corner = 3 };

// Resizes an element with a ResizableTrait by its right edge (zone 1), its
// bottom edge (zone 2) or its bottom-right corner (zone 3).
class ResizableInputHandler final : public IActiveDrag {
public:
    // Press at position: starts resizing the topmost element whose zone holds
    // the position, the one hover reports. An edge press on a shown scrollbar
    // is left to the scrollbar. A non-Fixed element is frozen at its laid-out
    // size (with a warning) so that the drag resizes predictably.
    bool try_begin(UIContext& ctx, glm::vec2 position, int64_t pointer_id);
    // Every frame: which element and zone lie under the pointer. Frozen
    // while a resize runs; nothing is scanned again while neither the
    // position nor the layout changed.
    void update_hover(UIContext& ctx, glm::vec2 position);
    // Resizes by the pointer's travel since the press, within the trait's
    // limits (or the viewport where it has none).
    void update(UIContext& ctx, int64_t pointer_id, glm::vec2 position, float frame_time) override;
    // Ends the drag when pointer_id started it.
    void release(UIContext& ctx, int64_t pointer_id);
    // Ends the drag, or forgets the hover, of an element that no longer exists.
    void drop_if_stale(UIContext& ctx);

    bool is_active() const override { return active_; }
    bool is_hovering() const override { return hover_element_ != 0; }
    // The resize cursor of the dragged zone, else of the hovered one.
    std::optional<input::CursorKind> cursor() const override;

    // The element whose zone the pointer hovers, 0 for none.
    ElementId captured_element() const noexcept { return hover_element_; }
    ElementId element() const noexcept { return element_; }
    ResizeZone zone() const noexcept { return zone_; }
    ResizeZone hover_zone() const noexcept { return hover_zone_; }
    int64_t pointer() const noexcept { return pointer_; }

private:
    void reset_drag() noexcept;

    ElementId element_ = 0;
    int64_t pointer_ = -1;
    glm::vec2 start_size_{0.0f};
    glm::vec2 press_position_{0.0f};
    ResizeZone zone_ = ResizeZone::None;
    bool popup_mode_ = false;
    bool active_ = false;
    ElementId hover_element_ = 0;
    ResizeZone hover_zone_ = ResizeZone::None;
    glm::vec2 hover_position_{0.0f};
    uint64_t hover_generation_ = 0;
    bool hover_valid_ = false;
};

// Drags a scrollbar thumb, or jumps on a press on its track.
class ScrollbarInputHandler final : public IActiveDrag {
public:
    // Press on the scrollbar element at position. On the thumb the grab point
    // is kept; on the track the content jumps so that the thumb centres under
    // the pointer. Refused without a ScrollbarTrait, or when its container is
    // neither a scroll container nor a text input.
    bool try_begin(UIContext& ctx, ElementId scrollbar, glm::vec2 position, int64_t pointer_id);
    // Follows the pointer that started the drag; other pointers are ignored.
    void update(UIContext& ctx, int64_t pointer_id, glm::vec2 position, float frame_time) override;
    // Ends the drag when pointer_id started it.
    void release(int64_t pointer_id);
    // Ends the drag when the scrollbar or its container no longer exists.
    void drop_if_stale(UIContext& ctx);

    bool is_active() const override { return active_; }
    bool is_hovering() const override { return false; }
    // Vertical or horizontal resize while dragging.
    std::optional<input::CursorKind> cursor() const override;

    ElementId scrollbar() const noexcept { return scrollbar_; }
    ElementId container() const noexcept { return container_; }
    int64_t pointer() const noexcept { return pointer_; }

private:
    void reset() noexcept;
    // The drag position along the track, as an offset on the bar's axis.
    void scroll_to(UIContext& ctx, float axis_position);

    ElementId scrollbar_ = 0;
    ElementId container_ = 0;
    int64_t pointer_ = -1;
    bool vertical_ = true;
    float grab_offset_ = 0.0f;
    bool active_ = false;
};

// A divider of a splitter container: the container and the divider's index.
struct SplitterHover {
    ElementId container = 0;
    int32_t divider = -1;

    friend bool operator==(const SplitterHover&, const SplitterHover&) = default;
};

// Finds the splitter divider under the pointer and redistributes the pane
// sizes while it is dragged: when a pane beside the divider reaches its
// minimum, the panes beyond it give way in order.
class SplitterInputHandler final : public IActiveDrag {
public:
    // Every frame: the divider under the pointer (none while dragging or
    // while a popup is open). The topmost container wins, then the first
    // divider found; dividers clipped away by an ancestor do not count.
    SplitterHover update_hover(UIContext& ctx, glm::vec2 position);
    // Press on the hovered divider. Seeds the pane sizes from the layout when
    // none are pinned yet. Refused while a popup is open, behind a modal, or
    // when the divider has no pane on either side.
    bool try_begin(UIContext& ctx, SplitterHover hover, glm::vec2 position);
    void update(UIContext& ctx, int64_t pointer_id, glm::vec2 position, float frame_time) override;
    void release(UIContext& ctx);
    // Ends the drag, or forgets the hover, of elements that no longer exist.
    void drop_if_stale(UIContext& ctx);
    // Forgets the hovered divider.
    void clear_hover(UIContext& ctx);

    bool is_active() const override { return active_; }
    bool is_hovering() const override { return hover_.container != 0; }
    // The split direction's resize cursor while dragging or hovering.
    std::optional<input::CursorKind> cursor() const override;

    // The container whose divider the pointer hovers, 0 for none.
    ElementId captured_element() const noexcept { return hover_.container; }
    SplitterHover hover() const noexcept { return hover_; }
    ElementId container() const noexcept { return container_; }

private:
    struct Pane {
        ElementId id = 0;
        float start = 0.0f;
        float min = 0.0f;
        float max = 0.0f;
        bool written = false;  // resized by an earlier step of this drag
    };
    void end_drag(UIContext& ctx) noexcept;
    // Takes up to amount from the panes in order; what could not be taken is
    // returned. Panes an earlier step shrank get their size back when they
    // are not needed any more.
    float take_from(std::vector<Pane>& panes, float amount, UIContext& ctx, ElementId container);

    ElementId container_ = 0;
    int32_t divider_ = -1;
    float press_coordinate_ = 0.0f;
    float first_start_ = 0.0f;
    float second_start_ = 0.0f;
    ElementId first_pane_ = 0;
    ElementId second_pane_ = 0;
    std::vector<Pane> following_;
    std::vector<Pane> preceding_;  // nearest first
    bool active_ = false;
    SplitterHover hover_;
    input::CursorKind hover_cursor_ = input::CursorKind::Default;
    input::CursorKind drag_cursor_ = input::CursorKind::Default;
    SplitterHover hover_result_;
    glm::vec2 hover_position_{-1.0f, -1.0f};
    uint64_t hover_generation_ = 0;
    bool hover_cached_ = false;
};

}  // namespace ui2
