/*
 * Checks the canvas geometry behind selecting, snapping, aligning and resizing. Rectangles are x,
 * y, width, height, kept in maps by name; marquee selection and alignment lines read such maps,
 * and subgraph_bounds_by_name builds one from boxes keyed by id. The remaining functions work on
 * single points, guides or rectangles, and just the guides go through the viewport.
 */
#include "diagram/interaction/bounds_geometry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace diagram;
using namespace diagram::interaction;

TEST(CollectMarqueeNodes, ContainmentForSomeTouchForTheRest) {
    const RectMap rects{
        {"inside", {10, 10, 20, 20}},
        {"edge", {100, 10, 20, 20}},       // its left side lies on the marquee's right side
        {"frame", {50, 50, 100, 100}},     // reaches out of the marquee
        {"frame_in", {60, 60, 40, 40}},
        {"away", {300, 300, 10, 10}},
    };
    // Names for which this returns true must lie wholly inside the marquee; for the others a touch
    // is enough. An empty function asks containment of nothing.
    const auto frames = [](std::string_view name) { return name.starts_with("frame"); };
    EXPECT_EQ(collect_marquee_nodes(rects, {0, 0}, {100, 100}, frames),
              (NameSet{"inside", "edge", "frame_in"}));
    EXPECT_EQ(collect_marquee_nodes(rects, {0, 0}, {100, 100}, {}),
              (NameSet{"inside", "edge", "frame", "frame_in"}));
    // The edge rectangle only touches: with containment asked of everything it drops out.
    EXPECT_EQ(collect_marquee_nodes(rects, {0, 0}, {100, 100}, [](std::string_view) { return true; }),
              (NameSet{"inside", "frame_in"}));
    // A marquee without width or height selects nothing, even over a rectangle.
    EXPECT_TRUE(collect_marquee_nodes(rects, {15, 0}, {15, 100}, {}).empty());
    // The corners are taken as given and not sorted: a start beyond the end selects nothing, so
    // callers must order them first.
    EXPECT_TRUE(collect_marquee_nodes(rects, {100, 100}, {0, 0}, {}).empty());
}

TEST(SubgraphBoundsByName, SkipsLanesUnnamedAndUnlaidAndKeepsTheFirst) {
    DiagramGraph graph;
    // Returns the id because the boxes below are keyed by id, while the result is keyed by name.
    const auto add = [&graph](std::string name, SubgraphKind kind = SubgraphKind::Plain) {
        DiagramSubgraph s;
        s.name = std::move(name);
        s.kind = kind;
        return graph.add_subgraph(std::move(s));
    };
    const std::uint32_t a = add("a");
    const std::uint32_t lane = add("lane", SubgraphKind::ConcurrencyLane);
    const std::uint32_t unnamed = add("");
    add("unlaid");
    const std::uint32_t twin = add("a");
    // "unlaid" is left out to stand for a subgraph without a box. The twin has a different box, so
    // the check on "a" shows that the first subgraph of a name is kept.
    const SubgraphBoxMap boxes{{a, {1, 2, 3, 4}}, {lane, {0, 0, 5, 5}}, {unnamed, {0, 0, 5, 5}}, {twin, {9, 9, 9, 9}}};
    const RectMap out = subgraph_bounds_by_name(graph, boxes);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out.at("a"), glm::vec4(1, 2, 3, 4));
}

// The point is divided by the cell and rounded, with halves going outward: 5 / 10 gives 10 and -5
// / 10 gives -10. With a cell of 2.5, 7 becomes 2.8 cells and then 7.5. A cell of zero or less
// leaves the point as it is, which also avoids the division.
TEST(SnapToGrid, HalvesAwayFromZero) {
    struct Case {
        glm::vec2 point;
        float cell;
        glm::vec2 expected;
    };
    const std::vector<Case> cases{
        {{5, -5}, 10, {10, -10}}, {{5, -5}, 0, {5, -5}},     {{5, -5}, -10, {5, -5}},
        {{14.9f, 15}, 10, {10, 20}}, {{-14.9f, -15}, 10, {-10, -20}}, {{7, 3}, 2.5f, {7.5f, 2.5f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(snap_to_grid(c.point, c.cell), c.expected) << c.point.x << "," << c.point.y << " / " << c.cell;
    }
}

// Each rectangle gives its two edges and then its centre per axis; "a" spans x 10 to 40 and y 20
// to 60. A vertical line sits at an x position but runs over the y range, and the horizontal ones
// the other way round.
TEST(AlignmentLines, EdgesAndCentresOfTheRectanglesNotSkipped) {
    const RectMap rects{{"a", {10, 20, 30, 40}}, {"b", {0, 0, 1, 1}}};
    const AlignmentLines lines = alignment_lines(rects, {"b"});
    ASSERT_EQ(lines.vertical.size(), 3u);
    ASSERT_EQ(lines.horizontal.size(), 3u);
    const float vx[] = {10, 40, 25};
    const float hy[] = {20, 60, 40};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(lines.vertical[i].position, vx[i]);
        EXPECT_FLOAT_EQ(lines.vertical[i].from, 20);
        EXPECT_FLOAT_EQ(lines.vertical[i].to, 60);
        EXPECT_FLOAT_EQ(lines.horizontal[i].position, hy[i]);
        EXPECT_FLOAT_EQ(lines.horizontal[i].from, 10);
        EXPECT_FLOAT_EQ(lines.horizontal[i].to, 40);
    }
    const AlignmentLines none = alignment_lines(rects, {"a", "b"});
    EXPECT_TRUE(none.vertical.empty());
    EXPECT_TRUE(none.horizontal.empty());
}

// Both guides hold the same numbers, so an axis mix-up would show. The vertical one places its
// position by x, 100 + 2 * 10 = 120, and its ends by y, 200 + 2 * 1 = 202; the horizontal one
// swaps the offsets. The tag passes through unchanged.
TEST(GuidesToScreen, EachKindAlongItsOwnAxis) {
    render::RenderViewport viewport;
    viewport.offset = {100, 200};
    viewport.zoom = 2.0f;
    const std::vector<GuideLine> guides{{GuideKind::vertical, 10, 1, 2, 7}, {GuideKind::horizontal, 10, 1, 2, 8}};
    const std::vector<GuideLine> out = guides_to_screen(guides, viewport);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].kind, GuideKind::vertical);
    EXPECT_FLOAT_EQ(out[0].position, 120);
    EXPECT_FLOAT_EQ(out[0].start, 202);
    EXPECT_FLOAT_EQ(out[0].end, 204);
    EXPECT_EQ(out[0].tag, 7);
    EXPECT_FLOAT_EQ(out[1].position, 220);
    EXPECT_FLOAT_EQ(out[1].start, 102);
    EXPECT_FLOAT_EQ(out[1].end, 104);
    EXPECT_EQ(out[1].tag, 8);
}

TEST(ResizeRect, OppositeCornerStaysAndTheMinimumHolds) {
    // The rectangle (100, 100) 50 x 40; minimum 20 x 10.
    const glm::vec2 o{100, 100};
    const glm::vec2 s{50, 40};
    const glm::vec2 m{20, 10};
    struct Case {
        Corner corner;
        glm::vec2 pointer;
        glm::vec2 origin;
        glm::vec2 size;
    };
    // The opposite corner is the fixed point. Dragging the top left to (300, 300) leaves the
    // minimum of 20 x 10 against the corner (150, 140), hence the origin (130, 130). The axes are
    // limited separately: at (145, 80) the width of 5 grows to 20 while the height is a free 60.
    const std::vector<Case> cases{
        {Corner::top_left, {90, 80}, {90, 80}, {60, 60}},
        {Corner::top_right, {170, 90}, {100, 90}, {70, 50}},
        {Corner::bottom_right, {160, 150}, {100, 100}, {60, 50}},
        {Corner::bottom_left, {80, 150}, {80, 100}, {70, 50}},
        // Past the opposite corner: the minimum, anchored at that corner.
        {Corner::top_left, {300, 300}, {130, 130}, {20, 10}},
        {Corner::top_right, {0, 300}, {100, 130}, {20, 10}},
        {Corner::bottom_right, {0, 0}, {100, 100}, {20, 10}},
        {Corner::bottom_left, {300, 0}, {130, 100}, {20, 10}},
        // Only the width under the minimum.
        {Corner::top_left, {145, 80}, {130, 80}, {20, 60}},
    };
    for (const Case& c : cases) {
        const auto [origin, size] = resize_rect(c.corner, o, s, c.pointer, m);
        EXPECT_EQ(origin, c.origin) << static_cast<int>(c.corner) << " " << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(size, c.size) << static_cast<int>(c.corner) << " " << c.pointer.x << "," << c.pointer.y;
    }
}

// The drag is added just on the axes whose edge the corner moves: the top right shifts y, the
// bottom left x, and the bottom right neither. Opposite corners share a cursor because they drag
// along the same diagonal.
TEST(ResizeOriginAndCursor, ByCorner) {
    const glm::vec2 o{10, 10};
    const glm::vec2 d{3, 4};
    EXPECT_EQ(resize_origin(Corner::top_left, o, d), glm::vec2(13, 14));
    EXPECT_EQ(resize_origin(Corner::top_right, o, d), glm::vec2(10, 14));
    EXPECT_EQ(resize_origin(Corner::bottom_right, o, d), glm::vec2(10, 10));
    EXPECT_EQ(resize_origin(Corner::bottom_left, o, d), glm::vec2(13, 10));
    EXPECT_EQ(resize_cursor(Corner::top_left), ui2::input::CursorKind::ResizeNWSE);
    EXPECT_EQ(resize_cursor(Corner::bottom_right), ui2::input::CursorKind::ResizeNWSE);
    EXPECT_EQ(resize_cursor(Corner::top_right), ui2::input::CursorKind::ResizeNESW);
    EXPECT_EQ(resize_cursor(Corner::bottom_left), ui2::input::CursorKind::ResizeNESW);
}

}  // namespace
