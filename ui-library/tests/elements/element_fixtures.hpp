#pragma once

// Small trees and a fixed-width text measure for the element helper tests.

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui2/core/context.hpp"
#include "ui2/text/layout_engine.hpp"
#include "ui2/text/text_measure.hpp"

namespace ui2_elements_test {

// Every byte is half the pixel size wide; lines break at '\n' and, when a wrap
// width is given, after as many bytes as fit (at least one). Metrics scale
// with the size: ascent 0.8, descent 0.2, line height 1.0, cap height as set.
class FixedMeasure final : public ui2::IUITextMeasure {
public:
    float cap_factor = 0.7f;
    int measure_calls = 0;

    static float char_width(const ui2::text::SizedFont& f) { return static_cast<float>(f.quantised_px) * 0.5f; }

    std::pair<float, float> measure(const ui2::text::SizedFont& font, std::string_view text,
                                    ui2::text::TextWrap wrap) override {
        ++measure_calls;
        std::vector<ui2::text::MeasuredLine> lines;
        wrap_lines(font, text, wrap, lines);
        float w = 0.0f;
        for (const auto& l : lines) w = std::max(w, l.width);
        const float h = ui2::text_block_height(font_metrics(font), static_cast<int>(lines.size()), font.line_spacing);
        return {w, h};
    }
    ui2::text::FontMetrics font_metrics(const ui2::text::SizedFont& font) override {
        const float px = static_cast<float>(font.quantised_px);
        ui2::text::FontMetrics m;
        m.ascender = 0.8f * px;
        m.descender = 0.2f * px;
        m.line_height = px;
        m.cap_height = cap_factor * px;
        return m;
    }
    std::span<const ui2::text::MeasuredLine> wrap_lines(const ui2::text::SizedFont& font, std::string_view text,
                                                        ui2::text::TextWrap wrap,
                                                        std::vector<ui2::text::MeasuredLine>& out) override {
        out.clear();
        if (text.empty() || !font.font.valid()) return out;
        const float cw = char_width(font);
        const size_t per_line =
            wrap.width > 0.0f ? std::max<size_t>(1, static_cast<size_t>(std::floor(wrap.width / cw))) : text.size();
        size_t start = 0;
        while (start <= text.size()) {
            size_t br = text.find('\n', start);
            if (br == std::string_view::npos) br = text.size();
            size_t s = start;
            do {
                const size_t n = std::min(per_line, br - s);
                out.push_back({static_cast<int32_t>(s), static_cast<int32_t>(n), static_cast<float>(n) * cw, false});
                s += n;
            } while (s < br);
            start = br + 1;
        }
        return out;
    }
    ui2::text::CaretStops layout(const ui2::text::SizedFont&, std::string_view, ui2::text::TextWrap) override {
        return {};
    }
};

inline ui2::FontHandle test_font() { return ui2::FontHandle{1, 1}; }

// An element with a fixed computed box.
inline ui2::ElementId make_box(ui2::UIContext& ctx, const std::string& name, ui2::ElementId parent, glm::vec2 pos,
                               glm::vec2 size) {
    const ui2::ElementId id = ctx.create(name, parent);
    ui2::Element* e = ctx.find_element(id);
    e->computed_position = pos;
    e->computed_size = size;
    return id;
}

}  // namespace ui2_elements_test
