#pragma once

// What the renderer draws of carets and selections in one frame: the caret
// and selection of the focused text input, and the highlights of selected
// label text.

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "ui2/core/element.hpp"
#include "ui2/input/text_selection.hpp"
#include "ui2/input/text_selection_bookmark.hpp"
#include "ui2/render_context/types.hpp"

namespace ui2 {

class CaretLayoutCache;
class IUITextMeasure;
class UIContext;
struct LabelTrait;
struct TextInputTrait;

namespace text {
class TextLayoutEngine;
class MultilineTextModel;
}  // namespace text

struct LabelHighlightRect {
    ElementId element = 0;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    glm::vec4 color{0.0f};
};

struct TextSelectionView {
    ElementId focused_element = 0;
    const TextEditState* edit_state = nullptr;
    const CrossSelection* cross_selection = nullptr;
    CaretLayoutCache* caret_cache = nullptr;
    bool caret_present = false;
    bool caret_on = false;
    float caret_x = 0.0f;
    float caret_y = 0.0f;
    float caret_height = 0.0f;
    int32_t caret_byte = 0;
    int32_t caret_line = 0;
    float line_height = 1.0f;
    const Rect* selection_rects = nullptr;  // null exactly when the count is 0
    uint32_t selection_rect_count = 0;
    std::vector<ElementId> scope_list;
    NormalizedRange cross_range{};
    NormalizedRange item_range{{-1, 0}, {-1, 0}, false};
    glm::vec4 highlight_color{0.0f};
    std::vector<LabelHighlightRect> label_highlights;
    std::vector<Rect> input_selection_rects;

    // Whether the caret and input selection belong to this element.
    bool applies_to(ElementId id) const noexcept { return caret_present && focused_element == id && id != 0; }

    void add_cross_selection_rects(UIContext& ctx, CaretLayoutCache& cache, const CrossSelection& cross,
                                   IUITextMeasure& measure, text::TextLayoutEngine* engine);
    void add_virtualized_selection_rects(UIContext& ctx, CaretLayoutCache& cache,
                                         const VirtualizedSelection& selection, IUITextMeasure& measure,
                                         text::TextLayoutEngine* engine);
    void add_multiline_input_rects(text::MultilineTextModel& model, TextInputTrait& input, const Rect& rect,
                                   const TextEditState& edit);
};

// Highlights of [from, to) of a label's text, one per selected line.
void add_label_range_rects(UIContext& ctx, Element& element, const LabelTrait& label, int32_t from, int32_t to,
                           const glm::vec4& color, CaretLayoutCache& cache, IUITextMeasure& measure,
                           std::vector<LabelHighlightRect>& out);

// The same from the glyph runs of the label's rich layout (as last drawn).
void add_rich_label_range_rects(UIContext& ctx, Element& element, const LabelTrait& label, int32_t from, int32_t to,
                                const glm::vec4& color, CaretLayoutCache& cache, IUITextMeasure& measure,
                                std::vector<LabelHighlightRect>& out);

// Rebuilds the view for this frame, after layout.
void build_selection_view(TextSelectionView& view, UIContext& ctx, CaretLayoutCache& cache, ElementId focused,
                          const CrossSelection& cross, const VirtualizedSelection& virtualized, float blink_timer,
                          const TextEditState& edit, bool active, bool composing, IUITextMeasure& measure,
                          text::TextLayoutEngine* engine);

}  // namespace ui2
