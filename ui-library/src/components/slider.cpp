/*
 * Builds a slider from a root, a track inside it and a thumb inside the track, and moves it from
 * per-frame input. The interaction state sits in a SliderEntry under the root's id, while the
 * track's paint callback reads a SliderRenderData under the track's id, so a new value has to be
 * written to both. The thumb is excluded from layout, and its computed position, size and z are
 * written directly from the track's. install_slider_hooks hands update_sliders to the runtime;
 * without that, or a direct call, a slider does not react to input.
 */
#include "ui2/components/slider.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/element_builder.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/runtime/processors.hpp"
#include "ui2/runtime/ui_system_input.hpp"

namespace ui2 {

namespace {

// Added to the track's z. It has to stay above the z + 1 that draw_track uses for the fill, or the
// fill would cover the thumb.
constexpr int32_t kThumbZOrder = 6;
constexpr float kHoverLift = 0.15f;
// Compared with squared distances, so a track counts as moved beyond 0.01 units.
constexpr float kMovedEpsilon = 0.0001f;

// Kept under the root's id. The live value is in value; config.value is what the caller passed and
// is not read after building.
struct SliderEntry {
    ElementId root = 0;
    ElementId track = 0;
    ElementId thumb = 0;
    SliderConfig config;
    SliderCallbacks callbacks;
    bool dragging = false;
    float drag_start_pointer = 0.0f;  // along the slider's axis
    // Value at the press. Each drag frame is computed from it and not from the previous frame, so
    // rounding to steps does not add up.
    float drag_start_value = 0.0f;
    float value = 0.0f;
    bool active_last_frame = false;  // dragged or under the pointer last frame
    Rect track_rect{};               // as last seen
    glm::vec4 thumb_color{0.0f};
    glm::vec4 thumb_hover_color{0.0f};
};

// What the track draws from, kept under the track's id.
struct SliderRenderData {
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
};

// With min above max the outer std::min wins and the result is max; std::clamp would be undefined
// for such limits.
float clamp_value(const SliderConfig& c, float v) { return std::min(c.max, std::max(c.min, v)); }

// Snapping is measured from the minimum; halves round away from zero.
float snap_and_clamp(const SliderConfig& c, float v) {
    // With min 0, max 10 and step 4, 5 gives round(1.25) = 1 and so 4, while 10 gives round(2.5) =
    // 3, so 12, clamped back to 10. The maximum is thus reachable even when it is not a whole
    // number of steps.
    if (c.step > 0.0f) v = c.min + c.step * std::round((v - c.min) / c.step);
    return clamp_value(c, v);
}

float along(const SliderConfig& c, glm::vec2 p) { return c.horizontal ? p.x : p.y; }

// Puts the thumb's centre under the pointer. For a horizontal track at 100, 220 long with a thumb
// of 20, a click at 160 gives (160 - 100 - 10) / 200 = 0.25, which is 2 in a range of 0 to 8.
// Vertical sliders count down from max, as y grows downwards. The result is snapped and clamped,
// so clicks in the outer half thumb give the end values.
float click_value(const SliderEntry& e, float p) {
    const SliderConfig& c = e.config;
    const float start = c.horizontal ? e.track_rect.x : e.track_rect.y;
    const float extent = c.horizontal ? e.track_rect.width : e.track_rect.height;
    // The thumb's centre can travel only this far; a track no longer than the thumb leaves no
    // travel, and the ratio is then 0.
    const float span = extent - c.thumb_size;
    const float q = span > 0.0f ? (p - start - c.thumb_size * 0.5f) / span : 0.0f;
    const float r = c.max - c.min;
    return snap_and_clamp(c, c.horizontal ? c.min + q * r : c.max - q * r);
}

float drag_value(const SliderEntry& e, float p) {
    const SliderConfig& c = e.config;
    const float extent = c.horizontal ? e.track_rect.width : e.track_rect.height;
    const float span = extent - c.thumb_size;
    // Uses the distance from the press point, so the thumb does not jump to centre on the pointer
    // when grabbed off-centre. On 200 units of travel, 50 units move the value by a quarter of the
    // range.
    float q = span > 0.0f ? (p - e.drag_start_pointer) / span : 0.0f;
    if (!c.horizontal) q = -q;
    return snap_and_clamp(c, e.drag_start_value + q * (c.max - c.min));
}

void set_slider_render_value(UIContext& ctx, ElementId track, float value) {
    if (SliderRenderData* data = find_component<SliderRenderData>(ctx, track)) {
        data->value = value;
        ctx.mark_dirty(track, Dirty::Paint);
    }
}

// Reads the track's computed rectangle, so it gives the right place only after layout has run for
// the track. Across the axis the thumb is centred.
void position_slider_thumb(UIContext& ctx, const SliderEntry& e, float value) {
    const Element* track = ctx.find_element(e.track);
    Element* thumb = ctx.find_element(e.thumb);
    if (track == nullptr || thumb == nullptr) return;
    const SliderConfig& c = e.config;
    const float s = c.thumb_size;
    const glm::vec2 at = track->computed_position;
    const glm::vec2 size = track->computed_size;
    glm::vec2 placed;
    if (c.horizontal) {
        placed = {thumb_offset_horizontal(value, c.min, c.max, at.x, size.x, s), at.y + (size.y - s) * 0.5f};
    } else {
        placed = {at.x + (size.x - s) * 0.5f, thumb_offset_vertical(value, c.min, c.max, at.y, size.y, s)};
    }
    const int32_t z = track->computed_z + thumb->z_order;
    // Nothing is marked dirty when nothing moved, so calling this each frame costs no repaint.
    if (placed == thumb->computed_position && thumb->computed_size == glm::vec2(s) && thumb->computed_z == z) return;
    thumb->computed_position = placed;
    thumb->computed_size = glm::vec2(s);
    // Only a changed z affects the drawing order, so the render list is not invalidated by plain
    // movement.
    if (thumb->computed_z != z) {
        thumb->computed_z = z;
        ctx.invalidate_render_list();
    }
    ctx.mark_dirty(e.thumb, Dirty::Paint);
}

void draw_track(ComponentRegistry<SliderRenderData>* registry, ElementId track, bool horizontal,
                float thickness, glm::vec4 track_color, glm::vec4 fill_color, IUIRenderContext& rc, const Rect& r,
                int z) {
    // The registry lives as long as the context, the track's callback no longer.
    const SliderRenderData* data = registry != nullptr ? registry->find(track) : nullptr;
    if (data == nullptr) return;
    const float range = data->max - data->min;
    // An empty range draws no fill instead of dividing by zero.
    const float t = range > 0.0f ? std::clamp((data->value - data->min) / range, 0.0f, 1.0f) : 0.0f;
    const float k = thickness;
    if (horizontal) {
        const float y = r.y + (r.height - k) * 0.5f;
        rc.fill_rect({r.x, y, r.width, k}, track_color, z);
        if (t * r.width > 0.0f) rc.fill_rect({r.x, y, t * r.width, k}, fill_color, z + 1);
    } else {
        const float x = r.x + (r.width - k) * 0.5f;
        rc.fill_rect({x, r.y, k, r.height}, track_color, z);
        // Vertical fill grows from the bottom edge: at t = 0.25 on a height of 200 it covers the
        // lowest 50 units.
        const float filled = t * r.height;
        if (filled > 0.0f) rc.fill_rect({x, r.y + r.height - filled, k, filled}, fill_color, z + 1);
    }
}

bool track_moved(const Rect& a, const Rect& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    const float dw = a.width - b.width, dh = a.height - b.height;
    return dx * dx + dy * dy > kMovedEpsilon || dw * dw + dh * dh > kMovedEpsilon;
}

template <class Fn>
void call(const Fn& callback, float value) {
    if (callback) callback(value);
}

// Takes the value and reports it: a change only when it differs (a NaN
// always does), the commit in any case. The entry is not touched after the
// first callback.
void commit(UIContext& ctx, SliderEntry& e, float v, const std::function<void(float)>& on_change,
            const std::function<void(float)>& on_commit) {
    // Thumb, paint data and entry are all updated before the callbacks, so a callback that asks
    // slider_value gets the new value.
    position_slider_thumb(ctx, e, v);
    set_slider_render_value(ctx, e.track, v);
    const float old = e.value;
    e.value = v;
    if (!(v == old)) call(on_change, v);
    call(on_commit, v);
}

// Works in order: note the track rectangle, skip idle sliders, set the thumb's colour, then handle
// a running drag, a thumb press, a track click, or a plain reposition.
void update_slider(UIContext& ctx, ElementId root, const InputState& in) {
    SliderEntry* e = find_component<SliderEntry>(ctx, root);
    if (e == nullptr || !ctx.contains(root)) return;
    const Element* track = ctx.find_element(e->track);
    Element* thumb = ctx.find_element(e->thumb);
    if (track == nullptr || thumb == nullptr) return;

    const ElementId hit = in.hit_element;
    const bool hot = hit != 0 && (hit == e->thumb || hit == e->track);
    const Rect seen{track->computed_position.x, track->computed_position.y, track->computed_size.x,
                    track->computed_size.y};
    const Rect before = e->track_rect;
    // Stored before any value is computed, because click_value and drag_value read the rectangle
    // from the entry.
    e->track_rect = seen;
    if (e->dragging || hot) {
        e->active_last_frame = true;
    } else if (e->active_last_frame) {
        e->active_last_frame = false;  // one more pass puts the normal colour back
    } else if (!track_moved(before, seen)) {
        // An idle slider whose track stayed put needs no work, so the thumb is repositioned only
        // after a layout change.
        return;
    }

    // Copies: a callback may destroy or rebuild this slider.
    const std::function<void(float)> on_change = e->callbacks.on_change;
    const std::function<void(float)> on_commit = e->callbacks.on_commit;
    if ((thumb->trait_bits & ElementFlag::Panel) != 0) {
        const glm::vec4 colour = hit == e->thumb ? e->thumb_hover_color : e->thumb_color;
        if (thumb->panel_color != colour) {
            thumb->panel_color = colour;
            ctx.mark_dirty(e->thumb, Dirty::Paint);
        }
    }
    const float p = along(e->config, in.pointer_position);

    // Tested before the hit element, so a drag goes on when the pointer has left the thumb.
    if (e->dragging) {
        const float v = drag_value(*e, p);
        if (in.pointer_released) {
            // Cleared before commit, since the entry may be gone once a callback has run.
            e->dragging = false;
            commit(ctx, *e, v, on_change, on_commit);
            return;
        }
        position_slider_thumb(ctx, *e, v);
        // With steps, many pointer moves give the same value; on_change is called only when it
        // differs.
        if (v == e->value) return;
        set_slider_render_value(ctx, e->track, v);
        e->value = v;
        call(on_change, v);
        return;
    }
    if (hit == e->thumb) {
        // The press only records the starting point; the value changes from the next frame on.
        if (in.pointer_pressed) {
            e->dragging = true;
            e->drag_start_pointer = p;
            e->drag_start_value = e->value;
        }
        position_slider_thumb(ctx, *e, e->value);
        return;
    }
    // A click on the track jumps there and commits at once, without starting a drag.
    if (in.pointer_pressed && hit == e->track) {
        commit(ctx, *e, click_value(*e, p), on_change, on_commit);
        return;
    }
    position_slider_thumb(ctx, *e, e->value);
}

}  // namespace

// With value 25 in 0 to 100, origin 10, extent 120 and thumb 20, the offset is 10 + 100 * 0.25 =
// 35. An empty range puts the thumb at the origin. The value is not clamped here.
float thumb_offset_horizontal(float value, float min, float max, float origin, float extent, float thumb_size) {
    const float f = max > min ? (value - min) / (max - min) : 0.0f;
    return origin + std::max(extent - thumb_size, 0.0f) * f;
}

// The mirror of the horizontal case: the same numbers give 10 + 100 * 0.75 = 85, and an empty
// range puts the thumb at the bottom, where the minimum lies.
float thumb_offset_vertical(float value, float min, float max, float origin, float extent, float thumb_size) {
    const float g = max > min ? 1.0f - (value - min) / (max - min) : 1.0f;
    return origin + std::max(extent - thumb_size, 0.0f) * g;
}

SliderIds slider(UIContext& ctx, ElementId parent, const SliderConfig& config, SliderCallbacks callbacks) {
    // The starting value is clamped but not snapped: 5 with min 0 and step 4 stays 5 until the
    // user moves the slider.
    const float clamped = clamp_value(config, config.value);

    ElementBuilder root_builder;
    root_builder.name("slider").width(config.width).height(config.height);
    const ElementId root = ctx.create(std::move(root_builder), parent);
    if (root == 0) return {};
    ElementBuilder track_builder;
    track_builder.name("slider_track").width(Size::fill(1.0f)).height(Size::fill(1.0f)).interactable(true).clip_children(
        true);
    const ElementId track = ctx.create(std::move(track_builder), root);

    register_component(ctx, track, SliderRenderData{clamped, config.min, config.max});

    const UITheme& theme = theme_for(ctx, parent);
    const glm::vec4 track_color = theme.color_bg_field;
    const glm::vec4 fill_color = theme.color_accent;
    const glm::vec4 thumb_color = theme.color_slider_thumb;
    const glm::vec4 hover_color{std::min(thumb_color.r + kHoverLift, 1.0f), std::min(thumb_color.g + kHoverLift, 1.0f),
                                std::min(thumb_color.b + kHoverLift, 1.0f), 1.0f};

    // The paint callback captures the registry and copies of the colours, so it finds the current
    // value at each draw, while the colours stay those of the theme at build time.
    ComponentRegistry<SliderRenderData>* registry = &component_registry<SliderRenderData>(ctx);
    const bool horizontal = config.horizontal;
    const float thickness = config.track_thickness;
    ctx.set_trait(track, CustomRenderTrait{[=](IUIRenderContext& rc, const Rect& r, int z) {
                      draw_track(registry, track, horizontal, thickness, track_color, fill_color, rc, r, z);
                  }});

    ElementBuilder thumb_builder;
    thumb_builder.name("slider_thumb")
        .width(Size::fixed(config.thumb_size))
        .height(Size::fixed(config.thumb_size))
        .layout_excluded(true)
        .interactable(true)
        .z_order(kThumbZOrder)
        .panel_color(thumb_color);
    const ElementId thumb = ctx.create(std::move(thumb_builder), track);
    // Size set by hand because the thumb is excluded from layout; position_slider_thumb fills in
    // the rest on a later update.
    if (Element* t = ctx.find_element(thumb)) t->computed_size = glm::vec2(config.thumb_size);

    SliderEntry entry;
    entry.root = root;
    entry.track = track;
    entry.thumb = thumb;
    entry.config = config;
    entry.callbacks = std::move(callbacks);
    entry.value = clamped;
    entry.thumb_color = thumb_color;
    entry.thumb_hover_color = hover_color;
    register_component(ctx, root, std::move(entry));
    return {root, track, thumb};
}

std::optional<float> slider_value(const UIContext& ctx, ElementId root) {
    const SliderEntry* e = find_component<SliderEntry>(ctx, root);
    return e != nullptr ? std::optional<float>(e->value) : std::nullopt;
}

bool has_slider(const UIContext& ctx, ElementId root) { return has_component<SliderEntry>(ctx, root); }

size_t slider_count(const UIContext& ctx) { return component_count<SliderEntry>(ctx); }

// Drops the interaction entries only; the elements and the tracks' paint data are not touched
// here.
void clear_sliders(UIContext& ctx) {
    if (auto* registry = detail::find_context_object<ComponentRegistry<SliderEntry>>(ctx)) registry->clear();
}

void update_sliders(UIContext& ctx, const InputState& state) {
    const auto* registry = detail::find_context_object<ComponentRegistry<SliderEntry>>(ctx);
    if (registry == nullptr || registry->size() == 0) return;
    // Passes the id and not the entry, so update_slider does its own lookup and liveness check.
    for_each_component<SliderEntry>(ctx, [&](ElementId root, SliderEntry&) { update_slider(ctx, root, state); });
}

void install_slider_hooks() { runtime::widget_hooks().sliders = update_sliders; }

}  // namespace ui2
