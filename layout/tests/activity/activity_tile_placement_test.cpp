// The block tree of activity graphs and where the tile steps put nodes,
// notes, swimlanes and anchors.

#include <gtest/gtest.h>

#include "activity_tile_fixture.hpp"

namespace {

using namespace activity_test;

// Needs only the graph, not sizes or spacing, so the tree tests check structure without placing
// anything.
ActivityBlock tree_of(const TileGraph& g) {
    return build_activity_blocks(g.graph, plantuml::build_activity_structure_index(g.graph));
}

TEST(TileBlocks, ChainIsOneSequenceOfNodes) {
    TileGraph g;
    const std::uint32_t s = g.node("s", ActivityRole::Start);
    const std::uint32_t a = g.node("a");
    const std::uint32_t b = g.node("b");
    g.edge(s, a);
    g.edge(a, b);
    const ActivityBlock root = tree_of(g);
    // The root wraps the flow in a sequence, so the nodes are found two levels down, in flow
    // order: s, a, b.
    ASSERT_EQ(root.children.size(), 1u);
    const ActivityBlock& sequence = root.children[0];
    ASSERT_EQ(sequence.children.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sequence.children[i].kind, ActivityBlockKind::Node);
    EXPECT_EQ(sequence.children[2].first_node, b);
}

TEST(TileBlocks, ElseIfChainIsOneIfBlock) {
    TileGraph g;
    // Both conditions name the same merge, and c2 hangs on the No branch of c1. Together these
    // make the chain; a nested if would have a merge of its own.
    const std::uint32_t c1 = g.decision("c1", ActivityRole::IfCond, "m");
    const std::uint32_t c2 = g.decision("c2", ActivityRole::IfCond, "m");
    const std::uint32_t a = g.node("a");
    const std::uint32_t b = g.node("b");
    const std::uint32_t e = g.node("e");
    const std::uint32_t m = g.node("m", ActivityRole::Merge);
    g.edge(c1, a, EdgeBranch::Yes);
    g.edge(c1, c2, EdgeBranch::No);
    g.edge(c2, b, EdgeBranch::Yes);
    g.edge(c2, e, EdgeBranch::No);
    g.edge(a, m);
    g.edge(b, m);
    g.edge(e, m);
    const ActivityBlock root = tree_of(g);
    ASSERT_EQ(root.children.size(), 1u);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    const ActivityBlock& block = root.children[0].children[0];
    EXPECT_EQ(block.kind, ActivityBlockKind::If);
    EXPECT_EQ(block.end_node, m);
    EXPECT_TRUE(block.has_end);
    // The conditions are listed in chain order, while the children are the three lanes: Yes of c1,
    // Yes of c2 and the last No.
    EXPECT_EQ(block.extra_nodes, (std::vector<std::uint32_t>{c1, c2}));
    EXPECT_EQ(block.children.size(), 3u);
}

TEST(TilePlacement, IfWithoutElseCentresItsMergeUnderTheFirstLane) {
    TileGraph g;
    const std::uint32_t s = g.node("s");
    const std::uint32_t c = g.decision("c", ActivityRole::IfCond, "m");
    const std::uint32_t a = g.node("a", ActivityRole::None, {100, 60});
    const std::uint32_t m = g.node("m", ActivityRole::Merge, {20, 20});
    const std::uint32_t after = g.node("after");
    g.edge(s, c);
    g.edge(c, a, EdgeBranch::Yes);
    g.edge(c, m, EdgeBranch::No);
    g.edge(a, m);
    g.edge(m, after);
    const LayoutResult result = g.place();
    const NodeBox& cond = result.nodes.at(c);
    // Margin 30 and row gap 40: s ends at 70, so c starts at 110, ends at 150, and a starts at
    // 190. Node a is 100 wide under a condition of 120, so it is moved in by 10 to x = 40 to share
    // the centre line at 90.
    EXPECT_EQ(result.nodes.at(s), box_at(30, 30, 120, 40));
    EXPECT_EQ(cond, box_at(30, 110, 120, 40));
    EXPECT_EQ(result.nodes.at(a), box_at(40, 190, 100, 60));
    const NodeBox& merge = result.nodes.at(m);
    // On the first lane's flow line, below the branch; a point when it
    // collapses, its own size otherwise.
    EXPECT_EQ(merge.x + merge.width / 2.0f, cond.x + cond.width / 2.0f);
    // The lower edge of a is 190 + 60 = 250, and the merge may not start above it.
    EXPECT_GE(merge.y, 250.0f);
    EXPECT_GT(result.nodes.at(after).y, merge.y);
}

TEST(TilePlacement, ForkBarsSpanTheBlock) {
    TileGraph g;
    const std::uint32_t f = g.node("f", ActivityRole::Fork, {10, 8});
    const std::uint32_t a = g.node("a");
    const std::uint32_t b = g.node("b", ActivityRole::None, {80, 40});
    const std::uint32_t j = g.node("j", ActivityRole::Join, {10, 8});
    // The fork names its join, as a decision names its merge; the id of j is not stored.
    g.graph.find_node_mut(f)->ensure_activity_info().join_id = "j";
    g.graph.find_node_mut(f)->shape = model::NodeShape::Bar;
    g.graph.find_node_mut(j)->shape = model::NodeShape::Bar;
    g.edge(f, a);
    g.edge(f, b);
    g.edge(a, j);
    g.edge(b, j);
    const LayoutResult result = g.place();
    // Two lanes of 120 and 80 with a gap of 40 give 240. Both bars are stretched to that from
    // their own width of 10, but keep their height of 8.
    const float width = 120 + 40 + 80;
    EXPECT_EQ(result.nodes.at(f), box_at(30, 30, width, 8));
    // The bar ends at 38, and a gap of 40 puts both lanes at 78. The second lane starts at 30 +
    // 120 + 40 = 190.
    EXPECT_EQ(result.nodes.at(a), box_at(30, 78, 120, 40));
    EXPECT_EQ(result.nodes.at(b), box_at(190, 78, 80, 40));
    const NodeBox& join = result.nodes.at(j);
    EXPECT_EQ(join.x, 30.0f);
    EXPECT_EQ(join.width, width);
    // Lane top, lane height and one more row gap: the join starts at 158.
    EXPECT_EQ(join.y, 78.0f + 40.0f + 40.0f);
}

TEST(TilePlacement, BackwardStepsSpreadOverTheBackLane) {
    TileGraph g;
    const std::uint32_t w = g.node("w", ActivityRole::WhileCond);
    const std::uint32_t b = g.node("b");
    std::vector<std::uint32_t> steps;
    for (const char* name : {"k1", "k2", "k3"}) steps.push_back(g.node(name, ActivityRole::None, {60, 20}));
    // The loop is put together by hand, since the graph has no edges to derive it from. This tests
    // the block's own measure and place without the driver, so positions start at 0 and not at the
    // margin of 30.
    ActivityBlock loop(ActivityBlockKind::While, w, 0, 0);
    ActivityBlock body(ActivityBlockKind::Sequence, b, 0, w);
    body.children.emplace_back(ActivityBlockKind::Node, b, 0, w);
    loop.children.push_back(std::move(body));
    loop.extra_nodes = steps;
    LayoutResult result;
    g.with_context([&](const ActivityTileContext& context) {
        // Measuring comes before placing, because the position of the back lane depends on the
        // width of the body.
        loop.measure(context);
        loop.place(context, result, 0, 0);
    });
    EXPECT_EQ(result.nodes.at(w), box_at(40, 0, 120, 40));
    EXPECT_EQ(result.nodes.at(b), box_at(40, 80, 120, 40));
    // Lane 80 wide at the right edge; from the loop bottom (130) up to the
    // condition's middle (20), at a quarter, a half and three quarters.
    const float middles[] = {102.5f, 75.0f, 47.5f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.nodes.at(steps[i]), box_at(170, middles[i] - 10, 60, 20)) << i;
    }
}

TEST(TilePlacement, FloatingNotesStackAboveTheDiagram) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    const std::uint32_t n1 = g.note("n1", {50, 30});
    const std::uint32_t n2 = g.note("n2", {50, 30});
    const std::uint32_t lost = g.note("lost", {50, 30}, "nowhere");
    const LayoutResult result = g.place();
    // Two notes of 30, each followed by a gap of 40, push the diagram down by 140. The note with
    // the unknown anchor adds nothing to that.
    EXPECT_EQ(result.nodes.at(a), box_at(30, 30 + 140, 120, 40));
    EXPECT_EQ(result.nodes.at(n1), box_at(30, 30, 50, 30));
    EXPECT_EQ(result.nodes.at(n2), box_at(30, 100, 50, 30));
    // An anchor that is not in the diagram: below the lowest node.
    EXPECT_EQ(result.nodes.at(lost), box_at(30, 210 + 40, 50, 30));
}

TEST(TilePlacement, NoteBesideItsAnchorSlidesClear) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    const std::uint32_t b = g.node("b");
    g.edge(a, b);
    const std::uint32_t note = g.note("n", {60, 100}, "a");
    // Belongs to no edge; it is only an obstacle to the right of a.
    const std::uint32_t side = g.node("side");
    LayoutResult result;
    // Boxes are set by hand so that the note step runs alone, on positions the test knows exactly.
    result.nodes[a] = box_at(30, 30, 120, 40);
    result.nodes[b] = box_at(30, 110, 120, 40);
    result.nodes[side] = box_at(200, 60, 50, 40);
    const plantuml::ActivityStructureIndex index = plantuml::build_activity_structure_index(g.graph);
    g.with_context([&](const ActivityTileContext& context) { place_activity_notes(g.graph, index, context, result); });
    // Right of a, then down past the box it overlaps, by a row gap.
    EXPECT_EQ(result.nodes.at(note), box_at(190, 140, 60, 100));
}

TEST(TilePlacement, SwimlanesTouchAndSpanTheDiagram) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    const std::uint32_t b = g.node("b", ActivityRole::None, {100, 40});
    g.edge(a, b);
    const std::uint32_t one = g.subgraph("one", {a}, 0, SubgraphKind::OrthogonalCategory);
    const std::uint32_t two = g.subgraph("two", {b}, 0, SubgraphKind::OrthogonalCategory);
    // 55 is not the id of a node in this graph, so the lane has nothing to enclose and must get no
    // box.
    const std::uint32_t none = g.subgraph("none", {55}, 0, SubgraphKind::OrthogonalCategory);
    const LayoutResult result = g.place();
    // Lanes add 20 on either side of their widest node: the first spans 30 to 190 with a at 50,
    // and the second starts right there with b at 210. The rows still follow the flow, so b is one
    // row below a.
    EXPECT_EQ(result.nodes.at(a), box_at(50, 30, 120, 40));
    EXPECT_EQ(result.nodes.at(b), box_at(210, 110, 100, 40));
    // Both lanes have the same top and height although each holds one node in a different row:
    // from 20 above a to 20 below b, that is 10 to 170.
    EXPECT_EQ(result.subgraph_boxes.at(one), (ui2::Rect{30, 10, 160, 160}));
    EXPECT_EQ(result.subgraph_boxes.at(two), (ui2::Rect{190, 10, 140, 160}));
    EXPECT_EQ(result.subgraph_boxes.count(none), 0u);
}

// name becomes the suffix of the test name and must be a valid identifier part, label is the text
// on the edge into the anchor, and top is the expected y of the anchor's box.
struct AnchorCase {
    const char* name;
    const char* label;
    float top;
};

class TileAnchors : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(TileAnchors, LabelAnchorSitsInTheFlowBetweenActions) {
    TileGraph g;
    const std::uint32_t a = g.node("a");
    const std::uint32_t label = g.node("label", ActivityRole::LabelAnchor, {20, 10});
    const std::uint32_t b = g.node("b");
    g.edge(a, label, EdgeBranch::None, GetParam().label);
    g.edge(label, b);
    // The anchor starts directly under a, at the top of a gap from 70 to 160, so the test fails if
    // the step does not move it.
    LayoutResult result;
    result.nodes[a] = box_at(30, 30, 120, 40);
    result.nodes[label] = box_at(80, 70, 20, 10);
    result.nodes[b] = box_at(30, 160, 120, 40);
    g.with_context([&](const ActivityTileContext& context) { centre_anchor_nodes(context, result); });
    EXPECT_FLOAT_EQ(result.nodes.at(label).y, GetParam().top);
    EXPECT_EQ(result.nodes.at(label).x, 80.0f);
}

INSTANTIATE_TEST_SUITE_P(Edges, TileAnchors,
                         ::testing::Values(AnchorCase{"unlabelled", "", 70 + 45 - 5},
                                           AnchorCase{"labelled", "go", 70 + 60 - 5}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two anchors that lead only to each other: a walk along the edges in search of an action would
// never find one. The main check is that the call returns at all.
TEST(TileAnchorCycle, Ends) {
    TileGraph g;
    const std::uint32_t one = g.node("one", ActivityRole::LabelAnchor, {20, 10});
    const std::uint32_t two = g.node("two", ActivityRole::LabelAnchor, {20, 10});
    g.edge(one, two);
    g.edge(two, one);
    LayoutResult result;
    result.nodes[one] = box_at(0, 0, 20, 10);
    result.nodes[two] = box_at(0, 50, 20, 10);
    g.with_context([&](const ActivityTileContext& context) { centre_anchor_nodes(context, result); });
    // Both chains stop after their step limit; only y may change.
    EXPECT_EQ(result.nodes.at(one).x, 0.0f);
    // The heights are left unchecked in the sense of position, since a cycle has no actions to
    // centre between; x and the box size must survive.
    EXPECT_EQ(result.nodes.at(two).x, 0.0f);
    EXPECT_EQ(result.nodes.at(two).height, 10.0f);
}

}  // namespace
