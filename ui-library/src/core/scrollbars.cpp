#include "ui2/core/scrollbars.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui2 {

namespace {

constexpr float kMinThumb = 20.0f;
constexpr float kMinTrack = 20.0f;
constexpr float kTextInputBar = 6.0f;
constexpr float kHitReach = 16.0f;
constexpr float kOverflow = 0.5f;

void hide(Element& bar, ScrollbarTrait& t) {
    t.visible = false;
    t.track = Rect{};
    t.thumb = Rect{};
    bar.computed_position = {0.0f, 0.0f};
    bar.computed_size = {0.0f, 0.0f};
}

// Thumb length and its travel for a track, a content length and a range.
void thumb_of(float thumb, float track, float offset, float range, float& length, float& travel) {
    float free;
    if (thumb < kMinThumb) {
        thumb = kMinThumb;
        free = track - kMinThumb;
    } else if (thumb > track) {
        thumb = track;
        free = 0.0f;
    } else {
        free = track - thumb;
    }
    free = std::max(free, 0.0f);
    const float ratio = offset / range;
    length = thumb;
    travel = ratio < 0.0f ? 0.0f : (ratio <= 1.0f ? free * ratio : free);
}

// Geometry of a scroll container's bar; thumb_only leaves track and element.
void layout_scroll_bar(const Element& box, const ScrollTrait& s, Element& bar, ScrollbarTrait& t, bool thumb_only) {
    const bool vertical = t.axis != ScrollbarAxis::Horizontal;
    const float range = vertical ? s.max_offset.y : s.max_offset.x;
    const float track = vertical ? box.computed_size.y : box.computed_size.x;
    const bool allowed = (s.flags & (vertical ? 1 : 2)) != 0;
    if (!allowed || !(range > 0.0f) || track < kMinTrack) {
        if (thumb_only) {
            t.thumb = Rect{};
        } else {
            hide(bar, t);
        }
        return;
    }
    const float content = std::max(1.0f, vertical ? s.content_size.y : s.content_size.x);
    float length = 0.0f, travel = 0.0f;
    thumb_of((content - range) / content * track, track, vertical ? s.offset.y : s.offset.x, range, length, travel);
    const float x = box.computed_position.x, y = box.computed_position.y;
    const float w = box.computed_size.x, h = box.computed_size.y, th = s.thickness;
    if (vertical) {
        const float bar_x = x + w - th;
        t.thumb = Rect{bar_x, y + travel, th, length};
        if (thumb_only) return;
        t.track = Rect{bar_x, y, th, track};
        const float left = std::max(x, bar_x - kHitReach);
        bar.computed_position = {left, y};
        bar.computed_size = {bar_x + th - left, track};
    } else {
        const float bar_y = y + h - th;
        t.thumb = Rect{x + travel, bar_y, length, th};
        if (thumb_only) return;
        t.track = Rect{x, bar_y, track, th};
        const float top = std::max(y, bar_y - kHitReach);
        bar.computed_position = {x, top};
        bar.computed_size = {track, bar_y + th - top};
    }
    t.visible = true;
    bar.computed_z = bar.z_order + box.computed_z;
}

void layout_text_input_bar(const Element& box, const TextInputTrait& in, Element& bar, ScrollbarTrait& t) {
    const float p = in.padding;
    const float inner_w = box.computed_size.x - 2.0f * p, inner_h = box.computed_size.y - 2.0f * p;
    if (inner_w <= 0.0f || inner_h <= 0.0f) return hide(bar, t);
    const bool vertical = t.axis != ScrollbarAxis::Horizontal;
    const float range = vertical ? in.max_scroll.y : in.max_scroll.x;
    const float offset = vertical ? in.scroll_offset.y : in.scroll_offset.x;
    const float track = vertical ? inner_h : inner_w;
    if (range <= 0.0f || track < kMinTrack) return hide(bar, t);
    float length = 0.0f, travel = 0.0f;
    thumb_of(track / (track + range) * track, track, offset, range, length, travel);
    const float x = box.computed_position.x, y = box.computed_position.y;
    const float x0 = x + p, y0 = y + p;
    if (vertical) {
        const float bar_x = x0 + inner_w - kTextInputBar;
        t.track = Rect{bar_x, y0, kTextInputBar, track};
        t.thumb = Rect{bar_x, y0 + travel, kTextInputBar, length};
        const float left = std::max(x, bar_x - kHitReach);
        bar.computed_position = {left, y0};
        bar.computed_size = {bar_x - left + kTextInputBar, track};
    } else {
        const float bar_y = y0 + inner_h - kTextInputBar;
        t.track = Rect{x0, bar_y, track, kTextInputBar};
        t.thumb = Rect{x0 + travel, bar_y, length, kTextInputBar};
        const float top = std::max(y, bar_y - kHitReach);
        bar.computed_position = {x0, top};
        bar.computed_size = {track, bar_y - top + kTextInputBar};
    }
    t.visible = true;
    bar.computed_z = bar.z_order + box.computed_z;
}

// Creates or destroys one bar so that it exists exactly when wanted.
template <class Trait>
bool keep_bar(UIContext& ctx, ElementId container, bool wanted, bool vertical) {
    Trait* t = ctx.try_trait<Trait>(container);
    if (!t) return false;
    const ElementId current = vertical ? t->v_scrollbar : t->h_scrollbar;
    if (wanted && current == 0) {
        const ElementId bar = create_scrollbar(ctx, container, vertical, vertical ? 101 : 100);
        if (Trait* again = ctx.try_trait<Trait>(container)) (vertical ? again->v_scrollbar : again->h_scrollbar) = bar;
        return bar != 0;
    }
    if (!wanted && current != 0) {
        (vertical ? t->v_scrollbar : t->h_scrollbar) = 0;
        ctx.destroy(current);
        return true;
    }
    return false;
}

}  // namespace

ElementId create_scrollbar(UIContext& ctx, ElementId container, bool vertical, int32_t z_order) {
    BuildResult r;
    r.element.z_order = z_order;
    r.scrollbar =
        ScrollbarTrait{vertical ? ScrollbarAxis::Vertical : ScrollbarAxis::Horizontal, container, Rect{}, Rect{}, true};
    return ctx.create_element(std::move(r), container);
}

bool ensure_scrollbars(UIContext& ctx) {
    std::vector<ElementId> scrollers, inputs;
    for (uint32_t owner : ctx.storage<ScrollTrait>().owners()) scrollers.push_back(ctx.element_at_unchecked(owner).id);
    for (uint32_t owner : ctx.storage<TextInputTrait>().owners()) inputs.push_back(ctx.element_at_unchecked(owner).id);
    std::sort(scrollers.begin(), scrollers.end());
    std::sort(inputs.begin(), inputs.end());
    bool changed = false;
    for (ElementId id : scrollers) {
        const ScrollTrait* s = ctx.try_trait<ScrollTrait>(id);
        if (!s) continue;
        const bool want_h = s->show_scrollbars && s->max_offset.x > kOverflow && (s->flags & 2);
        const bool want_v = s->show_scrollbars && s->max_offset.y > kOverflow && (s->flags & 1);
        changed |= keep_bar<ScrollTrait>(ctx, id, want_v, true);
        changed |= keep_bar<ScrollTrait>(ctx, id, want_h, false);
    }
    for (ElementId id : inputs) {
        const TextInputTrait* in = ctx.try_trait<TextInputTrait>(id);
        if (!in || !in->show_scrollbars) continue;
        const bool want_v = in->multiline;
        const bool want_h = !in->multiline || !in->wrap;
        changed |= keep_bar<TextInputTrait>(ctx, id, want_v, true);
        changed |= keep_bar<TextInputTrait>(ctx, id, want_h, false);
    }
    return changed;
}

void layout_scrollbars(UIContext& ctx) {
    auto& bars = ctx.storage<ScrollbarTrait>();
    for (size_t k = 0; k < bars.size(); ++k) {
        Element* bar = ctx.element_at(bars.owners()[k]);
        ScrollbarTrait& t = bars.dense()[k];
        const Element* box = ctx.find_element(t.container);
        if (!bar || !box) continue;
        if (box->trait_bits & TraitBit<TextInputTrait>::mask) {
            if (const TextInputTrait* in = ctx.try_trait<TextInputTrait>(t.container)) layout_text_input_bar(*box, *in, *bar, t);
        } else if (box->trait_bits & TraitBit<ScrollTrait>::mask) {
            if (const ScrollTrait* s = ctx.try_trait<ScrollTrait>(t.container)) layout_scroll_bar(*box, *s, *bar, t, false);
        }
    }
}

void sync_scrollbars_of(UIContext& ctx, ElementId container) {
    const Element* box = ctx.find_element(container);
    if (!box) return;
    const auto each_bar = [&](ElementId v, ElementId h, auto&& apply) {
        for (ElementId id : {v, h}) {
            Element* bar = ctx.find_element(id);
            ScrollbarTrait* t = ctx.try_trait<ScrollbarTrait>(id);
            if (bar && t) apply(*bar, *t);
        }
    };
    if (const TextInputTrait* in = ctx.try_trait<TextInputTrait>(container)) {
        each_bar(in->v_scrollbar, in->h_scrollbar,
                 [&](Element& bar, ScrollbarTrait& t) { layout_text_input_bar(*box, *in, bar, t); });
    } else if (const ScrollTrait* s = ctx.try_trait<ScrollTrait>(container)) {
        each_bar(s->v_scrollbar, s->h_scrollbar,
                 [&](Element& bar, ScrollbarTrait& t) { layout_scroll_bar(*box, *s, bar, t, true); });
    }
}

void fade_scrollbars(UIContext& ctx, float dt) {
    auto& storage = ctx.storage<ScrollTrait>();
    for (size_t k = 0; k < storage.size(); ++k) {
        ScrollTrait& s = storage.dense()[k];
        if (!s.auto_hide) continue;
        const size_t owner = storage.owners()[k];
        const float before = s.scrollbar_alpha;
        const glm::vec2 d = s.offset - s.last_offset;
        const float moved = std::sqrt(d.x * d.x + d.y * d.y);
        s.last_offset = s.offset;
        const float speed = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.y * s.velocity.y);
        if (moved > 0.01f || speed > 0.1f) {
            s.scrollbar_alpha = 1.0f;
            s.idle_time = 0.0f;
        } else {
            s.idle_time += dt;
            if (s.idle_time > s.fade_delay) {
                const float step = s.fade_duration <= 0.0f ? 1.0f : dt / s.fade_duration;
                s.scrollbar_alpha = std::max(0.0f, s.scrollbar_alpha - step);
            }
        }
        if (s.scrollbar_alpha != before) ctx.mark_dirty_at(owner, Dirty::Paint);
    }
}

void UIContext::sync_scrollbars(ElementId container) { sync_scrollbars_of(*this, container); }
void UIContext::fade_scrollbars(float dt) { ui2::fade_scrollbars(*this, dt); }

}  // namespace ui2
