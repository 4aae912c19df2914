// Spacing of a run, node sizes, block measurement, the loop index and group
// frames of the activity tile layout.

#include <gtest/gtest.h>

#include "activity_tile_fixture.hpp"

namespace {

using namespace activity_test;

// After the name come six inputs and then five expected results, nearly all floats in a row, so a
// field inserted midway shifts the table's numbers without a compile error.
struct SpacingCase {
    const char* name;
    float layer_spacing, node_spacing, padding, side_padding, base_padding, label_band;
    float row_gap, column_gap, margin, inset_padding, inset_title;
};

class TileSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(TileSpacing, TakesPositiveInputValues) {
    const SpacingCase& c = GetParam();
    ::layout::LayoutInput input;
    input.layer_spacing = c.layer_spacing;
    input.node_spacing = c.node_spacing;
    input.graph_padding = c.padding;
    input.group_side_padding = c.side_padding;
    input.group_base_padding = c.base_padding;
    input.group_label_band = c.label_band;
    // Positive inputs are taken as they are; zero or negative ones fall back to defaults, so the
    // zero_gaps row enters 0, -5 and -1 and expects 40, 40 and 30.
    const ActivityTileSpacing spacing = activity_tile_spacing(input);
    EXPECT_EQ(spacing.row_gap, c.row_gap);
    EXPECT_EQ(spacing.column_gap, c.column_gap);
    EXPECT_EQ(spacing.margin, c.margin);
    EXPECT_EQ(spacing.lane_step, 20.0f);
    EXPECT_EQ(spacing.self_loop_step, 20.0f);
    // A positive side padding replaces the base padding, and the title adds the label band to the
    // padding chosen: side 12 and band 20 give 12 and 32, while side 0 with base 20 gives 20 and
    // 40.
    const ActivityGroupInset inset = activity_group_inset(spacing);
    EXPECT_EQ(inset.padding, c.inset_padding);
    EXPECT_EQ(inset.title, c.inset_title);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TileSpacing,
    ::testing::Values(SpacingCase{"defaults", 42, 35, 30, 0, 20, 20, 42, 35, 30, 20, 40},
                      SpacingCase{"side_padding", 42, 35, 30, 12, 20, 20, 42, 35, 30, 12, 32},
                      SpacingCase{"zero_gaps", 0, -5, -1, 0, 20, 20, 40, 40, 30, 20, 40},
                      SpacingCase{"no_base_padding", 10, 10, 10, 0, 0, 25, 10, 10, 10, 0, 25}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TileSizes, MissingNodeMeasuresDefault) {
    const ActivityNodeSizes sizes{{3, {50, 20}}};
    EXPECT_EQ(node_size_or_default(sizes, 3), glm::vec2(50, 20));
    EXPECT_EQ(node_size_or_default(sizes, 4), glm::vec2(120, 40));
}

// A while loop whose body is one action, with the given backward steps.
ActivityBlock while_block(std::uint32_t condition, std::uint32_t body, std::vector<std::uint32_t> steps) {
    ActivityBlock loop(ActivityBlockKind::While, condition, 0, 0);
    ActivityBlock sequence(ActivityBlockKind::Sequence, body, 0, condition);
    sequence.children.emplace_back(ActivityBlockKind::Node, body, 0, condition);
    loop.children.push_back(std::move(sequence));
    // Backward steps go into extra_nodes and not into the children, so they widen the side lane
    // and stay out of the loop body.
    loop.extra_nodes = std::move(steps);
    return loop;
}

TEST(TileMeasure, BackLaneFitsTheWidestStep) {
    TileGraph g;
    const std::uint32_t w = g.node("w", ActivityRole::WhileCond);
    const std::uint32_t b = g.node("b");
    const std::uint32_t k = g.node("k", ActivityRole::None, {150, 30});
    g.with_context([&](const ActivityTileContext& context) {
        ActivityBlock with_step = while_block(w, b, {k});
        with_step.measure(context);
        // The step's width of 150 plus 20; without a step the lane is 40.
        EXPECT_EQ(with_step.lane_width, 170.0f);
        ActivityBlock without = while_block(w, b, {});
        without.measure(context);
        EXPECT_EQ(without.lane_width, 40.0f);
        EXPECT_TRUE(without.has_body);
        EXPECT_EQ(without.extra_gap, 10.0f);
        // Lane, two body halves of 60, and 40 on the far side. The flow line enters after the lane
        // and the left half, at 40 + 60 = 100.
        EXPECT_EQ(without.width, 40.0f + 60.0f + 60.0f + 40.0f);
        EXPECT_EQ(without.entry_x, 100.0f);
        EXPECT_EQ(without.left_gutter, -80.0f);
        // Condition height, row gap, body height, and the extra gap that a loop with an empty body
        // does not get.
        EXPECT_EQ(without.loop_bottom, 40.0f + 40.0f + 40.0f + 10.0f);
    });
}

TEST(TileMeasure, EmptyWhileBodyAddsNoGap) {
    TileGraph g;
    const std::uint32_t w = g.node("w", ActivityRole::WhileCond);
    g.with_context([&](const ActivityTileContext& context) {
        ActivityBlock loop(ActivityBlockKind::While, w, 0, 0);
        // The child sequence exists but is empty: has_body goes by contents, and the height is the
        // condition's 40 alone.
        loop.children.emplace_back(ActivityBlockKind::Sequence, 0, 0, w);
        loop.measure(context);
        EXPECT_FALSE(loop.has_body);
        EXPECT_EQ(loop.extra_gap, 0.0f);
        EXPECT_EQ(loop.height, 40.0f);
    });
}

TEST(TileMeasure, SequenceKeepsOneFlowLineAndAnchorsSitTight) {
    TileGraph g;
    const std::uint32_t wide = g.node("wide", ActivityRole::None, {200, 40});
    const std::uint32_t label = g.node("label", ActivityRole::LabelAnchor, {10, 10});
    const std::uint32_t narrow = g.node("narrow", ActivityRole::None, {60, 40});
    g.with_context([&](const ActivityTileContext& context) {
        ActivityBlock sequence(ActivityBlockKind::Sequence, 0, 0, 0);
        sequence.children.emplace_back(ActivityBlockKind::Node, wide, 0, 0);
        sequence.children.emplace_back(ActivityBlockKind::Node, narrow, 0, 0);
        sequence.measure(context);
        EXPECT_EQ(sequence.width, 200.0f);
        // The narrow node is centred under the wide one, (200 - 60) / 2 = 70, and starts below its
        // height and a row gap, 40 + 40 = 80.
        EXPECT_EQ(sequence.child_x, (std::vector<float>{0, 70}));
        EXPECT_EQ(sequence.child_y, (std::vector<float>{0, 80}));

        ActivityBlock anchored(ActivityBlockKind::Sequence, 0, 0, 0);
        anchored.children.emplace_back(ActivityBlockKind::Node, label, 0, 0);
        anchored.children.emplace_back(ActivityBlockKind::Node, narrow, 0, 0);
        anchored.measure(context);
        // No row gap follows a label anchor, so the next node starts at the anchor's height, 10.
        EXPECT_EQ(anchored.child_y, (std::vector<float>{0, 10}));
    });
}

TEST(TileMeasure, IfLanesTakeTheWiderOfConditionAndBranch) {
    TileGraph g;
    const std::uint32_t c = g.node("c", ActivityRole::IfCond, {160, 40});
    const std::uint32_t a = g.node("a", ActivityRole::None, {100, 40});
    g.with_context([&](const ActivityTileContext& context) {
        ActivityBlock block(ActivityBlockKind::If, c, 0, 0);
        // For this kind extra_nodes holds the condition, where while_block keeps backward steps in
        // the same field.
        block.extra_nodes = {c};
        ActivityBlock branch(ActivityBlockKind::Sequence, a, 0, 0);
        branch.children.emplace_back(ActivityBlockKind::Node, a, 0, 0);
        block.children.push_back(std::move(branch));
        block.measure(context);
        // One lane as wide as the condition, and a column gap for the bypass.
        EXPECT_EQ(block.width, 160.0f + 40.0f);
        // The entry is the middle of the 160 lane, not of the 200 block, since the bypass gap lies
        // beside the lane.
        EXPECT_EQ(block.entry_x, 80.0f);
        EXPECT_EQ(block.height, 40.0f + 40.0f + 40.0f);
    });
}

TEST(TileLoopIndex, NumbersBlocksAndBodies) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    const std::uint32_t w = g.node("w", ActivityRole::WhileCond);
    const std::uint32_t b = g.node("b");
    const std::uint32_t k = g.node("k");
    ActivityBlock root(ActivityBlockKind::Sequence, 0, 0, 0);
    root.children.emplace_back(ActivityBlockKind::Node, a, 0, 0);
    root.children.push_back(while_block(w, b, {k}));
    // Measure before indexing: the loop record carries the left gutter, which measuring computes.
    g.with_context([&](const ActivityTileContext& context) { root.measure(context); });
    // A block is numbered before its children, last child first. Condition and steps refer to the
    // While block itself; b refers to its Node block 3, not to sequence 2, though that was built
    // with the same id.
    const ActivityLoopIndex index = build_activity_loop_index(root);
    // Root 0, its last child (the while) 1, the body 2 and 3, then a.
    EXPECT_EQ(index.refs.at(w), std::vector<std::int32_t>{1});
    EXPECT_EQ(index.refs.at(k), std::vector<std::int32_t>{1});
    EXPECT_EQ(index.refs.at(b), std::vector<std::int32_t>{3});
    EXPECT_EQ(index.refs.at(a), std::vector<std::int32_t>{4});
    ASSERT_EQ(index.loops.count(w), 1u);
    const ActivityLoopRecord& loop = index.loops.at(w);
    EXPECT_EQ(loop.block, 1);
    // Half-open range: blocks 2 and 3 are the body, so a at 4 and the condition at 1 fall outside.
    // An id without refs, such as 99, counts as outside too.
    EXPECT_EQ(loop.body_first, 2u);
    EXPECT_EQ(loop.body_end, 4u);
    EXPECT_EQ(loop.side_nodes, std::vector<std::uint32_t>{k});
    EXPECT_EQ(loop.left_gutter, root.children[1].left_gutter);
    EXPECT_TRUE(index.in_loop_body(loop, b));
    EXPECT_FALSE(index.in_loop_body(loop, a));
    EXPECT_FALSE(index.in_loop_body(loop, w));
    EXPECT_FALSE(index.in_loop_body(loop, 99));
}

// Two boxes, top spanning y 10 to 50 and bottom 80 to 120, both from x 10 to 110. The expected
// frames follow from these, a padding of 10 and a title of 20.
struct FrameFixture : ::testing::Test {
    TileGraph g;
    LayoutResult result;
    std::uint32_t top = 0, bottom = 0;

    void SetUp() override {
        g.spacing.group_padding = 10;
        g.spacing.group_title = 20;
        top = g.node("top");
        bottom = g.node("bottom");
        result.nodes[top] = box_at(10, 10, 100, 40);
        result.nodes[bottom] = box_at(10, 80, 100, 40);
    }
    void frame() {
        g.with_context([&](const ActivityTileContext& context) { frame_activity_groups(g.graph, context, result); });
    }
};

TEST_F(FrameFixture, FrameEnclosesMembersWithTheInset) {
    // Id 77 has no box and is skipped. Sides and bottom get the padding, the top gets padding plus
    // title: y is 10 - 30 = -20, and the frame ends at 120 + 10, hence 150.
    const std::uint32_t group = g.subgraph("group", {top, bottom, 77});
    frame();
    EXPECT_EQ(result.subgraph_boxes.at(group), (ui2::Rect{0, -20, 120, 150}));
}

TEST_F(FrameFixture, OuterFrameEnclosesInnerFrame) {
    // With no members of its own, outer takes its extent from the child frames, which must be
    // ready first although outer was added before them. It runs from -20 - 30 = -50 to 130 + 10 =
    // 140.
    const std::uint32_t outer = g.subgraph("outer", {});
    const std::uint32_t inner = g.subgraph("inner", {top}, outer);
    const std::uint32_t sibling = g.subgraph("sibling", {bottom}, outer);
    frame();
    EXPECT_EQ(result.subgraph_boxes.at(inner), (ui2::Rect{0, -20, 120, 80}));
    EXPECT_EQ(result.subgraph_boxes.at(sibling), (ui2::Rect{0, 50, 120, 80}));
    EXPECT_EQ(result.subgraph_boxes.at(outer), (ui2::Rect{-10, -50, 140, 190}));
}

TEST_F(FrameFixture, EmptyGroupsAndSwimlanesKeepTheirRectangles) {
    // The lane keeps its rectangle because of its kind, although its member top has a box; the
    // other group keeps its own because 88 has no box.
    const std::uint32_t lane = g.subgraph("lane", {top}, 0, SubgraphKind::OrthogonalCategory);
    const std::uint32_t empty = g.subgraph("empty", {88}, lane);
    result.subgraph_boxes[lane] = ui2::Rect{1, 2, 3, 4};
    result.subgraph_boxes[empty] = ui2::Rect{5, 6, 7, 8};
    frame();
    EXPECT_EQ(result.subgraph_boxes.at(lane), (ui2::Rect{1, 2, 3, 4}));
    EXPECT_EQ(result.subgraph_boxes.at(empty), (ui2::Rect{5, 6, 7, 8}));
}

TEST_F(FrameFixture, ParentCycleEnds) {
    const std::uint32_t a = g.subgraph("a", {top});
    const std::uint32_t b = g.subgraph("b", {bottom}, a);
    // The link can be set only now, as b did not exist when a was made. Each is then the other's
    // parent, so no order frames children first; framing must still finish and give both a frame.
    g.graph.find_subgraph_mut(a)->parent_id = b;
    frame();
    EXPECT_EQ(result.subgraph_boxes.count(a), 1u);
    EXPECT_EQ(result.subgraph_boxes.count(b), 1u);
}

}  // namespace
