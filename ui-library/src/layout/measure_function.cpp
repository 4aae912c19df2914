// Text and image measurement behind the context's measure callback.

#include "ui2/layout/measure_function.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "ui2/core/component_registry.hpp"
#include "ui2/core/context.hpp"
#include "ui2/core/log.hpp"
#include "ui2/input/masked_text.hpp"
#include "ui2/core/traits.hpp"
#include "ui2/elements/label_text_layout.hpp"
#include "ui2/layout/sizing.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2::runtime {

namespace {

// Zero, negative and NaN widths count as no limit, as does anything from kUnboundedWidthLimit up.
// measure_element turns the missing limit back into 0 when it calls measure_label.
std::optional<float> width_limit(glm::vec2 available) noexcept {
    if (available.x > 0.0f && available.x < kUnboundedWidthLimit) return available.x;
    return std::nullopt;
}

FontHandle face_handle(const FontFamilyHandles& f, TextFace face) noexcept {
    switch (face) {
        case TextFace::Bold: return f.bold;
        case TextFace::Italic: return f.italic;
        case TextFace::BoldItalic: return f.bold_italic;
        case TextFace::SemiBold: return f.semibold;
        default: return f.regular;
    }
}

// The style's face, else its regular face; nothing when both are unset.
// Theme fonts are not consulted: the context has no theme component yet.
std::optional<FontHandle> resolve_style_font(const TextStyle& style) noexcept {
    if (FontHandle h = face_handle(style.family, style.face); h.valid()) return h;
    if (style.family.regular.valid()) return style.family.regular;
    return std::nullopt;
}

void warn_missing_font(Element& e, const std::string& text) {
    // Tested before the mark is taken, so an element with empty text does not use up its warning.
    if (text.empty()) return;
    if (!take_warn_mark(e, LayoutWarn::MissingFont)) return;
    log::write_line(log::Level::Warn,
                    "measure: elem='{}' has text but no resolvable font (neither TextStyle::family nor "
                    "UITheme::fonts) — measured as 0x0",
                    e.name);
}

// Height of `n` lines of a label, as an auto-growing input counts them.
float lines_height(IUITextMeasure& measure, const LabelTrait& label, FontHandle font, Size::Mode width_mode,
                   std::optional<float> available, std::string_view text, int32_t n) {
    // A line count below 1 gives 0, which leaves just the padding in the bounds that
    // measure_element builds from it.
    if (n < 1) return 0.0f;
    const detail::TextRequest r = detail::make_text_request(label, text, font, width_mode, available, &measure);
    return text_block_height(measure.font_metrics(r.font), n, label.line_spacing);
}

}  // namespace

// Tries label, button and toggle in that order, and the first one that yields a size wins. An
// empty result means there was no text to measure here and lets the caller try an image; a label
// without a font returns 0x0 instead, which ends the search.
std::optional<glm::vec2> measure_element(UIContext& ctx, IUITextMeasure& measure, Element& e, glm::vec2 available) {
    const size_t i = ctx.index_of(e.id);
    if (i == kNoIndex) return std::nullopt;
    const std::optional<float> limit = width_limit(available);

    if (e.trait_bits & TraitBit<LabelTrait>::mask) {
        if (const LabelTrait* label = ctx.try_trait_at<LabelTrait>(i)) {
            const std::optional<FontHandle> font = resolve_style_font(label->style);
            if (!font) {
                warn_missing_font(e, label->text);
                return glm::vec2(0.0f);
            }
            if (e.trait_bits & TraitBit<TextInputTrait>::mask) {
                if (TextInputTrait* input = ctx.try_trait_at<TextInputTrait>(i)) {
                    // A masked input takes the room of the mask glyphs it draws.
                    std::string masked;
                    // The result is held by reference and masked is handed in as its storage, so
                    // masked has to stay in scope until the last use of flat.
                    const std::string& flat = display_text(*input, masked);
                    glm::vec2 size =
                        detail::measure_label(*label, e.width.mode, flat, measure, *font, limit.value_or(0.0f));
                    // The height is kept between min_lines and max_lines, both with padding added.
                    // If two lines take 40, five take 100 and the padding is 4, the bounds are 48
                    // and 108, so a measured 30 becomes 48 and 150 becomes 108. The upper bound is
                    // applied last and wins if the two cross.
                    if (input->auto_grow) {
                        const float pad2 = 2.0f * input->padding;
                        const float min_h = pad2 + lines_height(measure, *label, *font, e.width.mode, limit, flat,
                                                                input->min_lines);
                        const float max_h = pad2 + lines_height(measure, *label, *font, e.width.mode, limit, flat,
                                                                input->max_lines);
                        size.y = std::min(max_h, std::max(min_h, size.y));
                    }
                    return size;
                }
            }
            // Rich spans are not part of the label record yet; every label
            // measures as plain text.
            return detail::measure_label(*label, e.width.mode, label->text, measure, *font, limit.value_or(0.0f));
        }
    }
    if (e.trait_bits & TraitBit<ButtonTrait>::mask) {
        // A button with an empty label, or with no font for it, does not return here; control goes
        // on to the toggle check.
        if (const ButtonTrait* button = ctx.try_trait_at<ButtonTrait>(i); button && !button->label.empty()) {
            if (const std::optional<FontHandle> font = resolve_style_font(button->label_style)) {
                // Buttons measure on one line whatever their width kind.
                return detail::measure_styled_text(button->label_style, Size::Mode::Fit, button->label, measure, *font, 0.0f);
            }
            warn_missing_font(e, button->label);
        }
    }
    if (e.trait_bits & TraitBit<ToggleTrait>::mask) {
        if (const ToggleTrait* toggle = ctx.try_trait_at<ToggleTrait>(i)) {
            // The box is a square, and a label widens it by the gap plus the text. A box of 16
            // with a gap of 8 and text of 40x20 gives 64x20. Without a label or a font the box
            // alone is the size.
            const float s = toggle->box_size;
            if (toggle->label.empty()) return glm::vec2(s, s);
            const std::optional<FontHandle> font = resolve_style_font(toggle->label_style);
            if (!font) {
                warn_missing_font(e, toggle->label);
                return glm::vec2(s, s);
            }
            const glm::vec2 t =
                detail::measure_styled_text(toggle->label_style, Size::Mode::Fit, toggle->label, measure, *font, 0.0f);
            return glm::vec2(s + toggle->label_gap + t.x, std::max(t.y, s));
        }
    }
    return std::nullopt;
}

std::optional<glm::vec2> measure_image(const Element& e, const ImageConfig* image, glm::vec2 available) noexcept {
    // Sizes that are not positive are refused here, which also keeps the divisions by W and H
    // below valid.
    if (!image || image->natural_width <= 0 || image->natural_height <= 0) return std::nullopt;
    const float W = static_cast<float>(image->natural_width);
    const float H = static_cast<float>(image->natural_height);
    if (image->fit == ImageFit::Natural) return glm::vec2(W, H);
    if (image->fit != ImageFit::Constrained) return std::nullopt;
    // A negative or unbounded maximum counts as not set, but zero is a real bound and scales the
    // image down to nothing.
    auto is_set = [](float bound) { return bound >= 0.0f && bound < kUnboundedWidthLimit; };
    const bool has_w = is_set(e.max_width);
    const bool has_h = is_set(e.max_height);
    float r = 1.0f;
    if (has_w && has_h) {
        // With both bounds the image is fitted to the box and may grow: 100x50 within 200x200 gets
        // min(4, 2) = 2 and becomes 200x100. With a single bound the factor stops at 1, so the
        // same image stays 100x50.
        r = std::min(e.max_height / H, e.max_width / W);
    } else if (has_w) {
        r = std::min(1.0f, e.max_width / W);
    } else if (has_h) {
        r = std::min(1.0f, e.max_height / H);
    }
    // The offered width comes last and can just shrink the result. At r = 2 a 100 wide image wants
    // 200; a limit of 150 lowers r to 1.5, and the height follows.
    if (const std::optional<float> limit = width_limit(available); limit && r * W > *limit) r = *limit / W;
    return glm::vec2(W * r, H * r);
}

MeasureFunc make_measure_function(UIContext& context, IUITextMeasure& measure, text::TextLayoutEngine* engine) {
    // The engine is for shaped (rich and multiline) text, whose stores are not
    // part of the context yet.
    (void)engine;
    UIContext* ctx = &context;
    IUITextMeasure* m = &measure;
    // The callback keeps plain pointers, so the context and the measurer must outlive it. The
    // image component is looked up on each call that reaches it, not captured.
    return [ctx, m](Element& e, glm::vec2 available) -> std::optional<glm::vec2> {
        if (auto size = measure_element(*ctx, *m, e, available)) return size;
        return measure_image(e, find_component<ImageConfig>(*ctx, e.id), available);
    };
}

}  // namespace ui2::runtime
