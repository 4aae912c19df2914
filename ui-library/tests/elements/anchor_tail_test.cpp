// Tail points and triangles of anchored satellites, and chains of satellites.

#include <gtest/gtest.h>

#include <memory>

#include "element_fixtures.hpp"
#include "ui2/core/element_builder.hpp"

namespace {

using namespace ui2;
using ui2_elements_test::make_box;

// Creates a box at the origin with an anchor to the target. The tail cell is shared:
// update_anchors records the placement in it, and tests read it or overwrite it to fake one.
ElementId make_satellite(UIContext& ctx, const char* name, ElementId target, AnchorSide side, glm::vec2 size) {
    const ElementId id = make_box(ctx, name, 0, {0, 0}, size);
    AnchorToElementTrait a;
    a.target = target;
    a.side = side;
    a.gap = 4;
    a.align = {0.5f, 0.5f};
    a.tail_size = {12, 6};
    a.tail = std::make_shared<AnchorTailCell>();
    ctx.set_trait<AnchorToElementTrait>(id, std::move(a));
    return id;
}

// The tail point lies on the edge facing the target. For Above that is the bottom edge: x = 10 +
// 25 = 35, y = 20 + 30 = 50. The base reaches 6 to either side, 41 and 29, and the tip lies 6
// further out at y = 56. The order of the base corners flips between opposite sides so that all
// four triangles wind the same way.
TEST(AnchorTail, PointDirectionAndTrianglePerSide) {
    struct Case {
        AnchorSide side;
        glm::vec2 point;
        glm::vec2 direction;
        glm::vec2 base0, base1, tip;
    };
    // Satellite at (10, 20), 60 x 30, tail centre 25 along the facing edge;
    // tail 12 wide and 6 long.
    const Case cases[] = {
        {AnchorSide::Above, {35, 50}, {0, 1}, {41, 50}, {29, 50}, {35, 56}},
        {AnchorSide::Below, {35, 20}, {0, -1}, {29, 20}, {41, 20}, {35, 14}},
        {AnchorSide::Left, {70, 45}, {1, 0}, {70, 39}, {70, 51}, {76, 45}},
        {AnchorSide::Right, {10, 45}, {-1, 0}, {10, 51}, {10, 39}, {4, 45}},
    };
    for (const Case& c : cases) {
        UIContext ctx;
        const ElementId target = make_box(ctx, "target", 0, {300, 300}, {10, 10});
        // The trait says Below in each case, while the cell filled in next carries the case's
        // side. The result must therefore come from the recorded placement and not from the
        // requested side.
        const ElementId sat = make_satellite(ctx, "sat", target, AnchorSide::Below, {60, 30});
        AnchorTailCell& cell = *ctx.trait<AnchorToElementTrait>(sat).tail;
        cell = AnchorTailCell{c.side, {10, 20}, {60, 30}, 25, true};

        const auto tail = ctx.anchor_tail_point(sat);
        ASSERT_TRUE(tail.has_value()) << static_cast<int>(c.side);
        EXPECT_EQ(tail->side, c.side);
        EXPECT_EQ(tail->point, c.point) << static_cast<int>(c.side);
        EXPECT_EQ(tail->direction, c.direction) << static_cast<int>(c.side);
        EXPECT_FLOAT_EQ(tail->tail_width, 12);

        const auto tri = anchor_tail_triangle(cell, 12, 6);
        EXPECT_EQ(tri[0], c.base0) << static_cast<int>(c.side);
        EXPECT_EQ(tri[1], c.base1) << static_cast<int>(c.side);
        EXPECT_EQ(tri[2], c.tip) << static_cast<int>(c.side);

        // Clearing the flag is enough to withdraw the point, even though the other fields still
        // hold usable values.
        cell.valid = false;
        EXPECT_FALSE(ctx.anchor_tail_point(sat).has_value());
    }
}

// Covers three ways to have no point: an element without the trait, a trait whose cell was
// released, and an id that was never created.
TEST(AnchorTail, NoPointWithoutRecordOrCell) {
    UIContext ctx;
    const ElementId plain = ctx.create("plain", 0);
    EXPECT_FALSE(ctx.anchor_tail_point(plain).has_value());
    const ElementId sat = make_satellite(ctx, "sat", plain, AnchorSide::Below, {10, 10});
    ctx.trait<AnchorToElementTrait>(sat).tail.reset();
    EXPECT_FALSE(ctx.anchor_tail_point(sat).has_value());
    EXPECT_FALSE(ctx.anchor_tail_point(4711).has_value());
}

TEST(AnchorUpdates, ChainsSettleInStorageOrder) {
    // outer is anchored to inner, inner to the target. When outer's record
    // comes first, it catches up one update after inner.
    for (const bool inner_record_first : {true, false}) {
        UIContext ctx;
        const ElementId target = make_box(ctx, "target", 0, {200, 100}, {100, 20});
        const ElementId inner = make_box(ctx, "inner", 0, {0, 0}, {60, 20});
        const ElementId outer = make_box(ctx, "outer", 0, {0, 0}, {40, 10});
        auto anchor = [&](ElementId id, ElementId to) {
            AnchorToElementTrait a;
            a.target = to;
            a.side = AnchorSide::Below;
            a.align = {0.5f, 0.0f};
            // Only the link to the target has a gap, so outer touches the bottom edge of inner.
            a.gap = to == target ? 4.0f : 0.0f;
            ctx.set_trait<AnchorToElementTrait>(id, std::move(a));
        };
        if (inner_record_first) {
            anchor(inner, target);
            anchor(outer, inner);
        } else {
            anchor(outer, inner);
            anchor(inner, target);
        }
        // Below with align 0.5 centres the box: x = 200 + (100 - 60) / 2 = 220, and y = 100 + 20 +
        // 4 = 124. For outer, the centring adds (60 - 40) / 2 = 10 and the height of inner adds
        // 20.
        const glm::vec2 inner_at{220, 124};
        const glm::vec2 outer_at{inner_at.x + 10, inner_at.y + 20};

        EXPECT_TRUE(ctx.update_anchors());
        EXPECT_EQ(ctx.find_element(inner)->computed_position, inner_at);
        if (!inner_record_first) {
            EXPECT_NE(ctx.find_element(outer)->computed_position, outer_at);
            // The first update placed outer against inner's old position at the origin, so a
            // second one is needed, and it reports a change again.
            EXPECT_TRUE(ctx.update_anchors());
        }
        EXPECT_EQ(ctx.find_element(outer)->computed_position, outer_at) << inner_record_first;
        // The return value tells whether something moved, so false means that the chain has come
        // to rest.
        EXPECT_FALSE(ctx.update_anchors()) << inner_record_first;  // settled
    }
}

TEST(AnchorUpdates, UnknownSidesArePlacedBelow) {
    for (const AnchorSide side :
         {static_cast<AnchorSide>(-3), static_cast<AnchorSide>(5), static_cast<AnchorSide>(99)}) {
        UIContext ctx;
        const ElementId target = make_box(ctx, "target", 0, {200, 100}, {100, 20});
        const ElementId sat = make_satellite(ctx, "sat", target, side, {60, 20});
        ctx.update_anchors();
        EXPECT_EQ(ctx.find_element(sat)->computed_position, glm::vec2(220, 124)) << static_cast<int>(side);
        // The fallback is also written to the cell, so the tail faces the same way as the actual
        // placement instead of keeping the unknown value.
        EXPECT_EQ(ctx.trait<AnchorToElementTrait>(sat).tail->side, AnchorSide::Below) << static_cast<int>(side);
    }
}

}  // namespace
