#pragma once

#include <cstdint>

#include "model/drawing_names.hpp"

// Codes stored in the records of a diagram graph. The values are fixed: the
// canonical model and the text writers store and read them by number.
namespace diagram {

// Shapes, lines and heads are the canonical model's own codes: the graph
// stores the same values the model names. The last model::NodeShape code:
inline constexpr unsigned kLastNodeShape = 56;

enum class SubgraphKind : std::uint32_t { Plain = 0, ConcurrencyLane = 1, OrthogonalCategory = 2 };

enum class ActivityRole : std::uint8_t {
    None, Swimlane, Group, RepeatCond, Merge, Join, SplitJoin, Partition, IfCond, Fork,
    Split, WhileCond, SwitchCond, Kill, Detach, Package, Card, RectContainer, EndFlow,
    LabelAnchor, Start, Stop, RepeatEntry, Goto,
};

enum class EdgeBranch : std::uint8_t { None, Yes, No, Case, BackEdge, Break, Goto, Unlinked };

enum class NoteSide : std::uint8_t { Floating, Left, Right, Top, Bottom };

enum class EdgeDirectionHint : std::uint8_t { None, Up, Down, Left, Right };

enum class EdgeMiddleGlyph : std::uint8_t { None, Ball, BallSocketSource, BallSocketTarget, BallInSockets };

enum class CrowFoot : std::uint8_t { ExactlyOne, ZeroOrOne, ZeroOrMore, OneOrMore, Many };

enum class Gradient : std::uint8_t {
    None, TopToBottom, LeftToRight, TopLeftToBottomRight, BottomLeftToTopRight,
};

// Where a node's label sits against its media.
enum class MediaLabelSide : std::uint8_t { below = 0, above = 1 };

// The frame of an icon: Node takes the node's own shape (and is what an image
// holds), None is a plain icon.
enum class IconForm : std::uint32_t { Node = 0, None = 1, Square = 2, Rounded = 3, Circle = 4 };

// Square, Rounded and Circle: the icon is drawn inside a frame of that shape.
constexpr bool has_drawn_frame(IconForm form) noexcept {
    return form == IconForm::Square || form == IconForm::Rounded || form == IconForm::Circle;
}

// The side of the node's box a port pin lies on: left_right pins are left
// horizontally, top_bottom pins vertically.
enum class PortAxis : std::uint8_t { top_bottom = 0, left_right = 1 };

// Derived from a node's activity role; never stored.
enum class TerminalKind : std::uint8_t { None, Start, Stop, Kill, Detach, EndFlow };

// Derived frame of a subgraph; never stored.
enum class SubgraphFrame : std::uint8_t { None, Group, Package, Card, Rectangle, Swimlane };

// Flow direction of a diagram, a subgraph or a layout. The value is stored;
// a value outside the four flows as top to bottom.
enum class Direction : std::uint8_t {
    top_bottom = 0,
    left_right = 1,
    bottom_top = 2,
    right_left = 3,
};

// Ranks follow one another along x.
constexpr bool is_horizontal(Direction direction) noexcept {
    return direction == Direction::left_right || direction == Direction::right_left;
}
constexpr bool is_vertical(Direction direction) noexcept { return !is_horizontal(direction); }
// The flow runs towards smaller coordinates: up or to the left.
constexpr bool is_reversed(Direction direction) noexcept {
    return direction == Direction::bottom_top || direction == Direction::right_left;
}

}  // namespace diagram
