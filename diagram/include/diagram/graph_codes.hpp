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

// Derived from a node's activity role; never stored.
enum class TerminalKind : std::uint8_t { None, Start, Stop, Kill, Detach, EndFlow };

// Derived frame of a subgraph; never stored.
enum class SubgraphFrame : std::uint8_t { None, Group, Package, Card, Rectangle, Swimlane };

// Flow directions of a graph or subgraph.
inline constexpr std::uint8_t kDirectionTB = 0;
inline constexpr std::uint8_t kDirectionLR = 1;
inline constexpr std::uint8_t kDirectionBT = 2;
inline constexpr std::uint8_t kDirectionRL = 3;

constexpr bool is_horizontal_direction(std::uint8_t direction) noexcept {
    return direction == kDirectionLR || direction == kDirectionRL;
}

}  // namespace diagram
