// Dirty flags, presentation marks and the per-frame layout update.

#include "src/core/context_impl.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/scrollbars.hpp"

namespace ui2 {

// The type id doubles as the index into storage_table. An id past its end means that no such
// storage exists yet, and callers then skip the marks.
PresentationMarks* UIContext::Impl::presentation_marks() const noexcept {
    const uint32_t id = detail::type_id<PresentationMarks>();
    return id < storage_table.size() ? static_cast<PresentationMarks*>(storage_table[id].get()) : nullptr;
}

void UIContext::mark_dirty(ElementId id, DirtyFlags flags) {
    const size_t i = index_of(id);
    if (i != kNoIndex) mark_dirty_at(i, flags);
}

void UIContext::mark_dirty_at(size_t index, DirtyFlags flags) {
    Impl& s = *impl_;
    if (!s.is_live(index)) return;
    Element& e = s.elements[index];
    e.dirty |= flags;
    if (flags & Dirty::Layout) s.ancestor_mark(index);

    // A pending layout makes the ancestor check unnecessary, and a root has no ancestor to hide
    // it, so both count as visible at once.
    bool visible = s.layout_pending || e.parent < 0;
    if (!visible) {
        const size_t parent = static_cast<size_t>(e.parent);
        if (s.effective_active_valid) {
            visible = parent < s.effective_active.size() && s.effective_active[parent] != 0;
        } else {
            visible = true;
            int64_t p = e.parent;
            // The step limit ends the walk even if parent links form a loop. The element's own
            // active flag is not consulted, just those of its ancestors.
            for (size_t steps = 0; p >= 0 && steps <= s.elements.size(); ++steps) {
                const Element* a = s.element_at(p);
                if (!a) break;
                if (!a->active) {
                    visible = false;
                    break;
                }
                p = a->parent;
            }
        }
    }
    // An element under an inactive ancestor keeps its dirty flags but asks for no frame work now.
    if (!visible) return;
    if (PresentationMarks* marks = s.presentation_marks()) {
        // Marks are merged with OR, so a later call with fewer flags cannot cancel an earlier
        // request.
        marks->paint = marks->paint || (flags & Dirty::Paint) != 0;
        marks->layout = marks->layout || (flags & (Dirty::Layout | Dirty::Created)) != 0;
    }
    if (flags & Dirty::Layout) s.layout_pending = true;
}

void UIContext::request_repaint() {
    if (PresentationMarks* marks = impl_->presentation_marks()) marks->paint = true;
}

// Does one of three amounts of work: a full layout pass, a move of popups and anchors, or an
// anchor update alone. Each service hook, if set, stands in for the built-in step.
void UIContext::update_layout() {
    Impl& s = *impl_;
    ++s.update_count;
    // Hooks are copied before they run: a service may replace the services.
    auto follow_positions = [this, &s] {
        if (auto hook = s.services.update_popup_positions) {
            hook(*this);
        } else {
            s.popups.reposition_all(*this);
        }
        update_anchors();
    };
    if (s.layout_pending) {
        const LayoutRect rect{{0.0f, 0.0f}, s.viewport_size};
        s.full_scratch.slot_count = s.elements.size();
        if (auto hook = s.services.run_layout_pass) {
            // The hook gets a copy of the roots, so its list stays the same even if elements are
            // created or destroyed during the pass.
            const std::vector<ElementId> roots = s.roots;
            hook(*this, s.full_scratch, roots, rect);
        }
        // Cleared after the hook, so Layout marks raised by the pass itself do not schedule
        // another one.
        s.layout_pending = false;
        s.positions_dirty = false;
        const auto sync = s.services.sync_auto_scrollbars;
        // A true result clears the flag again, dropping Layout marks raised while the scrollbars
        // were synchronised. With false, such marks stay for the next call.
        if (sync ? sync(*this) : ensure_scrollbars(*this)) s.layout_pending = false;
        if (auto hook = s.services.place_scrollbars) {
            hook(*this);
        } else {
            layout_scrollbars(*this);
        }
        follow_positions();
    } else if (s.positions_dirty) {
        // Cleared before the work, so a position change made while following stays flagged for the
        // next call.
        s.positions_dirty = false;
        follow_positions();
    } else {
        // When the anchors report no change, the version and the render list stay valid and the
        // frame costs nothing more.
        if (!update_anchors()) return;
    }
    ++s.structure_version;
    s.render_list_valid = false;
}

void UIContext::set_viewport_size(glm::vec2 size) {
    Impl& s = *impl_;
    if (size.x == s.viewport_size.x && size.y == s.viewport_size.y) return;
    s.viewport_size = size;
    // The new size is stored before the hook runs, so a hook that reads the viewport sees the new
    // value.
    if (auto hook = s.services.refit_window_bounds) hook(*this);
    invalidate_all_layout();
}

void UIContext::invalidate_all_layout() {
    Impl& s = *impl_;
    for (size_t i = 0; i < s.elements.size(); ++i) {
        if (!s.alive[i]) continue;
        Element& e = s.elements[i];
        // LayoutBelow is dropped because each live element now carries Layout itself, which makes
        // the hint about descendants redundant.
        e.dirty = static_cast<DirtyFlags>((e.dirty | Dirty::Layout) & ~Dirty::LayoutBelow);
        e.subtree_layout_dirty = false;
    }
    ++s.structure_version;
    s.layout_pending = true;
    s.render_list_valid = false;
    s.effective_active_valid = false;
}

void UIContext::bump_structure_version() noexcept {
    ++impl_->structure_version;
    impl_->render_list_valid = false;
}

void UIContext::layout_subtree_at_size(ElementId id, glm::vec2 inner_size) {
    Impl& s = *impl_;
    const size_t i = s.index_of(id);
    if (i == kNoIndex || s.elements[i].children.empty()) return;
    Element& e = s.elements[i];
    const glm::vec2 saved = e.computed_size;
    // The outer size is the inner size plus padding on both sides: 100 by 50 with padding (4, 2,
    // 6, 3) gives 110 by 55. It is set just for the hook, and the saved size is put back
    // afterwards.
    e.computed_size = {inner_size.x + e.padding.x + e.padding.z, inner_size.y + e.padding.y + e.padding.w};
    s.subtree_scratch.slot_count = s.elements.size();
    if (auto hook = s.services.layout_subtree) hook(*this, s.subtree_scratch, e, 0);
    // The hook may have grown the element vector: find the record again.
    if (Element* again = element_at(i); again && again->id == id) again->computed_size = saved;
}

void UIContext::set_measure_func(MeasureFunc func) {
    // An empty function still counts as unset, so passing one does not use up the single
    // assignment.
    if (impl_->measure_func_) {
        log::write_line(log::Level::Error, "measure_func_ is set-once -- cannot be changed after initial set");
        return;
    }
    impl_->measure_func_ = std::move(func);
}

const MeasureFunc& UIContext::measure_func() const noexcept { return impl_->measure_func_; }

}  // namespace ui2
