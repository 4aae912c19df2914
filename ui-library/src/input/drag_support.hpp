#pragma once

// Small queries the drag handlers share.

#include <glm/vec2.hpp>

#include "ui2/core/context.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2::drag {

// The element exists and neither it nor an ancestor is inactive or hidden.
inline bool shown(UIContext& ctx, ElementId id) {
    const Element* e = ctx.find_element(id);
    if (!e || !ctx.is_effectively_active(id)) return false;
    for (size_t steps = 0; e && steps <= ctx.slot_count(); ++steps) {
        if (!e->visible || !e->active) return false;
        e = e->parent < 0 ? nullptr : ctx.element_at(static_cast<size_t>(e->parent));
    }
    return true;
}

// Lower bounds included, upper bounds excluded.
inline bool contains(const Rect& r, glm::vec2 p) noexcept {
    return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}

inline Rect rect_of(const Element& e) noexcept {
    return {e.computed_position.x, e.computed_position.y, e.computed_size.x, e.computed_size.y};
}

// Changes whenever a layout update ran.
inline uint64_t layout_generation(const UIContext& ctx) noexcept { return ctx.update_count(); }

}  // namespace ui2::drag
