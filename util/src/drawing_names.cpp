/*
 * Converts drawing enums to text names and back through one table per enum, where an entry's index
 * is the enum's numeric value. Writing indexes the table directly, while parsing searches it and
 * casts the matching index back. Both directions share a table, so a name that is written parses
 * to the same value. An unknown value becomes an empty string, and an unknown name becomes the
 * default that each parser passes in.
 */
#include "model/drawing_names.hpp"

#include <array>
#include <span>

namespace model {

namespace {

// The order must follow NodeShape's values: moving or inserting an entry changes the name of every
// shape after it, and with it how existing text parses.
constexpr std::array<std::string_view, kNodeShapeCount> kNodeShapeNames{
    "Rect", "RoundedRect", "Diamond", "Circle", "Stadium", "Cylinder", "Hexagon",
    "Asymmetric", "Trapezoid", "TrapezoidInv", "Parallelogram", "ParallelogramInv",
    "DoubleCircle", "Subroutine", "Bar", "Ellipse", "Note", "Connector", "Triangle",
    "TriangleInv", "NotchedRect", "SlopedRect", "NotchedPentagon", "HorizontalCylinder",
    "TextBlock", "Document", "Documents", "Cloud", "BraceLeft", "BraceRight", "Braces",
    "LinedDocument", "TaggedDocument", "PaperTape", "LinedProcess", "DividedProcess",
    "InternalStorage", "StackedProcesses", "TaggedProcess", "Delay", "Display",
    "StoredData", "DiskStorage", "SmallCircle", "FramedCircle", "FilledCircle",
    "CrossedCircle", "ForkJoin", "Hourglass", "LightningBolt", "Bang", "Browser",
    "Bucket", "Console", "DataStore", "Folder", "Person",
};

constexpr std::array<std::string_view, 3> kStrokePatternNames{"Solid", "Dashed", "Dotted"};

// Indexes differ from the stroke pattern table even where the words agree: "Dotted" is 4 here but
// 2 there, so the tables can't be swapped.
constexpr std::array<std::string_view, 5> kLineStyleNames{"Solid", "Dashed", "Thick",
                                                          "Invisible", "Dotted"};

constexpr std::array<std::string_view, 17> kArrowheadNames{
    "None", "Filled", "Open", "HollowTriangle", "Cross", "Circle", "Lollipop",
    "FilledCircle", "HollowDiamond", "FilledDiamond", "Square", "CircledPlus",
    "BarredTriangle", "DottedTriangle", "BallSocket", "HalfArrowLeft", "HalfArrowRight",
};

template <typename E>
std::string name_of(std::span<const std::string_view> names, E value) {
    // A negative value wraps to a huge index, so the single upper bound check rejects it too.
    auto i = static_cast<std::size_t>(value);
    return i < names.size() ? std::string(names[i]) : std::string();
}

// Rows in value order; string_view equality compares lengths before bytes.
template <typename E>
E parse_of(std::span<const std::string_view> names, std::string_view name, E fallback) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The match is exact and case-sensitive: "Diamond" gives index 2, while "diamond" runs
        // through the table to the fallback.
        if (names[i] == name) return static_cast<E>(i);
    }
    return fallback;
}

}  // namespace

std::string node_shape_name(NodeShape shape) { return name_of(kNodeShapeNames, shape); }
NodeShape parse_node_shape(std::string_view name) noexcept {
    // The fallback is RoundedRect, not the table's first entry, so unrecognised text and "Rect"
    // give different shapes.
    return parse_of(kNodeShapeNames, name, NodeShape::RoundedRect);
}

std::string stroke_pattern_name(StrokePattern pattern) {
    return name_of(kStrokePatternNames, pattern);
}
StrokePattern parse_stroke_pattern(std::string_view name) noexcept {
    return parse_of(kStrokePatternNames, name, StrokePattern::Solid);
}

std::string line_style_name(LineStyle style) { return name_of(kLineStyleNames, style); }
LineStyle parse_line_style(std::string_view name) noexcept {
    return parse_of(kLineStyleNames, name, LineStyle::Solid);
}

std::string arrowhead_name(Arrowhead head) { return name_of(kArrowheadNames, head); }
Arrowhead parse_arrowhead(std::string_view name) noexcept {
    return parse_of(kArrowheadNames, name, Arrowhead::None);
}

}  // namespace model
