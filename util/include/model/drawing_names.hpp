#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Names of node shapes, stroke patterns, line styles and arrowheads as the
// canonical model stores them. Name lookups are exact and case-sensitive; an
// unknown name gives the enumeration's fallback, an unknown value an empty name.
namespace model {

enum class NodeShape : std::uint8_t {
    Rect, RoundedRect, Diamond, Circle, Stadium, Cylinder, Hexagon, Asymmetric,
    Trapezoid, TrapezoidInv, Parallelogram, ParallelogramInv, DoubleCircle, Subroutine,
    Bar, Ellipse, Note, Connector, Triangle, TriangleInv, NotchedRect, SlopedRect,
    NotchedPentagon, HorizontalCylinder, TextBlock, Document, Documents, Cloud,
    BraceLeft, BraceRight, Braces, LinedDocument, TaggedDocument, PaperTape,
    LinedProcess, DividedProcess, InternalStorage, StackedProcesses, TaggedProcess,
    Delay, Display, StoredData, DiskStorage, SmallCircle, FramedCircle, FilledCircle,
    CrossedCircle, ForkJoin, Hourglass, LightningBolt, Bang, Browser, Bucket, Console,
    DataStore, Folder, Person,
};
inline constexpr int kNodeShapeCount = 57;

enum class StrokePattern : std::uint8_t { Solid, Dashed, Dotted };

enum class LineStyle : std::uint8_t { Solid, Dashed, Thick, Invisible, Dotted };

enum class Arrowhead : std::uint8_t {
    None, Filled, Open, HollowTriangle, Cross, Circle, Lollipop, FilledCircle,
    HollowDiamond, FilledDiamond, Square, CircledPlus, BarredTriangle, DottedTriangle,
    BallSocket, HalfArrowLeft, HalfArrowRight,
};

std::string node_shape_name(NodeShape shape);
NodeShape parse_node_shape(std::string_view name) noexcept;  // RoundedRect when unknown

std::string stroke_pattern_name(StrokePattern pattern);
StrokePattern parse_stroke_pattern(std::string_view name) noexcept;  // Solid when unknown

std::string line_style_name(LineStyle style);
LineStyle parse_line_style(std::string_view name) noexcept;  // Solid when unknown

std::string arrowhead_name(Arrowhead head);
Arrowhead parse_arrowhead(std::string_view name) noexcept;  // None when unknown

}  // namespace model
