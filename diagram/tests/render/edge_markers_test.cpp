/*
 * Pins down the marker geometry and the mappings that choose a marker. Arrowheads, cardinalities
 * and class relations are each translated to a marker kind; a kind with its width, length and
 * variant then determines how far the line is shortened and how much room the marker takes. The
 * tests are tables of plain values and share no state. Some rows compare raw enum numbers, so
 * renumbering the marker kinds breaks them.
 */
#include "diagram/render/edge_markers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/classdiag/class_model.hpp"

namespace {

using diagram::render::MarkerKind;
using diagram::render::MarkerSpec;

// Inset is how much of the line is cut away under the marker, extent is the marker's own reach.
// They agree for kinds that cut the line, but an open arrow has extent 8 and no inset. The cross
// gives 0.5 * 10 * 0.7071 + 4, about 7.54, for both. Kind 40 is no listed marker and falls back to
// the length, 8.
TEST(EdgeMarkers, InsetAndExtentByKind) {
    struct Case {
        MarkerKind kind;
        std::uint8_t variant;
        float inset;  // negative: the line runs to the tip
        float extent;
    };
    // Width 10, length 8.
    const std::vector<Case> cases = {
        {MarkerKind::FilledTriangle, 0, 8, 8},
        {MarkerKind::DottedTriangle, 0, 8, 8},
        {MarkerKind::OpenArrow, 0, -1, 8},
        {MarkerKind::HalfArrowRight, 0, -1, 8},
        {MarkerKind::Cross, 0, 0.5f * 10 * 0.70710677f + 4, 0.5f * 10 * 0.70710677f + 4},
        {MarkerKind::BallAndSocket, 0, 9, 9},
        {MarkerKind::Square, 0, 10, 10},
        {MarkerKind::CircleWithCross, 0, 0.7777778f * 8, 0.7777778f * 8},
        {MarkerKind::ArrowAndCircle, 0, 1.5555556f * 8, 1.5555556f * 8},
        {MarkerKind::ErExactlyOne, 1, 8.75f, 8.75f},
        {MarkerKind::ErExactlyOne, 0, 8.333333f, 8.333333f},
        {MarkerKind::ErZeroOrOne, 1, 18.75f, 18.75f},
        {MarkerKind::ErOneOrMore, 1, 12.5f, 12.5f},
        {MarkerKind::ErZeroOrMore, 2, 20, 20},
        {MarkerKind::ErMany, 1, 10, 10},
        {static_cast<MarkerKind>(40), 0, 8, 8},
    };
    for (const Case& c : cases) {
        const MarkerSpec spec{c.kind, 10.0f, 8.0f, c.variant, true};
        const auto inset = diagram::render::marker_inset(spec);
        // Converting the variant with to_string prints it as a number; streaming a std::uint8_t
        // directly would normally print a character.
        const std::string name = std::to_string(static_cast<int>(c.kind)) + "/" + std::to_string(c.variant);
        EXPECT_EQ(inset.has_inset, c.inset >= 0) << name;
        // Without an inset the numeric field is left unchecked, since the flag alone says whether
        // it counts.
        if (inset.has_inset) {
            EXPECT_NEAR(inset.inset, c.inset, 1e-4) << name;
        }
        EXPECT_NEAR(diagram::render::marker_extent(spec), c.extent, 1e-4) << name;
        // The optional form folds "no inset" into 0, so callers can use the number without testing
        // a flag.
        EXPECT_NEAR(diagram::render::optional_marker_inset(spec), c.inset >= 0 ? c.inset : 0.0f, 1e-4) << name;
        MarkerSpec absent = spec;
        // An absent marker must not shorten the line, whatever its kind and size would give.
        absent.present = false;
        EXPECT_EQ(diagram::render::optional_marker_inset(absent), 0.0f) << name;
    }
}

// The kind has to be set before the call, because the dimensions are chosen from it. Comparing the
// whole spec also checks that the variant is filled in, 1 for the circle and the crow's foot kind,
// and that the marker stays marked as not present.
TEST(EdgeMarkers, DefaultDimensions) {
    struct Case {
        MarkerKind kind;
        MarkerSpec expected;
    };
    const std::vector<Case> cases = {
        {MarkerKind::FilledTriangle, {MarkerKind::FilledTriangle, 6, 8, 0, false}},
        {MarkerKind::HollowDiamond, {MarkerKind::HollowDiamond, 12, 12, 0, false}},
        {MarkerKind::FilledDiamond, {MarkerKind::FilledDiamond, 12, 12, 0, false}},
        {MarkerKind::Circle, {MarkerKind::Circle, 8, 8, 1, false}},
        {MarkerKind::ErZeroOrMore, {MarkerKind::ErZeroOrMore, 8, 8, 1, false}},
    };
    for (const Case& c : cases) {
        MarkerSpec spec;
        spec.kind = c.kind;
        diagram::render::default_marker_dims(spec);
        EXPECT_EQ(spec, c.expected) << static_cast<int>(c.kind);
    }
}

TEST(EdgeMarkers, ArrowheadsAndCardinalitiesMapToKinds) {
    using model::Arrowhead;
    // The numbers are the underlying values of the marker kinds, with -1 standing for no marker.
    // Filled and open heads both map to 0, so the mapping cannot be inverted.
    const std::vector<std::pair<Arrowhead, int>> arrows = {
        {Arrowhead::None, -1},          {Arrowhead::Filled, 0},         {Arrowhead::Open, 0},
        {Arrowhead::HollowTriangle, 1}, {Arrowhead::Cross, 5},          {Arrowhead::Circle, 6},
        {Arrowhead::Lollipop, 8},       {Arrowhead::FilledCircle, 7},   {Arrowhead::HollowDiamond, 4},
        {Arrowhead::FilledDiamond, 3},  {Arrowhead::Square, 9},         {Arrowhead::CircledPlus, 10},
        {Arrowhead::BarredTriangle, 17}, {Arrowhead::DottedTriangle, 18}, {Arrowhead::BallSocket, 19},
        {Arrowhead::HalfArrowLeft, 20}, {Arrowhead::HalfArrowRight, 21},
    };
    for (const auto& [head, kind] : arrows) {
        const auto got = diagram::render::marker_kind_of_arrow(head);
        EXPECT_EQ(got ? static_cast<int>(*got) : -1, kind) << static_cast<int>(head);
    }
    using diagram::CrowFoot;
    const std::vector<std::pair<CrowFoot, MarkerKind>> feet = {
        {CrowFoot::ExactlyOne, MarkerKind::ErExactlyOne}, {CrowFoot::ZeroOrOne, MarkerKind::ErZeroOrOne},
        {CrowFoot::ZeroOrMore, MarkerKind::ErZeroOrMore}, {CrowFoot::OneOrMore, MarkerKind::ErOneOrMore},
        {CrowFoot::Many, MarkerKind::ErMany},
    };
    for (const auto& [foot, kind] : feet) EXPECT_EQ(diagram::render::marker_kind_of_cardinality(foot), kind);
}

// Looks only at the marker on the from end. A relation kind puts its own head on one particular
// end, so a kind with its head at the to end yields nothing here unless another field adds a
// marker.
TEST(EdgeMarkers, ClassRelationSourceMarker) {
    using diagram::classdiag::ClassRelation;
    using K = diagram::classdiag::ClassRelationKind;
    struct Case {
        std::string name;
        ClassRelation relation;
        std::optional<MarkerKind> expected;
    };
    // Sets nothing but the kind, so the cases built from it below differ in just the fields they
    // assign.
    const auto relation = [](K kind) {
        ClassRelation r;
        r.kind = kind;
        return r;
    };
    std::vector<Case> cases = {
        {"composition decorates the from end", relation(K::Composition), MarkerKind::FilledDiamond},
        {"inheritance has its head at the to end", relation(K::Inheritance), std::nullopt},
        {"a plain link has none", relation(K::Link), std::nullopt},
        {"lollipop", relation(K::Lollipop), MarkerKind::Circle},
    };
    ClassRelation both = relation(K::Association);
    both.bidirectional = true;
    cases.push_back({"bidirectional association", both, MarkerKind::OpenArrow});
    // Inheritance occupies the to end, so the second head lands on the from end and its diamond is
    // the result.
    ClassRelation second_head = relation(K::Inheritance);
    second_head.co_head = K::Composition;
    cases.push_back({"second head opposite a to-end head", second_head, MarkerKind::FilledDiamond});
    // Here composition already occupies the from end. The association head goes to the other end
    // and must not replace the diamond.
    ClassRelation second_at_to = relation(K::Composition);
    second_at_to.co_head = K::Association;
    cases.push_back({"second head of a from-end kind goes to the to end", second_at_to, MarkerKind::FilledDiamond});
    ClassRelation crow = relation(K::Association);
    crow.crow_foot_from = 3;
    cases.push_back({"crow's foot at the from end", crow, MarkerKind::ErOneOrMore});
    // Code 9 matches no cardinality, so the choice falls back to the relation's own diamond
    // instead of returning nothing. Code 3 above is accepted and yields a crow's foot.
    ClassRelation bad_crow = relation(K::Composition);
    bad_crow.crow_foot_from = 9;
    cases.push_back({"an unknown crow's foot code is ignored", bad_crow, MarkerKind::FilledDiamond});
    for (const Case& c : cases) {
        EXPECT_EQ(diagram::render::class_relation_source_marker(c.relation), c.expected) << c.name;
    }
}

}  // namespace
