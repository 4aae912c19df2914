/*
 * Moves an element to a requested position, kept within its parent or the viewport, and brings the
 * layout up to date at once. Popups are refused with a warning, and an unknown id is ignored.
 */
#include "ui2/runtime/element_move.hpp"

#include <algorithm>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"

namespace ui2 {

namespace {

float clamp_axis(float position, float child, float container) {
    // For a child of 40 in a container of 100, room is 60: 80 becomes 60 and -5 becomes 0. A child
    // as large as the container or larger is pinned to 0.
    const float room = container - child;
    if (position < 0.0f) return 0.0f;
    if (room > 0.0f) return std::min(position, room);
    return 0.0f;
}

bool registered_as_popup(UIContext& ctx, ElementId id) {
    const auto& entries = ctx.popups().entries();
    return std::any_of(entries.begin(), entries.end(),
                       [id](const PopupManager::Entry& e) { return e.popup_id == id; });
}

}  // namespace

glm::vec2 clamp_move_position(glm::vec2 position, glm::vec2 child_size, glm::vec2 container_size) {
    return {clamp_axis(position.x, child_size.x, container_size.x),
            clamp_axis(position.y, child_size.y, container_size.y)};
}

ContainerRect container_rect(const UIContext& ctx, ElementId id) {
    if (id != 0) {
        if (const Element* e = ctx.find_element(id)) return {e->computed_position, e->computed_size};
    }
    // Id 0 and ids that no longer exist both fall back to the whole viewport.
    return {{0.0f, 0.0f}, ctx.viewport_size()};
}

void apply_element_move(UIContext& ctx, ElementId id, glm::vec2 position) {
    if (registered_as_popup(ctx, id)) {
        log::write_line(log::Level::Warn,
                        "apply_element_move: element {} is a popup; popup positions are owned by "
                        "PopupManager -- move ignored",
                        id);
        return;
    }
    Element* element = ctx.find_element(id);
    if (element == nullptr) return;

    glm::vec2 container = ctx.viewport_size();
    if (const Element* parent = ctx.parent_of(*element); parent != nullptr && parent->id != 0) {
        container = parent->computed_size;
    }
    // Uses the sizes of the last layout, so the clamp has to come before the update below.
    element->position = clamp_move_position(position, element->computed_size, container);

    // Marking comes first so that update_layout() has work to do; the render list is dropped
    // afterwards because it still reflects the old place.
    ctx.mark_dirty(id, Dirty::Layout);
    ctx.update_layout();
    ctx.invalidate_render_list();
}

}  // namespace ui2
