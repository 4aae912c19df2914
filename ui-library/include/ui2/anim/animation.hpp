#pragma once

// Animation channels of elements: float and colour tweens kept per element in
// a TweenSet, advanced once per frame by update_animations.

#include <cstddef>
#include <cstdint>

#include <glm/vec4.hpp>

#include "ui2/anim/easing.hpp"
#include "ui2/anim/small_vector.hpp"
#include "ui2/core/element.hpp"

namespace ui2 {

class UIContext;
struct ButtonTrait;
struct Visual;

enum class AnimChannel : uint8_t {
    Width = 0,
    Height = 1,
    Opacity = 2,
    CornerRadius = 3,
    BorderWidth = 4,
    OffsetX = 5,
    OffsetY = 6,
    ShadowBlur = 7,
    PanelColor = 8,
    BorderColor = 9,
    ShadowColor = 10,
    LabelColor = 11,
};

inline constexpr size_t kAnimChannelCount = 12;

// Values outside the twelve channels are neither float nor colour channels.
bool is_float_channel(AnimChannel channel) noexcept;
bool is_color_channel(AnimChannel channel) noexcept;
// Width, Height, OffsetX and OffsetY: written into the element, marking layout.
bool is_layout_channel(AnimChannel channel) noexcept;

struct TweenParams {
    float duration = 0.0f;  // <= 0 jumps to the target
    Easing easing{};
    float delay = 0.0f;  // waited once, before the first run
    int32_t repeat = 0;  // further runs; negative repeats for ever
    bool yoyo = false;   // each repeat runs opposite to the previous one
};

template <class V>
struct Tween {
    V from{};
    V to{};
    V current{};
    float elapsed = 0.0f;
    float duration = 0.0f;
    Easing easing{};
    float delay = 0.0f;
    int32_t repeat = 0;        // as given; non-zero pauses while the element is inactive
    int32_t repeats_left = 0;  // runs after this one; negative for ever
    bool yoyo = false;
    bool reversed = false;
    bool done = false;
};

using FloatTween = Tween<float>;
using ColorTween = Tween<glm::vec4>;

struct TweenSet {
    // Transition: duration 0 means no automatic transitions.
    float duration = 0.0f;
    Easing easing{Easing::Kind::EaseOutCubic};
    // float_tweens[i] belongs to float_channels[i]; the same for colours.
    SmallVector<AnimChannel, 4> float_channels;
    SmallVector<FloatTween, 4> float_tweens;
    SmallVector<AnimChannel, 2> color_channels;
    SmallVector<ColorTween, 2> color_tweens;
    glm::vec4 last_state_color{0.0f};
    bool has_last_state_color = false;

    FloatTween* find_float(AnimChannel channel) noexcept;
    const FloatTween* find_float(AnimChannel channel) const noexcept;
    ColorTween* find_color(AnimChannel channel) noexcept;
    const ColorTween* find_color(AnimChannel channel) const noexcept;
};

// The fill of a button's current state visual.
const Visual& button_state_visual(const ButtonTrait& button) noexcept;

// ---- reading and writing channels

// The tween's value when the channel has one (running or finished), else the
// element's own property; 0 for an id that names no element.
float current_float(const UIContext& ctx, ElementId id, AnimChannel channel);
// The tween's value, else the element's colour; LabelColor falls back to the
// label's colour override, or opaque white for a label without one.
glm::vec4 current_color(const UIContext& ctx, ElementId id, AnimChannel channel);
glm::vec4 current_panel_color(const UIContext& ctx, ElementId id);

// Write the element's own property (not the tween) and mark it dirty.
void write_float_channel(UIContext& ctx, ElementId id, AnimChannel channel, float value);
void write_color_channel(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& value);

// ---- starting tweens; ids that name no element are refused

void animate_float_to(UIContext& ctx, ElementId id, AnimChannel channel, float target,
                      const TweenParams& params);
void animate_float_to(UIContext& ctx, ElementId id, AnimChannel channel, float target, float duration,
                      Easing easing);
// With the set's transition.
void animate_float_to(UIContext& ctx, ElementId id, AnimChannel channel, float target);

void animate_color_to(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& target,
                      const TweenParams& params);
void animate_color_to(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& target,
                      float duration, Easing easing);
void animate_color_to(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& target);

void fade_to(UIContext& ctx, ElementId id, float opacity);
void fade_to(UIContext& ctx, ElementId id, float opacity, float duration, Easing::Kind kind);
void animate_width_to(UIContext& ctx, ElementId id, float width);
void animate_width_to(UIContext& ctx, ElementId id, float width, float duration, Easing::Kind kind);
void animate_panel_color_to(UIContext& ctx, ElementId id, const glm::vec4& color);
void animate_panel_color_to(UIContext& ctx, ElementId id, const glm::vec4& color, float duration,
                            Easing::Kind kind);

// Sets the transition; a new set on a button starts from the state it shows.
void set_transition(UIContext& ctx, ElementId id, float duration, Easing easing);

// The element's set, created if missing. For an id that names no element the
// registry refuses (with a warning) and a scratch set is returned.
TweenSet& tween_set_for(UIContext& ctx, ElementId id);

// ---- stopping and asking

void cancel_animation(UIContext& ctx, ElementId id, AnimChannel channel);
void cancel_all_animations(UIContext& ctx, ElementId id);
bool has_running_animations(const UIContext& ctx, ElementId id);
bool is_animating(const UIContext& ctx, ElementId id, AnimChannel channel);
bool is_animating(const UIContext& ctx, ElementId id);  // Width

// ---- the per-frame step

// At most this many runs of one repeating tween complete in one step; the
// rest of a longer step is dropped.
inline constexpr int kMaxRunsPerStep = 10000;

// Advances every tween by dt seconds, writes layout channels into their
// elements, starts button transitions and lets idle elements sleep.
void update_animations(UIContext& ctx, float dt);

}  // namespace ui2
