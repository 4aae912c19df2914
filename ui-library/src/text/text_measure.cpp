/*
 * Measures, wraps and lays out text for a sized font by turning the font and wrap settings into a
 * layout style for the layout engine. A sized font holds the size asked for and its quantised
 * form; hashing, styles and metrics read the quantised one. Measuring, wrapping and caret layout
 * return an empty result for an unusable font before the engine is reached.
 */
#include "ui2/text/text_measure.hpp"

#include <functional>

#include "ui2/text/layout_engine.hpp"

namespace ui2::text {

SizedFont make_sized_font(FontHandle font, int32_t size_px, float line_spacing) {
    return SizedFont{font, size_px, quantize_pixel_size(size_px), line_spacing};
}

// Goes through make_sized_font so that quantised_px follows the new size; the other two copies
// leave both sizes as they are.
SizedFont SizedFont::with_size(int32_t size) const { return make_sized_font(font, size, line_spacing); }

SizedFont SizedFont::with_font(FontHandle other) const {
    SizedFont copy = *this;
    copy.font = other;
    return copy;
}

SizedFont SizedFont::with_line_spacing(float spacing) const {
    SizedFont copy = *this;
    copy.line_spacing = spacing;
    return copy;
}

// The handle's generation and size_px are left out, so fonts that differ only there share a hash
// value.
std::size_t SizedFontHash::operator()(const SizedFont& f) const noexcept {
    constexpr uint64_t kGolden = 0x9e3779b9u;
    uint64_t seed = static_cast<uint64_t>(f.font.index) + kGolden;
    seed ^= static_cast<uint64_t>(static_cast<int64_t>(f.quantised_px)) + kGolden + (seed << 6) + (seed >> 2);
    const uint64_t h = f.line_spacing == 0.0f ? 0 : static_cast<uint64_t>(std::hash<float>{}(f.line_spacing));
    seed ^= h + kGolden + (seed << 6) + (seed >> 2);
    return static_cast<std::size_t>(seed);
}

namespace {

class EmptyFontResolver final : public IFontResolver {
public:
    const FontFamily& resolve(FontRole) override { return empty_font_family(); }
};

LayoutStyle build_style(const SizedFont& font, TextWrap wrap) {
    LayoutStyle s;
    s.family = font.font;
    s.size_px = quantize_pixel_size(font.quantised_px);
    s.line_spacing = font.line_spacing;
    s.max_width = wrap.width;
    s.tab_width = 0.0f;
    // The two flags are opposites: keeping words whole means no breaks inside them.
    s.break_words = wrap.keep_words ? 0 : 1;
    return s;
}

}  // namespace

const FontFamily& empty_font_family() {
    static const FontFamily family{};
    return family;
}

IFontResolver& empty_font_resolver() {
    static EmptyFontResolver resolver;
    return resolver;
}

bool EngineTextMeasure::has_font(const SizedFont& font) const {
    return font.font.generation != 0 && fonts_->is_valid(font.font);
}

std::pair<float, float> EngineTextMeasure::measure(const SizedFont& font, std::string_view text, TextWrap wrap) {
    if (!has_font(font) || text.empty()) return {0.0f, 0.0f};
    return engine_->measure(text, build_style(font, wrap));
}

FontMetrics EngineTextMeasure::font_metrics(const SizedFont& font) {
    return fonts_->sized_face(font.font, font.quantised_px);
}

// The result is a view of out, valid only until the caller changes or destroys that vector.
std::span<const MeasuredLine> EngineTextMeasure::wrap_lines(const SizedFont& font, std::string_view text,
                                                            TextWrap wrap, std::vector<MeasuredLine>& out) {
    out.clear();
    if (!has_font(font) || text.empty()) return out;
    const TextLayout layout = engine_->layout_lines(text, build_style(font, wrap));
    out.reserve(layout.lines.size());
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        // The widths may be fewer than the lines; a line without one gets 0.
        const float width = i < layout.line_widths.size() ? layout.line_widths[i] : 0.0f;
        out.push_back(MeasuredLine{layout.lines[i].start, layout.lines[i].length, width, false});
    }
    return out;
}

// Unlike measure, empty text still goes through the engine, so its caret stops come from a real
// layout.
CaretStops EngineTextMeasure::layout(const SizedFont& font, std::string_view text, TextWrap wrap) {
    if (!has_font(font)) return {};
    return build_caret_stops(engine_->layout(text, build_style(font, wrap)));
}

}  // namespace ui2::text
