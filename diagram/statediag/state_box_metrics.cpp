/*
 * Works out how large a state's box must be and where its description goes.
 * make_state_text_measure picks the fonts once, and the other functions measure through its
 * result. StateTextMeasure keeps pointers to the font metrics and the cache, so both must outlive
 * it.
 */
#include "diagram/statediag/state_box_metrics.hpp"

#include <algorithm>

namespace diagram::statediag {

StateTextMeasure make_state_text_measure(const layout::MetricsFn& metrics, LabelTextFormat format,
                                         RichTextCache* cache) {
    StateTextMeasure measure;
    measure.title_metrics = &layout::metrics_for_size(metrics, ui2::text::FontRole::ui, kStateTitleFontSize);
    measure.description_metrics = &layout::metrics_for_size(metrics, ui2::text::FontRole::ui, kStateDescriptionFontSize);
    measure.format = fold_grouped_format_to_markdown(format);
    measure.cache = cache;
    return measure;
}

glm::vec2 measure_description(std::string_view text, const StateTextMeasure& measure) {
    if (is_rich_text_format(measure.format)) {
        const layout::LinesAndSize rich = layout::measure_markup_text_in_style(*measure.description_metrics, 0,
                                                                                measure.cache, measure.format, text, 0.0f);
        return {rich.width, rich.height};
    }
    const layout::LinesAndSize plain = layout::measure_lines(*measure.description_metrics, text, 0.0f);
    // Plain text gets 2 extra units between neighbouring lines: three lines with a height of 48
    // give 48 + 2 * 2 = 52.
    return {plain.width, plain.height + 2.0f * static_cast<float>(plain.lines - 1)};
}

StateBoxMetrics state_box_metrics(std::string_view title, std::string_view description,
                                  const StateTextMeasure& measure, glm::vec2 minimum) {
    StateBoxMetrics box;
    if (description.empty()) {
        box.size = minimum;
        box.title_height = minimum.y;
        return box;
    }
    const glm::vec2 text = measure_description(description, measure);
    const float title_width =
        layout::measure_markup_text_in_style(*measure.title_metrics, 0, measure.cache, measure.format, title, 0.0f)
            .width;
    // A text 100 by 40 under a title 60 wide, with a minimum of 50 by 50, gives max(110, 80, 50) =
    // 110 by max(50, 78) = 78.
    const float width = std::max(text.x + 10.0f, std::max(title_width + 20.0f, minimum.x));
    box.size = {width, std::max(minimum.y, text.y + 32.0f + 6.0f)};
    box.title_height = 28.0f;
    box.description_origin = {5.0f, 32.0f};
    box.description_size = {width - 10.0f, text.y};
    return box;
}

// The insets match those of the description: 5 at each side, 32 above and 6 below, hence 38 in
// height. The clamps keep a small rect from getting a negative size.
ui2::Rect composite_content_rect(const ui2::Rect& rect) noexcept {
    return {rect.x + 5.0f, rect.y + 32.0f, std::max(rect.width - 10.0f, 0.0f), std::max(rect.height - 38.0f, 0.0f)};
}

float composite_header_height(const StateInfo& state, const StateTextMeasure& measure, float height) {
    if (state.description.empty() || state.framed) return height;
    return height + 4.0f + measure_description(state.description, measure).y + 6.0f;
}

}  // namespace diagram::statediag
