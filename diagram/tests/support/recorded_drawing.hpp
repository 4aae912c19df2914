/*
 * Gives a test a working render context and lets it inspect what a painter drew there. Calls on a
 * Recording's context are stored as commands in its list, with a NullContext as the target behind
 * the recorder. A test can then pick out the commands of one type with all(), or reduce the shapes
 * to coordinates with points(), for example to check that a drawing stays within its bounds.
 */
#pragma once

// Drawing into a DrawCommandRecorder over a context that draws nothing, and
// reading the recorded commands back by kind.

#include "ui2/render_context/draw_command_recorder.hpp"
#include "ui2/text/font_spec.hpp"

#include <type_traits>
#include <variant>
#include <vector>

namespace diagram_test {

// A render context that accepts every call and draws nothing.
class NullContext : public ui2::IUIRenderContext {
public:
    void fill_rect(const ui2::Rect&, const glm::vec4&, int) override {}
    void draw_textured_rect(ui2::TextureHandle, const ui2::Rect&, const glm::vec4&, const glm::vec4&, int) override {}
    void draw_text(ui2::FontHandle, int, std::string_view, const glm::vec2&, const glm::vec4&, int) override {}
    bool is_vector_target() const override { return false; }
    void draw_line(const glm::vec2&, const glm::vec2&, const glm::vec4&, int, float) override {}
    void fill_circle(const glm::vec2&, const glm::vec4&, int, float) override {}
    void stroke_circle(const glm::vec2&, const glm::vec4&, int, float, float) override {}
    void draw_quadratic_bezier(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&, int,
                               float) override {}
    void fill_rounded_rect(const ui2::Rect&, const glm::vec4&, int, const ui2::CornerRadii&) override {}
    void stroke_rounded_rect(const ui2::Rect&, const glm::vec4&, int, const ui2::CornerRadii&, float) override {}
    void draw_cubic_bezier(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&,
                           int, float) override {}
    void fill_triangle(const glm::vec2&, const glm::vec2&, const glm::vec2&, const glm::vec4&, int) override {}
    void draw_dashed_line(const glm::vec2&, const glm::vec2&, const glm::vec4&, int, float, float) override {}
    void fill_ellipse(const glm::vec2&, const glm::vec4&, int, float, float) override {}
    void stroke_ellipse(const glm::vec2&, const glm::vec4&, int, float, float, float) override {}
    void draw_text_in_rect(ui2::FontHandle, int, std::string_view, const ui2::Rect&, ui2::TextAlign, ui2::TextAlign,
                           const glm::vec4&, int) override {}
    void draw_text_block(ui2::FontHandle, int, std::span<const std::string>, const ui2::Rect&,
                         const ui2::TextLineBox&, ui2::TextAlign, ui2::TextAlign, const glm::vec4&, int) override {}
    // The result is a reference, so the family has to be a member that outlives the call. One
    // value-initialized family answers for every role.
    const ui2::text::FontFamily& resolve_font_role(uint8_t) override { return family_; }
    void stroke_rect(const ui2::Rect&, const glm::vec4&, int, float) override {}
    void stroke_dashed_rect(const ui2::Rect&, const glm::vec4&, int, float, float) override {}
    void draw_polyline(const glm::vec2*, std::size_t, const glm::vec4&, int, float) override {}
    void draw_path(const ui2::VectorPath&, const ui2::PathTransform&, const ui2::PathStyle&, int) override {}
    void fill_polygon(const glm::vec2*, std::size_t, const glm::vec4&, int) override {}
    void fill_linear_gradient_rect(const ui2::Rect&, const glm::vec4&, const glm::vec4&, int, const ui2::CornerRadii&,
                                   const glm::vec2&, const glm::vec2&) override {}
    // Every text gets the same value-initialized summary, so a layout taken from this context says
    // nothing about the real size of a text.
    ui2::TextLayoutSummary layout_text(ui2::FontHandle, int, std::string_view) override { return {}; }

private:
    ui2::text::FontFamily family_{};
};

// What a painter drew, in order.
struct Recording {
    NullContext target;
    ui2::DrawCommandList list;
    // Built from references to target and list, so both must be declared before it: members are
    // initialized in the order of declaration. It refers to this very object, so a Recording
    // should stay where it was made; FakeLayers holds each one by unique_ptr, which keeps its
    // address fixed while the vector grows.
    ui2::DrawCommandRecorder context{target, list};

    // Cmd must be one of the types a DrawCommand can hold, or std::get_if does not compile. The
    // pointers lead into list.commands, so use them before clear() and before anything more is
    // drawn.
    template <class Cmd>
    std::vector<const Cmd*> all() const {
        std::vector<const Cmd*> out;
        for (const ui2::DrawCommand& c : list.commands) {
            if (const Cmd* cmd = std::get_if<Cmd>(&c)) out.push_back(cmd);
        }
        return out;
    }
    std::size_t size() const { return list.commands.size(); }
    void clear() { list.commands.clear(); }

    // Every point the geometry of the recorded shapes reaches: rectangle
    // corners, circle and ellipse extremes, line and polygon points, and the
    // flattened points of paths where their transform puts them.
    std::vector<glm::vec2> points() const {
        std::vector<glm::vec2> out;
        // Two opposite corners are enough for the smallest and largest coordinates. A rectangle at
        // (10, 20) of size 30 by 40 gives (10, 20) and (40, 60).
        const auto rect = [&out](const ui2::Rect& r) {
            out.push_back({r.x, r.y});
            out.push_back({r.x + r.width, r.y + r.height});
        };
        // Adds two corners of the box around the oval, which are not points on its curve. Center
        // (50, 50) with radii 20 and 10 gives (30, 40) and (70, 60).
        const auto oval = [&out](glm::vec2 c, float rx, float ry) {
            out.push_back(c - glm::vec2(rx, ry));
            out.push_back(c + glm::vec2(rx, ry));
        };
        for (const ui2::DrawCommand& c : list.commands) {
            std::visit(
                [&](const auto& cmd) {
                    using T = std::decay_t<decltype(cmd)>;
                    // The command types have different members, so the choice must be made with if
                    // constexpr: an ordinary if would compile each branch for every type and fail.
                    // A type without a branch adds no points, so a bounds check does not notice
                    // it. Line widths are not counted either.
                    if constexpr (std::is_same_v<T, ui2::FillRoundedRectCmd> ||
                                  std::is_same_v<T, ui2::StrokeRoundedRectCmd>) {
                        rect(cmd.rect);
                    } else if constexpr (std::is_same_v<T, ui2::FillCircleCmd> ||
                                         std::is_same_v<T, ui2::StrokeCircleCmd>) {
                        oval(cmd.center, cmd.radius, cmd.radius);
                    } else if constexpr (std::is_same_v<T, ui2::FillEllipseCmd> ||
                                         std::is_same_v<T, ui2::StrokeEllipseCmd>) {
                        oval(cmd.center, cmd.rx, cmd.ry);
                    } else if constexpr (std::is_same_v<T, ui2::DrawLineCmd>) {
                        out.push_back(cmd.from);
                        out.push_back(cmd.to);
                    } else if constexpr (std::is_same_v<T, ui2::PolylineCmd> ||
                                         std::is_same_v<T, ui2::FillPolygonCmd>) {
                        out.insert(out.end(), cmd.points.begin(), cmd.points.end());
                    } else if constexpr (std::is_same_v<T, ui2::DrawPathCmd>) {
                        for (const auto& contour : cmd.path.contours()) {
                            for (glm::vec2 p : contour.points) {
                                // Scales first and then moves: the point (2, 3) with scale 10 and
                                // offset (5, 5) lands at (25, 35).
                                out.push_back(p * cmd.placement.scale + cmd.placement.offset);
                            }
                        }
                    }
                },
                c);
        }
        return out;
    }
};

}  // namespace diagram_test
