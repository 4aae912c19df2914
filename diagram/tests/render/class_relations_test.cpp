/*
 * Checks which marker each end of a class relation gets and how large the markers are. The table
 * sets the kind, the co-head and the crow feet of a relation and compares the result for both
 * ends; the second part reads marker sizes straight from a default configuration.
 */
#include <gtest/gtest.h>

#include <optional>
#include <tuple>

#include "diagram/render/class_render.hpp"

using namespace diagram::render;
using diagram::classdiag::ClassRelation;
using diagram::classdiag::ClassRelationKind;

namespace {

TEST(RelationEndMarkers, KindHeadCoHeadAndCrowFeet) {
    using M = MarkerKind;
    struct Case {
        ClassRelationKind kind;
        bool both;
        ClassRelationKind co_head;
        std::optional<std::uint8_t> crow_from, crow_to;
        std::optional<M> to, from;
    };
    const auto K = [](int k) { return static_cast<ClassRelationKind>(k); };
    // Kinds 0 and 3 mark the to end, 1 and 2 the from end, and 4 marks neither. A co-head fills
    // the opposite end: kind 1 with co-head 0 has a diamond at from and a triangle at to.
    const Case cases[] = {
        {K(4), true, K(4), {}, {}, {}, {}},
        {K(4), false, K(1), {}, {}, {}, M::FilledDiamond},
        {K(1), true, K(4), {}, {}, M::FilledDiamond, M::FilledDiamond},
        {K(1), false, K(0), {}, {}, M::HollowTriangle, M::FilledDiamond},
        {K(0), false, K(4), {}, {}, M::HollowTriangle, {}},
        {K(3), false, K(4), std::uint8_t{2}, {}, M::OpenArrow, M::ErZeroOrMore},
        {K(2), false, K(4), {}, std::uint8_t{0}, M::ErExactlyOne, M::HollowDiamond},
    };
    for (const Case& c : cases) {
        ClassRelation r;
        r.kind = c.kind;
        r.bidirectional = c.both;
        r.co_head = c.co_head;
        r.crow_foot_from = c.crow_from;
        r.crow_foot_to = c.crow_to;
        const RelationMarkers m = relation_end_markers(r);
        EXPECT_EQ(m.to_end, c.to) << int(c.kind);
        EXPECT_EQ(m.from_end, c.from) << int(c.kind);
    }
    ClassRenderConfig config;
    const MarkerSpec plain = marker_spec_for_kind(M::FilledTriangle, config);
    const MarkerSpec diamond = marker_spec_for_kind(M::HollowDiamond, config);
    const MarkerSpec other = marker_spec_for_kind(M::Cross, config);
    EXPECT_EQ(std::tie(plain.width, plain.length, plain.variant), std::make_tuple(6.0f, 8.0f, std::uint8_t{0}));
    EXPECT_EQ(std::tie(diamond.width, diamond.length, diamond.variant), std::make_tuple(12.0f, 12.0f, std::uint8_t{0}));
    EXPECT_EQ(std::tie(other.width, other.length, other.variant), std::make_tuple(8.0f, 8.0f, std::uint8_t{1}));
}

}  // namespace
