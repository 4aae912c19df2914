/*
 * Scrolls a text input so that its caret stays visible, and keeps it scrolling while the pointer
 * is dragged outside its box. The two reveal functions find the caret in the laid-out text, move
 * scroll_offset only as far as needed and store the scroll range in max_scroll.
 * drag_auto_scroll_text_input reads that range back as its upper limit, so max_scroll has to be
 * current before a drag uses it. Offsets are kept at zero or above.
 */
#include "ui2/input/caret_reveal.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/core/context.hpp"
#include "ui2/core/scrollbars.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/text/multiline_model.hpp"

namespace ui2 {

void reveal_caret_single_line(TextInputTrait& input, const CaretLayout& layout, const Rect& box, int32_t caret) {
    const float x = layout.index.x_of_offset(caret, 0);
    const float w = layout.line_widths.empty() ? 0.0f : layout.line_widths.front();
    const float v = box.width - 2.0f * input.padding;
    if (v <= 0.0f) {
        input.scroll_offset.x = 0.0f;
        input.max_scroll.x = 0.0f;
        return;
    }
    // The caret needs room of its own after the last character, so the text counts as w + c wide.
    // A negative caret width counts as zero.
    const float c = std::max(input.caret_width, 0.0f);
    if (v >= w + c) {
        input.scroll_offset.x = 0.0f;
    } else {
        // The margin is at most a quarter of the view, so the left and right margins cannot
        // overlap in a narrow box. With v = 100 and reveal_margin = 40, m is 25; a caret at x =
        // 300 with c = 1 then moves s from 0 to 301 - 100 + 25 = 226.
        const float m = std::min(0.25f * v, input.reveal_margin);
        float s = input.scroll_offset.x;
        if (m + s > x) s = std::max(x - m, 0.0f);
        if (x + c > s + v - m) s = x + c - v + m;
        input.scroll_offset.x = std::clamp(s, 0.0f, std::max(w + c - v, 0.0f));
    }
    input.max_scroll.x = std::max(w + input.caret_width - v, 0.0f);
}

void reveal_caret_multiline(text::MultilineTextModel& model, TextInputTrait& input, const Rect& box, int32_t caret) {
    const text::VisualPosition at = model.position_of(display_offset(input, caret));
    const float h = std::max(model.visual_line_height, 1.0f);
    const float vh = box.height - 2.0f * input.padding;
    const float vw = box.width - 2.0f * input.padding;
    if (vh <= 0.0f) {
        input.scroll_offset.y = 0.0f;
        input.max_scroll.y = 0.0f;
        if (!input.wrap) {
            input.scroll_offset.x = 0.0f;
            input.max_scroll.x = 0.0f;
        }
        return;
    }
    const float top = static_cast<float>(at.visual_line) * h;
    float s = std::min(top, input.scroll_offset.y);
    if (top + h > vh + s) s = top + h - vh;
    s = std::max(s, 0.0f);
    const glm::vec2 extent = model.content_overflow(input.wrap, vw, vh, input.caret_width);
    input.max_scroll.y = extent.y;
    input.scroll_offset.y = std::min(extent.y, s);

    // Wrapped text has no horizontal scrolling, so an offset left from before is reset here.
    if (input.wrap || vw <= 0.0f) {
        input.scroll_offset.x = 0.0f;
        input.max_scroll.x = 0.0f;
        return;
    }
    const float c = std::max(input.caret_width, 0.0f);
    const float content = model.max_line_width() + c;
    input.max_scroll.x = extent.x;
    if (vw >= content) {
        input.scroll_offset.x = 0.0f;
        return;
    }
    const float m = std::min(0.25f * vw, input.reveal_margin);
    float sx = input.scroll_offset.x;
    if (m + sx > at.x) sx = std::max(at.x - m, 0.0f);
    if (at.x + c > sx + vw - m) sx = at.x + c - vw + m;
    input.scroll_offset.x = std::clamp(sx, 0.0f, std::max(content - vw, 0.0f));
}

float drag_scroll_speed(float overshoot, float dt) {
    // The result is a distance for this frame, not a speed. The first 2 units are a dead zone, and
    // the rate stops growing at 2000 per second: an overshoot of -52 with dt = 0.016 gives -(50 *
    // 4) * 0.016 = -3.2.
    const float d = std::fabs(overshoot);
    if (d <= 2.0f) return 0.0f;
    return std::copysign(std::min((d - 2.0f) * 4.0f, 2000.0f) * dt, overshoot);
}

void drag_auto_scroll_text_input(UIContext& ctx, const Element& element, TextInputTrait& input, glm::vec2 pointer,
                                 float dt) {
    const glm::vec2 lo = element.computed_position + glm::vec2(input.padding);
    const glm::vec2 hi = element.computed_position + element.computed_size - glm::vec2(input.padding);
    const auto overshoot = [](float p, float a, float b) { return p < a ? p - a : (p > b ? p - b : 0.0f); };
    const float dx = overshoot(pointer.x, lo.x, hi.x);
    const float dy = overshoot(pointer.y, lo.y, hi.y);
    // Single-line input scrolls only sideways and wrapped input only vertically; unwrapped
    // multiline input can do both at once. The 2.0 matches the dead zone in drag_scroll_speed.
    const bool horizontal = !input.multiline || (!input.wrap && std::fabs(dx) > 2.0f);
    const bool vertical = input.multiline && (input.wrap || std::fabs(dy) > 2.0f);
    bool moved = false;
    if (horizontal) {
        if (const float speed = drag_scroll_speed(dx, dt); speed != 0.0f) {
            input.scroll_offset.x = std::min(input.max_scroll.x, std::max(0.0f, input.scroll_offset.x + speed));
            moved = true;
        }
    }
    if (vertical) {
        if (const float speed = drag_scroll_speed(dy, dt); speed != 0.0f) {
            input.scroll_offset.y = std::min(input.max_scroll.y, std::max(0.0f, input.scroll_offset.y + speed));
            moved = true;
        }
    }
    if (moved) sync_scrollbars_of(ctx, element.id);
}

}  // namespace ui2
