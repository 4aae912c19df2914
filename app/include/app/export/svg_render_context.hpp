#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/export/embedded_fonts.hpp"
#include "diagram/render/group_layers.hpp"
#include "diagram/render/text_carrier.hpp"
#include "ui2/render_context/render_context.hpp"
#include "ui2/text/rich_text.hpp"
#include "ui2/text/text_measure.hpp"

namespace app::export_utils {

// A stretch of one line covered by the same span, or by none.
struct StyledRun {
    std::size_t start = 0;  // byte offsets within the line
    std::size_t end = 0;
    const ui2::text::RichTextSpan* span = nullptr;
    ui2::FontHandle font;
    int size = 0;
    float width = 0;
};

// The face a span asks for: its own handle, else its face variant of the
// family when the family is valid, else the base.
ui2::FontHandle styled_run_font(ui2::FontHandle base, const ui2::text::FontFamily& family,
                                const ui2::text::RichTextSpan* span);

// base must be a valid handle; line_offset is the line's offset in the text
// the spans index.
std::vector<StyledRun> split_styled_runs(ui2::IUITextMeasure& measure, ui2::FontHandle base,
                                         const ui2::text::FontFamily& family, int size, std::size_t line_offset,
                                         std::string_view line, std::span<const ui2::text::RichTextSpan> spans);

// Turns every drawing call into the text of one SVG element with its z;
// write_svg_document orders them and writes a self-contained document.
class SvgRenderContext : public ui2::IUIRenderContext,
                         public diagram::render::OpacityLayerTarget,
                         public diagram::render::LinkRegion {
public:
    struct Element {
        int z = 0;
        std::string text;
        std::int64_t insertion_point = -1;  // where the document's id prefix goes
        std::int64_t child_layer = -1;      // index into child_layers for a group
    };

    // Shared by a document's root context and all its layers.
    struct Definitions {
        bool xlink = false;
        std::vector<std::string> symbols;
        std::set<std::string, std::less<>> icons;
        std::vector<Element> gradients;
        FontUsageMap font_usage;
    };

    struct FontFace {
        const ui2::text::FontSpec* spec = nullptr;
        ui2::text::FaceStyle style;
    };

    // icons_folder: where icon files are looked up by name.
    SvgRenderContext(ui2::IUITextMeasure& measure, ui2::text::IFontResolver& fonts,
                     std::span<const ui2::text::FontSpec> specs, std::string icons_folder);

    void fill_rect(const ui2::Rect& rect, const glm::vec4& color, int z) override;
    void draw_textured_rect(ui2::TextureHandle texture, const ui2::Rect& rect, const glm::vec4& uv,
                            const glm::vec4& color, int z) override;
    void draw_text(ui2::FontHandle font, int size, std::string_view text, const glm::vec2& position,
                   const glm::vec4& color, int z) override;
    bool is_vector_target() const override { return true; }
    void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                   float thickness) override;
    void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) override;
    void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                       float thickness) override;
    void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                               const glm::vec4& color, int z, float thickness) override;
    void fill_rounded_rect(const ui2::Rect& rect, const glm::vec4& color, int z,
                           const ui2::CornerRadii& radii) override;
    void stroke_rounded_rect(const ui2::Rect& rect, const glm::vec4& color, int z, const ui2::CornerRadii& radii,
                             float thickness) override;
    void draw_cubic_bezier(const glm::vec2& p0, const glm::vec2& c1, const glm::vec2& c2, const glm::vec2& p3,
                           const glm::vec4& color, int z, float thickness) override;
    void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec4& color,
                       int z) override;
    void draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                          float dash_length, float thickness) override;
    void fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                      float radius_y) override;
    void stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x, float radius_y,
                        float thickness) override;
    void draw_text_in_rect(ui2::FontHandle font, int size, std::string_view text, const ui2::Rect& rect,
                           ui2::TextAlign h_align, ui2::TextAlign v_align, const glm::vec4& color, int z) override;
    void draw_text_block(ui2::FontHandle font, int size, std::span<const std::string> lines, const ui2::Rect& rect,
                         const ui2::TextLineBox& line_box, ui2::TextAlign h_align, ui2::TextAlign v_align,
                         const glm::vec4& color, int z) override;
    // Split at line breaks only, never wrapped; without spans, as draw_text_in_rect.
    void draw_styled_text(ui2::FontHandle font, const ui2::text::FontFamily& family, int size, std::string_view text,
                          const ui2::text::RichTextSpan* spans, std::size_t span_count, const ui2::Rect& rect,
                          ui2::TextAlign h_align, ui2::TextAlign v_align, const glm::vec4& color, int z) override;
    const ui2::text::FontFamily& resolve_font_role(uint8_t role) override;
    void stroke_rect(const ui2::Rect& rect, const glm::vec4& color, int z, float thickness) override;
    void stroke_dashed_rect(const ui2::Rect& rect, const glm::vec4& color, int z, float dash_length,
                            float thickness) override;
    void draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                       float thickness) override;
    void draw_path(const ui2::VectorPath& path, const ui2::PathTransform& transform, const ui2::PathStyle& style,
                   int z) override;
    void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) override;
    void fill_linear_gradient_rect(const ui2::Rect& rect, const glm::vec4& start_color, const glm::vec4& end_color,
                                   int z, const ui2::CornerRadii& radii, const glm::vec2& start,
                                   const glm::vec2& end) override;
    ui2::TextLayoutSummary layout_text(ui2::FontHandle font, int size, std::string_view text) override;
    void draw_icon(std::string_view name, const ui2::Rect& rect, const glm::vec4& color, int z) override;

    void add_link(std::string_view url, const ui2::Rect& area, int z) override;

    // A group with the opacity in the parent (a context of this document,
    // this one when null or foreign); what is drawn into the returned context
    // becomes its content.
    ui2::IUIRenderContext* open_layer(ui2::IUIRenderContext* parent, std::int32_t z, float opacity) override;

    // reference: a data URI or a link.
    void add_image(std::string_view reference, const ui2::Rect& rect, int z);

    // Stable by z; at equal z, groups after plain elements. Recursive.
    void sort_elements();
    void write_elements(std::string& out, std::string_view id_prefix) const;

    FontFace font_face(ui2::FontHandle font);

    const std::vector<Element>& elements() const noexcept { return elements_; }
    const Definitions& definitions() const noexcept { return *definitions_; }

private:
    void add(int z, std::string text) { elements_.push_back({z, std::move(text), -1, -1}); }
    ui2::text::SizedFont text_style(ui2::FontHandle font, int size) const;
    std::string font_attributes(ui2::FontHandle font, int size);
    void note_text(ui2::FontHandle font, std::string_view text);
    void write_styled_line(ui2::FontHandle font, const ui2::text::FontFamily& family, int size, std::string_view line,
                           std::size_t line_offset, float x, float baseline,
                           std::span<const ui2::text::RichTextSpan> spans, std::string_view anchor,
                           const glm::vec4& color, int z);
    void draw_span_backgrounds(const std::vector<StyledRun>& runs, ui2::FontHandle font, int size,
                               std::string_view anchor, float x, float baseline, const glm::vec4& color, int z);
    void draw_text_decorations(const ui2::text::RichTextSpan& span, int size, const glm::vec4& color, int z,
                               float left, float width, float baseline);

    std::shared_ptr<Definitions> definitions_;
    std::vector<std::unique_ptr<SvgRenderContext>> child_layers_;
    std::vector<Element> elements_;
    ui2::IUITextMeasure& measure_;
    ui2::text::IFontResolver& fonts_;
    std::span<const ui2::text::FontSpec> specs_;
    std::string icons_folder_;
    ui2::FontHandle default_font_;
};

// The whole document, header to "</svg>\n"; sorts the contexts first.
std::string write_svg_document(SvgRenderContext& root, float width, float height);

}  // namespace app::export_utils
