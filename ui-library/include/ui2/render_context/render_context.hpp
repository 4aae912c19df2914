/*
 * Defines the drawing calls that UI code issues as virtual methods, and a base class that ties
 * them to a render backend. Where a method has a default, it falls back on a simpler call or on
 * nothing, so a context can ignore styled text or icons and still satisfy the interface. A shape
 * goes from a builder through build_path to a VectorPath, which draw_path then fills and strokes,
 * with path_cache serving the default path handling. RenderContextPrimitivesBase stays abstract,
 * because draw_text, draw_text_in_rect and layout_text are still pure there.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/icon_provider.hpp"
#include "ui2/render_context/path_cache.hpp"
#include "ui2/render_context/render_backend.hpp"
#include "ui2/render_context/text_fwd.hpp"
#include "ui2/render_context/types.hpp"
#include "ui2/render_context/vector_path.hpp"

namespace ui2 {

// Drawing interface above the backend: shapes, curves, text, icons,
// gradients and paths. It has no clipping or layers of its own.
class IUIRenderContext {
public:
    // Virtual so that a concrete context can be deleted through a pointer to this interface.
    virtual ~IUIRenderContext() = default;

    virtual void fill_rect(const Rect& rect, const glm::vec4& color, int z) = 0;
    // uv is (left u, top v, right u, bottom v).
    virtual void draw_textured_rect(TextureHandle texture, const Rect& rect, const glm::vec4& uv,
                                    const glm::vec4& color, int z) = 0;
    // The text is a view with a length and need not end in a zero byte, so an implementation must
    // respect text.size().
    virtual void draw_text(FontHandle font, int size, std::string_view text, const glm::vec2& position,
                           const glm::vec4& color, int z) = 0;
    // Not pure, so a context that does not override it inherits a shared value;
    // RenderContextPrimitivesBase is one of those.
    virtual float dpi_scale() const;
    virtual bool is_vector_target() const = 0;
    // Here and in the stroke calls, z comes before the float sizes. Since int and float convert to
    // each other silently, swapped arguments still compile: passing 2.5f and then 1 gives z 2 and
    // thickness 1.
    virtual void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                           float thickness) = 0;
    virtual void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) = 0;
    virtual void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                               float thickness) = 0;
    // The control point pulls the curve but in general does not lie on it. The halfway point is
    // (start + 2 * control + end) / 4, so (0,0), (10,20), (20,0) passes through (10,10), not
    // (10,20).
    virtual void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                                       const glm::vec4& color, int z, float thickness) = 0;
    virtual void fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                   const CornerRadii& radii) = 0;
    virtual void stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii,
                                     float thickness) = 0;
    // The curve runs from p0 to p3; c1 and c2 only shape it, with a halfway point of (p0 + 3 * c1
    // + 3 * c2 + p3) / 8.
    virtual void draw_cubic_bezier(const glm::vec2& p0, const glm::vec2& c1, const glm::vec2& c2,
                                   const glm::vec2& p3, const glm::vec4& color, int z, float thickness) = 0;
    // The default draw_path sends its fill triangles through here, so an override also changes how
    // paths are filled in contexts that keep that default.
    virtual void fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                               const glm::vec4& color, int z) = 0;
    // dash_length precedes thickness and both are floats, so the compiler cannot notice them being
    // swapped. stroke_dashed_rect uses the same order.
    virtual void draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                  float dash_length, float thickness) = 0;
    virtual void fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                              float radius_y) = 0;
    virtual void stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                float radius_y, float thickness) = 0;
    // The two alignments act on separate axes: End across with Start down puts the text in the top
    // right corner of rect. The default draw_styled_text ends up here.
    virtual void draw_text_in_rect(FontHandle font, int size, std::string_view text, const Rect& rect,
                                   TextAlign h_align, TextAlign v_align, const glm::vec4& color, int z) = 0;
    // Default: draw_text_in_rect, the family and spans ignored.
    virtual void draw_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                  std::string_view text, const text::RichTextSpan* spans,
                                  std::size_t span_count, const Rect& rect, TextAlign h_align,
                                  TextAlign v_align, const glm::vec4& color, int z);
    // Default: layout_text(font, size, text).
    virtual TextLayoutSummary layout_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                                 std::string_view text, const text::RichTextSpan* spans,
                                                 std::size_t span_count);
    // Takes text already split into lines, so the caller does the wrapping. line_box supplies the
    // spacing: with a line_advance of 20, the third line sits 40 below the first. The span only
    // borrows the strings, which must stay alive for the call.
    virtual void draw_text_block(FontHandle font, int size, std::span<const std::string> lines,
                                 const Rect& rect, const TextLineBox& line_box, TextAlign h_align,
                                 TextAlign v_align, const glm::vec4& color, int z) = 0;
    // FontFamily is only forward-declared by text_fwd.hpp, so a caller that reads the result must
    // include its full definition.
    virtual const text::FontFamily& resolve_font_role(uint8_t role) = 0;
    virtual void stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) = 0;
    virtual void stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                                    float thickness) = 0;
    // count is a number of points, not bytes, and no argument asks for the line to be closed.
    virtual void draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                               float thickness) = 0;
    // Default: path_cache.path(builder, tolerance).
    virtual const VectorPath& build_path(const VectorPathBuilder& builder, float tolerance);
    // Default: fill triangles through fill_triangle, then the stroke outline as a fill.
    virtual void draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                           int z);
    virtual void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) = 0;
    // start and end are normalised 0..1 in the rect.
    virtual void fill_linear_gradient_rect(const Rect& rect, const glm::vec4& start_color,
                                           const glm::vec4& end_color, int z, const CornerRadii& radii,
                                           const glm::vec2& start, const glm::vec2& end) = 0;
    // The base of both layout_styled_text by default and measure_text_layout, so one override
    // feeds all three.
    virtual TextLayoutSummary layout_text(FontHandle font, int size, std::string_view text) = 0;
    // Default: draws nothing.
    virtual void draw_icon(std::string_view name, const Rect& rect, const glm::vec4& color, int z);

    // The stroke outline of path under transform and style, from path_cache.
    const VectorPath& stroke_outline(const VectorPath& path, const PathTransform& transform,
                                     const PathStyle& style);

    // Lives and dies with the context, so references into it must not outlast the context. To keep
    // a path longer, copy the VectorPath: copies share one data block and cost little.
    VectorPathCache path_cache;
};

// Shape primitives of the raster contexts: every shape goes to a backend;
// text drawing and layout are left to subclasses.
class RenderContextPrimitivesBase : public IUIRenderContext {
public:
    // Stores its arguments without checking them. The backend is a reference and so is required,
    // while the other three are pointers and can be null. None is owned, so whatever is passed
    // must outlive the context.
    RenderContextPrimitivesBase(IUIRenderBackend& backend, text::TextRenderer* text_renderer,
                                IIconProvider* icon_provider, text::IFontResolver* font_resolver)
        : backend_(backend),
          text_renderer_(text_renderer),
          icon_provider_(icon_provider),
          font_resolver_(font_resolver) {}
    ~RenderContextPrimitivesBase() override = default;

    void fill_rect(const Rect& rect, const glm::vec4& color, int z) override;
    void draw_textured_rect(TextureHandle texture, const Rect& rect, const glm::vec4& uv, const glm::vec4& color,
                            int z) override;
    bool is_vector_target() const override;
    void draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                   float thickness) override;
    void fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) override;
    void stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                       float thickness) override;
    void draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control, const glm::vec2& end,
                               const glm::vec4& color, int z, float thickness) override;
    void fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii) override;
    void stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z, const CornerRadii& radii,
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
    // Implemented at this level although single-string drawing is left to subclasses.
    void draw_text_block(FontHandle font, int size, std::span<const std::string> lines, const Rect& rect,
                         const TextLineBox& line_box, TextAlign h_align, TextAlign v_align,
                         const glm::vec4& color, int z) override;
    const text::FontFamily& resolve_font_role(uint8_t role) override;
    void stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) override;
    void stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                            float thickness) override;
    void draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                       float thickness) override;
    // Replaces the path_cache default of the interface. IUIRenderBackend has build_path and
    // draw_path methods with the same parameters.
    const VectorPath& build_path(const VectorPathBuilder& builder, float tolerance) override;
    void draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                   int z) override;
    void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) override;
    // The backend's method of this name takes z and a single corner radius before the colours, so
    // arguments cannot be passed on in the same order. With a rect 200 wide, a start.x of 0.25
    // lies 50 from its left edge.
    void fill_linear_gradient_rect(const Rect& rect, const glm::vec4& start_color, const glm::vec4& end_color,
                                   int z, const CornerRadii& radii, const glm::vec2& start,
                                   const glm::vec2& end) override;
    void draw_icon(std::string_view name, const Rect& rect, const glm::vec4& color, int z) override;

    // layout_text(font, size, text).width; the rest of the layout is discarded.
    virtual float measure_text_layout(FontHandle font, int size, std::string_view text);

    // Yields a mutable backend even from a const context, because constness does not extend to the
    // object a reference member names. The pointer accessors below behave the same way.
    IUIRenderBackend& backend() const noexcept { return backend_; }
    text::TextRenderer* text_renderer() const noexcept { return text_renderer_; }
    IIconProvider* icon_provider() const noexcept { return icon_provider_; }
    text::IFontResolver* font_resolver() const noexcept { return font_resolver_; }

protected:
    // A reference member cannot be rebound, which also leaves the class without copy assignment.
    IUIRenderBackend& backend_;
    text::TextRenderer* text_renderer_;
    IIconProvider* icon_provider_;
    text::IFontResolver* font_resolver_;
};

// Prints, once per process, that no font resolver was wired to a renderer.
void warn_missing_font_resolver();

}  // namespace ui2
