/*
 * Maps arrowheads, cardinalities and class relations to marker kinds, and works out how much of an
 * edge's end each marker takes up. marker_inset holds the geometry for each kind, and the other
 * length functions differ in what they return when a marker has no inset. Sizes scale from the
 * spec's width and length, which default_marker_dims can fill in once the kind is set.
 */
#include "diagram/render/edge_markers.hpp"

#include "diagram/classdiag/class_model.hpp"

namespace diagram::render {

namespace {

// Sine and cosine of 45 degrees, used to project the diagonal arms of the cross.
constexpr float kHalfSqrt2 = 0.70710677f;

// The crow's-foot reach from the tip, in widths, for the narrow and the wide
// (variant 1) geometry.
float er_reach(MarkerKind kind, bool wide) noexcept {
    switch (kind) {
        case MarkerKind::ErExactlyOne: return wide ? 0.875f : 0.8333333f;
        case MarkerKind::ErZeroOrOne: return wide ? 1.875f : 1.5f;
        case MarkerKind::ErOneOrMore: return wide ? 1.25f : 1.3333334f;
        case MarkerKind::ErZeroOrMore: return wide ? 2.25f : 2.0f;
        default: return 1.0f;
    }
}

// A relation kind's own marker and the end it belongs to; at_from_end is true for the source end.
// An empty marker means the kind draws no head.
struct RelationHead {
    std::optional<MarkerKind> marker;
    bool at_from_end = false;
};

RelationHead relation_head(classdiag::ClassRelationKind kind) noexcept {
    using K = classdiag::ClassRelationKind;
    switch (kind) {
        case K::Inheritance: return {MarkerKind::HollowTriangle, false};
        case K::Composition: return {MarkerKind::FilledDiamond, true};
        case K::Aggregation: return {MarkerKind::HollowDiamond, true};
        case K::Association: return {MarkerKind::OpenArrow, false};
        case K::Link: return {std::nullopt, false};
        case K::Extension: return {MarkerKind::HollowTriangle, false};
        case K::CrossLink: return {MarkerKind::Cross, true};
        case K::Square: return {MarkerKind::Square, true};
        case K::Plus: return {MarkerKind::CircledPlus, true};
        case K::Lollipop: return {MarkerKind::Circle, true};
        case K::ArrowTriangle: return {MarkerKind::FilledTriangle, false};
    }
    return {};
}

}  // namespace

// Returns the distance from the tip that the marker covers, with has_inset false for the open and
// half arrows, which need no shortening of the line. Kinds without a case of their own use their
// full length.
MarkerInset marker_inset(const MarkerSpec& spec) noexcept {
    const float w = spec.width;
    const float l = spec.length;
    const bool wide = spec.variant == 1;
    switch (spec.kind) {
        case MarkerKind::OpenArrow:
        case MarkerKind::HalfOpenArrowUpper:
        case MarkerKind::HalfOpenArrowLower:
        case MarkerKind::HalfArrowLeft:
        case MarkerKind::HalfArrowRight: return {0.0f, false};
        // Half the arm's projection plus half the length: with width and length both 8 this is 0.5
        // * 8 * 0.7071 + 4, about 6.83.
        case MarkerKind::Cross: return {0.5f * w * kHalfSqrt2 + 0.5f * l, true};
        case MarkerKind::Circle:
        case MarkerKind::FilledCircle:
        case MarkerKind::Lollipop:
        case MarkerKind::CircledPlus:
        case MarkerKind::BallAndSocket: return {0.5f * l + 0.5f * w, true};
        case MarkerKind::Square: return {w, true};
        case MarkerKind::CircleWithCross: return {0.7777778f * l, true};
        case MarkerKind::ArrowAndCircle: return {1.5555556f * l, true};
        case MarkerKind::ErExactlyOne:
        case MarkerKind::ErZeroOrOne:
        case MarkerKind::ErOneOrMore:
        case MarkerKind::ErZeroOrMore:
        // Crow's-foot insets depend on width alone. ErZeroOrMore in the wide geometry with width 8
        // gives 8 * 2.25 = 18, while ErMany falls to the default reach of one width.
        case MarkerKind::ErMany: return {w * er_reach(spec.kind, wide), true};
        default: return {l, true};
    }
}

// Falls back to the marker's length where there is no inset, so an open arrow of length 8 has
// extent 8 here but adds 0 in optional_marker_inset.
float marker_extent(const MarkerSpec& spec) noexcept {
    const MarkerInset inset = marker_inset(spec);
    return inset.has_inset ? inset.inset : spec.length;
}

// Gives 0 both for an absent marker and for a kind without an inset, so callers can use the result
// without checking either case.
float optional_marker_inset(const MarkerSpec& spec) noexcept {
    if (!spec.present) return 0.0f;
    const MarkerInset inset = marker_inset(spec);
    return inset.has_inset ? inset.inset : 0.0f;
}

float marker_length(const MarkerSpec& spec) noexcept { return marker_extent(spec); }

void default_marker_dims(MarkerSpec& spec) noexcept {
    switch (spec.kind) {
        case MarkerKind::FilledTriangle:
            spec.width = 6.0f;
            spec.length = 8.0f;
            spec.variant = 0;
            return;
        case MarkerKind::FilledDiamond:
        case MarkerKind::HollowDiamond:
            spec.width = 12.0f;
            spec.length = 12.0f;
            spec.variant = 0;
            return;
        default:
            spec.width = 8.0f;
            spec.length = 8.0f;
            spec.variant = 1;
            return;
    }
}

// The result is nullopt for None, and also for a value outside the enumerators, which falls past
// the switch.
std::optional<MarkerKind> marker_kind_of_arrow(model::Arrowhead head) noexcept {
    using A = model::Arrowhead;
    switch (head) {
        case A::None: return std::nullopt;
        case A::Filled:
        case A::Open: return MarkerKind::FilledTriangle;
        case A::HollowTriangle: return MarkerKind::HollowTriangle;
        case A::Cross: return MarkerKind::Cross;
        case A::Circle: return MarkerKind::Circle;
        case A::Lollipop: return MarkerKind::Lollipop;
        case A::FilledCircle: return MarkerKind::FilledCircle;
        case A::HollowDiamond: return MarkerKind::HollowDiamond;
        case A::FilledDiamond: return MarkerKind::FilledDiamond;
        case A::Square: return MarkerKind::Square;
        case A::CircledPlus: return MarkerKind::CircledPlus;
        case A::BarredTriangle: return MarkerKind::BarredTriangle;
        case A::DottedTriangle: return MarkerKind::DottedTriangle;
        case A::BallSocket: return MarkerKind::BallAndSocket;
        case A::HalfArrowLeft: return MarkerKind::HalfArrowLeft;
        case A::HalfArrowRight: return MarkerKind::HalfArrowRight;
    }
    return std::nullopt;
}

MarkerKind marker_kind_of_cardinality(CrowFoot cardinality) noexcept {
    switch (cardinality) {
        case CrowFoot::ExactlyOne: return MarkerKind::ErExactlyOne;
        case CrowFoot::ZeroOrOne: return MarkerKind::ErZeroOrOne;
        case CrowFoot::ZeroOrMore: return MarkerKind::ErZeroOrMore;
        case CrowFoot::OneOrMore: return MarkerKind::ErOneOrMore;
        case CrowFoot::Many: return MarkerKind::ErMany;
    }
    return MarkerKind::ErMany;
}

// Later rules override earlier ones: the relation's own head, then the co-head, then a crow's
// foot. A plain Inheritance yields nothing, a bidirectional Association yields OpenArrow, and an
// Association whose co-head is Composition yields FilledDiamond.
std::optional<MarkerKind> class_relation_source_marker(const classdiag::ClassRelation& relation) noexcept {
    const RelationHead head = relation_head(relation.kind);
    std::optional<MarkerKind> source;
    if (head.marker && (relation.bidirectional || head.at_from_end)) source = head.marker;
    // A second head sits at the end opposite the kind's own head.
    if (relation.co_head != classdiag::ClassRelationKind::Link && !head.at_from_end)
        source = relation_head(relation.co_head).marker;
    // The crow's foot is stored as a raw number, so it is range-checked before the cast; a number
    // above Many leaves the marker chosen so far in place.
    if (relation.crow_foot_from && *relation.crow_foot_from <= static_cast<std::uint8_t>(CrowFoot::Many))
        source = marker_kind_of_cardinality(static_cast<CrowFoot>(*relation.crow_foot_from));
    return source;
}

}  // namespace diagram::render
