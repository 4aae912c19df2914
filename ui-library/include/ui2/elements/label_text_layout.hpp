#pragma once

// One set of rules for the size, wrapping and line placement of label text,
// shared by measuring, drawing and caret placement so that all three agree.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "ui2/core/traits.hpp"
#include "ui2/render_context/text_layout_summary.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2 {

// A laid-out block of label text with per-line positions.
struct TextBlockLayout {
    glm::vec2 size{0.0f};  // widest line, block height
    std::vector<float> line_widths;
    int line_count = 0;
    text::FontMetrics metrics;
    float line_advance = 0.0f;
    text::SizedFont font;
    bool has_box = false;  // wrapped to box_width
    float box_width = 0.0f;
    TextAlign h_align = TextAlign::Start;
    TextAlign v_align = TextAlign::Start;
    glm::vec2 origin{0.0f};
    float top = 0.0f;  // top edge of the first line

    // An index outside the lines has width 0.
    float line_width(int i) const;
    float line_x(int i) const;
    float line_top(int i) const;
    float line_baseline(int i) const;
};

namespace detail {

// What a measurement or a line break is asked with.
struct TextRequest {
    text::SizedFont font;
    float wrap_width = 0.0f;  // 0: no wrapping
    float clamp_width = 0.0f;
    bool clamp = false;  // a measured width is cut to clamp_width
};

// style.size x text_scale, rounded half away from zero.
int32_t label_px_size(const LabelTrait& label);
// A width is usable when 0 < w < 1,000,000.
std::optional<float> usable_width(float width);

// width_mode is the element's width sizing mode; only Fit changes the result.
// Shrink to fit is skipped without a measure.
TextRequest make_text_request(const LabelTrait& label, std::string_view text, FontHandle font, Size::Mode width_mode,
                              std::optional<float> available, IUITextMeasure* measure);
glm::vec2 clamp_to_request_width(const TextRequest& request, glm::vec2 size);
// Line limit of the ellipsis modes; 0 means none.
int effective_max_lines(const LabelTrait& label);
glm::vec2 clamp_to_max_lines(const LabelTrait& label, IUITextMeasure& measure, const TextRequest& request,
                             glm::vec2 size);
glm::vec2 measure_label_text(const LabelTrait& label, std::string_view text, IUITextMeasure& measure,
                             const TextRequest& request);
glm::vec2 measure_label(const LabelTrait& label, Size::Mode width_mode, std::string_view text, IUITextMeasure& measure,
                        FontHandle font, float available_width);
// Text in a style on one line, as button and toggle captions are measured.
glm::vec2 measure_styled_text(const TextStyle& style, Size::Mode width_mode, std::string_view text,
                              IUITextMeasure& measure, FontHandle font, float available_width);

TextBlockLayout layout_label(const Rect& rect, const LabelTrait& label, Size::Mode width_mode, std::string_view text,
                             IUITextMeasure& measure, FontHandle font);
// The same from lines broken earlier (kept by the renderer while the text is
// unchanged); size, line widths and count are taken from `lines` as they are.
TextBlockLayout layout_label_lines(const Rect& rect, const LabelTrait& label, Size::Mode width_mode,
                                   std::string_view text, IUITextMeasure& measure, FontHandle font,
                                   const TextLayoutSummary& lines);

glm::vec2 square_size(int n);
// A square of 0.8 x the smaller side.
glm::vec2 icon_box_in(glm::vec2 size);
// The smaller side rounded, 0 when not positive.
int icon_px_in(glm::vec2 size);

}  // namespace detail
}  // namespace ui2
