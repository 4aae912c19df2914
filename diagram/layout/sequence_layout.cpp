/*
 * Turns label text, colour strings and participant ids into the widths, heights, colours and boxes
 * that sequence diagram layout works with. Both width methods feed one shared function that
 * measures with no wrap width and rounds up, while heights start from a line count and consult
 * rich text layout only when markup is on. Lookups and colour parsing report failure through null
 * or empty values.
 */
#include "diagram/layout/sequence_layout.hpp"

#include <algorithm>
#include <cmath>

#include "diagram/css_color.hpp"
#include "diagram/style/rich_text_cache.hpp"

namespace diagram::layout::seqdiag {

// Sizes from 20 up drop to the nearest even number below, so 21 gives effective size 20 and scale
// 1.05. The floor of 2 keeps the divisor above zero for zero or negative sizes.
EffectiveFontSize effective_font_size(int size) noexcept {
    int effective = size;
    if (size < 2) {
        effective = 2;
    } else if (size >= 20) {
        effective = size - size % 2;
    }
    return {static_cast<float>(size) / static_cast<float>(effective), effective};
}

float text_width_with_metrics(const MetricsFn& fn, std::string_view text, int size, std::uint8_t markup,
                              RichTextCache* text_options) {
    if (text.empty()) return 0.0f;
    const ITextMetrics& metrics = fn ? fn(size) : thread_metrics(ui2::text::FontRole::ui, size);
    const auto measured = measure_markup_text_wrapped(metrics, text_options, static_cast<LabelTextFormat>(markup),
                                                      text, 0.0f);
    const float width = measured.width * effective_font_size(size).scale;
    // From 2^23 up a float has no fraction left to round; the negated comparison also sends NaN
    // out here.
    if (!(width < 8388608.0f)) return width;
    return std::ceil(width);
}

float SequenceLayoutConfig::text_width(std::string_view text, int size) const {
    return text_width_with_metrics(text_metrics, text, size, markup, text_options);
}

float SequenceLayoutConfig::label_width(std::string_view text, int size) const {
    return text_width_with_metrics(emphasised_metrics ? emphasised_metrics : text_metrics, text, size, markup,
                                   text_options);
}

float SequenceLayoutConfig::label_height(std::string_view text, int size, float line_h, float padding,
                                         float minimum) const {
    const auto lines = static_cast<float>(1 + std::count(text.begin(), text.end(), '\n'));
    // With padding 10, line height 16 and one newline this gives 42, unless the minimum is larger.
    // Empty text still counts as one line.
    const float plain = std::max(padding + line_h * lines, minimum);
    if (markup == 0 || text.empty()) return plain;
    RichTextLayoutOptions options;
    options.font_size = size;
    RichTextLayout scratch;
    const RichTextLayout* laid_out =
        lay_out_rich_text(text_options, static_cast<LabelTextFormat>(markup), text, options, scratch, 0.0f);
    if (laid_out == nullptr || laid_out->is_plain) return plain;
    // Rich layout can only raise the height, never shrink it below the plain estimate.
    return std::max(plain, padding + laid_out->height);
}

OptionalColor parse_optional_color(std::string_view text, bool plantuml) {
    const auto parsed = parse_css_color(text, plantuml ? CssColorMode::HexOrName : CssColorMode::Css);
    if (!parsed) return {};
    return {parsed->r, parsed->g, parsed->b, parsed->a, true};
}

// The leading flag records that some text was given, even if it does not parse, so a bad colour
// stays distinct from an absent one.
ColorSlot make_color_slot(std::string_view text, bool plantuml) {
    if (text.empty()) return {};
    return {true, parse_optional_color(text, plantuml)};
}

// The pointer refers into participant_boxes, so it is usable only while that entry stays in the
// map.
const ParticipantBox* SequenceLayout::participant(std::string_view id) const {
    const auto it = participant_boxes.find(id);
    return it == participant_boxes.end() ? nullptr : &it->second;
}

}  // namespace diagram::layout::seqdiag
