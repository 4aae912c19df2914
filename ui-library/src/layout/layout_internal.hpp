/*
 * Gives the layout sources one vocabulary for rows and columns: callers pass a horizontal flag and
 * work in main and cross terms instead of x and y. The flag has to come from the container, not
 * the child, because the child's sizes are read along its parent's axes. Also holds the element
 * flag tests and the exit for broken layout rules.
 */
#pragma once

// Helpers shared by the layout sources.

#include <cstdlib>
#include <string_view>

#include "ui2/core/context.hpp"
#include "ui2/core/element.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/layout/sizing.hpp"

namespace ui2::layout_detail {

// Any direction other than Vertical counts as horizontal.
inline bool is_horizontal(const Element& e) noexcept { return e.direction != LayoutDirection::Vertical; }
inline bool has_layout(const Element& e) noexcept { return (e.trait_bits & ElementFlag::LayoutContainer) != 0; }
template <class T>
inline bool has_bit(const Element& e) noexcept {
    return (e.trait_bits & TraitBit<T>::mask) != 0;
}
// Fit on one axis is enough, because a single measurement yields both sizes.
inline bool wants_measure(const Element& e) noexcept {
    return e.width.mode == Size::Mode::Fit || e.height.mode == Size::Mode::Fit;
}

// Main and cross views of a pair.
inline float main_of(glm::vec2 v, bool horizontal) noexcept { return horizontal ? v.x : v.y; }
inline float cross_of(glm::vec2 v, bool horizontal) noexcept { return horizontal ? v.y : v.x; }
// Reverses main_of and cross_of: main 30 and cross 10 in a column give (10, 30).
inline glm::vec2 from_main_cross(float main, float cross, bool horizontal) noexcept {
    return horizontal ? glm::vec2(main, cross) : glm::vec2(cross, main);
}
inline const Size& main_size(const Element& e, bool horizontal) noexcept { return horizontal ? e.width : e.height; }
inline const Size& cross_size(const Element& e, bool horizontal) noexcept { return horizontal ? e.height : e.width; }
inline float main_min(const Element& e, bool h) noexcept { return h ? e.min_width : e.min_height; }
inline float main_max(const Element& e, bool h) noexcept { return h ? e.max_width : e.max_height; }
inline float cross_min(const Element& e, bool h) noexcept { return h ? e.min_height : e.min_width; }
inline float cross_max(const Element& e, bool h) noexcept { return h ? e.max_height : e.max_width; }
// Padding along the main axis (both sides) and the cross axis.
inline float main_padding(const Element& e, bool h) noexcept {
    return h ? e.padding.x + e.padding.z : e.padding.y + e.padding.w;
}
inline float cross_padding(const Element& e, bool h) noexcept {
    return h ? e.padding.y + e.padding.w : e.padding.x + e.padding.z;
}

// Leaves subtree_layout_dirty alone, so dirty descendants are still found afterwards.
inline void clear_layout_dirty(Element& e) noexcept {
    e.dirty = static_cast<DirtyFlags>(e.dirty & ~Dirty::Layout);
}

// "[FATAL] <message> (<file>:<line>)" at error level, then abort.
[[noreturn]] inline void fatal(std::string_view message, log::SourcePlace where = log::SourcePlace::current()) {
    if (log::enabled(log::Level::Error)) {
        log::write_text(log::Level::Error,
                        log::format_assert_message("[FATAL] {} ({}:{})", message, where.file, where.line));
    }
    // Outside the level check, so the process ends even when error logging is off.
    std::abort();
}

}  // namespace ui2::layout_detail
