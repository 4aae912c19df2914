#pragma once

#include <cstdint>
#include <optional>

#include "diagram/graph_codes.hpp"
#include "model/drawing_names.hpp"

namespace diagram::classdiag {
struct ClassRelation;
}

// The markers drawn at edge ends: their kinds, sizes and how far each one
// pulls the line back from the tip.
namespace diagram::render {

enum class MarkerKind : std::int32_t {
    FilledTriangle = 0,
    HollowTriangle = 1,
    OpenArrow = 2,
    FilledDiamond = 3,
    HollowDiamond = 4,
    Cross = 5,
    Circle = 6,
    FilledCircle = 7,
    Lollipop = 8,
    Square = 9,
    CircledPlus = 10,
    HalfTriangleUpper = 11,
    HalfTriangleLower = 12,
    HalfOpenArrowUpper = 13,
    HalfOpenArrowLower = 14,
    CircleWithCross = 15,
    ArrowAndCircle = 16,
    BarredTriangle = 17,
    DottedTriangle = 18,
    BallAndSocket = 19,
    HalfArrowLeft = 20,
    HalfArrowRight = 21,
    ErExactlyOne = 22,
    ErZeroOrOne = 23,
    ErOneOrMore = 24,
    ErZeroOrMore = 25,
    ErMany = 26,
};

// The crow's-foot kinds, drawn from the marker's width alone.
constexpr bool is_er_marker(MarkerKind kind) noexcept {
    return kind >= MarkerKind::ErExactlyOne && kind <= MarkerKind::ErMany;
}

// One end marker, in diagram units: width across the line, length along it.
// variant 1 selects the wide crow's-foot geometry; other kinds ignore it.
struct MarkerSpec {
    MarkerKind kind = MarkerKind::FilledTriangle;
    float width = 0.0f;
    float length = 0.0f;
    std::uint8_t variant = 0;
    bool present = false;

    bool operator==(const MarkerSpec&) const = default;
};

struct MarkerInset {
    float inset = 0.0f;
    bool has_inset = false;  // false: the line runs to the tip
};

// How far the line stops short of the tip.
MarkerInset marker_inset(const MarkerSpec& spec) noexcept;
// How far the marker reaches back from the tip along the line.
float marker_extent(const MarkerSpec& spec) noexcept;
// marker_inset of a present marker that has one, else 0.
float optional_marker_inset(const MarkerSpec& spec) noexcept;
// The room a marker takes at an edge end: its extent.
float marker_length(const MarkerSpec& spec) noexcept;

// Sets the default width, length and variant for the marker's kind: 6 by 8
// for the filled triangle, 12 by 12 for the diamonds, 8 by 8 (variant 1)
// for the rest.
void default_marker_dims(MarkerSpec& spec) noexcept;

std::optional<MarkerKind> marker_kind_of_arrow(model::Arrowhead head) noexcept;
MarkerKind marker_kind_of_cardinality(CrowFoot cardinality) noexcept;

// The marker a class relation draws at its from end (its route's start).
std::optional<MarkerKind> class_relation_source_marker(const classdiag::ClassRelation& relation) noexcept;

}  // namespace diagram::render
