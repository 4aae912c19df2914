/*
 * All that is needed to draw the caret and selections is gathered into one view, rebuilt on each
 * call. The build first resets the view, then fills the scope list and normalized ranges, adds
 * label highlights from them, and last works out caret and selection rectangles for the focused
 * text input. Multiline inputs are measured with a text model from the layout engine, single-line
 * ones with the caret layout cache. The view keeps pointers to the cache, the edit state and the
 * cross selection, so these must outlive its use.
 */
#include <algorithm>
#include <cmath>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/selectable_text.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/text/multiline_model_store.hpp"

namespace ui2 {

namespace {

constexpr uint32_t kTextInputBit = 0x20;

// The caret is on for the first half of each 1.06 cycle and stays on during composition: a timer
// of 1.5 gives a phase of 0.44, which is on. An infinite or NaN timer has no phase, so only
// composition decides.
bool caret_visible(float blink_timer, bool composing) {
    const float phase = std::fmod(blink_timer, 1.06f);
    if (std::isnan(phase)) return composing;
    return phase < 0.53f || composing;
}

}  // namespace

void TextSelectionView::add_multiline_input_rects(text::MultilineTextModel& model, TextInputTrait& input,
                                                  const Rect& rect, const TextEditState& edit) {
    // The model works on displayed text, so the offsets are converted first, which matters for
    // masked fields. Anchor and caret may come in either order.
    const int32_t lo = display_offset(input, std::min(edit.anchor, edit.caret));
    const int32_t hi = display_offset(input, std::max(edit.anchor, edit.caret));
    if (lo >= hi) return;
    const float visible = rect.height - 2.0f * input.padding;
    // Padding that uses up the height leaves no visible text area, and the negated test also stops
    // on NaN.
    if (!(visible > 0.0f)) return;
    const float lh = std::max(model.visual_line_height, 1.0f);
    const int n = model.visual_line_count();
    if (n <= 0) return;
    const float sy = input.scroll_offset.y;
    // Only lines around the visible part are asked for, with one spare on each side. With a scroll
    // of 100, a line height of 20 and a visible height of 60, first is 5 - 1 = 4 and last is 8 + 1
    // = 9, each limited to existing lines.
    const int first = std::clamp(static_cast<int>(std::floor(sy / lh)) - 1, 0, n - 1);
    const int last = std::clamp(static_cast<int>(std::ceil((visible + sy) / lh)) + 1, first, n - 1);
    // Wrapped text does not scroll sideways, so any horizontal offset is ignored.
    const float sx = input.wrap ? 0.0f : input.scroll_offset.x;
    const float ox = rect.x + input.padding - sx;
    const float oy = rect.y + input.padding - sy;
    for (const text::SelectionRect& r : text::selection_rects(model, lo, hi, first, last)) {
        input_selection_rects.push_back(Rect{ox + r.x, oy + r.y, r.width, r.height});
    }
}

void build_selection_view(TextSelectionView& view, UIContext& ctx, CaretLayoutCache& cache, ElementId focused,
                          const CrossSelection& cross, const VirtualizedSelection& virtualized, float blink_timer,
                          const TextEditState& edit, bool active, bool composing, IUITextMeasure& measure,
                          text::TextLayoutEngine* engine) {
    view.focused_element = focused;
    view.caret_cache = &cache;
    view.edit_state = active ? &edit : nullptr;
    view.cross_selection = cross.active ? &cross : nullptr;
    const NormalizedRange no_items{{-1, 0}, {-1, 0}, false};

    // Shortcut for when nothing is focused or selected and the view holds no leftovers. If
    // rectangles or ranges remain from the last build, the full path runs once to clear them.
    if (focused == 0 && !cross.active && !virtualized.active && view.label_highlights.empty() &&
        view.selection_rect_count == 0 && view.scope_list.empty() && !view.item_range.valid) {
        view.selection_rects = nullptr;
        view.caret_present = false;
        view.caret_on = false;
        view.cross_range = NormalizedRange{};
        view.item_range = no_items;
        return;
    }

    view.scope_list.clear();
    view.cross_range = NormalizedRange{};
    // Only a selection spanning several elements needs the ordered list and range.
    // add_cross_selection_rects reads both, so they must be ready before it is called.
    if (cross.active && cross.anchor.element != cross.focus.element) {
        view.scope_list = cached_selectable_elements(ctx, cross.scope);
        view.cross_range = cross.normalized_range(ctx);
    }
    view.item_range = virtualized.active ? virtualized.normalized_range() : no_items;
    // Elements carry no highlight colour of their own yet; labels keep theirs.
    view.highlight_color = glm::vec4(0.0f);

    // Everything about the caret is reset before the early returns below, so a build that stops
    // there leaves no values from the previous input.
    view.caret_present = false;
    view.caret_on = false;
    view.caret_x = view.caret_y = view.caret_height = 0.0f;
    view.caret_byte = 0;
    view.caret_line = 0;
    view.input_selection_rects.clear();
    // Cleared along with the vector it points into, so that it does not refer to removed
    // rectangles.
    view.selection_rects = nullptr;
    view.selection_rect_count = 0;
    view.label_highlights.clear();

    // Label highlights do not depend on focus, so they are added before the return for an
    // unfocused view.
    view.add_cross_selection_rects(ctx, cache, cross, measure, engine);
    view.add_virtualized_selection_rects(ctx, cache, virtualized, measure, engine);

    if (focused == 0) return;
    Element* element = ctx.find_element(focused);
    if (element == nullptr || (element->trait_bits & kTextInputBit) == 0) return;
    view.caret_present = true;
    TextInputTrait* input = ctx.try_trait<TextInputTrait>(focused);
    if (input == nullptr) return;
    view.caret_on = caret_visible(blink_timer, composing);
    view.caret_byte = edit.caret;
    const Rect rect{element->computed_position.x, element->computed_position.y, element->computed_size.x,
                    element->computed_size.y};

    if (input->multiline) {
        if (engine == nullptr) {
            log::assert_fail("multiline TextInput requires UIInput::set_text_layout_engine");
        }
        text::MultilineTextModel& model = text::multiline_model_for(ctx, *element, *engine);
        // A pitch of at least 1 keeps the lines apart even if the model reports zero height. The
        // caret's own height comes from the font metrics and can differ from the pitch.
        view.line_height = std::max(model.visual_line_height, 1.0f);
        view.caret_height = model.metrics.line_height;
        const text::VisualPosition at = model.position_of(display_offset(*input, edit.caret));
        const float sx = input->wrap ? 0.0f : input->scroll_offset.x;
        view.caret_x = rect.x + input->padding + at.x - sx;
        view.caret_y = rect.y + input->padding + view.line_height * static_cast<float>(at.visual_line) -
                       input->scroll_offset.y;
        view.caret_line = at.visual_line;
        if (active && edit.anchor != edit.caret) view.add_multiline_input_rects(model, *input, rect, edit);
    } else {
        const CaretLayout& layout = cache.layout_for(ctx, *element, measure);
        view.line_height = std::max(layout.line_pitch, 1.0f);
        view.caret_height = layout.metrics.line_height;
        const float x = layout.index.x_of_offset(edit.caret, 0);
        view.caret_x = input->padding + rect.x + x - input->scroll_offset.x;
        // A single line is centred in the element whatever its padding: a height of 40 and a caret
        // of 20 put it 10 below the top.
        view.caret_y = rect.y + (rect.height - view.caret_height) * 0.5f;
        view.caret_line = 0;
        if (active && edit.anchor != edit.caret) {
            const float p = layout.index.x_of_offset(std::min(edit.anchor, edit.caret), 0);
            const float q = layout.index.x_of_offset(std::max(edit.anchor, edit.caret), 0);
            // Two different offsets can share the same x, and a selection without width gets no
            // rectangle.
            if (p < q) {
                view.input_selection_rects.push_back(Rect{rect.x + input->padding + p - input->scroll_offset.x,
                                                          view.caret_y, q - p, view.caret_height});
            }
        }
    }
    // Taken only after the last push_back, which may move the vector's storage. The pointer is
    // valid until the vector changes again, and is null when there are no rectangles.
    view.selection_rect_count = static_cast<uint32_t>(view.input_selection_rects.size());
    view.selection_rects = view.selection_rect_count > 0 ? view.input_selection_rects.data() : nullptr;
}

}  // namespace ui2
