#pragma once

// A value slider: a track that draws its bar and filled part, and a square
// thumb placed after layout. The value lies in [min, max], may snap to a
// step, and is reported on every change and when the user commits (a drag
// released or a click on the track). Horizontal sliders have the minimum at
// the left, vertical ones at the bottom.

#include <functional>
#include <optional>

#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct InputState;

struct SliderConfig {
    float min = 0.0f;
    float max = 1.0f;
    float step = 0.0f;   // 0 or less: continuous
    float value = 0.0f;  // clamped into [min, max] when the slider is built
    bool horizontal = true;
    Size width = Size::fill(1.0f);
    Size height = Size::fixed(20.0f);
    float thumb_size = 14.0f;      // side of the square thumb
    float track_thickness = 4.0f;  // of the drawn bar, centred across the track
};

struct SliderCallbacks {
    std::function<void(float)> on_change;  // every new value
    std::function<void(float)> on_commit;  // a released drag or a click, changed or not
};

struct SliderIds {
    ElementId root = 0;
    ElementId track = 0;
    ElementId thumb = 0;
};

// Builds the slider under parent; empty ids when the parent does not exist.
SliderIds slider(UIContext& ctx, ElementId parent, const SliderConfig& config, SliderCallbacks callbacks);
// The current value of the slider with this root; nothing for other ids.
std::optional<float> slider_value(const UIContext& ctx, ElementId root);
bool has_slider(const UIContext& ctx, ElementId root);
size_t slider_count(const UIContext& ctx);
// Forgets every slider; their elements stay and do nothing more.
void clear_sliders(UIContext& ctx);

// The thumb's offset along its axis for a value: from origin over the extent
// left after the thumb (the minimum at the start horizontally, at the end
// vertically).
float thumb_offset_horizontal(float value, float min, float max, float origin, float extent, float thumb_size);
float thumb_offset_vertical(float value, float min, float max, float origin, float extent, float thumb_size);

// Once per frame after layout: drags, clicks on tracks, thumb placement and
// hover colour.
void update_sliders(UIContext& ctx, const InputState& state);
// Hands update_sliders to the runtime's per-frame hook.
void install_slider_hooks();

}  // namespace ui2
