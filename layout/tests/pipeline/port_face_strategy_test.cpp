/*
 * Checks which box sides an edge leaves and enters, and where on them it attaches. Single faces
 * follow the larger centre offset, while the pair weighs the two axes differently.
 */
#include "layout/pipeline/port_face_strategy.hpp"

#include <gtest/gtest.h>

namespace {

using namespace diagram::layout;

TEST(PortFaceStrategy, FacesAndAnchors) {
    const IPortFaceStrategy& strategy = default_port_face_strategy();
    EXPECT_EQ(&strategy, &default_port_face_strategy());
    const NodeBox from{0, 0, 40, 40, 0};
    struct Case {
        const char* name;
        NodeBox to;
        BoxSide exit, entry;
        FacePair pair;
    };
    // One unit of height is enough to make the pair Bottom/Top, although exit_face still picks
    // Right for an offset of 100 by 1. On an equal diagonal, the vertical faces win.
    const Case cases[] = {
        {"same centre", {0, 0, 40, 40, 0}, BoxSide::Bottom, BoxSide::Bottom, {BoxSide::Bottom, BoxSide::Top}},
        {"right, 1 lower", {100, 1, 40, 40, 0}, BoxSide::Right, BoxSide::Left, {BoxSide::Bottom, BoxSide::Top}},
        {"level, left", {-100, 0, 40, 40, 0}, BoxSide::Left, BoxSide::Right, {BoxSide::Left, BoxSide::Right}},
        {"diagonal", {50, 50, 40, 40, 0}, BoxSide::Bottom, BoxSide::Top, {BoxSide::Bottom, BoxSide::Top}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(strategy.exit_face(from, c.to), c.exit);
        EXPECT_EQ(strategy.entry_face(from, c.to), c.entry);
        EXPECT_EQ(strategy.face_pair(from, c.to), c.pair);
    }
    // Anchors are side midpoints: x = 0 + 40 / 2 = 20, at the source's bottom y = 40 and the
    // target's top y = 100.
    const FaceAnchors anchors = face_anchors(strategy, from, {0, 100, 40, 40, 0});
    EXPECT_EQ(anchors.exit, glm::vec2(20, 40));
    EXPECT_EQ(anchors.entry, glm::vec2(20, 100));
    EXPECT_EQ(face_anchor(from, BoxSide::Left), glm::vec2(0, 20));
}

}  // namespace
