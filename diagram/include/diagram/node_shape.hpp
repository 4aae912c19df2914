#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/vec2.hpp>

#include "diagram/graph_codes.hpp"
#include "ui2/rect.hpp"

// Outline classes of node shapes and the size rules of the special shapes.
namespace diagram {

enum class ShapeOutline : std::uint8_t {
    None, Rectangle, RoundedRectangle, Stadium, Circle, Ellipse, DoubleCircle, Diamond,
    Hexagon, Asymmetric, Trapezoid, TrapezoidInv, Parallelogram, ParallelogramInv,
    Cylinder, HorizontalCylinder, Subroutine, Triangle, TriangleInv, NotchedRect,
    SlopedRect, NotchedPentagon, Path,
};

// Variants of the path outline.
enum class PathShape : std::uint32_t {
    Document, Documents, Cloud, BraceLeft, BraceRight, Braces, LinedDocument,
    TaggedDocument, PaperTape, LinedProcess, DividedProcess, InternalStorage,
    StackedProcesses, TaggedProcess, Delay, Display, StoredData, DiskStorage,
    FramedCircle, CrossedCircle, Hourglass, LightningBolt, Bang, Browser, Bucket,
    Console, DataStore, Folder, Person, InputSignal, OutputSignal, AcceptEvent,
    ObjectSignal, Continuous, TimeEvent,
};

// Which outline class a node draws, before its box is known.
struct OutlineChoice {
    ShapeOutline outline = ShapeOutline::Rectangle;
    std::uint8_t cap_count = 1;
    std::uint8_t horizontal = 0;
    PathShape path = PathShape::Document;
};

struct NodeShapeGeometry {
    ShapeOutline outline = ShapeOutline::Rectangle;
    float cap_ratio = 0.0f;
    std::uint8_t cap_count = 1;
    std::uint8_t horizontal = 0;
    PathShape path = PathShape::Document;
    ui2::Rect box;
    float corner_radius = 0.0f;
    float inset = 0.0f;
    float ring_gap = 0.0f;
    float scale = 1.0f;
};

// Corners of a polygon outline in drawing order; count 0 for outlines that
// are no polygon.
struct ShapePolygon {
    std::array<glm::vec2, 6> corners{};
    std::uint8_t count = 0;
};

struct ShapeSizeRule {
    bool holds_label = false;
    bool filled = false;
    float fixed_width = 0.0f;
    float fixed_height = 0.0f;
    bool fixed = false;
    float min_width = 0.0f;
    float min_height = 0.0f;
    bool turns_with_direction = false;
    float aspect = 0.0f;     // height at least width / aspect; 0 none
    float max_width = 0.0f;  // 0 none
};

// Space a label's text area leaves free: a stereotype line and a figure.
struct DecorationReserve {
    float stereotype = 0.0f;
    float figure = 0.0f;
};

// One row of the activity stereotype table.
struct ActivityStereotypeShape {
    std::string_view stereotype;
    model::NodeShape shape;
    ShapeOutline outline;
    PathShape path;
};

// Codes outside the table give the rectangle.
ShapeOutline outline_of_shape(model::NodeShape shape) noexcept;
// The outlines node_shape_polygon gives corners for.
constexpr bool is_polygon_outline(ShapeOutline outline) noexcept {
    switch (outline) {
        case ShapeOutline::Diamond:
        case ShapeOutline::Hexagon:
        case ShapeOutline::Asymmetric:
        case ShapeOutline::Trapezoid:
        case ShapeOutline::TrapezoidInv:
        case ShapeOutline::Parallelogram:
        case ShapeOutline::ParallelogramInv:
        case ShapeOutline::Triangle:
        case ShapeOutline::TriangleInv:
        case ShapeOutline::NotchedRect:
        case ShapeOutline::SlopedRect:
        case ShapeOutline::NotchedPentagon: return true;
        default: return false;
    }
}
// Path variant of a path-outline shape; Document for any other shape.
PathShape path_of_shape(model::NodeShape shape) noexcept;

// The stereotype row that a stereotype names, after dropping "-" and folding
// ASCII capitals; null when none.
const ActivityStereotypeShape* activity_stereotype_shape(std::string_view stereotype) noexcept;

ShapeSizeRule shape_size_rule(model::NodeShape shape) noexcept;

// The polygon of the diamond, hexagon, asymmetric, trapezoid, parallelogram,
// triangle, notched and sloped outlines; a ratio of 0 or less takes the
// outline's default indent (0.3 or 0.25 of the height).
ShapePolygon node_shape_polygon(const NodeShapeGeometry& shape) noexcept;
glm::vec2 apply_shape_aspect(model::NodeShape shape, glm::vec2 size) noexcept;

// Circle radius of an activity terminal drawn in a box.
float terminal_circle_radius(TerminalKind kind, const ui2::Rect& box) noexcept;

ui2::Rect interface_circle_box(const ui2::Rect& box, float scale) noexcept;
ui2::Rect interface_label_box(const ui2::Rect& box, float scale) noexcept;
glm::vec2 interface_node_size(glm::vec2 label_size) noexcept;

}  // namespace diagram
