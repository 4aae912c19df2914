/*
 * Draws through to a target context while keeping a list of the same calls, so that the picture
 * can be drawn again later, shifted if needed, without running the code that produced it. Each
 * drawing method forwards to the target first and then appends a command that owns copies of its
 * text, points and spans. Measuring and lookup methods only forward. DrawCommandList::replay walks
 * the list in recorded order and turns each command back into the matching call.
 */
#include "ui2/render_context/draw_command_recorder.hpp"

#include <type_traits>
#include <utility>

#include "ui2/text/font_spec.hpp"
#include "ui2/text/rich_text.hpp"

namespace ui2 {

// Held by pointer inside StyledTextHolder, so the command list stores a small handle instead of
// this large record. The holder's special members are defined below this struct because copying
// and destroying the record need its complete type.
struct StyledTextCmd {
    FontHandle font;
    text::FontFamily fonts;
    int font_size;
    std::string text;
    std::vector<text::RichTextSpan> spans;
    Rect rect;
    TextAlign h_align;
    TextAlign v_align;
    glm::vec4 color;
    int z;
};

StyledTextHolder::StyledTextHolder(std::unique_ptr<StyledTextCmd> c) : cmd(std::move(c)) {}
// Copies the record itself, so two command lists never share one. An empty holder copies to an
// empty holder.
StyledTextHolder::StyledTextHolder(const StyledTextHolder& other)
    : cmd(other.cmd ? std::make_unique<StyledTextCmd>(*other.cmd) : nullptr) {}
// The source is left empty. replay dereferences the pointer without a test, so a moved-from holder
// must not remain in a list that will be replayed.
StyledTextHolder::StyledTextHolder(StyledTextHolder&& other) noexcept = default;
StyledTextHolder& StyledTextHolder::operator=(const StyledTextHolder& other) {
    if (this != &other) cmd = other.cmd ? std::make_unique<StyledTextCmd>(*other.cmd) : nullptr;
    return *this;
}
StyledTextHolder& StyledTextHolder::operator=(StyledTextHolder&& other) noexcept = default;
StyledTextHolder::~StyledTextHolder() = default;

// The style's dash view always points at the command's own copy.
DrawPathCmd::DrawPathCmd(const VectorPath& p, const PathTransform& t, const PathStyle& s, int zz)
    : path(p), placement(t), style(s), dashes(s.dashes.begin(), s.dashes.end()), z(zz) {
    // The style was copied with a view into the caller's dash array, which may be gone by the time
    // of replay. Pointing it at the member vector ties its lifetime to the command.
    style.dashes = dashes;
}
DrawPathCmd::DrawPathCmd(const DrawPathCmd& o)
    : path(o.path), placement(o.placement), style(o.style), dashes(o.dashes), z(o.z) {
    // The copied view still refers to the other command's vector and would dangle once that
    // command is destroyed.
    style.dashes = dashes;
}
// Being noexcept matters when commands sit in a growing standard container, which prefers copying
// elements whose move could throw.
DrawPathCmd::DrawPathCmd(DrawPathCmd&& o) noexcept
    : path(std::move(o.path)), placement(o.placement), style(o.style), dashes(std::move(o.dashes)), z(o.z) {
    // Set again after the move so that the view follows this object's vector and does not depend
    // on the state of the source.
    style.dashes = dashes;
}
DrawPathCmd& DrawPathCmd::operator=(const DrawPathCmd& o) {
    if (this != &o) {
        path = o.path;
        placement = o.placement;
        style = o.style;
        dashes = o.dashes;
        z = o.z;
        // Must come after dashes is assigned, because that assignment can reallocate the vector
        // and leave an earlier view pointing at freed memory.
        style.dashes = dashes;
    }
    return *this;
}
DrawPathCmd& DrawPathCmd::operator=(DrawPathCmd&& o) noexcept {
    if (this != &o) {
        path = std::move(o.path);
        placement = o.placement;
        style = o.style;
        dashes = std::move(o.dashes);
        z = o.z;
        // As in the copy, the view is renewed last, once the vector has its final buffer.
        style.dashes = dashes;
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Recording

void DrawCommandRecorder::fill_rect(const Rect& rect, const glm::vec4& color, int z) {
    // The target is called before anything is recorded, here and in the other drawing methods, so
    // a call that throws leaves no command behind.
    target_->fill_rect(rect, color, z);
    // Commands are filled by position, and their field order often differs from the parameter
    // order. When a field is added or moved, check each initialiser, since two neighbouring floats
    // can be swapped without a compile error.
    list_->commands.emplace_back(FillRectCmd{rect, color, z});
}

void DrawCommandRecorder::draw_textured_rect(TextureHandle texture, const Rect& rect, const glm::vec4& uv,
                                             const glm::vec4& color, int z) {
    target_->draw_textured_rect(texture, rect, uv, color, z);
    list_->commands.emplace_back(DrawTexturedRectCmd{texture, rect, uv, color, z});
}

void DrawCommandRecorder::draw_text(FontHandle font, int size, std::string_view text, const glm::vec2& position,
                                    const glm::vec4& color, int z) {
    target_->draw_text(font, size, text, position, color, z);
    // The text arrives as a view, so the command takes its own string; the caller's buffer need
    // not survive until replay.
    list_->commands.emplace_back(DrawTextCmd{font, size, std::string(text), position, color, z});
}

// Queries are answered by the target and leave no command. Code that chooses its drawing by scale
// or target kind has that choice baked into the recording.
float DrawCommandRecorder::dpi_scale() const { return target_->dpi_scale(); }
bool DrawCommandRecorder::is_vector_target() const { return target_->is_vector_target(); }

void DrawCommandRecorder::draw_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color, int z,
                                    float thickness) {
    target_->draw_line(from, to, color, z, thickness);
    // Thickness comes before colour in the command but last in the call.
    list_->commands.emplace_back(DrawLineCmd{from, to, thickness, color, z});
}

void DrawCommandRecorder::fill_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius) {
    target_->fill_circle(centre, color, z, radius);
    list_->commands.emplace_back(FillCircleCmd{centre, radius, color, z});
}

void DrawCommandRecorder::stroke_circle(const glm::vec2& centre, const glm::vec4& color, int z, float radius,
                                        float thickness) {
    target_->stroke_circle(centre, color, z, radius, thickness);
    list_->commands.emplace_back(StrokeCircleCmd{centre, radius, thickness, color, z});
}

void DrawCommandRecorder::draw_quadratic_bezier(const glm::vec2& start, const glm::vec2& control,
                                                const glm::vec2& end, const glm::vec4& color, int z,
                                                float thickness) {
    target_->draw_quadratic_bezier(start, control, end, color, z, thickness);
    list_->commands.emplace_back(QuadraticBezierCmd{start, control, end, thickness, color, z});
}

void DrawCommandRecorder::fill_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                            const CornerRadii& radii) {
    target_->fill_rounded_rect(rect, color, z, radii);
    list_->commands.emplace_back(FillRoundedRectCmd{rect, radii, color, z});
}

void DrawCommandRecorder::stroke_rounded_rect(const Rect& rect, const glm::vec4& color, int z,
                                              const CornerRadii& radii, float thickness) {
    target_->stroke_rounded_rect(rect, color, z, radii, thickness);
    list_->commands.emplace_back(StrokeRoundedRectCmd{rect, radii, thickness, color, z});
}

void DrawCommandRecorder::draw_cubic_bezier(const glm::vec2& p0, const glm::vec2& c1, const glm::vec2& c2,
                                            const glm::vec2& p3, const glm::vec4& color, int z, float thickness) {
    target_->draw_cubic_bezier(p0, c1, c2, p3, color, z, thickness);
    list_->commands.emplace_back(CubicBezierCmd{p0, c1, c2, p3, thickness, color, z});
}

void DrawCommandRecorder::fill_triangle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c,
                                        const glm::vec4& color, int z) {
    target_->fill_triangle(a, b, c, color, z);
    list_->commands.emplace_back(FillTriangleCmd{a, b, c, color, z});
}

void DrawCommandRecorder::draw_dashed_line(const glm::vec2& from, const glm::vec2& to, const glm::vec4& color,
                                           int z, float dash_length, float thickness) {
    target_->draw_dashed_line(from, to, color, z, dash_length, thickness);
    // Dash length precedes thickness in both the call and the command; both are floats, so only
    // the order keeps them apart.
    list_->commands.emplace_back(DashedLineCmd{from, to, dash_length, thickness, color, z});
}

void DrawCommandRecorder::fill_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                       float radius_y) {
    target_->fill_ellipse(centre, color, z, radius_x, radius_y);
    list_->commands.emplace_back(FillEllipseCmd{centre, radius_x, radius_y, color, z});
}

void DrawCommandRecorder::stroke_ellipse(const glm::vec2& centre, const glm::vec4& color, int z, float radius_x,
                                         float radius_y, float thickness) {
    target_->stroke_ellipse(centre, color, z, radius_x, radius_y, thickness);
    // Three floats in a row: horizontal radius, vertical radius, then thickness.
    list_->commands.emplace_back(StrokeEllipseCmd{centre, radius_x, radius_y, thickness, color, z});
}

void DrawCommandRecorder::draw_text_in_rect(FontHandle font, int size, std::string_view text, const Rect& rect,
                                            TextAlign h_align, TextAlign v_align, const glm::vec4& color, int z) {
    target_->draw_text_in_rect(font, size, text, rect, h_align, v_align, color, z);
    list_->commands.emplace_back(TextInRectCmd{font, size, std::string(text), rect, h_align, v_align, color, z});
}

void DrawCommandRecorder::draw_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                           std::string_view text, const text::RichTextSpan* spans,
                                           std::size_t span_count, const Rect& rect, TextAlign h_align,
                                           TextAlign v_align, const glm::vec4& color, int z) {
    target_->draw_styled_text(font, family, size, text, spans, span_count, rect, h_align, v_align, color, z);
    // The family, text and spans are all copied into a heap record. The span pointer is used only
    // when the count is above zero, so a null pointer with a count of zero is accepted on the
    // recording side.
    list_->commands.emplace_back(StyledTextHolder(std::make_unique<StyledTextCmd>(
        StyledTextCmd{font, family, size, std::string(text),
                      span_count > 0 ? std::vector<text::RichTextSpan>(spans, spans + span_count)
                                     : std::vector<text::RichTextSpan>{},
                      rect, h_align, v_align, color, z})));
}

// Produces measurements rather than output, so nothing is recorded. Positions computed from the
// result reach the list through the later drawing calls.
TextLayoutSummary DrawCommandRecorder::layout_styled_text(FontHandle font, const text::FontFamily& family, int size,
                                                          std::string_view text, const text::RichTextSpan* spans,
                                                          std::size_t span_count) {
    return target_->layout_styled_text(font, family, size, text, spans, span_count);
}

void DrawCommandRecorder::draw_text_block(FontHandle font, int size, std::span<const std::string> lines,
                                          const Rect& rect, const TextLineBox& line_box, TextAlign h_align,
                                          TextAlign v_align, const glm::vec4& color, int z) {
    target_->draw_text_block(font, size, lines, rect, line_box, h_align, v_align, color, z);
    // Copies each line into an owned vector, since the span only refers to the caller's strings.
    // line_box is the last field of the command although it sits in the middle of the call.
    list_->commands.emplace_back(TextBlockCmd{font, size, std::vector<std::string>(lines.begin(), lines.end()),
                                              rect, h_align, v_align, color, z, line_box});
}

// The reference comes straight from the target, so how long it stays valid is the target's matter.
const text::FontFamily& DrawCommandRecorder::resolve_font_role(uint8_t role) {
    return target_->resolve_font_role(role);
}

void DrawCommandRecorder::stroke_rect(const Rect& rect, const glm::vec4& color, int z, float thickness) {
    target_->stroke_rect(rect, color, z, thickness);
    list_->commands.emplace_back(StrokeRectCmd{rect, thickness, color, z});
}

void DrawCommandRecorder::stroke_dashed_rect(const Rect& rect, const glm::vec4& color, int z, float dash_length,
                                             float thickness) {
    target_->stroke_dashed_rect(rect, color, z, dash_length, thickness);
    list_->commands.emplace_back(StrokeDashedRectCmd{rect, dash_length, thickness, color, z});
}

void DrawCommandRecorder::draw_polyline(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z,
                                        float thickness) {
    target_->draw_polyline(points, count, color, z, thickness);
    // Copies the points, and with a count of zero stores an empty list without touching the
    // pointer.
    list_->commands.emplace_back(
        PolylineCmd{count > 0 ? std::vector<glm::vec2>(points, points + count) : std::vector<glm::vec2>{},
                    thickness, color, z});
}

// Building is left to the target and not recorded. The path that comes out enters the list only
// when draw_path is called with it.
const VectorPath& DrawCommandRecorder::build_path(const VectorPathBuilder& builder, float tolerance) {
    return target_->build_path(builder, tolerance);
}

void DrawCommandRecorder::draw_path(const VectorPath& path, const PathTransform& transform, const PathStyle& style,
                                    int z) {
    target_->draw_path(path, transform, style, z);
    // DrawPathCmd copies both the path and its dashes, so the recording does not depend on the
    // reference returned by build_path.
    list_->commands.emplace_back(DrawPathCmd(path, transform, style, z));
}

void DrawCommandRecorder::fill_polygon(const glm::vec2* points, std::size_t count, const glm::vec4& color, int z) {
    target_->fill_polygon(points, count, color, z);
    list_->commands.emplace_back(FillPolygonCmd{
        count > 0 ? std::vector<glm::vec2>(points, points + count) : std::vector<glm::vec2>{}, color, z});
}

void DrawCommandRecorder::fill_linear_gradient_rect(const Rect& rect, const glm::vec4& start_color,
                                                    const glm::vec4& end_color, int z, const CornerRadii& radii,
                                                    const glm::vec2& start, const glm::vec2& end) {
    target_->fill_linear_gradient_rect(rect, start_color, end_color, z, radii, start, end);
    // The command groups the geometry first: rectangle, radii, the two colours, then the start and
    // end points, with z last.
    list_->commands.emplace_back(LinearGradientRectCmd{rect, radii, start_color, end_color, start, end, z});
}

TextLayoutSummary DrawCommandRecorder::layout_text(FontHandle font, int size, std::string_view text) {
    return target_->layout_text(font, size, text);
}

void DrawCommandRecorder::draw_icon(std::string_view name, const Rect& rect, const glm::vec4& color, int z) {
    target_->draw_icon(name, rect, color, z);
    // The icon is stored by name, so replay passes the name on and the receiving context looks it
    // up again.
    list_->commands.emplace_back(DrawIconCmd{std::string(name), rect, color, z});
}

// ---------------------------------------------------------------------------
// Replay

namespace {

// Shifts the position and keeps the size, so a rectangle at 10, 20 moved by 5, 0 lands at 15, 20
// with its width and height unchanged.
Rect moved(const Rect& r, glm::vec2 d) { return Rect{r.x + d.x, r.y + d.y, r.width, r.height}; }

}  // namespace

// Repeats the recorded calls on the given context, adding d to positions and leaving z, sizes and
// colours alone. The list is not consumed, so it can be replayed again with another offset. The
// context must not be a recorder that appends to this same list, because the loop would be walking
// commands while they grow.
void DrawCommandList::replay(IUIRenderContext& t, glm::vec2 d) {
    const bool still = d.x == 0.0f && d.y == 0.0f;
    // Returns the points to draw. Without an offset that is the command's own storage; otherwise
    // the shifted points go into scratch_points, which is reused to avoid an allocation per
    // command. The pointer is good only until the next shifted list overwrites the buffer, and
    // because the buffer is a member, two replays of one list must not run at once.
    const auto points_of = [&](const std::vector<glm::vec2>& pts) -> const glm::vec2* {
        if (still) return pts.data();
        scratch_points.clear();
        if (scratch_points.capacity() < pts.size()) scratch_points.reserve(pts.size());
        for (glm::vec2 p : pts) scratch_points.push_back(p + d);
        return scratch_points.data();
    };
    for (const DrawCommand& command : commands) {
        // Dispatches on the stored command type. There is no final else, so a new command type
        // without a branch here compiles and is silently skipped on replay; add the branch
        // together with the recording method.
        std::visit(
            [&](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                // The constexpr test discards branches for other types, which is what lets each
                // one name fields that exist only in its own command.
                if constexpr (std::is_same_v<T, FillRectCmd>) {
                    t.fill_rect(moved(c.rect, d), c.color, c.z);
                } else if constexpr (std::is_same_v<T, DrawTexturedRectCmd>) {
                    t.draw_textured_rect(c.texture, moved(c.rect, d), c.uv, c.tint, c.z);
                } else if constexpr (std::is_same_v<T, DrawTextCmd>) {
                    t.draw_text(c.font, c.font_size, c.text, c.position + d, c.color, c.z);
                } else if constexpr (std::is_same_v<T, DrawLineCmd>) {
                    t.draw_line(c.from + d, c.to + d, c.color, c.z, c.thickness);
                } else if constexpr (std::is_same_v<T, FillCircleCmd>) {
                    t.fill_circle(c.center + d, c.color, c.z, c.radius);
                } else if constexpr (std::is_same_v<T, StrokeCircleCmd>) {
                    t.stroke_circle(c.center + d, c.color, c.z, c.radius, c.thickness);
                } else if constexpr (std::is_same_v<T, QuadraticBezierCmd>) {
                    t.draw_quadratic_bezier(c.from + d, c.control + d, c.to + d, c.color, c.z, c.thickness);
                } else if constexpr (std::is_same_v<T, FillRoundedRectCmd>) {
                    t.fill_rounded_rect(moved(c.rect, d), c.color, c.z, c.radii);
                } else if constexpr (std::is_same_v<T, StrokeRoundedRectCmd>) {
                    t.stroke_rounded_rect(moved(c.rect, d), c.color, c.z, c.radii, c.thickness);
                } else if constexpr (std::is_same_v<T, CubicBezierCmd>) {
                    t.draw_cubic_bezier(c.from + d, c.control1 + d, c.control2 + d, c.to + d, c.color, c.z,
                                        c.thickness);
                } else if constexpr (std::is_same_v<T, FillTriangleCmd>) {
                    t.fill_triangle(c.p0 + d, c.p1 + d, c.p2 + d, c.color, c.z);
                } else if constexpr (std::is_same_v<T, DashedLineCmd>) {
                    t.draw_dashed_line(c.from + d, c.to + d, c.color, c.z, c.dash_length, c.thickness);
                } else if constexpr (std::is_same_v<T, FillEllipseCmd>) {
                    t.fill_ellipse(c.center + d, c.color, c.z, c.rx, c.ry);
                } else if constexpr (std::is_same_v<T, StrokeEllipseCmd>) {
                    t.stroke_ellipse(c.center + d, c.color, c.z, c.rx, c.ry, c.thickness);
                } else if constexpr (std::is_same_v<T, TextInRectCmd>) {
                    t.draw_text_in_rect(c.font, c.font_size, c.text, moved(c.rect, d), c.h_align, c.v_align,
                                        c.color, c.z);
                } else if constexpr (std::is_same_v<T, StyledTextHolder>) {
                    // Relies on the holder being filled, which draw_styled_text ensures when it
                    // records.
                    const StyledTextCmd& s = *c.cmd;
                    t.draw_styled_text(s.font, s.fonts, s.font_size, s.text, s.spans.data(), s.spans.size(), moved(s.rect, d),
                                       s.h_align, s.v_align, s.color, s.z);
                } else if constexpr (std::is_same_v<T, TextBlockCmd>) {
                    t.draw_text_block(c.font, c.font_size, c.lines, moved(c.rect, d), c.line_box, c.h_align,
                                      c.v_align, c.color, c.z);
                } else if constexpr (std::is_same_v<T, StrokeRectCmd>) {
                    t.stroke_rect(moved(c.rect, d), c.color, c.z, c.thickness);
                } else if constexpr (std::is_same_v<T, StrokeDashedRectCmd>) {
                    t.stroke_dashed_rect(moved(c.rect, d), c.color, c.z, c.dash_length, c.thickness);
                } else if constexpr (std::is_same_v<T, PolylineCmd>) {
                    t.draw_polyline(points_of(c.points), c.points.size(), c.color, c.z, c.thickness);
                } else if constexpr (std::is_same_v<T, DrawPathCmd>) {
                    // The command is const, so the offset is added to a copy of its transform. The
                    // path's own coordinates stay as they are, and a second replay starts again
                    // from the recorded placement rather than adding up shifts.
                    PathTransform placement = c.placement;
                    placement.offset += d;
                    t.draw_path(c.path, placement, c.style, c.z);
                } else if constexpr (std::is_same_v<T, FillPolygonCmd>) {
                    t.fill_polygon(points_of(c.points), c.points.size(), c.color, c.z);
                } else if constexpr (std::is_same_v<T, DrawIconCmd>) {
                    t.draw_icon(c.name, moved(c.rect, d), c.tint, c.z);
                } else if constexpr (std::is_same_v<T, LinearGradientRectCmd>) {
                    // Only the rectangle is shifted; the gradient's start and end points are
                    // passed on exactly as they were recorded.
                    t.fill_linear_gradient_rect(moved(c.rect, d), c.from_color, c.to_color, c.z, c.radii,
                                                c.start, c.end);
                }
            },
            command);
    }
}

}  // namespace ui2
