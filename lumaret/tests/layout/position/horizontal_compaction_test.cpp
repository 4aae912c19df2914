/*
 * Checks how horizontalCompaction assigns x coordinates to blocks of aligned nodes, and the block
 * sweep beneath it. The inputs are a layering plus two maps: root names the block a node belongs
 * to, and align links the nodes of a block in a ring. Blocks are first packed to the left at their
 * minimum distances and then pulled right to close gaps. The expected numbers follow from node
 * widths and the default separations.
 */
#include "lumaret/layout/position/horizontal_compaction.hpp"

#include <stdexcept>

#include <gtest/gtest.h>

#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::position;
using namespace lumaret::layout::testing;
using IdMap = std::unordered_map<std::string, std::string>;

// Every node of the layering a block of its own.
IdMap singletons(const Layering& layering) {
    IdMap out;
    for (const auto& layer : layering)
        for (const std::string& v : layer) out[v] = v;
    return out;
}

struct SepCase {
    const char* name;
    NodeSpec left;
    NodeSpec right;
    std::string rightLabelpos;
    bool reverseSep;
    double distance;
};

TEST(HorizontalCompaction, SeparationOfNeighbours) {
    // The distance is half of each width plus half of each node's separation, 50 for a real node
    // and 20 for a dummy. Two real nodes give 50 + 50 + 30 = 130, and a dummy after a real one 20
    // + 25 + 10 = 55. A label of width 40 on v shifts the centred 75 by half its width, to 55 or
    // 95, and reversing flips the sign.
    const SepCase cases[] = {
        {"two real nodes", {"w", 0, 0, 100}, {"v", 0, 1, 60}, "", false, 130},
        {"two dummies", {"w", 0, 0, 0, "edge"}, {"v", 0, 1, 0, "edge"}, "", false, 20},
        {"dummy after a real node", {"w", 0, 0, 40}, {"v", 0, 1, 0, "edge"}, "", false, 55},
        {"label right", {"w", 0, 0, 40}, {"v", 0, 1, 40, "edge-label"}, "r", false, 55},
        {"label right, reversed", {"w", 0, 0, 40}, {"v", 0, 1, 40, "edge-label"}, "r", true, 95},
        {"label left", {"w", 0, 0, 40}, {"v", 0, 1, 40, "edge-label"}, "l", false, 95},
        {"label left, reversed", {"w", 0, 0, 40}, {"v", 0, 1, 40, "edge-label"}, "L", true, 55},
        {"only the first letter", {"w", 0, 0, 40}, {"v", 0, 1, 40, "edge-label"}, "right", false, 55},
        {"centre label", {"w", 0, 0, 40}, {"v", 0, 1, 40, "edge-label"}, "c", false, 75},
    };
    for (const SepCase& c : cases) {
        Graph g(GraphOptions{true, true, false});
        addNode(g, c.left);
        addNode(g, c.right);
        g.node("v")->labelpos = c.rightLabelpos;
        const Layering layering = {{"w", "v"}};
        const IdMap blocks = singletons(layering);
        const auto xs = horizontalCompaction(g, layering, blocks, blocks, c.reverseSep);
        EXPECT_EQ(xs.at("w"), 0) << c.name;
        EXPECT_EQ(xs.at("v"), c.distance) << c.name;
    }
}

TEST(HorizontalCompaction, LeftLabelOnTheLeftNode) {
    Graph g(GraphOptions{true, true, false});
    addNode(g, {"w", 0, 0, 40, "edge-label"});
    addNode(g, {"v", 0, 1, 40});
    g.node("w")->labelpos = "l";
    const Layering layering = {{"w", "v"}};
    const IdMap blocks = singletons(layering);
    // A left label pulls its box left of x: the right neighbour may come closer.
    EXPECT_EQ(horizontalCompaction(g, layering, blocks, blocks, false).at("v"), 55);
    // Reversing flips the shift: 75 + 20 instead of 75 - 20.
    EXPECT_EQ(horizontalCompaction(g, layering, blocks, blocks, true).at("v"), 95);
}

TEST(HorizontalCompaction, EmptyLayeringGivesNothing) {
    Graph g(GraphOptions{true, true, false});
    EXPECT_TRUE(horizontalCompaction(g, {}, {}, {}, false).empty());
}

// Layer 0 [a, c0], layer 1 [x, y, c1], with c0 and c1 one block.
struct BlockScene {
    Graph g{GraphOptions{true, true, false}};
    Layering layering{{"a", "c0"}, {"x", "y", "c1"}};
    // c1 names c0 as its root, while align runs from c0 to c1 and back, so following it from the
    // root visits the whole block.
    IdMap root{{"a", "a"}, {"c0", "c0"}, {"x", "x"}, {"y", "y"}, {"c1", "c0"}};
    IdMap align{{"a", "a"}, {"c0", "c1"}, {"x", "x"}, {"y", "y"}, {"c1", "c0"}};

    explicit BlockScene(const std::string& aBorder) {
        placeLayering(g, layering);
        // An empty string leaves a as a real node; otherwise it becomes a border dummy on the
        // given side.
        if (!aBorder.empty()) {
            g.node("a")->dummy = "border";
            g.node("a")->borderType = aBorder;
        }
    }
};

TEST(HorizontalCompaction, BlocksShareOneXAndGapsClose) {
    BlockScene scene("");
    const auto xs = horizontalCompaction(scene.g, scene.layering, scene.root, scene.align, false);
    // The lower layer sets the block's place: x at 0, y at 50 and c1 at 100, and c0 has to follow
    // although its own layer would allow 50.
    EXPECT_EQ(xs.at("c0"), 100);
    EXPECT_EQ(xs.at("c1"), 100);
    EXPECT_EQ(xs.at("y"), 50);
    EXPECT_EQ(xs.at("a"), 50);  // pulled right against c0
}

TEST(HorizontalCompaction, BorderOfTheProtectedSideStays) {
    // A protected border stays at 0. The others are pulled towards c0 at 100 and stop 35 short,
    // half of 50 plus half of 20, which gives 65.
    const std::tuple<const char*, bool, double> cases[] = {
        {"borderRight", false, 0}, {"borderRight", true, 65},
        {"borderLeft", true, 0},   {"borderLeft", false, 65},
    };
    for (const auto& [border, reverse, x] : cases) {
        BlockScene scene(border);
        const auto xs = horizontalCompaction(scene.g, scene.layering, scene.root, scene.align, reverse);
        EXPECT_EQ(xs.at("a"), x) << border << " " << reverse;
    }
}

TEST(HorizontalCompaction, LargestSeparationBetweenTwoBlocksWins) {
    Graph g(GraphOptions{true, true, false});
    const Layering layering = {{"p0", "q0"}, {"p1", "q1"}};
    placeLayering(g, layering);
    g.node("p0")->width = 10;
    g.node("p1")->width = 90;
    const IdMap root{{"p0", "p0"}, {"p1", "p0"}, {"q0", "q0"}, {"q1", "q0"}};
    const IdMap align{{"p0", "p1"}, {"p1", "p0"}, {"q0", "q1"}, {"q1", "q0"}};
    const auto xs = horizontalCompaction(g, layering, root, align, false);
    // The upper layer asks for 5 + 50 = 55 and the lower for 45 + 50 = 95; taking the smaller one
    // would make p1 and q1 overlap.
    EXPECT_EQ(xs.at("q0") - xs.at("p0"), 95);
    EXPECT_EQ(xs.at("q1"), xs.at("q0"));
}

TEST(SweepBlockGraph, StepsEveryBlockAfterItsNeighbours) {
    // 0 -> 1, 1 -> 2, 0 -> 2: the neighbours of a block are its predecessors.
    const std::vector<std::vector<std::size_t>> preds = {{}, {0}, {0, 1}};
    std::vector<std::size_t> firstSteps;
    std::vector<int> steps(3, 0);
    sweepBlockGraph(
        {0, 1, 2},
        [&](std::size_t b) {
            // The post-increment records a block only at its first step, while steps goes on
            // counting repeats.
            if (steps[b]++ == 0) firstSteps.push_back(b);
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return preds[b]; });
    EXPECT_EQ(firstSteps, (std::vector<std::size_t>{0, 1, 2}));
    // Since a block can be stepped more than once, a step callback has to tolerate being repeated.
    EXPECT_EQ(steps, (std::vector<int>{3, 2, 1}));  // stepped again when met again
}

TEST(HorizontalCompaction, RootOutsideTheLayeringIsAnError) {
    Graph g(GraphOptions{true, true, false});
    placeLayering(g, {{"a"}});
    // Neither "stray" nor its root "nowhere" occurs in the layering, so no coordinate exists for
    // that root, and the lookup has to fail rather than invent one.
    const IdMap root{{"a", "a"}, {"stray", "nowhere"}};
    EXPECT_THROW(horizontalCompaction(g, {{"a"}}, root, root, false), std::out_of_range);
}

}  // namespace
