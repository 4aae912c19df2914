/*
 * Turns a label's settings into a text request, measures it, and places the resulting lines inside
 * a rectangle. The measuring path and both layouts build their request through make_text_request,
 * so the same label, text, font, mode and width lead to the same wrap width and fitted font. The
 * layouts fill in line widths and count, then place_block adds metrics, origin and top. The line
 * accessors of TextBlockLayout only combine those stored values, so they mean something once a
 * layout has filled the block.
 */
#include "ui2/elements/label_text_layout.hpp"

#include <algorithm>
#include <cmath>

#include "ui2/elements/text_placement.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_block.hpp"

namespace ui2 {

namespace {

float align_factor(TextAlign align) noexcept {
    switch (align) {
        case TextAlign::Centre: return 0.5f;
        case TextAlign::End: return 1.0f;
        default: return 0.0f;
    }
}

bool ellipsis_mode(const LabelTrait& label) noexcept { return has_ellipsis(label.overflow); }

}  // namespace

// An index outside the stored widths gives 0 instead of reading past the vector, so line_x still
// yields a position for it.
float TextBlockLayout::line_width(int i) const {
    return i >= 0 && static_cast<size_t>(i) < line_widths.size() ? line_widths[static_cast<size_t>(i)] : 0.0f;
}

float TextBlockLayout::line_x(int i) const {
    const float w = line_width(i);
    const float f = align_factor(h_align);
    return has_box ? origin.x + (box_width - w) * f : origin.x - w * f;
}

float TextBlockLayout::line_top(int i) const { return top + static_cast<float>(i) * line_advance; }

float TextBlockLayout::line_baseline(int i) const { return line_top(i) + metrics.ascender; }

namespace detail {

// Rounds to the nearest pixel, halves away from zero: size 13 at scale 1.5 is 19.5 and becomes 20.
int32_t label_px_size(const LabelTrait& label) {
    return static_cast<int32_t>(std::lround(static_cast<double>(label.style.size) * label.text_scale));
}

// Zero, negative and NaN widths, and those of a million or more, count as no bound at all.
std::optional<float> usable_width(float width) {
    if (width > 0.0f && width < 1000000.0f) return width;
    return std::nullopt;
}

TextRequest make_text_request(const LabelTrait& label, std::string_view text, FontHandle font, Size::Mode width_mode,
                              std::optional<float> available, IUITextMeasure* measure) {
    TextRequest r;
    r.font = text::make_sized_font(font, label_px_size(label), label.line_spacing);
    // The first matching case wins. A result of 0 later tells place_block that there is no box to
    // align within. Fit mode ignores the available width, because there the text decides the
    // width.
    if (label.single_line || (ellipsis_mode(label) && label.ellipsis_lines <= 0)) {
        r.wrap_width = 0.0f;
    } else if (label.max_width > 0.0f) {
        r.wrap_width = label.max_width;
    } else if (width_mode == Size::Mode::Fit) {
        r.wrap_width = 0.0f;
    } else {
        r.wrap_width = available.value_or(0.0f);
    }
    // Needed because a single-line label skips wrapping and can measure wider than max_width; a
    // 300 wide line with a maximum of 200 is then reported as 200.
    r.clamp = width_mode == Size::Mode::Fit && label.max_width > 0.0f;
    r.clamp_width = label.max_width;

    // An explicit max_width is the target even when the available width is narrower. With neither,
    // the font keeps its size.
    if (label.shrink_to_fit && label.rich_spans.empty() && measure) {
        std::optional<float> target;
        if (label.max_width > 0.0f) {
            target = label.max_width;
        } else if (available && *available > 0.0f) {
            target = available;
        }
        if (target) {
            // Without an explicit minimum the floor is half the style size, by integer division:
            // 15 gives 7.
            const int32_t min_size = label.min_fit_size > 0 ? label.min_fit_size : label.style.size / 2;
            r.font = text::fit_font_size(*measure, r.font, text, min_size, *target);
        }
    }
    return r;
}

glm::vec2 clamp_to_request_width(const TextRequest& request, glm::vec2 size) {
    if (request.clamp && size.x > request.clamp_width) size.x = request.clamp_width;
    return size;
}

// Returns 0 for no limit, which clamp_to_max_lines takes as leave the height alone.
int effective_max_lines(const LabelTrait& label) {
    return label.ellipsis_lines > 0 && ellipsis_mode(label) ? label.ellipsis_lines : 0;
}

glm::vec2 clamp_to_max_lines(const LabelTrait& label, IUITextMeasure& measure, const TextRequest& request,
                             glm::vec2 size) {
    const int n = effective_max_lines(label);
    if (n <= 0) return size;
    const float limit = text_block_height(measure.font_metrics(request.font), n, label.line_spacing);
    // The limit only lowers the height; text with fewer lines keeps its own.
    size.y = std::min(size.y, limit);
    return size;
}

glm::vec2 measure_label_text(const LabelTrait& label, std::string_view text, IUITextMeasure& measure,
                             const TextRequest& request) {
    const auto [w, h] = measure.measure(request.font, text, text::TextWrap{request.wrap_width});
    return clamp_to_max_lines(label, measure, request, clamp_to_request_width(request, {w, h}));
}

glm::vec2 measure_label(const LabelTrait& label, Size::Mode width_mode, std::string_view text, IUITextMeasure& measure,
                        FontHandle font, float available_width) {
    const TextRequest r = make_text_request(label, text, font, width_mode, usable_width(available_width), &measure);
    return measure_label_text(label, text, measure, r);
}

// Measures plain text through a temporary label. Being single line with no maximum and no
// shrinking, the result depends on neither width_mode nor available_width.
glm::vec2 measure_styled_text(const TextStyle& style, Size::Mode width_mode, std::string_view text,
                              IUITextMeasure& measure, FontHandle font, float available_width) {
    LabelTrait label;
    label.style = style;
    label.single_line = 1;
    label.text_scale = 1.0f;
    label.line_spacing = 1.2f;
    label.overflow = TextOverflow::None;
    label.h_align = TextAlign::Start;
    label.v_align = TextAlign::Start;
    label.max_width = 0.0f;
    label.ellipsis_lines = 0;
    label.shrink_to_fit = 0;
    return measure_label(label, width_mode, text, measure, font, available_width);
}

namespace {

// Steps shared by both block layouts once the lines are known.
void place_block(TextBlockLayout& out, const Rect& rect, const LabelTrait& label, IUITextMeasure& measure,
                 const TextRequest& r) {
    out.metrics = measure.font_metrics(r.font);
    out.font = r.font;
    // A negative height is the mark layout_label leaves when it has no height yet. It must be
    // resolved before top is computed below, since vertical alignment uses it.
    if (out.size.y < 0.0f) out.size.y = text_block_height(out.metrics, out.line_count, label.line_spacing);
    out.line_advance = line_advance(out.metrics, label.line_spacing);
    out.has_box = r.wrap_width > 0.0f;
    out.box_width = r.wrap_width;
    out.h_align = label.h_align;
    out.v_align = label.v_align;
    // With a box the origin is the rectangle's corner and line_x does the aligning. Otherwise it
    // is the anchor itself: x 20, width 200, centred gives 120.
    if (out.has_box) {
        out.origin = {rect.x, rect.y};
    } else {
        out.origin = {rect.x + rect.width * align_factor(out.h_align),
                      rect.y + rect.height * align_factor(out.v_align)};
    }
    const TextLineBox box = text_line_box(out.metrics, label.line_spacing);
    out.top = aligned_text_origin(box, out.v_align, out.size.y, {rect.x, rect.y}, rect.height).y;
}

}  // namespace

TextBlockLayout layout_label(const Rect& rect, const LabelTrait& label, Size::Mode width_mode, std::string_view text,
                             IUITextMeasure& measure, FontHandle font) {
    const TextRequest r = make_text_request(label, text, font, width_mode, usable_width(rect.width), &measure);
    // Kept per thread so its storage can be reused by later calls; the widths are copied into the
    // result before returning.
    thread_local std::vector<text::MeasuredLine> lines;
    measure.wrap_lines(r.font, text, text::TextWrap{r.wrap_width}, lines);

    TextBlockLayout out;
    out.line_widths.reserve(lines.size());
    float widest = 0.0f;
    for (const text::MeasuredLine& line : lines) {
        out.line_widths.push_back(line.width);
        widest = std::max(widest, line.width);
    }
    out.line_count = static_cast<int>(lines.size());
    out.size = {widest, -1.0f};  // height follows from the metrics
    place_block(out, rect, label, measure, r);
    return out;
}

TextBlockLayout layout_label_lines(const Rect& rect, const LabelTrait& label, Size::Mode width_mode,
                                   std::string_view text, IUITextMeasure& measure, FontHandle font,
                                   const TextLayoutSummary& lines) {
    // The lines come from the caller and are not wrapped again. The request is still needed for
    // the font and wrap width that place_block uses.
    const TextRequest r = make_text_request(label, text, font, width_mode, usable_width(rect.width), &measure);
    TextBlockLayout out;
    // Held at 0 or above so that a supplied height is never mistaken for the unset mark.
    out.size = {lines.width, std::max(lines.height, 0.0f)};
    out.line_widths = lines.line_widths;
    out.line_count = lines.line_count;
    place_block(out, rect, label, measure, r);
    return out;
}

glm::vec2 square_size(int n) { return {static_cast<float>(n), static_cast<float>(n)}; }

glm::vec2 icon_box_in(glm::vec2 size) {
    // Takes four fifths of the shorter side, so 50 by 40 gives a 32 square.
    const float side = 0.8f * std::min(size.x, size.y);
    return {side, side};
}

int icon_px_in(glm::vec2 size) {
    const long px = std::lround(std::min(size.x, size.y));
    return px > 0 ? static_cast<int>(px) : 0;
}

}  // namespace detail
}  // namespace ui2
