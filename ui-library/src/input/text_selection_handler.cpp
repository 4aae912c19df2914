#include "ui2/input/text_selection_handler.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ui2/containers/virtual_list.hpp"
#include "ui2/core/context.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/elements/selectable_text.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/text_positions.hpp"
#include "ui2/utf8.hpp"

namespace ui2 {

namespace {

constexpr float kScrollDeadZone = 2.0f;
constexpr float kScrollGain = 4.0f;  // px/s per px beyond the dead zone
constexpr float kMaxScrollSpeed = 2000.0f;

const std::string* label_text(UIContext& ctx, ElementId id) {
    const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
    return label ? &label->text : nullptr;
}

int32_t text_length(UIContext& ctx, ElementId id) {
    const std::string* text = label_text(ctx, id);
    return text ? static_cast<int32_t>(text->size()) : 0;
}

SelectionPoint at(ElementId id, int32_t offset) { return {static_cast<int32_t>(id), offset}; }

float scroll_speed(float position, float low, float high, float dt) {
    const float d = position - std::clamp(position, low, std::max(low, high));
    if (std::fabs(d) <= kScrollDeadZone) return 0.0f;
    const float speed = std::min((std::fabs(d) - kScrollDeadZone) * kScrollGain, kMaxScrollSpeed) * dt;
    return d < 0.0f ? -speed : speed;
}

}  // namespace

void TextSelectionHandler::sync_virtualized_selection(UIContext& ctx) {
    if (!virtualized.active) return;
    const VirtualListTrait* trait = ctx.try_trait<VirtualListTrait>(virtualized.list);
    if (trait == nullptr || trait->list == nullptr) {
        virtualized.clear();
        dragging = false;
        return;
    }
    const VirtualList& list = *trait->list;
    virtualized.clamp_to_items(list.item_count(), [&list](int32_t i) { return list.item_text_length(i); });
    if (!virtualized.active) dragging = false;
}

void TextSelectionHandler::press_label(UIContext& ctx, ElementId scope, ElementId target, int32_t offset,
                                       int32_t click_count, const CaretLayout& layout) {
    const LabelTrait* label = ctx.try_trait<LabelTrait>(target);
    if (!label) return;
    pending_click_element = 0;
    virtualized.clear();
    cross.scope = scope;
    cross.active = true;
    dragging = true;
    if (click_count == 2) {
        const WordSpan word = word_at(label->text, offset);
        cross.anchor = at(target, word.start);
        cross.focus = at(target, word.end);
        cross.granularity = word.start < word.end ? 1 : 0;
        return;
    }
    if (click_count >= 3) {
        const auto [start, end] = compute_line_select(layout, label->text, offset);
        cross.anchor = at(target, start);
        cross.focus = at(target, end);
        cross.granularity = 2;
        return;
    }
    cross.anchor = cross.focus = at(target, offset);
    cross.granularity = 0;
    if (label->on_click) pending_click_element = target;
}

void TextSelectionHandler::drag_label(UIContext& ctx, ElementId target, int32_t offset, const CaretLayout& layout) {
    if (!cross.active) return;
    const std::string* text = label_text(ctx, target);
    if (!text) return;
    int32_t e = offset;
    if (static_cast<int32_t>(target) == cross.anchor.element) {
        const bool before = e < cross.anchor.offset;
        if (cross.granularity == 2) {
            const auto [start, end] = compute_line_select(layout, *text, e);
            e = before ? start : end;
        } else if (cross.granularity == 1) {
            e = before ? word_at(*text, e).start : word_end_boundary(*text, e);
        }
    }
    cross.focus = at(target, e);
}

void TextSelectionHandler::release(UIContext& ctx) {
    const ElementId clicked = pending_click_element;
    end_drag();
    if (clicked == 0) return;
    const bool collapsed = virtualized.active ? virtualized.collapsed() : cross.collapsed();
    const LabelTrait* label = ctx.try_trait<LabelTrait>(clicked);
    if (!collapsed || !label || !label->on_click) return;
    auto on_click = label->on_click;  // the callback may destroy the label
    if (virtualized.active) {
        virtualized.clear();
    } else {
        cross = CrossSelection{};
    }
    on_click();
}

void TextSelectionHandler::extend_by_character(UIContext& ctx, bool forward, const std::vector<ElementId>& order) {
    if (!cross.active) return;
    const auto focus = static_cast<ElementId>(cross.focus.element);
    const std::string* text = label_text(ctx, focus);
    const int32_t length = text ? static_cast<int32_t>(text->size()) : 0;
    if (text && forward && cross.focus.offset < length) {
        cross.focus.offset = utf8_next_boundary(*text, cross.focus.offset);
        return;
    }
    if (text && !forward && cross.focus.offset > 0) {
        cross.focus.offset = utf8_previous_boundary(*text, cross.focus.offset);
        return;
    }
    const std::vector<ElementId> scope_order = order.empty() ? selectable_elements(ctx, cross.scope) : order;
    if (scope_order.empty()) return;
    const auto it = std::find(scope_order.begin(), scope_order.end(), focus);
    if (it == scope_order.end()) {
        if (!forward) cross.focus = at(scope_order.back(), text_length(ctx, scope_order.back()));
        return;
    }
    if (forward && it + 1 != scope_order.end()) {
        cross.focus = at(*(it + 1), 0);
    } else if (!forward && it != scope_order.begin()) {
        cross.focus = at(*(it - 1), text_length(ctx, *(it - 1)));
    }
}

void TextSelectionHandler::select_all(UIContext& ctx) {
    if (!cross.active) return;
    const std::vector<ElementId> labels = selectable_elements(ctx, cross.scope);
    if (labels.empty()) return;
    cross.anchor = at(labels.front(), 0);
    cross.focus = at(labels.back(), text_length(ctx, labels.back()));
    cross.granularity = 0;
}

ElementId nearest_selectable_element(UIContext& ctx, ElementId scope, float y) {
    const std::vector<ElementId> labels = selectable_elements(ctx, scope);
    if (labels.empty()) return 0;
    ElementId best = labels.front();
    auto distance = [&](const Element& e) { return std::fabs(e.computed_position.y + e.computed_size.y * 0.5f - y); };
    for (std::size_t k = 1; k < labels.size(); ++k) {
        const Element* e = ctx.find_element(labels[k]);
        if (!e) continue;
        const Element* current = ctx.find_element(best);
        if (!current || distance(*e) < distance(*current)) best = labels[k];
    }
    return best;
}

void auto_scroll_ancestors(UIContext& ctx, ElementId start, glm::vec2 pointer, float dt) {
    bool moved_x = false, moved_y = false;
    const Element* e = ctx.find_element(start);
    for (std::size_t steps = 0; e && steps <= ctx.slot_count() && !(moved_x && moved_y); ++steps) {
        const ElementId id = e->id;
        const Element* parent = e->parent < 0 ? nullptr : ctx.element_at(static_cast<std::size_t>(e->parent));
        if (const ScrollTrait* s = ctx.try_trait<ScrollTrait>(id)) {
            const float left = e->computed_position.x + e->padding.x;
            const float top = e->computed_position.y + e->padding.y;
            const float right = e->computed_position.x + e->computed_size.x - e->padding.z;
            const float bottom = e->computed_position.y + e->computed_size.y - e->padding.w;
            const float sx = moved_x ? 0.0f : scroll_speed(pointer.x, left, right, dt);
            const float sy = moved_y ? 0.0f : scroll_speed(pointer.y, top, bottom, dt);
            const glm::vec2 old = s->offset;
            const glm::vec2 next{(s->flags & 2) ? std::clamp(old.x + sx, 0.0f, s->max_offset.x) : 0.0f,
                                 (s->flags & 1) ? std::clamp(old.y + sy, 0.0f, s->max_offset.y) : 0.0f};
            if (next != old) {
                moved_x = moved_x || next.x != old.x;
                moved_y = moved_y || next.y != old.y;
                set_scroll_offset(ctx, id, next);
            }
        }
        e = parent;
    }
}

}  // namespace ui2
