#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace ui2 {

// An immutable 2-D shape: the commands it was written with, their flattened
// contours and an even-odd fill triangulation. Copies share one data block,
// so a built path may be read from any thread.
class VectorPath {
public:
    enum class Verb : int32_t {
        MoveTo = 0,
        LineTo = 1,
        QuadTo = 2,
        CubicTo = 3,
        Close = 4,
    };

    struct Command {
        Verb verb = Verb::MoveTo;
        glm::vec2 point{0.0f};     // end point of the command
        glm::vec2 control1{0.0f};  // quadratic control / first cubic control
        glm::vec2 control2{0.0f};  // second cubic control

        friend bool operator==(const Command& a, const Command& b) noexcept {
            return a.verb == b.verb && a.point.x == b.point.x && a.point.y == b.point.y &&
                   a.control1.x == b.control1.x && a.control1.y == b.control1.y &&
                   a.control2.x == b.control2.x && a.control2.y == b.control2.y;
        }
    };

    struct Contour {
        std::vector<glm::vec2> points;
        bool closed = false;
    };

    struct FillTriangle {
        glm::vec2 a{0.0f};
        glm::vec2 b{0.0f};
        glm::vec2 c{0.0f};
        // True where the edge lies on the outline of the filled shape.
        bool edge_ab = false;
        bool edge_bc = false;
        bool edge_ca = false;
    };

    struct Data {
        std::vector<Command> commands;
        std::vector<Contour> contours;
        std::vector<FillTriangle> fill_triangles;
        float tolerance = 0.0f;
    };

    // An empty path (no commands, contours or triangles).
    VectorPath();

    // Validates, flattens and triangulates. Throws std::invalid_argument.
    static VectorPath from_commands(std::vector<Command> commands, float tolerance);

    std::span<const Command> commands() const noexcept { return data_->commands; }
    std::span<const Contour> contours() const noexcept { return data_->contours; }
    std::span<const FillTriangle> fill_triangles() const noexcept { return data_->fill_triangles; }
    float tolerance() const noexcept { return data_->tolerance; }

    // Even-odd containment over closed contours, with a 1e-4 boundary band.
    bool contains(glm::vec2 point) const;

    // Nearest intersection at or ahead of origin along direction.
    std::optional<glm::vec2> ray_hit(glm::vec2 origin, glm::vec2 direction) const;

    // True when both paths share one data block.
    bool shares_data_with(const VectorPath& other) const noexcept { return data_ == other.data_; }

private:
    explicit VectorPath(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    std::shared_ptr<const Data> data_;
};

// Collects path commands; every appending call returns the builder.
class VectorPathBuilder {
public:
    VectorPathBuilder& move_to(glm::vec2 point);
    VectorPathBuilder& line_to(glm::vec2 point);
    VectorPathBuilder& quad_to(glm::vec2 control, glm::vec2 point);
    VectorPathBuilder& cubic_to(glm::vec2 control1, glm::vec2 control2, glm::vec2 point);
    VectorPathBuilder& close();
    // Axis-aligned elliptical arc as cubic pieces of at most an eighth turn.
    // Angles in radians; a positive sweep turns clockwise on screen (y down).
    // Throws std::invalid_argument for a non-finite angle or |sweep| > 2*pi.
    VectorPathBuilder& arc_to(glm::vec2 centre, glm::vec2 radii, float start_angle, float sweep);

    std::span<const VectorPath::Command> commands() const noexcept { return commands_; }

    VectorPath build(float tolerance) const;

private:
    std::vector<VectorPath::Command> commands_;
};

// Outline whose fill is the stroke of path: every contour (or dash) widened by
// width/2 with round joins and ends, merged into one non-overlapping outline.
// Dash lengths times dash_scale and the width are in path units.
// Throws std::invalid_argument "Invalid vector path stroke"; clipping range
// errors and build errors pass through.
VectorPath build_stroke_outline(const VectorPath& path, const float* dashes, std::size_t dash_count,
                                float stroke_width, float dash_scale);

}  // namespace ui2
