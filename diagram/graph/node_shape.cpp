/*
 * Tables and formulas that tie node shapes to outlines, sizes and corner points. Shape codes index
 * the outline table directly and are converted to path shapes by offset, so both depend on the
 * order of the enumerators. Stereotype names are folded before they are looked up in their own
 * table. The sizing rules and interface boxes serve layout, and node_shape_polygon turns finished
 * geometry into corners.
 */
#include "diagram/node_shape.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace diagram {

namespace {

using O = ShapeOutline;

// Indexed by the numeric value of the shape, so entries must follow the enumerator order. The
// array length is fixed by kLastNodeShape, so entries left out at the end would compile and
// silently take the outline whose value is zero.
constexpr std::array<ShapeOutline, kLastNodeShape + 1> kOutlines{
    O::Rectangle, O::RoundedRectangle, O::Diamond, O::Circle, O::Stadium, O::Cylinder,
    O::Hexagon, O::Asymmetric, O::Trapezoid, O::TrapezoidInv, O::Parallelogram,
    O::ParallelogramInv, O::DoubleCircle, O::Subroutine,
    O::Rectangle,  // Bar
    O::Ellipse,
    O::Rectangle,  // Note
    O::Circle,     // Connector
    O::Triangle, O::TriangleInv, O::NotchedRect, O::SlopedRect, O::NotchedPentagon,
    O::HorizontalCylinder,
    O::None,  // TextBlock
    // Document to DiskStorage
    O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path,
    O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path,
    O::Circle,     // SmallCircle
    O::Path,       // FramedCircle
    O::Circle,     // FilledCircle
    O::Path,       // CrossedCircle
    O::Rectangle,  // ForkJoin
    // Hourglass to Person
    O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path, O::Path,
};

// Names are stored in lower case without hyphens, the form activity_stereotype_shape folds its
// input to; a row spelled otherwise would never match. In rows whose outline is not Path, the
// Document path is only a filler.
constexpr std::array<ActivityStereotypeShape, 13> kStereotypes{{
    {"input", model::NodeShape::Parallelogram, O::Path, PathShape::InputSignal},
    {"output", model::NodeShape::ParallelogramInv, O::Path, PathShape::OutputSignal},
    {"procedure", model::NodeShape::Subroutine, O::Subroutine, PathShape::Document},
    {"load", model::NodeShape::Trapezoid, O::ParallelogramInv, PathShape::Document},
    {"save", model::NodeShape::TrapezoidInv, O::Parallelogram, PathShape::Document},
    {"continuous", model::NodeShape::RoundedRect, O::Path, PathShape::Continuous},
    {"task", model::NodeShape::RoundedRect, O::Rectangle, PathShape::Document},
    {"object", model::NodeShape::RoundedRect, O::Rectangle, PathShape::Document},
    {"objectsignal", model::NodeShape::RoundedRect, O::Path, PathShape::ObjectSignal},
    {"trigger", model::NodeShape::RoundedRect, O::Path, PathShape::InputSignal},
    {"sendsignal", model::NodeShape::RoundedRect, O::Path, PathShape::OutputSignal},
    {"acceptevent", model::NodeShape::RoundedRect, O::Path, PathShape::AcceptEvent},
    {"timeevent", model::NodeShape::RoundedRect, O::Path, PathShape::TimeEvent},
}};

// Length of "objectsignal", the longest name in the table. A longer row needs a larger value here,
// or the lookup gives up before reaching it.
constexpr std::size_t kLongestStereotype = 12;

}  // namespace

ShapeOutline outline_of_shape(model::NodeShape shape) noexcept {
    auto i = static_cast<std::size_t>(shape);
    // A code beyond the table falls back to a rectangle instead of reading past the end.
    return i < kOutlines.size() ? kOutlines[i] : ShapeOutline::Rectangle;
}

// Converts by offset: Document to DiskStorage map to path shapes counted from 0, so the shape
// three after Document gives path value 3. Shapes from Hourglass on are counted from
// PathShape::Hourglass. Both enumerations must keep these runs in the same order.
PathShape path_of_shape(model::NodeShape shape) noexcept {
    auto code = static_cast<std::uint32_t>(shape);
    auto document = static_cast<std::uint32_t>(model::NodeShape::Document);
    auto hourglass = static_cast<std::uint32_t>(model::NodeShape::Hourglass);
    if (code >= document && code <= static_cast<std::uint32_t>(model::NodeShape::DiskStorage)) {
        return static_cast<PathShape>(code - document);
    }
    if (shape == model::NodeShape::FramedCircle) return PathShape::FramedCircle;
    if (shape == model::NodeShape::CrossedCircle) return PathShape::CrossedCircle;
    if (code >= hourglass && code <= kLastNodeShape) {
        return static_cast<PathShape>(code - hourglass + static_cast<std::uint32_t>(PathShape::Hourglass));
    }
    // Shapes drawn without a path also end here, so the result means something only when
    // outline_of_shape gives Path.
    return PathShape::Document;
}

// Ignores ASCII case and hyphens, so "Time-Event" finds "timeevent". The result points into the
// static table and stays valid for the whole program; it is null when nothing matches.
const ActivityStereotypeShape* activity_stereotype_shape(std::string_view stereotype) noexcept {
    char folded[kLongestStereotype];
    std::size_t n = 0;
    for (char c : stereotype) {
        if (c == '-') continue;
        // Hyphens are skipped before this test, so "object-signal" still fits although it has 13
        // characters. Longer input cannot match a row and is rejected before it overruns the
        // buffer.
        if (n == kLongestStereotype) return nullptr;
        folded[n++] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    std::string_view key(folded, n);
    for (const ActivityStereotypeShape& row : kStereotypes) {
        if (row.stereotype == key) return &row;
    }
    return nullptr;
}

// Shapes with a fixed size do not hold a label; the others do and may add limits on width or
// aspect. Fields a case leaves alone keep the defaults of ShapeSizeRule.
ShapeSizeRule shape_size_rule(model::NodeShape shape) noexcept {
    ShapeSizeRule rule;
    auto fixed = [&rule](float w, float h) {
        rule.fixed = true;
        rule.fixed_width = w;
        rule.fixed_height = h;
    };
    switch (shape) {
        case model::NodeShape::Diamond:
            rule.holds_label = true;
            // The ratios for Diamond here and Bucket below are repeated as literals in
            // apply_shape_aspect, so change both places together.
            rule.aspect = 2.5f;
            break;
        case model::NodeShape::SmallCircle:
        case model::NodeShape::FilledCircle:
            fixed(14.0f, 14.0f);
            rule.filled = true;
            break;
        case model::NodeShape::FramedCircle: fixed(14.0f, 14.0f); break;
        case model::NodeShape::CrossedCircle: fixed(60.0f, 60.0f); break;
        case model::NodeShape::ForkJoin:
        case model::NodeShape::Bar:
            fixed(70.0f, 10.0f);
            rule.filled = true;
            rule.turns_with_direction = true;
            break;
        case model::NodeShape::Hourglass: fixed(30.0f, 30.0f); break;
        case model::NodeShape::LightningBolt: fixed(35.0f, 70.0f); break;
        case model::NodeShape::Browser:
        case model::NodeShape::Console:
        case model::NodeShape::Folder:
            rule.holds_label = true;
            rule.min_width = 90.0f;
            break;
        case model::NodeShape::Bucket:
            rule.holds_label = true;
            rule.aspect = 2.0f;
            rule.max_width = 150.0f;
            break;
        case model::NodeShape::Person:
            rule.holds_label = true;
            rule.min_width = 100.0f;
            break;
        default: rule.holds_label = true; break;
    }
    return rule;
}

// Only ever raises the height: a Diamond of 100 by 20 becomes 100 by 40, while one of 100 by 60 is
// unchanged. Other shapes pass through.
glm::vec2 apply_shape_aspect(model::NodeShape shape, glm::vec2 size) noexcept {
    if (shape == model::NodeShape::Diamond) size.y = std::max(size.y, size.x / 2.5f);
    if (shape == model::NodeShape::Bucket) size.y = std::max(size.y, size.x / 2.0f);
    return size;
}

float terminal_circle_radius(TerminalKind kind, const ui2::Rect& box) noexcept {
    float r = std::min(box.width, box.height) * 0.5f;
    // Other terminals are drawn slightly smaller than Stop: in a 22 by 22 box Stop has radius 11
    // and the rest about 10.
    return kind == TerminalKind::Stop ? r : r * 0.90909094f;
}

ui2::Rect interface_circle_box(const ui2::Rect& box, float scale) noexcept {
    float side = 16.0f * scale;
    return {box.x + (box.width - side) * 0.5f, box.y + (box.height - side) * 0.5f, side, side};
}

ui2::Rect interface_label_box(const ui2::Rect& box, float scale) noexcept {
    float top = box.y + box.height * 0.5f + 12.0f * scale;
    // The label starts 12 scaled units below the centre, clear of the circle's 8 unit radius. The
    // height is clamped to 0 when the box is too short.
    return {box.x, top, box.width, std::max(0.0f, box.y + box.height - top)};
}

glm::vec2 interface_node_size(glm::vec2 label_size) noexcept {
    // Doubling keeps the circle centred with the label below it. A label 18 high gives a height of
    // 60, and interface_label_box at scale 1 then leaves exactly 18 below its top at 42.
    return {std::max(16.0f, label_size.x), 2.0f * (label_size.y + 12.0f)};
}

// Yields no corners for outlines that are not polygons here, such as circles and paths.
ShapePolygon node_shape_polygon(const NodeShapeGeometry& g) noexcept {
    ShapePolygon out;
    float default_ratio = 0.0f;
    switch (g.outline) {
        case O::Trapezoid:
        case O::TrapezoidInv:
        case O::Parallelogram:
        case O::ParallelogramInv:
        case O::SlopedRect: default_ratio = 0.3f; break;
        case O::Hexagon:
        case O::Asymmetric:
        case O::NotchedRect:
        case O::NotchedPentagon: default_ratio = 0.25f; break;
        default: break;
    }
    const float x = g.box.x, y = g.box.y, w = g.box.width, h = g.box.height;
    // The slant or notch depends on height, not width, so wide nodes keep the same angle. A
    // positive cap_ratio replaces the default: a hexagon 40 high has d = 10 by default.
    const float d = (g.cap_ratio > 0.0f ? g.cap_ratio : default_ratio) * h;
    const float k = d / 2.0f;
    auto set = [&out](std::initializer_list<glm::vec2> corners) {
        // There is no bounds check, and the longest lists, Hexagon and NotchedPentagon, write six
        // corners, so corners needs room for at least that many.
        for (glm::vec2 c : corners) out.corners[out.count++] = c;
    };
    switch (g.outline) {
        case O::Diamond: set({{x + w / 2, y}, {x + w, y + h / 2}, {x + w / 2, y + h}, {x, y + h / 2}}); break;
        case O::Hexagon:
            set({{x, y + h / 2}, {x + d, y}, {x + w - d, y}, {x + w, y + h / 2}, {x + w - d, y + h}, {x + d, y + h}});
            break;
        case O::Asymmetric: set({{x + d, y + h / 2}, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}); break;
        case O::Trapezoid: set({{x + d, y}, {x + w - d, y}, {x + w, y + h}, {x, y + h}}); break;
        case O::TrapezoidInv: set({{x, y}, {x + w, y}, {x + w - d, y + h}, {x + d, y + h}}); break;
        // Each side is shifted by half the slant, so corners stick out of the box: at height 40, d
        // is 12 and k is 6, which puts the top edge 6 to the right and the bottom edge 6 to the
        // left.
        case O::Parallelogram: set({{x + k, y}, {x + w + k, y}, {x + w - k, y + h}, {x - k, y + h}}); break;
        case O::ParallelogramInv: set({{x - k, y}, {x + w - k, y}, {x + w + k, y + h}, {x + k, y + h}}); break;
        case O::Triangle: set({{x + w / 2, y}, {x + w, y + h}, {x, y + h}}); break;
        case O::TriangleInv: set({{x, y}, {x + w, y}, {x + w / 2, y + h}}); break;
        case O::NotchedRect: set({{x + d, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y + d}}); break;
        case O::SlopedRect: set({{x, y + d}, {x + w, y}, {x + w, y + h}, {x, y + h}}); break;
        case O::NotchedPentagon:
            set({{x + d, y}, {x + w - d, y}, {x + w, y + d}, {x + w, y + h}, {x, y + h}, {x, y + d}});
            break;
        default: break;
    }
    return out;
}

}  // namespace diagram
