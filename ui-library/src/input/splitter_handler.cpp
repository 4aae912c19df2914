/*
 * Finds the splitter divider under the pointer and resizes panes while one is dragged.
 * update_hover picks a divider and marks it on its trait; try_begin turns that hover into a drag
 * by recording the press coordinate and the pane sizes of that moment. update then works from
 * those recorded starts, not from the previous move, and writes the results to size_overrides
 * before asking for a new layout. The drag lasts until release, or until drop_if_stale finds that
 * the container or one of the two panes beside the divider has gone. While active_ is set,
 * update_hover returns an empty result.
 */
#include <algorithm>

#include "drag_support.hpp"
#include "ui2/elements/splitter_ops.hpp"
#include "ui2/input/drag_handlers.hpp"
#include "ui2/popup/modal_stack.hpp"

namespace ui2 {

namespace {

// Tolerance for float rounding in at_limit: with a minimum of 100, a size of 100.005 still counts
// as being at the limit.
constexpr float kLimitSlack = 0.01f;

// Panes of a vertical container are resized along y, so sizes, coordinates and the cursor switch
// axis on this test.
bool is_vertical(const Element& container) noexcept { return container.direction == LayoutDirection::Vertical; }

// (minimum, maximum) of a pane; a pane without limits has (0, largest float).
std::pair<float, float> limits_of(const SplitterTrait& split, ElementId pane) {
    auto it = split.pane_limits.find(pane);
    if (it == split.pane_limits.end()) return {0.0f, kUnlimitedPaneSize};
    // A negative minimum would let a pane be dragged below nothing.
    return {std::max(it->second.first, 0.0f), it->second.second};
}

// The upper test is skipped for an unlimited pane, which can therefore be at its limit only
// through its minimum.
bool at_limit(float size, std::pair<float, float> limits) {
    return size <= limits.first + kLimitSlack ||
           (limits.second < kUnlimitedPaneSize && size >= limits.second - kLimitSlack);
}

// An ancestor clips the divider away, or hides it.
bool hidden_by_ancestor(UIContext& ctx, const Element& container, glm::vec2 p) {
    // The walk starts at the parent because update_hover has already tested the container's own
    // rectangle.
    const Element* a = ctx.parent_of(container);
    // The step count bounds the walk, so it ends even if the parent links formed a cycle.
    for (size_t steps = 0; a && steps <= ctx.slot_count(); ++steps) {
        if (!a->active || !a->visible) return true;
        const Rect own = drag::rect_of(*a);
        if (a->trait_bits & TraitBit<ScrollTrait>::mask) {
            // Scrolled content shows only inside the padding: with x 10, width 200, left padding 5
            // and right padding 15, the viewport starts at 15 and is 180 wide.
            const Rect viewport{own.x + a->padding.x, own.y + a->padding.y, own.width - a->padding.x - a->padding.z,
                                own.height - a->padding.y - a->padding.w};
            if (!drag::contains(viewport, p)) return true;
        } else if (a->clip_children && !drag::contains(own, p)) {
            return true;
        }
        a = ctx.parent_of(*a);
    }
    return false;
}

// The panes of a splitter: its visible children that take part in its layout.
std::vector<ElementId> panes_of(UIContext& ctx, const Element& container) {
    // Child order is kept, because divider k is taken to lie between entries k and k + 1 of this
    // list.
    std::vector<ElementId> panes;
    panes.reserve(container.children.size());
    for (uint32_t child : container.children) {
        const Element* e = ctx.element_at(child);
        if (!e || !e->active || !e->visible || e->layout_excluded || e->overlay) continue;
        panes.push_back(e->id);
    }
    return panes;
}

}  // namespace

SplitterHover SplitterInputHandler::update_hover(UIContext& ctx, glm::vec2 position) {
    if (active_) return {};
    if (ctx.has_popups()) {
        clear_hover(ctx);
        // Forgetting the cached search forces a new one once the popups are closed, even if the
        // pointer has not moved.
        hover_position_ = glm::vec2(-1.0f);
        hover_generation_ = 0;
        hover_cached_ = false;
        return {};
    }

    SplitterHover result;
    const uint64_t generation = drag::layout_generation(ctx);
    // An unmoved pointer over an unchanged layout gives the same answer, so the scan over the
    // splitters is skipped.
    if (hover_cached_ && position == hover_position_ && generation == hover_generation_) {
        result = hover_result_;
    } else {
        int32_t best_z = 0;
        const std::vector<uint32_t> owners = ctx.storage<SplitterTrait>().owners();
        for (uint32_t index : owners) {
            const Element* e = ctx.element_at(index);
            const SplitterTrait* split = ctx.try_trait_at<SplitterTrait>(index);
            if (!e || !split || split->handles.empty()) continue;
            if (ModalStack::is_blocked_by_modal(ctx, e->id) || !drag::contains(drag::rect_of(*e), position)) continue;
            const bool vertical = is_vertical(*e);
            for (size_t k = 0; k < split->handles.size(); ++k) {
                // A copy is widened on both sides, leaving the drawn handle alone: y 100 and
                // height 4 with padding 3 become y 97 and height 10.
                Rect grab = split->handles[k];
                const float pad = split->grab_padding;
                if (vertical) {
                    grab.y -= pad;
                    grab.height += 2.0f * pad;
                } else {
                    grab.x -= pad;
                    grab.width += 2.0f * pad;
                }
                if (!drag::contains(grab, position) || !drag::shown(ctx, e->id)) continue;
                // Only a strictly higher z replaces an earlier hit, so on a tie the first owner
                // wins. The first hit is accepted whatever its z.
                if (result.container != 0 && e->computed_z <= best_z) continue;
                if (hidden_by_ancestor(ctx, *e, position)) continue;
                result = {e->id, static_cast<int32_t>(k)};
                best_z = e->computed_z;
                // Where the grab areas of one splitter overlap, the lowest divider index wins.
                break;
            }
        }
        hover_result_ = result;
        hover_position_ = position;
        hover_generation_ = generation;
        hover_cached_ = true;
    }

    // Traits are written only on a change, and the old mark is removed before the new one is set,
    // so two dividers are not marked at once.
    if (result != hover_) {
        if (SplitterTrait* old = ctx.try_trait<SplitterTrait>(hover_.container)) old->hovered_handle = -1;
        hover_ = result;
        if (SplitterTrait* now = ctx.try_trait<SplitterTrait>(result.container)) {
            now->hovered_handle = result.divider;
            const Element* e = ctx.find_element(result.container);
            hover_cursor_ = e && is_vertical(*e) ? input::CursorKind::ResizeNS : input::CursorKind::ResizeEW;
        }
    }
    return hover_;
}

// Returns false without touching the drag fields when the press cannot start a drag, though
// size_overrides may already have been filled in by then.
bool SplitterInputHandler::try_begin(UIContext& ctx, SplitterHover hover, glm::vec2 position) {
    const ElementId c = hover.container;
    if (c == 0 || ctx.has_popups() || ModalStack::is_blocked_by_modal(ctx, c)) return false;
    const Element* box = ctx.find_element(c);
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(c);
    if (!box || !split) return false;
    const bool vertical = is_vertical(*box);

    // A drag needs a stored start size for both neighbours. The first drag takes them from a
    // snapshot, after which the trait is looked up again instead of reusing the old pointer.
    if (split->size_overrides.empty()) {
        snapshot_pane_sizes(ctx, c);
        split = ctx.try_trait<SplitterTrait>(c);
        if (!split) return false;
    } else if (split->flex_absorber != 0) {
        auto it = split->size_overrides.find(split->flex_absorber);
        const Element* absorber = ctx.find_element(split->flex_absorber);
        // A stored 0 for the absorber is not its real size, so the laid-out size replaces it;
        // otherwise the drag would start from an empty pane.
        if (it != split->size_overrides.end() && it->second == 0.0f && absorber) {
            it->second = vertical ? absorber->computed_size.y : absorber->computed_size.x;
        }
    }

    const std::vector<ElementId> panes = panes_of(ctx, *box);
    const int32_t b = hover.divider;
    // Divider b needs panes b and b + 1, so three panes allow dividers 0 and 1 only.
    if (b < 0 || static_cast<size_t>(b) + 1 >= panes.size()) return false;
    const ElementId first = panes[static_cast<size_t>(b)], second = panes[static_cast<size_t>(b) + 1];
    auto first_size = split->size_overrides.find(first);
    auto second_size = split->size_overrides.find(second);
    if (first_size == split->size_overrides.end() || second_size == split->size_overrides.end()) return false;

    // A pane without a stored size starts at 0 and so has no room to give.
    auto record = [&](ElementId id) {
        auto it = split->size_overrides.find(id);
        const auto limits = limits_of(*split, id);
        return Pane{id, it == split->size_overrides.end() ? 0.0f : it->second, limits.first, limits.second, false};
    };
    container_ = c;
    divider_ = b;
    press_coordinate_ = vertical ? position.y : position.x;
    first_pane_ = first;
    second_pane_ = second;
    first_start_ = first_size->second;
    second_start_ = second_size->second;
    following_.clear();
    preceding_.clear();
    // Both lists run outwards from the divider, since take_from drains them in order. With five
    // panes and divider 1, following_ holds 3 and 4, and preceding_ holds 0.
    for (size_t k = static_cast<size_t>(b) + 2; k < panes.size(); ++k) following_.push_back(record(panes[k]));
    for (size_t k = static_cast<size_t>(b); k-- > 0;) preceding_.push_back(record(panes[k]));
    active_ = true;
    split->active_handle = b;
    drag_cursor_ = vertical ? input::CursorKind::ResizeNS : input::CursorKind::ResizeEW;
    return true;
}

// Shrinks panes in list order, each down to its minimum at most, and returns what could not be
// taken. Asking 50 of panes with 20 and 40 to spare takes 20, then 30, and returns 0.
float SplitterInputHandler::take_from(std::vector<Pane>& panes, float amount, UIContext& ctx, ElementId container) {
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(container);
    if (!split) return amount;
    for (Pane& pane : panes) {
        const float give = std::min(std::max(amount, 0.0f), std::max(pane.start - pane.min, 0.0f));
        // A pane shrunk earlier in this drag is rewritten even when it gives nothing now, which
        // restores its start size as the pointer comes back.
        if (give > 0.0f || pane.written) {
            split->size_overrides[pane.id] = pane.start - give;
            pane.written = true;
        }
        amount -= give;
    }
    return amount;
}

void SplitterInputHandler::update(UIContext& ctx, int64_t, glm::vec2 position, float) {
    if (!active_) return;
    const Element* box = ctx.find_element(container_);
    SplitterTrait* split = ctx.try_trait<SplitterTrait>(container_);
    if (!box || !split) return;
    const auto limits1 = limits_of(*split, first_pane_);
    const auto limits2 = limits_of(*split, second_pane_);
    const float d = (is_vertical(*box) ? position.y : position.x) - press_coordinate_;

    auto slack = [](const std::vector<Pane>& panes) {
        float room = 0.0f;
        for (const Pane& p : panes) room += std::max(p.start - p.min, 0.0f);
        return room;
    };
    float first = first_start_, second = second_start_;
    if (d >= 0.0f) {
        const float slack2 = std::max(second_start_ - limits2.first, 0.0f);
        // Growth stops at the pointer distance, the first pane's maximum or the room behind the
        // divider. With 50 spare in the second pane, 30 beyond it and d = 100, the first grows by
        // 80: 50 from its neighbour and 30 from the rest.
        const float grow = std::min({slack(following_) + slack2, limits1.second - first_start_, d});
        const float taken = std::min(grow, slack2);
        take_from(following_, grow - taken, ctx, container_);
        // An amount of 0 puts back panes on the other side that were shrunk before the pointer
        // crossed its press position.
        take_from(preceding_, 0.0f, ctx, container_);
        first = first_start_ + grow;
        second = second_start_ - taken;
    } else {
        const float slack1 = std::max(first_start_ - limits1.first, 0.0f);
        // The mirror case: the second pane grows, fed by the first pane and then by those before
        // it.
        const float grow = std::min({slack(preceding_) + slack1, limits2.second - second_start_, -d});
        const float taken = std::min(grow, slack1);
        take_from(preceding_, grow - taken, ctx, container_);
        take_from(following_, 0.0f, ctx, container_);
        first = first_start_ - taken;
        second = second_start_ + grow;
    }
    split = ctx.try_trait<SplitterTrait>(container_);
    split->size_overrides[first_pane_] = first;
    split->size_overrides[second_pane_] = second;
    ctx.mark_dirty(container_, Dirty::Layout);

    if (!split->on_resize) return;
    const bool first_limit = at_limit(first, limits1), second_limit = at_limit(second, limits2);
    auto on_resize = split->on_resize;  // the callback may replace the trait
    SplitterTrait::SplitterResizeInfo info;
    info.handle = static_cast<uint32_t>(divider_);
    // Deltas are measured from the start of the drag, not from the last call, so a listener must
    // not add them up.
    info.delta = first - first_start_;
    info.at_limit = first_limit;
    info.partner_at_limit = second_limit;
    on_resize(first_pane_, first, info);
    info.delta = second - second_start_;
    info.at_limit = second_limit;
    info.partner_at_limit = first_limit;
    on_resize(second_pane_, second, info);
}

// Ends the drag but keeps size_overrides, so the panes stay at the sizes they were dragged to.
void SplitterInputHandler::end_drag(UIContext& ctx) noexcept {
    if (SplitterTrait* split = ctx.try_trait<SplitterTrait>(container_)) split->active_handle = -1;
    active_ = false;
    container_ = 0;
    divider_ = -1;
    first_pane_ = second_pane_ = 0;
    following_.clear();
    preceding_.clear();
}

void SplitterInputHandler::release(UIContext& ctx) {
    if (active_) end_drag(ctx);
}

void SplitterInputHandler::drop_if_stale(UIContext& ctx) {
    if (active_ && (!ctx.contains(container_) || !ctx.contains(first_pane_) || !ctx.contains(second_pane_))) {
        end_drag(ctx);
    }
    if (hover_.container != 0 && !ctx.contains(hover_.container)) hover_ = {};
}

// The cached search result survives, so update_hover can mark the same divider again without a new
// scan.
void SplitterInputHandler::clear_hover(UIContext& ctx) {
    if (hover_.container == 0) return;
    if (SplitterTrait* split = ctx.try_trait<SplitterTrait>(hover_.container)) split->hovered_handle = -1;
    hover_ = {};
}

// A running drag keeps the cursor chosen at its start, even when the pointer has left the divider.
// An empty result means this handler asks for no cursor.
std::optional<input::CursorKind> SplitterInputHandler::cursor() const {
    if (active_) return drag_cursor_;
    if (hover_.container != 0 && hover_.divider >= 0) return hover_cursor_;
    return std::nullopt;
}

}  // namespace ui2
