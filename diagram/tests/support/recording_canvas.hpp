/*
 * Serves tests as a drawing target: a painter draws into the canvas, and the test then reads back
 * the lists it filled. A recording override appends to its own list or lists in call order, so
 * order is kept within one kind of call but not between kinds, such as a line against a text.
 * Nothing here empties the lists, so a test that paints twice on one canvas sees the entries of
 * both runs. The two font families are fixed values that a test can compare with the fonts found
 * in recorded spans.
 */
#pragma once

// A render context that records what label and sprite painting draws.

#include "diagram/render/text_carrier.hpp"
#include "ui2/render_context/render_context.hpp"

#include <string>
#include <utility>
#include <vector>

namespace diagram_test {

using diagram::render::LinkRegion;

// Records the calls the painters make; everything else is a no-op.
class Canvas : public ui2::IUIRenderContext, public LinkRegion {
public:
    // Owns copies of the string and the spans, so an entry stays readable after the painter's own
    // buffers are gone. Font, alignment and colour are not kept.
    struct Text {
        std::string text;
        int size;
        ui2::Rect rect;
        std::vector<ui2::text::RichTextSpan> spans;
    };
    // Filled by draw_styled_text alone. Text drawn through draw_text, draw_text_in_rect or
    // draw_text_block leaves no entry, so an empty list does not prove that nothing was written.
    std::vector<Text> texts;
    std::vector<std::pair<glm::vec2, glm::vec2>> lines;
    // Takes the first float of draw_dashed_line. The end points are not kept, and a dashed line
    // does not show up in lines.
    std::vector<float> dashes;
    std::vector<ui2::Rect> rects;
    // Runs parallel to rects: entry i of both lists comes from the same fill_rect call, so the two
    // must grow together.
    std::vector<glm::vec4> fill_colors;
    std::vector<float> circles;
    std::vector<std::pair<std::string, glm::vec4>> icons;
    std::vector<std::pair<std::string, ui2::Rect>> links;
    // All five handles differ from each other and from the first two of mono_family, so a handle
    // tells which family and slot it came from. The last three mono slots are value-initialised
    // and cannot be told apart.
    ui2::text::FontFamily ui_family{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    ui2::text::FontFamily mono_family{{11, 1}, {12, 1}, {}, {}, {}};

    void fill_rect(const ui2::Rect& rect, const glm::vec4& color, int) override {
        rects.push_back(rect);
        fill_colors.push_back(color);
    }
    void draw_textured_rect(ui2::TextureHandle, const ui2::Rect&, const glm::vec4&, const glm::vec4&, int) override {}
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {}
    bool is_vector_target() const override { return false; }
    void draw_line(const glm::vec2& a, const glm::vec2& b, const glm::vec4&, int, float) override { lines.push_back({a, b}); }
    void fill_circle(const glm::vec2&, const glm::vec4&, int, float radius) override { circles.push_back(radius); }
    void stroke_circle(const glm::vec2&, const glm::vec4&, int, float, float) override {}
    void draw_quadratic_bezier(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&, int, float) override {}
    void fill_rounded_rect(const ui2::Rect&, const glm::vec4&, int, const ui2::CornerRadii&) override {}
    void stroke_rounded_rect(const ui2::Rect&, const glm::vec4&, int, const ui2::CornerRadii&, float) override {}
    void draw_cubic_bezier(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&, int,
                           float) override {}
    void fill_triangle(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&, int) override {}
    void draw_dashed_line(const glm::vec2&, const glm::vec2&, const glm::vec4&, int, float dash, float) override {
        dashes.push_back(dash);
    }
    void fill_ellipse(const glm::vec2&, const glm::vec4&, int, float, float) override {}
    void stroke_ellipse(const glm::vec2&, const glm::vec4&, int, float, float, float) override {}
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const ui2::Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {}
    void draw_styled_text(ui2::FontHandle, const ui2::text::FontFamily&, int size, std::string_view text,
                          const ui2::text::RichTextSpan* spans, std::size_t count, const ui2::Rect& rect, ui2::TextAlign,
                          ui2::TextAlign, const glm::vec4&, int) override {
        // The spans are copied from a pointer and a count, so the caller must supply at least
        // count elements; a count of 0 gives an empty list.
        texts.push_back({std::string(text), size, rect, std::vector<ui2::text::RichTextSpan>(spans, spans + count)});
    }
    void draw_text_block(ui2::FontHandle, int, std::span<const std::string>, const ui2::Rect&, const ui2::TextLineBox&,
                         ui2::TextAlign, ui2::TextAlign, const glm::vec4&, int) override {}
    // Role 1 selects the mono family and any other number, 0 or 2 for instance, the UI family. The
    // reference points into the canvas, so it must not outlive it.
    const ui2::text::FontFamily& resolve_font_role(uint8_t role) override { return role == 1 ? mono_family : ui_family; }
    void stroke_rect(const ui2::Rect&, const glm::vec4&, int, float) override {}
    void stroke_dashed_rect(const ui2::Rect&, const glm::vec4&, int, float, float) override {}
    void draw_polyline(const glm::vec2*, std::size_t, const glm::vec4&, int, float) override {}
    void fill_polygon(const glm::vec2*, std::size_t, const glm::vec4&, int) override {}
    void fill_linear_gradient_rect(const ui2::Rect&, const glm::vec4&, const glm::vec4&, int, const ui2::CornerRadii&,
                                   const glm::vec2&, const glm::vec2&) override {}
    // The same value-initialised summary comes back for every text, so sizes a painter takes from
    // it do not depend on the string.
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view) override { return {}; }
    void draw_icon(std::string_view name, const ui2::Rect&, const glm::vec4& color, int) override {
        icons.push_back({std::string(name), color});
    }
    void add_link(std::string_view url, const ui2::Rect& area, int) override { links.push_back({std::string(url), area}); }
};

}  // namespace diagram_test
