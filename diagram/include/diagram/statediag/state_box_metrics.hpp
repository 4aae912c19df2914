#pragma once

// Sizes of state boxes, shared by the layout that places them and the
// renderer that draws them: the title band, the description area and the
// content area of a composite.

#include <cstdint>

#include <glm/vec2.hpp>

#include "diagram/label_text_format.hpp"
#include "diagram/layout/text_metrics.hpp"
#include "diagram/statediag/state_model.hpp"
#include "ui2/render_context/types.hpp"

namespace diagram {
class RichTextCache;
}

namespace diagram::statediag {

inline constexpr int kStateTitleFontSize = 13;
inline constexpr int kStateDescriptionFontSize = 11;

struct StateTextMeasure {
    const layout::ITextMetrics* title_metrics = nullptr;        // size 13
    const layout::ITextMetrics* description_metrics = nullptr;  // size 11
    LabelTextFormat format = LabelTextFormat::Plain;
    RichTextCache* cache = nullptr;
};

struct StateBoxMetrics {
    glm::vec2 size{0.0f};
    float title_height = 0.0f;
    glm::vec2 description_origin{0.0f};  // from the box's top left corner
    glm::vec2 description_size{0.0f};
};

// Grouped rich formats measure as markdown.
StateTextMeasure make_state_text_measure(const layout::MetricsFn& metrics, LabelTextFormat format, RichTextCache* cache);
// Width and height of a description, 2 between lines.
glm::vec2 measure_description(std::string_view text, const StateTextMeasure& measure);
// A box without a description keeps the minimum size: its title band is the
// whole box. With one: 20 beside the title, 10 beside the description, a
// 28 high title band, the description at (5, 32) and 6 below it.
StateBoxMetrics state_box_metrics(std::string_view title, std::string_view description,
                                  const StateTextMeasure& measure, glm::vec2 minimum);
// Inside a composite, below its title band.
ui2::Rect composite_content_rect(const ui2::Rect& rect) noexcept;
// A plain composite's header grows by its description; a frame's does not.
float composite_header_height(const StateInfo& state, const StateTextMeasure& measure, float height);

}  // namespace diagram::statediag
