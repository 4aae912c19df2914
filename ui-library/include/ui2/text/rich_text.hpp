#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec4.hpp>

#include "ui2/render_context/types.hpp"
#include "ui2/text/font_spec.hpp"
#include "ui2/text/layout_engine.hpp"

namespace ui2::text {

// The face a span or label asks for.
enum class FontStyle : uint8_t { Regular = 0, SemiBold = 1, Bold = 2, Italic = 3, BoldItalic = 4 };

// One styled byte range of a text; only font, font_style and size_px change
// shaping, the rest is applied when drawing.
struct RichTextSpan {
    int32_t start = 0;
    int32_t end = 0;  // a span with end <= start is ignored
    std::optional<glm::vec4> color;
    std::optional<FontHandle> font;  // wins over font_style
    std::optional<FontStyle> font_style;
    std::optional<int32_t> size_px;
    bool underline = false;
    bool strikethrough = false;
    bool wavy_underline = false;
    std::optional<glm::vec4> decoration_color;
    int32_t baseline_offset = 0;
    std::optional<glm::vec4> background;
    std::optional<float> background_height;

    RichTextSpan& with_underline(bool on = true) {
        underline = on;
        return *this;
    }
    RichTextSpan& with_strikethrough(bool on = true) {
        strikethrough = on;
        return *this;
    }
};

// The family slot for a face style, falling back as far as regular; the
// null handle when the family has no regular face.
FontHandle family_face(const FontFamily& family, FontStyle style);

// Lays out text whose spans pick their own fonts and sizes, with newlines
// and, when the base style has a max_width, word wrapping.
TextLayout layout_rich_text(TextLayoutEngine& engine, const LayoutStyle& base, const FontFamily& family,
                            std::string_view text, const RichTextSpan* spans, std::size_t span_count);

}  // namespace ui2::text
