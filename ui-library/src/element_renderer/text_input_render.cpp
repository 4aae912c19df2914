// Text input bodies: border, text or placeholder, highlights, selection and
// caret. A masked input is laid out, measured and decorated by the mask
// characters it shows; its stored text is never shaped, cached or drawn.

#include <algorithm>
#include <cmath>
#include <optional>

#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/elements/label_text_layout.hpp"
#include "ui2/elements/text_placement.hpp"
#include "ui2/input/caret_layout_cache.hpp"
#include "ui2/render_context/content_render_context.hpp"
#include "ui2/element_renderer/backend_render_context.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/input/selection_view.hpp"
#include "ui2/popup/theme.hpp"
#include "ui2/element_renderer/ui_renderer.hpp"
#include "ui2/text/multiline_model_store.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2 {

namespace {

// The foreground spans to draw: the base list, the overlay list, or the
// overlays laid over the base.
const std::vector<ColoredSpan>& merge_highlight_spans(const std::vector<ColoredSpan>& a,
                                                      const std::vector<ColoredSpan>& b,
                                                      std::vector<ColoredSpan>& scratch) {
    // Returns a reference to an input or to scratch without copying, so the result lasts only as
    // long as the list behind it, and until scratch is used again.
    if (b.empty()) return a;
    if (a.empty()) return b;
    overlay_colored_spans(a.data(), a.size(), b.data(), b.size(), scratch);
    return scratch;
}

}  // namespace

// Everything one text input draw works from.
struct UIRenderer::InputDraw {
    Element& element;
    TextInputTrait& input;
    const LabelTrait& label;
    std::string_view shown;  // the display text: masked for a masked input
    Rect rect{};
    Rect inner{};
    float padding = 0.0f;
    bool focused = false;
    std::optional<FontHandle> font;
    int size = 16;
    // The first visual line sits in the low 32 bits and the last in the high 32 bits. Single-line
    // inputs keep the full range.
    uint64_t line_range = kAllLinesRange;
    text::MultilineTextModel* model = nullptr;  // multiline inputs with text
    float line_height = 1.0f;
};

// One request for measuring and drawing an input's text, so both share a layout.
LabelTextRequest UIRenderer::input_text_request(const InputDraw& draw, std::string_view text) const {
    LabelTextRequest request;
    request.font = draw.font.value_or(FontHandle{});
    request.text = text;
    request.style.size_px = draw.size;
    request.style.snap_to_pixels = 1;
    if (draw.input.multiline) {
        request.style.line_spacing = draw.label.line_spacing;
        if (draw.input.wrap) {
            request.wraps = true;
            // The layout cache takes this mode only into its key; the text is wrapped by the width
            // alone. A 200 wide input with a padding of 8 wraps at 184.
            request.wrap_mode = TextOverflow::Ellipsis;
            request.wrap_width = draw.rect.width - 2 * draw.padding;
        }
    } else {
        // A single line ignores the label's spacing and is centred on its origin, which the
        // drawing code puts at half the input's height.
        request.style.line_spacing = 1.2f;
        request.style.v_align = TextAlign::Centre;
    }
    return request;
}

// The theme supplies the values first and the input's own settings override them one by one, so an
// input may set a colour and still take the theme's width. Without a theme, the defaults of
// TextInputBorder remain where the input sets nothing.
TextInputBorder resolve_text_input_border(const TextInputTrait& input, const UITheme* theme, bool focused) {
    TextInputBorder border;
    if (theme != nullptr) {
        border.width = theme->text_input.border_width;
        border.color = focused ? theme->text_input.border_focused : theme->text_input.border_unfocused;
    }
    if (input.border_width) border.width = *input.border_width;
    const std::optional<glm::vec4>& own = focused ? input.border_color_focused : input.border_color_unfocused;
    if (own) border.color = *own;
    return border;
}

void UIRenderer::draw_text_input_border(Element& element, const TextInputTrait& input) {
    // The border counts as focused by the input's flag or by the focused element's id, while the
    // text body below goes by the selection view.
    const TextInputBorder border =
        resolve_text_input_border(input, context_theme(), input.focused || focused_element == element.id);
    if (!(border.width > 0.0f)) return;
    const float r = context_theme() != nullptr ? context_theme()->text_input.corner_radius : 0.0f;
    const Rect rect{element.computed_position.x, element.computed_position.y, element.computed_size.x,
                    element.computed_size.y};
    backend_.stroke_rounded_rect(rect, faded(border.color), element.computed_z + 3, CornerRadii{r, r, r, r},
                                 border.width);
}

// Prepares the geometry, font and visible line range in an InputDraw, draws the border, then draws
// the content with or without a clip. The order matters: the overflow test needs the model and
// font found here, and the border must stay outside the inner clip.
void UIRenderer::render_text_input(Element& element, TextInputTrait& input, const LabelTrait& label) {
    if (!label.text.empty() && (element.render_once_warnings & RenderWarn::LabelTextOnInput) == 0) {
        element.render_once_warnings = static_cast<uint16_t>(element.render_once_warnings | RenderWarn::LabelTextOnInput);
        log::write_line(log::Level::Warn,
                  "render_text_input: element '{}' (id={}) has non-empty label.content.text='{}'. LabelTrait::text is "
                  "ignored for TextInput — use ctx.trait<TextInputTrait>(id).buffer or builder .initial_text() "
                  "instead.",
                  element.name, element.id, label.text);
    }
    // The values follow the order in which InputDraw declares its members, so a change to that
    // order has to be repeated here. The empty ones are filled in below.
    InputDraw draw{element, input, label, display_text(input, display_scratch_), {}, {}, 0.0f, false, {}, 16,
                   kAllLinesRange, nullptr, 1.0f};
    draw.rect = Rect{element.computed_position.x, element.computed_position.y, element.computed_size.x,
                     element.computed_size.y};
    draw.padding = input.padding;
    const float p = draw.padding;
    // A single line gives up padding at the sides only. An input of 200 by 30 with a padding of 8
    // has an inner box of 184 by 30, where the same multiline input gets 184 by 14.
    draw.inner = input.multiline ? Rect{draw.rect.x + p, draw.rect.y + p, draw.rect.width - 2 * p,
                                        draw.rect.height - 2 * p}
                                 : Rect{draw.rect.x + p, draw.rect.y, draw.rect.width - 2 * p, draw.rect.height};
    draw.focused = selection_ != nullptr && selection_->applies_to(element.id);
    draw.size = detail::label_px_size(label);
    if (const std::optional<FontFaceChoice> face = resolve_font_face(label.style, theme_fonts());
        face && face->handle.valid()) {
        draw.font = face->handle;
    }

    draw_text_input_border(element, input);
    // The border is already drawn at this point, so an input too small for content still shows its
    // frame.
    if (!(draw.inner.width > 0.0f && draw.inner.height > 0.0f)) return;

    if (input.multiline) {
        // The line height comes from the model when there is text, from the selection view when an
        // empty input has focus, and otherwise from the font. It is kept at 1 or more, since the
        // scroll offset is divided by it.
        float lh = 1.0f;
        if (text_.usable() && !draw.shown.empty()) {
            draw.model = &text::multiline_model_for(*context_, element, *text_.engine);
            lh = std::max(draw.model->visual_line_height, 1.0f);
        } else if (draw.focused && selection_->line_height > 0.0f) {
            lh = std::max(selection_->line_height, 1.0f);
        } else if (text_measure_ != nullptr && draw.font) {
            const text::SizedFont sized = text::make_sized_font(*draw.font, draw.size, 1.0f);
            lh = std::max(text_measure_->font_metrics(sized).line_height * label.line_spacing, 1.0f);
        }
        const float sy = input.scroll_offset.y;
        const int first = std::max(0, static_cast<int>(std::floor(sy / lh)) - 1);
        const int last = static_cast<int>(std::ceil((sy + draw.inner.height) / lh)) + 1;
        draw.line_range = pack_line_range(first, last);
        draw.line_height = lh;
    } else if (selection_ != nullptr && selection_->applies_to(element.id) && selection_->line_height > 0.0f) {
        draw.line_height = std::max(selection_->line_height, 1.0f);
    }

    // The clip is pushed only when something may stick out, so text that fits adds no clip to the
    // backend's work.
    if (text_input_overflows(draw)) {
        push_clip(draw.inner);
        draw_text_input_content(draw);
        pop_clip();
    } else {
        draw_text_input_content(draw);
    }
}

// Answers true when in doubt: a scrolled input or unusable text services lead to a clip without
// any measuring. Otherwise the shown text is compared with the padded box, with half a pixel of
// tolerance for rounding.
bool UIRenderer::text_input_overflows(InputDraw& draw) {
    const TextInputTrait& input = draw.input;
    if (std::fabs(input.scroll_offset.x) > 0.5f || (input.multiline && std::fabs(input.scroll_offset.y) > 0.5f) ||
        !text_.usable()) {
        return true;
    }
    // The text drawn is what must fit: for a masked input, its mask characters.
    if (draw.shown.empty() || !draw.font) return false;
    const float f = draw.rect.width - 2 * draw.padding;
    if (!(f > 0.0f)) return true;
    if (input.multiline) {
        const float g = draw.rect.height - 2 * draw.padding;
        if (!(g > 0.0f)) return true;
        if (draw.model != nullptr) {
            const float lh = std::max(draw.model->visual_line_height, 1.0f);
            // Five visual lines of 20 need 100, so a box with 90 left inside its padding is
            // clipped.
            const float height = static_cast<float>(draw.model->visual_line_count()) * lh;
            return draw.model->max_line_width() > f + 0.5f || height > g + 0.5f;
        }
    }
    const LabelTextRequest request = input_text_request(draw, draw.shown);
    // Measures with the same slot, element and request that draw_text_input_text uses for this
    // text, so drawing finds the layout already cached and does not shape it twice.
    const LabelLayoutCache::Result layout = label_cache_.plain_layout(current_slot_, draw.element.id, request, text_);
    if (input.multiline) {
        const float g = draw.rect.height - 2 * draw.padding;
        return layout.layout->width > f + 0.5f || layout.layout->height > g + 0.5f;
    }
    return layout.layout->width > f + 0.5f;
}

// Draws from back to front: the content hook, background highlights, selection, text or
// placeholder, caret, then decorations. Fills go to layer z + 3, text to z + 4 and the caret to z
// + 5, so selection stays behind the glyphs and the caret in front.
void UIRenderer::draw_text_input_content(InputDraw& draw) {
    TextInputTrait& input = draw.input;
    const int z = draw.element.computed_z;

    if (input.content_hook) draw_text_input_hook(draw);

    // Background highlights sit on stored-text offsets; a masked input has none.
    const std::vector<ColoredSpan>& spans = input.background_spans;
    if (!spans.empty() && text_.usable() && !is_masked(input) && draw.model != nullptr) {
        text::MultilineTextModel& model = *draw.model;
        const int n = model.visual_line_count();
        if (n > 0) {
            // Unpacks the range and clamps it to the lines that exist, because it was computed
            // from the scroll offset alone.
            const int first = std::clamp(static_cast<int>(draw.line_range & 0xffffffffu), 0, n - 1);
            const int last = std::clamp(static_cast<int>(draw.line_range >> 32), first, n - 1);
            const int32_t range_start = model.visual_line_start(first);
            const int32_t range_end = model.visual_line_end(last);
            const glm::vec2 origin(draw.inner.x - input.scroll_offset.x, draw.inner.y - input.scroll_offset.y);
            for (const ColoredSpan& span : spans) {
                // Skips spans that lie wholly outside the visible lines before any rectangles are
                // computed. A span that starts exactly at the end of the range is still passed on.
                if (span.end <= range_start || span.start > range_end) continue;
                for (const text::SelectionRect& r : text::selection_rects(model, span.start, span.end, first, last)) {
                    fill_solid_rect_with_opacity(span.color, Rect{origin.x + r.x, origin.y + r.y, r.width, r.height},
                                                 z + 3);
                }
            }
        }
    }
    if (!spans.empty() && text_.usable() && !is_masked(input) && !input.multiline && !draw.shown.empty() &&
        text_measure_ != nullptr && draw.font) {
        // The spacing of 1.2 matches the one input_text_request gives a single line.
        const text::SizedFont sized = text::make_sized_font(*draw.font, draw.size, 1.2f);
        const LineStartIndex index =
            line_start_index_of(text_measure_->layout(sized, draw.shown, text::TextWrap{}));
        const float line_height = text_measure_->font_metrics(sized).line_height;
        for (const ColoredSpan& span : spans) {
            for (const LineStartIndex::SelectionRect& r : index.selection_rects(span.start, span.end, line_height, 1.2f)) {
                // The vertical place comes from centring in the inner box and not from the
                // rectangle's own y: a rectangle 20 high in a box 30 high starts 5 below the top.
                fill_solid_rect_with_opacity(span.color,
                                             Rect{draw.inner.x - input.scroll_offset.x + r.x,
                                                  draw.inner.y + (draw.inner.height - r.height) / 2.0f, r.width,
                                                  r.height},
                                             z + 3);
            }
        }
    }

    draw_selection_rects(draw.element, draw.label, draw.inner);

    if (!draw.shown.empty()) {
        const glm::vec4 color =
            draw.label.style.color.value_or(context_theme() != nullptr ? context_theme()->color_text_primary
                                                                       : glm::vec4(1.0f));
        const std::vector<ColoredSpan>* spans = nullptr;
        // Declared out here because spans may point at one of them when the other is empty, and
        // must stay valid until the text is drawn.
        std::vector<ColoredSpan> masked_a, masked_b;
        if (!input.foreground_spans.empty() || !input.overlay_spans.empty()) {
            if (is_masked(input)) {
                // Offsets move from the stored text to the mask glyphs drawn.
                const std::string& stored = input.buffer.text();
                const int32_t prefix = mask_prefix_bytes(stored, input.mask_visible_prefix);
                masked_a = convert_spans_for_mask(input.foreground_spans, stored, input.mask.size(), prefix);
                masked_b = convert_spans_for_mask(input.overlay_spans, stored, input.mask.size(), prefix);
                spans = &merge_highlight_spans(masked_a, masked_b, input_span_scratch_);
            } else {
                spans = &merge_highlight_spans(input.foreground_spans, input.overlay_spans, input_span_scratch_);
            }
        }
        // The horizontal scroll is taken off the inset: a padding of 8 with a scroll of 30 starts
        // the text at -22. The placeholder is drawn with the bare padding, since it does not
        // scroll sideways.
        draw_text_input_text(draw, draw.shown, faded(color), draw.padding - input.scroll_offset.x, spans);
    } else if (!input.placeholder.empty()) {
        const glm::vec4 color = input.placeholder_color.value_or(
            (context_theme() != nullptr ? *context_theme() : default_theme()).color_placeholder);
        draw_text_input_text(draw, input.placeholder, faded(color), draw.padding);
    }

    draw_caret(draw.element, input, draw.label, draw.inner);

    if (draw.label.decoration != 0 && text_measure_ != nullptr && !draw.shown.empty() && draw.font) {
        // Decorated like the text on screen, so a masked input reveals nothing of its secret.
        const LabelLayoutCache::Entry* entry = label_cache_.entry_at(current_slot_);
        // The slot's entry may hold the placeholder or older text, because multiline text drawn
        // through its model does not go through this cache. Comparing the text hash keeps such a
        // layout from placing the decorations.
        if (entry != nullptr && entry->has_layout && entry->text_hash == label_text_hash(draw.shown)) {
            TextRunStyle style;
            style.size_px = draw.size;
            style.line_spacing = input.multiline ? draw.label.line_spacing : 1.2f;
            style.v_align = input.multiline ? TextAlign::Start : TextAlign::Centre;
            // Repeats the origin used for the glyphs, so lines and text stay together: wrapped
            // text ignores the horizontal scroll, and a single line is anchored at half the
            // height.
            const glm::vec2 origin =
                input.multiline
                    ? glm::vec2(draw.rect.x + draw.padding - (input.wrap ? 0.0f : input.scroll_offset.x),
                                draw.rect.y + draw.padding - input.scroll_offset.y)
                    : glm::vec2(draw.rect.x + draw.padding - input.scroll_offset.x,
                                draw.rect.y + draw.rect.height * 0.5f);
            render_label_decorations(draw.element, draw.label, entry->layout, origin, style);
        }
    }
}

// Draws the shown text or the placeholder. Multiline text with a model goes through the line-range
// path; the rest uses the plain layout cache, then a styled or plain draw depending on the spans.
// An empty span list is treated like a null one and takes the plain path.
void UIRenderer::draw_text_input_text(InputDraw& draw, std::string_view text, const glm::vec4& color, float x_inset,
                                      const std::vector<ColoredSpan>* spans) {
    const ColoredSpan* span_data = spans != nullptr && !spans->empty() ? spans->data() : nullptr;
    const std::size_t span_count = span_data != nullptr ? spans->size() : 0;
    if (!text_.usable() || !draw.font) return;
    const TextInputTrait& input = draw.input;
    LabelTextRequest request = input_text_request(draw, text);
    TextRunStyle& style = request.style;
    glm::vec2 origin;
    uint64_t range = kAllLinesRange;
    if (input.multiline) {
        if (!(draw.rect.width - 2 * draw.padding > 0.0f)) return;
        // x_inset carries the horizontal scroll; word wrap ignores it.
        const float inset = input.wrap ? draw.padding : x_inset;
        origin = glm::vec2(draw.rect.x + inset, draw.rect.y + draw.padding - input.scroll_offset.y);
        range = draw.line_range;
        // The pointer comparison tells the shown text from the placeholder. The model holds the
        // input's text, so the placeholder must not be drawn from it.
        if (draw.model != nullptr && text.data() == draw.shown.data()) {
            style.color = color;
            style.layer = draw.element.computed_z + 4;
            draw_multiline_text_cached(*draw.model, origin, style, span_data, span_count,
                                       static_cast<int>(range & 0xffffffffu), static_cast<int>(range >> 32));
            return;
        }
    } else {
        origin = glm::vec2(draw.rect.x + x_inset, draw.rect.y + draw.rect.height * 0.5f);
    }
    const LabelLayoutCache::Result layout = label_cache_.plain_layout(current_slot_, draw.element.id, request, text_);
    // The colour and layer are not part of the layout key.
    style.color = color;
    style.layer = draw.element.computed_z + 4;
    if (span_data != nullptr) {
        draw_styled_layout_cached(span_data, span_count, style, *layout.layout, layout.key, origin, range);
        return;
    }
    // The range travels with the draw, so a multiline input without a model still limits itself to
    // the visible lines.
    draw_layout_cached(*layout.layout, layout.key, origin, style, range);
}

// Runs the input's content hook with a temporary render context over the same backend, limited to
// what the hook needs: the inner box, scroll offset, font, line height and visible lines.
void UIRenderer::draw_text_input_hook(InputDraw& draw) {
    TextInputTrait& input = draw.input;
    BackendRenderContext context(backend_, text_, icon_provider_, font_resolver_, dpi_scale_, pixel_snap_,
                                 BackendRenderContext::initial_signature(dpi_scale_, pixel_snap_), nullptr, nullptr);
    const bool focused = selection_ != nullptr && selection_->applies_to(draw.element.id) && selection_->caret_present;
    // An empty buffer reaches the hook as a null pointer and not as a pointer to an empty string.
    const std::string& text = input.buffer.text();
    ContentRenderContext content{context,
                                 draw.inner,
                                 input.scroll_offset,
                                 draw.element.computed_z + 4,
                                 focused ? selection_->caret_line : 0,
                                 draw.line_height,
                                 draw.font,
                                 draw.size,
                                 text.empty() ? nullptr : &text,
                                 static_cast<int32_t>(draw.line_range & 0xffffffffu),
                                 static_cast<int32_t>(draw.line_range >> 32),
                                 draw.model != nullptr ? draw.model->visual_line_count() : 0};
    // Copied: the hook may replace the trait's own function.
    const auto hook = input.content_hook;
    hook(content);
    // Text the hook deferred is flushed while the local context still exists, and before the
    // highlights, selection and input text are drawn.
    context.flush_deferred_text();
}

void UIRenderer::draw_selection_rects(Element& element, const LabelTrait& label, const Rect& inner) {
    if (selection_ == nullptr || !selection_->applies_to(element.id) || selection_->selection_rect_count == 0 ||
        selection_->selection_rects == nullptr) {
        return;
    }
    for (uint32_t i = 0; i < selection_->selection_rect_count; ++i) {
        const Rect& r = selection_->selection_rects[i];
        // Skips rectangles wholly above or below the inner box. They are already in the same
        // coordinates as that box, so no scroll offset is applied, unlike for the background
        // highlights.
        if (r.y + r.height < inner.y || r.y > inner.y + inner.height) continue;
        fill_solid_rect_with_opacity(label.selection_color, r, element.computed_z + 3);
    }
}

void UIRenderer::draw_caret(Element& element, const TextInputTrait& input, const LabelTrait& label,
                            const Rect& inner) {
    if (selection_ == nullptr || !selection_->applies_to(element.id) || !selection_->caret_on) return;
    const float top = selection_->caret_y;
    const float bottom = top + selection_->caret_height;
    // Leaves out a caret scrolled above or below the box; one that merely touches an edge is still
    // drawn.
    if (top > inner.y + inner.height || inner.y > bottom) return;
    // The colour is the input's own caret colour, then the label's text colour, then the theme's
    // primary text colour, then white.
    const glm::vec4 color = input.caret_color.value_or(label.style.color.value_or(
        context_theme() != nullptr ? context_theme()->color_text_primary : glm::vec4(1.0f)));
    fill_solid_rect_with_opacity(color, Rect{selection_->caret_x, top, input.caret_width, selection_->caret_height},
                                 element.computed_z + 5);
}

// Draws the highlight rectangles that the selection view lists for this element. The list is
// shared between elements, so it is filtered by id, and layer z + 2 keeps these fills behind the
// selection at z + 3.
void UIRenderer::draw_element_highlights(Element& element) {
    if (selection_ == nullptr) return;
    for (const LabelHighlightRect& h : selection_->label_highlights) {
        if (h.element != element.id) continue;
        fill_solid_rect_with_opacity(h.color, Rect{h.x, h.y, h.w, h.h}, element.computed_z + 2);
    }
}

}  // namespace ui2
