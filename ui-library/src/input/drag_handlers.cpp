/*
 * Lets the pointer move elements by a handle and resize them by their right edge, bottom edge or
 * corner. In both handlers try_begin picks the topmost matching element and records the starting
 * values, update works out the new place or size from them, and release or drop_if_stale ends the
 * drag. ResizableInputHandler also tracks the zone under the pointer between drags, which decides
 * the cursor. Popups follow a path of their own, because they are moved and resized through
 * separate functions.
 */
#include "ui2/input/drag_handlers.hpp"

#include <algorithm>
#include <functional>
#include <string>

#include "drag_support.hpp"
#include "ui2/core/log.hpp"
#include "ui2/popup/modal_stack.hpp"
#include "ui2/popup/popup_manager.hpp"
#include "ui2/runtime/element_move.hpp"

namespace ui2 {

namespace {

// An open popup lies over the point and the element is not part of it.
bool covered_by_popup(UIContext& ctx, ElementId id, glm::vec2 p) {
    for (const PopupEntry& entry : ctx.popups().entries()) {
        const Element* popup = ctx.find_element(entry.popup_id);
        // The element's own popup, or a popup it sits in, does not cover it.
        if (!popup || entry.popup_id == id || ctx.is_ancestor(entry.popup_id, id)) continue;
        if (drag::shown(ctx, entry.popup_id) && drag::contains(drag::rect_of(*popup), p)) return true;
    }
    return false;
}

void place_zones(const Element& e, ResizableTrait& t) {
    const float x = e.computed_position.x, y = e.computed_position.y;
    const float r = x + e.computed_size.x, b = y + e.computed_size.y;
    // Both edges stop short of the corner, so the zones do not overlap there. For an element at
    // (0, 0) of 200 x 100 with grip 16 and edge 4, the grip is {184, 84, 16, 16}, the right edge
    // {196, 0, 4, 84} and the bottom edge {0, 96, 184, 4}. If the grip is larger than the element,
    // the edge length becomes 0 instead of negative.
    const float c = t.grip_size, edge = t.edge_width;
    t.grip_zone = Rect{r - c, b - c, c, c};
    t.right_zone = Rect{r - edge, y, edge, std::max(b - c - y, 0.0f)};
    t.bottom_zone = Rect{x, b - edge, std::max(r - c - x, 0.0f), edge};
}

// Zone under p. An edge is skipped when edge_refused says so (a scrollbar
// lies on top of it).
template <class Refused>
ResizeZone zone_at(const ResizableTrait& t, glm::vec2 p, Refused&& edge_refused) {
    // Bit 1 allows changing the width and bit 2 the height; the corner needs both. edge_refused is
    // asked only once the point lies in an edge, since it may cost a hit test, and it does not
    // apply to the corner.
    const bool horizontal = (t.axes & 1) != 0, vertical = (t.axes & 2) != 0;
    if (horizontal && vertical && drag::contains(t.grip_zone, p)) return ResizeZone::Corner;
    if (horizontal && drag::contains(t.right_zone, p) && !edge_refused()) return ResizeZone::Right;
    if (vertical && drag::contains(t.bottom_zone, p) && !edge_refused()) return ResizeZone::Bottom;
    return ResizeZone::None;
}

// Candidates of the resize scans: shown, not behind a modal, not under a popup.
bool takes_part(UIContext& ctx, ElementId id, glm::vec2 p) {
    return drag::shown(ctx, id) && !ModalStack::is_blocked_by_modal(ctx, id) && !covered_by_popup(ctx, id, p);
}

}  // namespace

// ---- move handles

bool MoveInputHandler::try_begin(UIContext& ctx, ElementId scope, glm::vec2 position, int64_t pointer_id) {
    ElementId handle = 0;
    int32_t best_z = 0;
    const auto& store = ctx.storage<MoveHandleTrait>();
    const std::vector<uint32_t> owners = store.owners();
    for (uint32_t index : owners) {
        const Element* e = ctx.element_at(index);
        if (!e || !drag::shown(ctx, e->id) || !drag::contains(drag::rect_of(*e), position)) continue;
        if (ModalStack::is_blocked_by_modal(ctx, e->id)) continue;
        // With equal z the handle found first is kept.
        if (handle == 0 || e->computed_z > best_z) {
            handle = e->id;
            best_z = e->computed_z;
        }
    }
    if (handle == 0) return false;
    // A scope other than 0 limits the press to that element and what lies inside it. The test
    // comes after the topmost handle is chosen, so a handle outside the scope on top refuses the
    // press instead of giving way to a lower one.
    if (scope != 0 && scope != handle && !ctx.is_ancestor(scope, handle)) return false;

    MoveHandleTrait* trait = ctx.try_trait<MoveHandleTrait>(handle);
    if (!trait) return false;
    // A handle without a target moves itself.
    const ElementId target = trait->target != 0 ? trait->target : handle;
    Element* moved = ctx.find_element(target);
    if (!moved) {
        log::write_line(log::Level::Warn, "MoveHandleTrait: handle {} points at a destroyed target {}", handle, target);
        return false;
    }

    glm::vec2 start{0.0f};
    bool popup_mode = false;
    if (is_popup(ctx, target)) {
        popup_mode = true;
        // Popups are tracked by computed_position and other elements by their own position; update
        // must use the same kind of coordinates.
        start = moved->computed_position;
    } else {
        const Element* parent = ctx.parent_of(*moved);
        // A layout container places its children itself, so a dragged position would not hold.
        if (parent && (parent->trait_bits & ElementFlag::LayoutContainer)) {
            log::write_line(log::Level::Warn,
                            "MoveHandleTrait: target '{}' is a child of layout container '{}'; its position is "
                            "container-driven -- move handle ignored",
                            moved->name, parent->name);
            return false;
        }
        const bool offset_zero = moved->offset.x == 0.0f && moved->offset.y == 0.0f;
        // The drag writes a plain position, so anchor and offset are folded into it first, without
        // the element jumping. With computed_position (300, 200) and a container origin of (100,
        // 50), position becomes (200, 150).
        if (moved->anchor != Anchor::TopLeft || !offset_zero) {
            const glm::vec2 origin = container_rect(ctx, parent ? parent->id : 0).origin;
            moved->anchor = Anchor::TopLeft;
            moved->offset = glm::vec2(0.0f);
            moved->position = moved->computed_position - origin;
            log::write_line(log::Level::Debug, "MoveHandleTrait: froze target '{}' anchor to TopLeft at parent-relative ({}, {})",
                            moved->name, moved->position.x, moved->position.y);
            ctx.mark_dirty(target, Dirty::Layout);
        }
        start = moved->position;
    }

    // The drag state is written only after the last check, so a refused press leaves the handler
    // as it was.
    handle_ = handle;
    target_ = target;
    pointer_ = pointer_id;
    press_position_ = position;
    start_position_ = start;
    popup_mode_ = popup_mode;
    active_ = true;
    trait->dragging = true;
    return true;
}

void MoveInputHandler::update(UIContext& ctx, int64_t, glm::vec2 position, float) {
    if (!active_) return;
    // Worked out from the press each time, not added up frame by frame, so limits applied on the
    // way cause no drift. With a press at (50, 50), a start of (200, 150) and the pointer at (60,
    // 45), next is (210, 145).
    const glm::vec2 next = position - press_position_ + start_position_;
    if (popup_mode_) {
        // move_popup_by wants a distance, so the current place is subtracted from the goal.
        if (const Element* e = ctx.find_element(target_)) move_popup_by(ctx, target_, next - e->computed_position);
    } else {
        apply_element_move(ctx, target_, next);
    }
    const MoveHandleTrait* trait = ctx.try_trait<MoveHandleTrait>(handle_);
    const Element* e = ctx.find_element(target_);
    if (!trait || !trait->on_move || !e) return;
    // Reports where the element really is now, which may differ from next.
    const glm::vec2 now = popup_mode_ ? e->computed_position : e->position;
    auto on_move = trait->on_move;  // the callback may remove the trait
    on_move(now);
}

void MoveInputHandler::release(UIContext& ctx, int64_t pointer_id) {
    // Another pointer coming up, such as a second finger, does not end the drag.
    if (!active_ || pointer_id != pointer_) return;
    if (MoveHandleTrait* trait = ctx.try_trait<MoveHandleTrait>(handle_)) trait->dragging = false;
    reset();
}

void MoveInputHandler::drop_if_stale(UIContext& ctx) {
    if (!active_ || (ctx.contains(handle_) && ctx.contains(target_))) return;
    // Only the target may be gone; a handle that survives must not stay marked as dragging.
    if (MoveHandleTrait* trait = ctx.try_trait<MoveHandleTrait>(handle_)) trait->dragging = false;
    reset();
}

std::optional<input::CursorKind> MoveInputHandler::cursor() const {
    if (!active_) return std::nullopt;
    return input::CursorKind::Move;
}

void MoveInputHandler::reset() noexcept { *this = MoveInputHandler{}; }

// ---- resize grips

void ResizableInputHandler::update_hover(UIContext& ctx, glm::vec2 position) {
    // While dragging, the zone is fixed by try_begin and hover is not looked up.
    if (active_) return;
    const uint64_t generation = drag::layout_generation(ctx);
    // The scan visits every resizable element, so it is skipped while neither the pointer nor the
    // layout has changed.
    if (hover_valid_ && position == hover_position_ && generation == hover_generation_) return;
    hover_position_ = position;
    hover_generation_ = generation;
    hover_valid_ = true;

    ElementId best = 0;
    ResizeZone best_zone = ResizeZone::None;
    int32_t best_z = 0;
    auto& store = ctx.storage<ResizableTrait>();
    const std::vector<uint32_t> owners = store.owners();
    for (uint32_t index : owners) {
        const Element* e = ctx.element_at(index);
        ResizableTrait* t = ctx.try_trait_at<ResizableTrait>(index);
        if (!e || !t) continue;
        ResizeZone zone = ResizeZone::None;
        if (takes_part(ctx, e->id, position)) {
            place_zones(*e, *t);
            zone = zone_at(*t, position, [] { return false; });
        }
        // Written for each element with the trait, not just the topmost, so marks from an earlier
        // position are cleared too. Several overlapping elements may be active at once, while only
        // the best one sets the cursor.
        t->active = zone != ResizeZone::None;
        if (zone != ResizeZone::None && (best == 0 || e->computed_z > best_z)) {
            best = e->id;
            best_zone = zone;
            best_z = e->computed_z;
        }
    }
    hover_element_ = best;
    hover_zone_ = best_zone;
}

bool ResizableInputHandler::try_begin(UIContext& ctx, glm::vec2 position, int64_t pointer_id) {
    // An edge under a shown scrollbar belongs to the scrollbar; asked once.
    std::optional<bool> under_scrollbar;
    auto edge_refused = [&] {
        if (!under_scrollbar) {
            const ElementId top = ctx.hit_test_both(position).second;
            const ScrollbarTrait* bar = ctx.try_trait<ScrollbarTrait>(top);
            under_scrollbar = bar != nullptr && bar->visible;
        }
        return *under_scrollbar;
    };

    // The topmost element takes the press, as hover shows it.
    ElementId best = 0;
    ResizeZone best_zone = ResizeZone::None;
    int32_t best_z = 0;
    const std::vector<uint32_t> owners = ctx.storage<ResizableTrait>().owners();
    for (uint32_t index : owners) {
        const Element* e = ctx.element_at(index);
        ResizableTrait* t = ctx.try_trait_at<ResizableTrait>(index);
        if (!e || !t || !takes_part(ctx, e->id, position)) continue;
        // The zones are placed again here, so a press does not depend on update_hover having run
        // since the last layout.
        place_zones(*e, *t);
        const ResizeZone zone = zone_at(*t, position, edge_refused);
        if (zone != ResizeZone::None && (best == 0 || e->computed_z > best_z)) {
            best = e->id;
            best_zone = zone;
            best_z = e->computed_z;
        }
    }
    if (best == 0) return false;

    Element& e = *ctx.find_element(best);
    element_ = best;
    pointer_ = pointer_id;
    start_size_ = e.computed_size;
    press_position_ = position;
    zone_ = best_zone;
    popup_mode_ = is_popup(ctx, best);
    active_ = true;
    if (e.width.mode != Size::Mode::Fixed || e.height.mode != Size::Mode::Fixed) {
        log::write_line(log::Level::Warn,
                        "ResizableTrait: drag started on a non-Fixed element; freezing computed_size as Fixed for "
                        "predictable resize.");
        // Both axes are fixed at their present size, even if only one is dragged, so the other
        // keeps its size as well.
        e.width = Size::fixed(e.computed_size.x);
        e.height = Size::fixed(e.computed_size.y);
        start_size_ = e.computed_size;
        ctx.mark_dirty(best, Dirty::Layout);
    }
    ResizableTrait& t = ctx.trait<ResizableTrait>(best);
    t.dragging = true;
    t.active = true;
    return true;
}

void ResizableInputHandler::update(UIContext& ctx, int64_t, glm::vec2 position, float) {
    if (!active_) return;
    // Always starts from the size at the press. For the right edge with start 200 x 100, a press
    // at (198, 50) and the pointer at (228, 90), the result is 230 x 100; the vertical movement is
    // ignored.
    glm::vec2 size = start_size_;
    if (zone_ == ResizeZone::Right || zone_ == ResizeZone::Corner) size.x += position.x - press_position_.x;
    if (zone_ == ResizeZone::Bottom || zone_ == ResizeZone::Corner) size.y += position.y - press_position_.y;
    const ResizableTrait* t = ctx.try_trait<ResizableTrait>(element_);
    if (!t) return;
    if (popup_mode_) {
        // Popups are given only the minimum size; max_size applies to other elements.
        resize_popup(ctx, element_, size, t->min_size);
    } else {
        resize_element_in_viewport(ctx, element_, size, t->min_size, t->max_size);
    }
    // Looked up again because resizing may have changed the traits or elements. on_resize receives
    // the size the element has now, not the one asked for.
    t = ctx.try_trait<ResizableTrait>(element_);
    const Element* e = ctx.find_element(element_);
    if (!t || !e || !t->on_resize) return;
    auto on_resize = t->on_resize;  // the callback may remove the trait
    on_resize(e->computed_size);
}

void ResizableInputHandler::release(UIContext& ctx, int64_t pointer_id) {
    if (!active_ || pointer_id != pointer_) return;
    if (ResizableTrait* t = ctx.try_trait<ResizableTrait>(element_)) t->dragging = false;
    // Makes the next update_hover scan again even if the pointer has not moved, since hover was
    // frozen during the drag.
    hover_valid_ = false;
    reset_drag();
}

void ResizableInputHandler::drop_if_stale(UIContext& ctx) {
    // Drag and hover may refer to different elements, so each is checked and dropped on its own.
    if (active_ && !ctx.contains(element_)) reset_drag();
    if (hover_element_ != 0 && !ctx.contains(hover_element_)) {
        hover_element_ = 0;
        hover_zone_ = ResizeZone::None;
        hover_valid_ = false;
    }
}

std::optional<input::CursorKind> ResizableInputHandler::cursor() const {
    // During a drag its own zone sets the cursor, even when the pointer has left that zone.
    switch (active_ ? zone_ : hover_zone_) {
        case ResizeZone::Right: return input::CursorKind::ResizeEW;
        case ResizeZone::Bottom: return input::CursorKind::ResizeNS;
        case ResizeZone::Corner: return input::CursorKind::ResizeNWSE;
        default: return std::nullopt;
    }
}

void ResizableInputHandler::reset_drag() noexcept {
    // Clears only the drag; the hover fields stay, so hover tracking can go on from them.
    element_ = 0;
    pointer_ = -1;
    start_size_ = glm::vec2(0.0f);
    press_position_ = glm::vec2(0.0f);
    zone_ = ResizeZone::None;
    popup_mode_ = false;
    active_ = false;
}

}  // namespace ui2
