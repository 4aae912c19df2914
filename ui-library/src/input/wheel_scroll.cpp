/*
 * Turns wheel input into scroll offsets for text inputs and scroll containers, and moves
 * containers on by their velocity as time passes. text_input_wheel climbs from an element to the
 * nearest text input and hands the wheel to a multiline or a single-line handler; its result tells
 * the caller whether the input took the wheel. wheel_scroll_containers sends a delta through a
 * chain of scroll candidates and stops their kinetic motion, which step_kinetic_scrolling
 * otherwise advances. keep_text_input_scroll_ranges updates the stored ranges of multiline inputs
 * without any wheel event, so that offsets stay inside content that has changed.
 */
#include "ui2/input/wheel_scroll.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/scroll_offsets.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/drag_chain.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2 {

namespace {

constexpr uint8_t kVertical = 1;
constexpr uint8_t kHorizontal = 2;
constexpr int kMaxAncestors = 4096;

// The search starts at the element itself, so a hit on the input returns its own id. A result of 0
// means none was found, and the step limit ends the walk even if the parent links form a loop.
ElementId nearest_text_input(UIContext& ctx, ElementId from) {
    const Element* e = from != 0 ? ctx.find_element(from) : nullptr;
    for (int steps = 0; e != nullptr && steps < kMaxAncestors; ++steps) {
        if ((e->trait_bits & TraitBit<TextInputTrait>::mask) != 0) return e->id;
        e = ctx.parent_of(*e);
    }
    return 0;
}

text::TextLayoutEngine& required_engine(text::TextLayoutEngine* engine) {
    if (engine == nullptr) {
        log::assert_fail("multiline TextInput requires UIInput::set_text_layout_engine");
    }
    return *engine;
}

// A positive wheel value lowers the offset, toward 0. std::clamp requires max to be at least 0, so
// callers test for a positive range first.
float scrolled(float offset, float wheel, float max) {
    return std::clamp(offset - wheel * kTextInputWheelStep, 0.0f, max);
}

bool multiline_wheel(UIContext& ctx, Element& e, TextInputTrait& in, glm::vec2 wheel, glm::vec2 view,
                     text::TextLayoutEngine* engine) {
    text::MultilineTextModel& model = text::multiline_model_for(ctx, e, required_engine(engine));
    const glm::vec2 max = model.content_overflow(in.wrap, view.x, view.y, 0.0f);
    const bool horizontal_room = !in.wrap && wheel.x != 0.0f && view.x > 0.0f;
    if (wheel.y != 0.0f && view.y > 0.0f && max.y > 0.0f) {
        in.max_scroll.y = max.y;
        in.scroll_offset.y = scrolled(in.scroll_offset.y, wheel.y, max.y);
        // The horizontal bound is the stored max_scroll.x, which keep_text_input_scroll_ranges
        // writes, while the vertical bound has just been refreshed from the model.
        if (horizontal_room && in.max_scroll.x > 0.0f) {
            in.scroll_offset.x = scrolled(in.scroll_offset.x, wheel.x, in.max_scroll.x);
        }
        // Reported as taken even if the clamp left the offset at its end, so an overflowing input
        // keeps the wheel.
        return true;
    }
    if (horizontal_room && in.max_scroll.x > 0.0f) {
        in.scroll_offset.x = scrolled(in.scroll_offset.x, wheel.x, in.max_scroll.x);
        return true;
    }
    return false;
}

bool single_line_wheel(UIContext& ctx, Element& e, TextInputTrait& in, glm::vec2 wheel, float view_width,
                       CaretLayoutCache& cache, IUITextMeasure& measure) {
    // The negated comparison also rejects NaN.
    if (!(view_width > 0.0f)) return false;
    const CaretLayout& layout = cache.layout_for(ctx, e, measure);
    float content = 0.0f;
    // The widest line sets the range: widths of 120 and 300 in a view of 200 give a max_x of 100.
    for (float w : layout.line_widths) content = std::max(content, w);
    const float max_x = content - view_width;
    if (!(max_x > 0.0f)) {
        in.max_scroll.x = 0.0f;
        return false;
    }
    in.max_scroll.x = max_x;
    // With no horizontal wheel component the vertical one drives the line, so a plain wheel can
    // scroll a single-line input sideways.
    in.scroll_offset.x = scrolled(in.scroll_offset.x, wheel.x != 0.0f ? wheel.x : wheel.y, max_x);
    return true;
}

}  // namespace

bool text_input_wheel(UIContext& ctx, ElementId element, glm::vec2 wheel, CaretLayoutCache& caret_cache,
                      IUITextMeasure& measure, text::TextLayoutEngine* engine) {
    const ElementId id = nearest_text_input(ctx, element);
    Element* e = id != 0 ? ctx.find_element(id) : nullptr;
    TextInputTrait* in = id != 0 ? ctx.try_trait<TextInputTrait>(id) : nullptr;
    if (e == nullptr || in == nullptr) return false;
    // Padding counts on both sides: a width of 200 with padding 8 leaves a view of 184.
    const glm::vec2 view = e->computed_size - glm::vec2(2.0f * in->padding);
    const bool taken = in->multiline ? multiline_wheel(ctx, *e, *in, wheel, view, engine)
                                     : single_line_wheel(ctx, *e, *in, wheel, view.x, caret_cache, measure);
    if (taken) {
        ctx.sync_scrollbars(id);
        ctx.mark_dirty(id, Dirty::Paint);
    }
    return taken;
}

bool wheel_scroll_containers(UIContext& ctx, ElementId element, glm::vec2 wheel) {
    const SmallVector<ElementId, 4> chain = collect_scroll_candidates(ctx, element, false);
    if (chain.empty()) return false;
    const ScrollTrait* inner = ctx.try_trait<ScrollTrait>(chain[0]);
    // The first candidate's step is the default for both axes. The loop then gives each axis the
    // step of the first candidate that scrolls on it. With a vertical-only candidate of step 20
    // and a horizontal one of step 60, a wheel of (1, -1) becomes a delta of (-60, 20).
    glm::vec2 step(inner != nullptr ? inner->wheel_step : 40.0f);
    bool have_x = false, have_y = false;
    for (ElementId id : chain) {
        ScrollTrait* s = ctx.try_trait<ScrollTrait>(id);
        if (s == nullptr) continue;
        // Cleared for each candidate, so leftover kinetic motion does not add to the wheel
        // movement.
        s->velocity = glm::vec2(0.0f);
        if (!have_y && (s->flags & kVertical) != 0) {
            step.y = s->wheel_step;
            have_y = true;
        }
        if (!have_x && (s->flags & kHorizontal) != 0) {
            step.x = s->wheel_step;
            have_x = true;
        }
    }
    const glm::vec2 delta{-wheel.x * step.x, -wheel.y * step.y};
    const glm::vec2 left = scroll_chain(ctx, {chain.data(), chain.size()}, delta);
    // Compares the returned remainder with the request: any difference means that some container
    // used part of the delta.
    return left != delta;
}

void step_kinetic_scrolling(UIContext& ctx, float dt) {
    if (!(dt > 0.0f) || !ctx.has_input_awake()) return;
    SparseTraitStorage<ScrollTrait>& storage = ctx.storage<ScrollTrait>();
    for (std::size_t i = 0; i < storage.size(); ++i) {
        const std::size_t index = storage.owners()[i];
        Element* e = ctx.element_at(index);
        if (e == nullptr || (e->wake_bits & Wake::InputMotion) == 0) continue;
        ScrollTrait& s = storage.dense()[i];
        // Both axes must be slower than stop_speed; one fast axis keeps the element awake. Once
        // asleep it is skipped by the wake test above.
        if (s.stop_speed > std::fabs(s.velocity.x) && s.stop_speed > std::fabs(s.velocity.y)) {
            s.velocity = glm::vec2(0.0f);
            ctx.sleep(index, Wake::InputMotion);
            continue;
        }
        const glm::vec2 old = s.offset;
        // An axis without its flag is held at 0, and raising max to at least 0 keeps the clamp
        // bounds in order.
        const auto axis = [&](bool scrolls, float offset, float velocity, float max) {
            return scrolls ? std::clamp(offset + velocity * dt, 0.0f, std::max(max, 0.0f)) : 0.0f;
        };
        s.offset = {axis((s.flags & kHorizontal) != 0, s.offset.x, s.velocity.x, s.max_offset.x),
                    axis((s.flags & kVertical) != 0, s.offset.y, s.velocity.y, s.max_offset.y)};
        // Exponential decay does not depend on how time is split: two steps of dt / 2 slow the
        // velocity as much as one step of dt.
        s.velocity *= std::exp(-s.decay_rate * dt);
        const glm::vec2 change = s.offset - old;
        if (change.x == 0.0f && change.y == 0.0f) continue;
        const ElementId id = e->id;
        scroll_by(ctx, id, change);
        ctx.sync_scrollbars(id);
        ctx.request_repaint();
    }
}

void keep_text_input_scroll_ranges(UIContext& ctx, text::TextLayoutEngine* engine) {
    // Ids are collected first and looked up again below, so the storage is not being iterated
    // while the model calls run.
    std::vector<ElementId> inputs;
    const SparseTraitStorage<TextInputTrait>& storage = ctx.storage<TextInputTrait>();
    for (std::size_t i = 0; i < storage.size(); ++i) {
        if (!storage.dense()[i].multiline) continue;
        const Element* e = ctx.element_at(storage.owners()[i]);
        if (e != nullptr && e->active) inputs.push_back(e->id);
    }
    for (ElementId id : inputs) {
        Element* e = ctx.find_element(id);
        if (e == nullptr || !ctx.is_effectively_active(id) || ctx.try_trait<TextInputTrait>(id) == nullptr) continue;
        text::MultilineTextModel& model = text::multiline_model_for(ctx, *e, required_engine(engine));
        // Fetched after the model call instead of kept from the check above, so a pointer from
        // before that call is never used.
        TextInputTrait* in = ctx.try_trait<TextInputTrait>(id);
        if (in == nullptr) continue;
        const glm::vec2 view = e->computed_size - glm::vec2(2.0f * in->padding);
        const glm::vec2 max = model.content_overflow(in->wrap, view.x, view.y, 0.0f);
        bool stored = false;
        // Only a changed range is stored, which avoids needless scrollbar syncs. If the range
        // shrinks from 150 to 80, an offset of 120 is pulled back to 80.
        if (view.y > 0.0f && max.y != in->max_scroll.y) {
            in->max_scroll.y = max.y;
            in->scroll_offset.y = std::clamp(in->scroll_offset.y, 0.0f, max.y);
            stored = true;
        }
        if (!in->wrap && view.x > 0.0f && max.x != in->max_scroll.x) {
            in->max_scroll.x = max.x;
            in->scroll_offset.x = std::clamp(in->scroll_offset.x, 0.0f, max.x);
            stored = true;
        }
        if (stored) ctx.sync_scrollbars(id);
    }
}

}  // namespace ui2
