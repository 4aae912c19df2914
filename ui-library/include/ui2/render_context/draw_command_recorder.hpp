/*
 * Captures the drawing done through a render context while it still reaches that context, so the
 * same picture can be drawn again later at another position. A caller wraps a target and a list in
 * a recorder and draws through it; the drawing calls become value structs, held in one variant
 * type and kept in the list. Replay then walks the list and issues the calls on a context of the
 * caller's choice, which need not be the one recorded from. Measuring, path building and font
 * lookups have no command type, since their results go straight back to the caller. The recorder
 * owns neither target nor list.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "ui2/render_context/render_context.hpp"

namespace ui2 {

// Recorded drawing calls; every argument is kept by value.
struct FillRectCmd {
    Rect rect;
    glm::vec4 color;
    int z;
};
struct DrawTexturedRectCmd {
    // Only the handle is kept, not the pixels, so the texture has to exist still when the list is
    // replayed.
    TextureHandle texture;
    Rect rect;
    glm::vec4 uv;
    glm::vec4 tint;
    int z;
};
struct DrawTextCmd {
    FontHandle font;
    int font_size;
    // An owned string, because draw_text receives a string_view whose characters may be gone by
    // the time of replay.
    std::string text;
    glm::vec2 position;
    glm::vec4 color;
    int z;
};
// The field order differs from the draw_line parameters, which put color and z before thickness.
// Code that fills this struct by position has to follow the order here; the same holds for the
// other commands with a thickness, radius or dash length.
struct DrawLineCmd {
    glm::vec2 from;
    glm::vec2 to;
    float thickness;
    glm::vec4 color;
    int z;
};
struct FillCircleCmd {
    glm::vec2 center;
    float radius;
    glm::vec4 color;
    int z;
};
struct StrokeCircleCmd {
    glm::vec2 center;
    float radius;
    float thickness;
    glm::vec4 color;
    int z;
};
struct QuadraticBezierCmd {
    glm::vec2 from;
    glm::vec2 control;
    glm::vec2 to;
    float thickness;
    glm::vec4 color;
    int z;
};
struct FillRoundedRectCmd {
    Rect rect;
    CornerRadii radii;
    glm::vec4 color;
    int z;
};
struct StrokeRoundedRectCmd {
    Rect rect;
    CornerRadii radii;
    float thickness;
    glm::vec4 color;
    int z;
};
struct CubicBezierCmd {
    glm::vec2 from;
    glm::vec2 control1;
    glm::vec2 control2;
    glm::vec2 to;
    float thickness;
    glm::vec4 color;
    int z;
};
struct FillTriangleCmd {
    glm::vec2 p0;
    glm::vec2 p1;
    glm::vec2 p2;
    glm::vec4 color;
    int z;
};
struct DashedLineCmd {
    glm::vec2 from;
    glm::vec2 to;
    float dash_length;
    float thickness;
    glm::vec4 color;
    int z;
};
struct FillEllipseCmd {
    // The centre is a position and moves with the replay offset; rx and ry are lengths and stay as
    // recorded.
    glm::vec2 center;
    float rx;
    float ry;
    glm::vec4 color;
    int z;
};
struct StrokeEllipseCmd {
    glm::vec2 center;
    float rx;
    float ry;
    float thickness;
    glm::vec4 color;
    int z;
};
struct TextInRectCmd {
    FontHandle font;
    int font_size;
    std::string text;
    Rect rect;
    TextAlign h_align;
    TextAlign v_align;
    glm::vec4 color;
    int z;
};
struct StyledTextCmd;  // defined with the recorder's source: holds rich text spans
struct TextBlockCmd {
    FontHandle font;
    int font_size;
    // Copies of the strings, as draw_text_block is handed only a span over lines that belong to
    // the caller.
    std::vector<std::string> lines;
    Rect rect;
    TextAlign h_align;
    TextAlign v_align;
    glm::vec4 color;
    int z;
    TextLineBox line_box;
};
struct StrokeRectCmd {
    Rect rect;
    float thickness;
    glm::vec4 color;
    int z;
};
struct StrokeDashedRectCmd {
    Rect rect;
    float dash_length;
    float thickness;
    glm::vec4 color;
    int z;
};
struct PolylineCmd {
    // The call passes a bare pointer and a count, so the points are copied to outlast the caller's
    // array.
    std::vector<glm::vec2> points;
    float thickness;
    glm::vec4 color;
    int z;
};
struct DrawPathCmd {
    // A full copy of the path. References handed out by VectorPathCache hold only until the next
    // call that may insert, so a kept reference could dangle before replay.
    VectorPath path;
    // Path points stay in their own space and only the offset in here has to move on replay. With
    // scale 2 and offset (10, 10), point (4, 2) lands at (18, 14); a replay offset of (5, 0) makes
    // that (23, 14). Moving the points instead would scale the shift too.
    PathTransform placement;
    PathStyle style;            // style.dashes views `dashes` below
    std::vector<float> dashes;  // owned copy of the dash lengths
    int z;

    // PathStyle only views its dash lengths, so they have to be copied into dashes and the view in
    // style pointed at that copy.
    DrawPathCmd(const VectorPath& p, const PathTransform& t, const PathStyle& s, int zz);
    // Copying and moving are written out because of the view in style. A memberwise copy would
    // leave style.dashes on the other command's vector, and it would dangle once that command is
    // destroyed.
    DrawPathCmd(const DrawPathCmd& other);
    // Keep this noexcept. A growing std::vector moves its elements only if that cannot throw;
    // otherwise it copies them, and one throwing alternative makes the move of the whole variant
    // count as throwing.
    DrawPathCmd(DrawPathCmd&& other) noexcept;
    DrawPathCmd& operator=(const DrawPathCmd& other);
    DrawPathCmd& operator=(DrawPathCmd&& other) noexcept;
    ~DrawPathCmd() = default;
};
struct FillPolygonCmd {
    std::vector<glm::vec2> points;
    glm::vec4 color;
    int z;
};
struct DrawIconCmd {
    // The icon is recorded by name, not as an image.
    std::string name;
    Rect rect;
    glm::vec4 tint;
    int z;
};
struct LinearGradientRectCmd {
    Rect rect;
    CornerRadii radii;
    glm::vec4 from_color;
    glm::vec4 to_color;
    // These are fractions of the rect, so the gradient follows when the rect moves. Adding a
    // replay offset of 10 to a start of 0 would put it ten rect widths away.
    glm::vec2 start;  // normalised in the rect; not moved on replay
    glm::vec2 end;
    int z;
};

// Styled text is kept behind a pointer so that this header needs only the
// forward declaration of the span type. Copies are deep.
struct StyledTextHolder {
    explicit StyledTextHolder(std::unique_ptr<StyledTextCmd> cmd);
    // unique_ptr cannot be copied, so without this constructor neither DrawCommand nor a whole
    // DrawCommandList could be.
    StyledTextHolder(const StyledTextHolder& other);
    StyledTextHolder(StyledTextHolder&& other) noexcept;
    StyledTextHolder& operator=(const StyledTextHolder& other);
    StyledTextHolder& operator=(StyledTextHolder&& other) noexcept;
    // Has to be defined where StyledTextCmd is complete, since unique_ptr needs the full type to
    // delete it. Defaulting it here would break compilation in files that see only the forward
    // declaration.
    ~StyledTextHolder();

    std::unique_ptr<StyledTextCmd> cmd;
};

using DrawCommand =
    std::variant<FillRectCmd, DrawTexturedRectCmd, DrawTextCmd, DrawLineCmd, FillCircleCmd, StrokeCircleCmd,
                 QuadraticBezierCmd, FillRoundedRectCmd, StrokeRoundedRectCmd, CubicBezierCmd, FillTriangleCmd,
                 DashedLineCmd, FillEllipseCmd, StrokeEllipseCmd, TextInRectCmd, StyledTextHolder, TextBlockCmd,
                 StrokeRectCmd, StrokeDashedRectCmd, PolylineCmd, DrawPathCmd, FillPolygonCmd, DrawIconCmd,
                 LinearGradientRectCmd>;

// Commands recorded by a DrawCommandRecorder, replayable onto any context.
struct DrawCommandList {
    // Kept in the order of recording, which replay preserves; z travels separately inside each
    // command.
    std::vector<DrawCommand> commands;
    std::vector<glm::vec2> scratch_points;

    // Draws every command in order, every absolute position moved by offset.
    void replay(IUIRenderContext& target, glm::vec2 offset);
};

// Forwards every call to a target context and records the drawing calls.
class DrawCommandRecorder final : public IUIRenderContext {
public:
    // Keeps the addresses of both arguments, so target and list must outlive the recorder.
    // Commands already in the list are left there; clear it first to start a fresh recording.
    DrawCommandRecorder(IUIRenderContext& target, DrawCommandList& list) : target_(&target), list_(&list) {}
    ~DrawCommandRecorder() override = default;

    void fill_rect(const Rect& rect, const glm::vec4& color, int z) override;
    void draw_textured_rect(TextureHandle texture, const Rect& rect, const glm::vec4& uv, const glm::vec4& color,
                            int z) override;
    void draw_text(FontHandle font, int size, std::string_view text, const glm::vec2& position,
                   const glm::vec4& color, int z) override;
    float dpi_scale() const override;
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
    void draw_text_in_rect(FontHandle font, int size, std::string_view text, const Rect& rect, TextAlign h_align,
                           TextAlign v_align, const glm::vec4& color, int z) override;
    // The spans arrive as a pointer and a count owned by the caller, so recording needs a deep
    // copy, held through StyledTextHolder.
    void draw_styled_text(FontHandle font, const text::FontFamily& family, int size, std::string_view text,
                          const text::RichTextSpan* spans, std::size_t span_count, const Rect& rect,
                          TextAlign h_align, TextAlign v_align, const glm::vec4& color, int z) override;
    TextLayoutSummary layout_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                         std::string_view text, const text::RichTextSpan* spans,
                                         std::size_t span_count) override;
    void draw_text_block(FontHandle font, int size, std::span<const std::string> lines, const Rect& rect,
                         const TextLineBox& line_box, TextAlign h_align, TextAlign v_align, const glm::vec4& color,
                         int z) override;
    const text::FontFamily& resolve_font_role(uint8_t role) override;
    void stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) override;
    void stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                            float thickness) override;
    void draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                       float thickness) override;
    // Building leaves no command behind; the path enters the list by value when draw_path is
    // called with it.
    const VectorPath& build_path(const VectorPathBuilder& builder, float tolerance) override;
    void draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                   int z) override;
    void fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) override;
    void fill_linear_gradient_rect(const Rect& rect, const glm::vec4& start_color, const glm::vec4& end_color,
                                   int z, const CornerRadii& radii, const glm::vec2& start,
                                   const glm::vec2& end) override;
    TextLayoutSummary layout_text(FontHandle font, int size, std::string_view text) override;
    void draw_icon(std::string_view name, const Rect& rect, const glm::vec4& color, int z) override;

private:
    // Neither pointer is owned, and the defaulted destructor leaves both objects alone.
    IUIRenderContext* target_;
    DrawCommandList* list_;
};

}  // namespace ui2
