/*
 * Runs the tweens that move element sizes, offsets, opacity and colors over time. An element's
 * tweens live in a TweenSet kept in a registry of the context, as pairs of parallel arrays, one
 * pair for floats and one for colors. The animate functions start or retarget a tween from the
 * value now shown and wake the element; update_animations advances the tweens once per frame and
 * puts the element to sleep when none is running. Layout channels are written into the element
 * record on each step, while the other channels are read through current_float and current_color.
 */
#include "ui2/anim/animation.hpp"

#include <algorithm>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/core/traits.hpp"

namespace ui2 {
namespace {

// color picks the pair of arrays a channel belongs to; layout says that its value has to be
// written into the element.
struct ChannelRow {
    bool color;
    bool layout;
};

// Indexed by the number of the AnimChannel, so the rows must keep the order of the enum. A channel
// added without a row would read as {false, false}, a float that does not affect layout.
constexpr ChannelRow kChannels[kAnimChannelCount] = {
    {false, true},   // Width
    {false, true},   // Height
    {false, false},  // Opacity
    {false, false},  // CornerRadius
    {false, false},  // BorderWidth
    {false, true},   // OffsetX
    {false, true},   // OffsetY
    {false, false},  // ShadowBlur
    {true, false},   // PanelColor
    {true, false},   // BorderColor
    {true, false},   // ShadowColor
    {true, false},   // LabelColor
};

// Transparent, and also the answer for a missing element, a missing label or a wrong channel.
constexpr glm::vec4 kNoColor{0.0f};
constexpr glm::vec4 kLabelDefaultColor{1.0f};  // what a label without an override draws in

int32_t channel_number(AnimChannel channel) noexcept { return static_cast<int32_t>(channel); }

void report(const char* tmpl, AnimChannel channel) {
    // The level is asked first, so no message is formatted when nobody will see it.
    if (log::enabled(log::Level::Error)) log::write_text(log::Level::Error, log::format_message_int(tmpl, channel_number(channel)));
}

void report_missing(const char* tmpl, ElementId id) {
    if (log::enabled(log::Level::Warn)) log::write_text(log::Level::Warn, log::format_message_u32(tmpl, id));
}

// Null when the context holds no tween registry.
ComponentRegistry<TweenSet>* find_registry(const UIContext& ctx) noexcept {
    return detail::find_context_object<ComponentRegistry<TweenSet>>(ctx);
}

// channels[i] names the channel of tweens[i], so the two arrays must grow and shrink together. The
// result points into the tween array and is good only until that array changes. Const and
// non-const arrays share this one body.
template <class Channels, class Tweens>
auto* find_in(Channels& channels, Tweens& tweens, AnimChannel channel) noexcept {
    for (size_t i = 0; i < channels.size(); ++i) {
        if (channels[i] == channel) return &tweens[i];
    }
    // The cast gives both return statements the same type, which the deduced return type needs;
    // the index inside decltype is never evaluated, so empty arrays are fine.
    return static_cast<decltype(&tweens[0])>(nullptr);
}

// The value in the element record, used as a tween's start when the channel has no tween yet.
float base_float(const Element& e, AnimChannel channel) noexcept {
    switch (channel) {
        case AnimChannel::Width: return e.width.value;
        case AnimChannel::Height: return e.height.value;
        case AnimChannel::Opacity: return e.opacity;
        case AnimChannel::CornerRadius:
            // The channel is one number for four corners, so the largest radius stands for them:
            // 4, 8, 0, 0 starts at 8. Writing the channel back sets the four corners alike.
            return std::max(std::max(e.corner_radius.x, e.corner_radius.y),
                            std::max(e.corner_radius.z, e.corner_radius.w));
        case AnimChannel::BorderWidth: return e.border_width;
        case AnimChannel::OffsetX: return e.offset.x;
        case AnimChannel::OffsetY: return e.offset.y;
        case AnimChannel::ShadowBlur: return e.shadow_blur;
        default: return 0.0f;
    }
}

// Stores a float channel's value into the element record; true for the
// layout channels.
bool store_float(Element& e, AnimChannel channel, float value) noexcept {
    switch (channel) {
        // Writing a size also makes it Fixed; whatever mode the element had before is replaced.
        case AnimChannel::Width: e.width = Size{value, Size::Mode::Fixed}; return true;
        case AnimChannel::Height: e.height = Size{value, Size::Mode::Fixed}; return true;
        case AnimChannel::Opacity: e.opacity = value; return false;
        case AnimChannel::CornerRadius: e.corner_radius = glm::vec4(value); return false;
        case AnimChannel::BorderWidth: e.border_width = value; return false;
        case AnimChannel::OffsetX: e.offset.x = value; return true;
        case AnimChannel::OffsetY: e.offset.y = value; return true;
        case AnimChannel::ShadowBlur: e.shadow_blur = value; return false;
        default: return false;
    }
}

glm::vec4 base_color(const UIContext& ctx, ElementId id, const Element& e, AnimChannel channel) noexcept {
    switch (channel) {
        case AnimChannel::PanelColor: return e.panel_color;
        case AnimChannel::BorderColor: return e.border_color;
        case AnimChannel::ShadowColor: return e.shadow_color;
        case AnimChannel::LabelColor: {
            // A label's color lives in its trait, not in the element record, so it may be missing
            // although the element exists.
            const LabelTrait* label = ctx.try_trait<LabelTrait>(id);
            if (!label) return kNoColor;
            // A label without a color of its own starts from the default, so the tween begins at
            // what is on the screen.
            return label->style.color ? *label->style.color : kLabelDefaultColor;
        }
        default: return kNoColor;
    }
}

// Overwrites each field, so a tween used again keeps nothing of its former run.
template <class V>
void fill_tween(Tween<V>& t, const V& start, const V& target, const TweenParams& p) noexcept {
    // Written as a negation so that a NaN duration counts as a jump too, like zero and negative
    // ones. A jump is done at once, without waiting for its delay or repeats.
    const bool jump = !(p.duration > 0.0f);
    t.from = start;
    t.to = target;
    t.elapsed = 0.0f;
    t.duration = p.duration;
    t.easing = p.easing;
    t.delay = p.delay;
    t.repeat = p.repeat;
    // Counts down while repeat keeps the setting. A negative count is never lowered, so such a
    // tween runs on without end.
    t.repeats_left = p.repeat;
    t.yoyo = p.yoyo;
    t.reversed = false;
    t.current = jump ? target : start;
    t.done = jump;
}

TweenParams params_of(float duration, Easing easing) noexcept {
    TweenParams p;
    p.duration = duration;
    p.easing = easing;
    return p;
}

Easing easing_of(Easing::Kind kind) noexcept {
    Easing e;
    e.kind = kind;
    return e;
}

TweenSet* find_set(const UIContext& ctx, ElementId id) noexcept { return find_component<TweenSet>(ctx, id); }

void sleep_for_animation(UIContext& ctx, ElementId id) {
    // An element that is gone has no index and needs no sleep.
    const size_t index = ctx.index_of(id);
    if (index != kNoIndex) ctx.sleep(index, Wake::Animation);
}

// Advances one tween by dt; false when the tween was skipped.
template <class V>
bool advance(Tween<V>& t, bool element_active, float dt) noexcept {
    // A repeating tween stands still while its element is inactive, whereas one that runs once
    // goes on to its end. The caller does not count a skipped tween as running.
    if (t.done || (!element_active && t.repeat != 0)) return false;
    // Also keeps the division by the duration below from seeing zero.
    if (!(t.duration > 0.0f)) {
        t.current = t.to;
        t.done = true;
        return true;
    }
    // The part of dt not used yet. What is left over from the delay goes into the run, and from
    // one run into the next: with delay 0.1, duration 0.2 and dt 0.25, the run gets 0.15 and
    // stands at 0.75 of its length.
    float r = dt;
    int runs = 0;
    while (r > 0.0f && !t.done) {
        if (t.delay > 0.0f) {
            const float d = std::min(t.delay, r);
            t.delay -= d;
            r -= d;
            // The start value holds for as long as the delay lasts.
            t.current = t.from;
            if (r <= 0.0f) break;
        }
        // Never more than the run has left, so the fraction handed to ease stays within 0 and 1.
        const float s = std::min(t.duration - t.elapsed, r);
        t.elapsed += s;
        r -= s;
        const float e = ease(t.easing, t.elapsed / t.duration);
        // The way back uses the same easing from its beginning, not the forward curve played in
        // reverse. From 0 to 10 with e at 0.25 gives 2.5 forward and 7.5 reversed.
        t.current = t.reversed ? t.to + (t.from - t.to) * e : t.from + (t.to - t.from) * e;
        // The step's time normally ends here with r at zero; should rounding leave a trace of the
        // run, the loop takes it up again.
        if (t.elapsed < t.duration) continue;
        // Repeats come on top of the first run: a repeat of 2 makes three runs.
        if (t.repeats_left != 0) {
            if (t.repeats_left > 0) --t.repeats_left;
            t.elapsed = 0.0f;
            // Without yoyo the next run starts again at from.
            if (t.yoyo) t.reversed = !t.reversed;
            // A very short run may not use up any of r: bound the work per step.
            if (++runs >= kMaxRunsPerStep) break;
            continue;
        }
        // Ends on the exact value rather than on what the easing gives. With yoyo and one repeat
        // the second run is reversed, so the tween ends where it began.
        t.current = t.reversed ? t.from : t.to;
        t.done = true;
    }
    // True for the step that finishes the tween too, so the caller still writes the last value.
    return true;
}

// Starts a PanelColor tween towards the button's state fill when it changed.
void button_transition(UIContext& ctx, size_t index, TweenSet& set) {
    const ButtonTrait* button = ctx.try_trait_at<ButtonTrait>(index);
    if (!button) return;
    const glm::vec4 target = button_state_visual(*button).color;
    // The target is compared with the color last aimed at, not with the one shown, so a tween
    // under way is not restarted on each frame.
    if (set.has_last_state_color && target == set.last_state_color) return;
    ColorTween* tween = set.find_color(AnimChannel::PanelColor);
    // A state change in the middle of a tween goes on from the color reached so far. The first
    // transition starts at the normal fill.
    const glm::vec4 start = tween ? tween->current : button->normal.color;
    if (!tween) {
        // Channel and tween are added together to keep the arrays in step.
        set.color_channels.push_back(AnimChannel::PanelColor);
        tween = &set.color_tweens.push_back(ColorTween{});
    }
    fill_tween(*tween, start, target, params_of(set.duration, set.easing));
    set.last_state_color = target;
    set.has_last_state_color = true;
    // A finished tween let the element go to sleep, so without this the new one would not be
    // advanced.
    ctx.wake(index, Wake::Animation);
}

}  // namespace

// ---- channel table and look-ups

bool is_float_channel(AnimChannel channel) noexcept {
    // A negative number turns into a huge one here, so a single comparison guards the table on
    // both sides. A channel out of range is neither float nor color.
    const auto n = static_cast<size_t>(channel);
    return n < kAnimChannelCount && !kChannels[n].color;
}

bool is_color_channel(AnimChannel channel) noexcept {
    const auto n = static_cast<size_t>(channel);
    return n < kAnimChannelCount && kChannels[n].color;
}

bool is_layout_channel(AnimChannel channel) noexcept {
    const auto n = static_cast<size_t>(channel);
    return n < kAnimChannelCount && kChannels[n].layout;
}

FloatTween* TweenSet::find_float(AnimChannel channel) noexcept {
    return find_in(float_channels, float_tweens, channel);
}
const FloatTween* TweenSet::find_float(AnimChannel channel) const noexcept {
    return find_in(float_channels, float_tweens, channel);
}
ColorTween* TweenSet::find_color(AnimChannel channel) noexcept {
    return find_in(color_channels, color_tweens, channel);
}
const ColorTween* TweenSet::find_color(AnimChannel channel) const noexcept {
    return find_in(color_channels, color_tweens, channel);
}

const Visual& button_state_visual(const ButtonTrait& button) noexcept {
    // A button that is not enabled shows the disabled look whatever its state says. The result
    // refers into the button and lives no longer than it does.
    if (!button.enabled) return button.disabled;
    switch (button.state) {
        case ControlState::Hovered: return button.hovered;
        case ControlState::Pressed: return button.pressed;
        case ControlState::Disabled: return button.disabled;
        default: return button.normal;
    }
}

// ---- reading and writing channels

float current_float(const UIContext& ctx, ElementId id, AnimChannel channel) {
    if (!is_float_channel(channel)) {
        report("current_float: channel {} is a color channel, use current_color", channel);
        return 0.0f;
    }
    if (const TweenSet* set = find_set(ctx, id)) {
        // A finished tween still answers. For channels that the step does not write into the
        // element, such as opacity, it is the one place that holds the final value.
        if (const FloatTween* t = set->find_float(channel)) return t->current;
    }
    const Element* e = ctx.find_element(id);
    return e ? base_float(*e, channel) : 0.0f;
}

glm::vec4 current_color(const UIContext& ctx, ElementId id, AnimChannel channel) {
    if (!is_color_channel(channel)) {
        report("current_color: channel {} is a float channel, use current_float", channel);
        return kNoColor;
    }
    if (const TweenSet* set = find_set(ctx, id)) {
        // The step never writes colors into the element, so a tween's color goes before the stored
        // one even after its end.
        if (const ColorTween* t = set->find_color(channel)) return t->current;
    }
    const Element* e = ctx.find_element(id);
    return e ? base_color(ctx, id, *e, channel) : kNoColor;
}

glm::vec4 current_panel_color(const UIContext& ctx, ElementId id) {
    return current_color(ctx, id, AnimChannel::PanelColor);
}

void write_float_channel(UIContext& ctx, ElementId id, AnimChannel channel, float value) {
    if (!is_float_channel(channel)) {
        report("write_float_channel: channel {} is not a float channel", channel);
        return;
    }
    const size_t index = ctx.index_of(id);
    if (index == kNoIndex) return;
    // Changes the record and leaves a tween on the same channel alone; current_float keeps
    // returning the tween's value. A missing element was skipped above without a message.
    const bool layout = store_float(ctx.element_at_unchecked(index), channel, value);
    ctx.mark_dirty_at(index, layout ? Dirty::Layout : Dirty::Paint);
}

void write_color_channel(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& value) {
    if (!is_color_channel(channel)) {
        report("write_color_channel: channel {} is not a color channel", channel);
        return;
    }
    const size_t index = ctx.index_of(id);
    if (index == kNoIndex) return;
    Element& e = ctx.element_at_unchecked(index);
    switch (channel) {
        case AnimChannel::PanelColor: e.panel_color = value; break;
        case AnimChannel::BorderColor: e.border_color = value; break;
        case AnimChannel::ShadowColor: e.shadow_color = value; break;
        // LabelColor is what remains, since the check above lets through no more than the four
        // color channels. Without a label nothing is stored, though the element is still marked
        // for painting.
        default:
            if (LabelTrait* label = ctx.try_trait_at<LabelTrait>(index)) label->style.color = value;
            break;
    }
    ctx.mark_dirty_at(index, Dirty::Paint);
}

// ---- starting tweens

void animate_float_to(UIContext& ctx, ElementId id, AnimChannel channel, float target,
                      const TweenParams& params) {
    if (!is_float_channel(channel)) {
        report("animate_float_to: channel {} is not a float channel", channel);
        return;
    }
    const size_t index = ctx.index_of(id);
    if (index == kNoIndex) {
        report_missing("animate_float_to: element {} does not exist -- no tween started", id);
        return;
    }
    TweenSet& set = tween_set_for(ctx, id);
    FloatTween* tween = set.find_float(channel);
    // Retargeting starts from the present value: a tween from 0 to 10 that has reached 4 and is
    // sent to 20 now runs from 4 to 20, without a jump.
    const float start = tween ? tween->current : base_float(ctx.element_at_unchecked(index), channel);
    if (!tween) {
        set.float_channels.push_back(channel);
        tween = &set.float_tweens.push_back(FloatTween{});
    }
    fill_tween(*tween, start, target, params);
    // A jump never reaches the step's writes, so a layout channel is written here.
    if (tween->done && is_layout_channel(channel)) {
        store_float(ctx.element_at_unchecked(index), channel, target);
        ctx.mark_dirty_at(index, Dirty::Layout);
    }
    // Done for a jump as well; the next step then finds nothing running and puts the element back
    // to sleep.
    ctx.wake(index, Wake::Animation);
}

void animate_float_to(UIContext& ctx, ElementId id, AnimChannel channel, float target, float duration,
                      Easing easing) {
    animate_float_to(ctx, id, channel, target, params_of(duration, easing));
}

void animate_float_to(UIContext& ctx, ElementId id, AnimChannel channel, float target) {
    const TweenSet* set = find_set(ctx, id);
    // Supplies the default duration and easing when the element has no set. It is not registered;
    // the call below makes the set if the element exists.
    const TweenSet defaults;
    const TweenSet& s = set ? *set : defaults;
    animate_float_to(ctx, id, channel, target, params_of(s.duration, s.easing));
}

void animate_color_to(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& target,
                      const TweenParams& params) {
    if (!is_color_channel(channel)) {
        report("animate_color_to: channel {} is not a color channel", channel);
        return;
    }
    const size_t index = ctx.index_of(id);
    if (index == kNoIndex) {
        report_missing("animate_color_to: element {} does not exist -- no tween started", id);
        return;
    }
    TweenSet& set = tween_set_for(ctx, id);
    ColorTween* tween = set.find_color(channel);
    // Starts from the color now shown, as the float version does. A jump needs no write here,
    // because no color channel affects layout and readers take the finished tween's value.
    const glm::vec4 start =
        tween ? tween->current : base_color(ctx, id, ctx.element_at_unchecked(index), channel);
    if (!tween) {
        set.color_channels.push_back(channel);
        tween = &set.color_tweens.push_back(ColorTween{});
    }
    fill_tween(*tween, start, target, params);
    ctx.wake(index, Wake::Animation);
}

void animate_color_to(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& target,
                      float duration, Easing easing) {
    animate_color_to(ctx, id, channel, target, params_of(duration, easing));
}

void animate_color_to(UIContext& ctx, ElementId id, AnimChannel channel, const glm::vec4& target) {
    const TweenSet* set = find_set(ctx, id);
    const TweenSet defaults;
    const TweenSet& s = set ? *set : defaults;
    animate_color_to(ctx, id, channel, target, params_of(s.duration, s.easing));
}

void fade_to(UIContext& ctx, ElementId id, float opacity) {
    animate_float_to(ctx, id, AnimChannel::Opacity, opacity);
}

void fade_to(UIContext& ctx, ElementId id, float opacity, float duration, Easing::Kind kind) {
    // Comes first, because the call below takes its duration and easing from the set. They stay
    // there as the element's transition for later animations. The test for the element keeps a set
    // from being registered for an id that does not exist.
    if (ctx.contains(id)) set_transition(ctx, id, duration, easing_of(kind));  // else refused below
    fade_to(ctx, id, opacity);
}

void animate_width_to(UIContext& ctx, ElementId id, float width) {
    animate_float_to(ctx, id, AnimChannel::Width, width);
}

void animate_width_to(UIContext& ctx, ElementId id, float width, float duration, Easing::Kind kind) {
    if (ctx.contains(id)) set_transition(ctx, id, duration, easing_of(kind));  // else refused below
    animate_width_to(ctx, id, width);
}

void animate_panel_color_to(UIContext& ctx, ElementId id, const glm::vec4& color) {
    animate_color_to(ctx, id, AnimChannel::PanelColor, color);
    // Looked up after the animation call, which creates the set if there was none. It is still
    // null when the element does not exist.
    if (TweenSet* set = find_set(ctx, id)) {
        // Counts as the color last aimed at, so a button state with the same fill does not restart
        // the tween.
        set->last_state_color = color;
        set->has_last_state_color = true;
    }
}

void animate_panel_color_to(UIContext& ctx, ElementId id, const glm::vec4& color, float duration,
                            Easing::Kind kind) {
    if (ctx.contains(id)) set_transition(ctx, id, duration, easing_of(kind));  // else refused below
    animate_panel_color_to(ctx, id, color);
}

void set_transition(UIContext& ctx, ElementId id, float duration, Easing easing) {
    // Changes the defaults for later tweens alone; a running one has its own copy of duration and
    // easing.
    if (TweenSet* set = find_set(ctx, id)) {
        set->duration = duration;
        set->easing = easing;
        return;
    }
    TweenSet fresh;
    fresh.duration = duration;
    fresh.easing = easing;
    // A new set on a button notes the fill of its present state. Without that, the next step would
    // take the fill for a change and start a tween to a color the button already has.
    if (const ButtonTrait* button = ctx.try_trait<ButtonTrait>(id)) {
        fresh.last_state_color = button_state_visual(*button).color;
        fresh.has_last_state_color = true;
    }
    register_component<TweenSet>(ctx, id, std::move(fresh));
}

// Creates an empty set on first use, so a caller that must not leave one behind for an unknown id
// checks the element first.
TweenSet& tween_set_for(UIContext& ctx, ElementId id) {
    if (TweenSet* set = find_set(ctx, id)) return *set;
    return register_component<TweenSet>(ctx, id, TweenSet{});
}

// ---- stopping and asking

void cancel_animation(UIContext& ctx, ElementId id, AnimChannel channel) {
    // Removing the tween writes nothing back. A layout channel stays at the value of the last
    // step, which is in the element, while another channel reads as the stored base value again.
    TweenSet* set = find_set(ctx, id);
    if (!set) return;
    for (size_t i = 0; i < set->float_channels.size(); ++i) {
        if (set->float_channels[i] != channel) continue;
        // The last entry moves into the gap. Doing the same at the same index in both arrays keeps
        // channels and tweens paired. A channel has one tween at most, so the search can stop.
        set->float_channels.swap_remove(i);
        set->float_tweens.swap_remove(i);
        break;
    }
    for (size_t i = 0; i < set->color_channels.size(); ++i) {
        if (set->color_channels[i] != channel) continue;
        set->color_channels.swap_remove(i);
        set->color_tweens.swap_remove(i);
        break;
    }
    // Other channels may still be moving, and they need the element awake.
    if (!has_running_animations(ctx, id)) sleep_for_animation(ctx, id);
}

void cancel_all_animations(UIContext& ctx, ElementId id) {
    TweenSet* set = find_set(ctx, id);
    if (!set) return;
    // The set itself stays, with its duration and easing, so later animations keep the element's
    // transition.
    set->float_channels.clear();
    set->float_tweens.clear();
    set->color_channels.clear();
    set->color_tweens.clear();
    sleep_for_animation(ctx, id);
}

bool has_running_animations(const UIContext& ctx, ElementId id) {
    const TweenSet* set = find_set(ctx, id);
    if (!set) return false;
    for (const FloatTween& t : set->float_tweens) {
        // A tween still in its delay is not done and counts as running.
        if (!t.done) return true;
    }
    for (const ColorTween& t : set->color_tweens) {
        if (!t.done) return true;
    }
    return false;
}

bool is_animating(const UIContext& ctx, ElementId id, AnimChannel channel) {
    const TweenSet* set = find_set(ctx, id);
    if (!set) return false;
    // Both kinds of array are searched, so the caller need not know whether the channel is a float
    // or a color.
    if (const FloatTween* t = set->find_float(channel)) return !t->done;
    if (const ColorTween* t = set->find_color(channel)) return !t->done;
    return false;
}

// Answers for the width alone; has_running_animations looks at the tweens of each channel.
bool is_animating(const UIContext& ctx, ElementId id) { return is_animating(ctx, id, AnimChannel::Width); }

// ---- the per-frame step

void update_animations(UIContext& ctx, float dt) {
    ComponentRegistry<TweenSet>* registry = find_registry(ctx);
    if (!registry || registry->size() == 0) return;
    // Read once before the loop. A button transition inside the loop can wake an element, so the
    // context is asked again further down.
    const bool awake_before = ctx.has_animation_awake();
    bool opacity_moved = false;
    // Each entry touches only its own element, so the map's order is not
    // visible; nothing here creates or destroys elements or sets.
    for (auto& [id, set] : registry->entries()) {
        // Sets with a transition are looked at even while everything sleeps, because a button's
        // changed state is noticed here and nowhere else in the step.
        const bool transition = set.duration > 0.0f;
        // An idle set without a transition has nothing to do: skip the look-up.
        if (!transition && !awake_before && !ctx.has_animation_awake()) continue;
        const size_t index = ctx.index_of(id);
        // A set may have no live element behind its id; it is passed over and left in the
        // registry.
        if (index == kNoIndex) continue;
        if (transition) button_transition(ctx, index, set);
        // Asked after the button had its chance to start a tween, so a transition begun in this
        // step also advances in it.
        if (!awake_before && !ctx.has_animation_awake()) continue;

        Element& e = ctx.element_at_unchecked(index);
        bool running = false;
        bool layout_written = false;
        for (size_t i = 0; i < set.float_tweens.size(); ++i) {
            FloatTween& t = set.float_tweens[i];
            if (!advance(t, e.active, dt)) continue;
            // Same index in both arrays: the channel tells where the tween's value belongs.
            const AnimChannel channel = set.float_channels[i];
            if (is_layout_channel(channel)) {
                store_float(e, channel, t.current);
                layout_written = true;
            } else if (channel == AnimChannel::Opacity) {
                // Noted here and acted on after the loop, so the render list is invalidated once
                // however many elements fade.
                opacity_moved = true;
            }
            running = running || !t.done;
        }
        // One mark for the element, even when width, height and offsets moved together.
        if (layout_written) ctx.mark_dirty_at(index, Dirty::Layout);
        // Colors are just advanced; their values stay in the tweens for current_color to read.
        for (ColorTween& t : set.color_tweens) {
            if (!advance(t, e.active, dt)) continue;
            running = running || !t.done;
        }
        // Also reached when the tweens were all skipped, so an inactive element whose tweens
        // repeat does not stay awake.
        if (!running) ctx.sleep(index, Wake::Animation);
    }
    if (opacity_moved) ctx.invalidate_render_list();
}

}  // namespace ui2
