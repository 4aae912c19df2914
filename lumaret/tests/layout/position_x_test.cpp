/*
 * Tests the assignment of x coordinates, first on small graphs with worked-out numbers, then on
 * random layered ones. Conflicts are marked, four alignments (up or down, left or right) are built
 * and compacted, they are shifted to the narrowest, and the result is one of them or a balance of
 * all four. The graphs from generated() serve two checks: neighbours in a rank keep their required
 * distance, and positionX gives the same bits as stagewise(), which calls the stages one at a
 * time.
 */
#include "lumaret/layout/position_x.hpp"

#include <cmath>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "layered_fixture.hpp"
#include "lumaret/layout/horizontal_compaction.hpp"
#include "lumaret/layout/layered_helpers.hpp"
#include "lumaret/layout/vertical_alignment.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::position;
using namespace lumaret::layout::testing;

// a over b and c, all 10 wide, edges a->b before a->c.
Graph fork() {
    Graph g(GraphOptions{true, true, false});
    placeLayering(g, {{"a"}, {"b", "c"}}, 10);
    addEdge(g, "a", "b");
    addEdge(g, "a", "c");
    return g;
}

TEST(PositionX, EmptyAndUnrankedGraphsGiveNothing) {
    Graph g(GraphOptions{true, true, false});
    EXPECT_TRUE(positionX(g).empty());
    addNode(g, {"loose"});
    // An alignment name that does not exist goes unnoticed here, because a graph with no ranked
    // nodes yields an empty result before the name matters. In a graph with ranks a wrong name
    // throws, as the fork test below shows.
    g.graph().align = "nonsense";
    EXPECT_TRUE(positionX(g).empty());
}

TEST(PositionX, ChainsStandAtZero) {
    Graph g(GraphOptions{true, true, false});
    placeLayering(g, {{"a"}, {"b"}, {"c"}}, 30);
    addEdge(g, "a", "b");
    addEdge(g, "b", "c");
    for (const auto& [v, x] : positionX(g)) EXPECT_EQ(x, 0) << v;
}

TEST(PositionX, TwoRealNodesInOneRank) {
    Graph g(GraphOptions{true, true, false});
    addNode(g, {"left", 0, 0, 100});
    addNode(g, {"right", 0, 1, 60});
    const auto xs = positionX(g);
    EXPECT_EQ(xs.at("left"), 0);
    // Half of each width plus the default node separation: 50 + 50 + 30 = 130.
    EXPECT_EQ(xs.at("right"), 130);
}

TEST(PositionX, ParentCentredOverItsChildren) {
    struct Case {
        const char* align;
        double a, b, c;
    };
    // b and c stand 5 + 50 + 5 = 60 apart. The left alignments put a over b at 0 and the right
    // ones over c at 60. With no alignment named, the four values for a are 0, 0, 60 and 60, and
    // the mean of the middle two is 30. The last row shows that the name's case does not matter.
    const Case cases[] = {{"", 30, 0, 60},  {"ul", 0, 0, 60}, {"ur", 60, 0, 60},
                          {"dl", 0, 0, 60}, {"dr", 60, 0, 60}, {"DR", 60, 0, 60}};
    for (const Case& c : cases) {
        Graph g = fork();
        g.graph().align = c.align;
        const auto xs = positionX(g);
        EXPECT_EQ(xs.at("a"), c.a) << c.align;
        EXPECT_EQ(xs.at("b"), c.b) << c.align;
        EXPECT_EQ(xs.at("c"), c.c) << c.align;
    }
    Graph g = fork();
    g.graph().align = "up";
    // A name outside the four alignments is not replaced by a default; the lookup throws.
    EXPECT_THROW(positionX(g), std::out_of_range);
}

TEST(NarrowestAlignment, EarlierKeyWinsTiesAndEmptyBeatsAll) {
    Graph g = fork();
    const Coordinates wide{{"a", 0}, {"b", 100}};
    const Coordinates narrow{{"a", 0}, {"b", 50}};
    EXPECT_EQ(narrowestAlignment(g, {}), "");
    // ur and dr are equally narrow. ur wins although dr is listed first here and also comes first
    // alphabetically, so the order of preference is a fixed one of its own.
    EXPECT_EQ(narrowestAlignment(g, {{"dr", narrow}, {"ur", narrow}, {"ul", wide}}), "ur");
    EXPECT_EQ(narrowestAlignment(g, {{"ul", narrow}, {"dl", {}}}), "dl");
}

TEST(ShiftToNarrowest, LeftAlignToTheMinimumAndRightToTheMaximum) {
    AlignmentTable table{{"ul", {{"a", 10}, {"b", 40}}},
                         {"ur", {{"a", 100}, {"b", 200}}},
                         {"dl", {{"a", -5}, {"b", 5}}},
                         {"dr", {{"a", 0}, {"b", 1}}}};
    // The target is itself an entry of the table. Its own shift is zero, so it comes out
    // unchanged.
    shiftToNarrowest(table, table.at("dl"));
    // The target spans -5 to 5. ul moves its minimum 10 to -5, a shift of -15; ur moves its
    // maximum 200 to 5, a shift of -195; dr moves its maximum 1 to 5, a shift of +4.
    EXPECT_EQ(table.at("ul"), (Coordinates{{"a", -5}, {"b", 25}}));
    EXPECT_EQ(table.at("ur"), (Coordinates{{"a", -95}, {"b", 5}}));
    EXPECT_EQ(table.at("dl"), (Coordinates{{"a", -5}, {"b", 5}}));
    EXPECT_EQ(table.at("dr"), (Coordinates{{"a", 4}, {"b", 5}}));
}

TEST(BalanceAlignments, MeanOfTheMiddleTwo) {
    const AlignmentTable table{{"ul", {{"a", 0}}}, {"ur", {{"a", 40}}}, {"dl", {{"a", 10}}},
                               {"dr", {{"a", 100}}}};
    // Sorted, the values are 0, 10, 40 and 100. Dropping the outer two leaves (10 + 40) / 2 = 25.
    // Naming an alignment skips the mean and returns that entry's value.
    EXPECT_EQ(balanceAlignments(table, "").at("a"), 25);
    EXPECT_EQ(balanceAlignments(table, "Ur").at("a"), 40);
}

// The distance that must separate v from its left neighbour w, as the
// separation rules give it for the left-to-right sweeps.
double requiredSeparation(const Graph& g, const std::string& w, const std::string& v) {
    const auto side = [](const NodeLabel& l) {
        if (l.labelpos.empty()) return 0.0;
        // Just the first letter counts, in either case; anything but l or r is treated as centred.
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(l.labelpos[0])));
        return c == 'l' ? -1.0 : c == 'r' ? 1.0 : 0.0;
    };
    const NodeLabel& vl = *g.nodeConst(v);
    const NodeLabel& wl = *g.nodeConst(w);
    const double nodesep = g.graphConst().nodesep;
    const double edgesep = g.graphConst().edgesep;
    // A label on the left makes v reach its full width towards w, one on the right makes it reach
    // nothing; for w the sides swap. Example: v 40 wide with "l", w 20 wide and centred, both
    // real, nodesep 50: 20 + 20 + 25 + 25 + 10 = 100. A dummy contributes half of edgesep in place
    // of half of nodesep.
    return vl.width / 2 - side(vl) * vl.width / 2 + (vl.dummy.empty() ? nodesep : edgesep) / 2 +
           (wl.dummy.empty() ? nodesep : edgesep) / 2 + wl.width / 2 + side(wl) * wl.width / 2;
}

// Random layered graphs: real nodes of random widths and label sides, and
// dummy chains whose inner segments never cross one another.
Graph generated(unsigned seed) {
    // The order of the draws defines the graph, so adding or moving one changes what a seed stands
    // for. The standard fixes the output of mt19937, and reducing it with % keeps the graphs the
    // same across standard libraries.
    std::mt19937 rng(seed);
    Graph g(GraphOptions{true, true, false});
    g.graph().nodesep = 20 + rng() % 40;
    g.graph().edgesep = 5 + rng() % 20;
    // Between 2 and 7 ranks of 1 to 8 nodes each, so there is at least one pair of layers to draw
    // edges between.
    const int ranks = 2 + static_cast<int>(rng() % 6);
    Layering layering(static_cast<std::size_t>(ranks));
    int next = 0;
    for (auto& layer : layering) {
        const int size = 1 + static_cast<int>(rng() % 8);
        for (int k = 0; k < size; ++k) layer.push_back("n" + std::to_string(next++));
    }
    placeLayering(g, layering);
    // The empty string is listed twice, so two in five nodes on average have no label side.
    const char* sides[] = {"", "", "l", "r", "c"};
    for (const auto& layer : layering)
        for (const std::string& v : layer) {
            NodeLabel& label = *g.node(v);
            label.width = static_cast<double>(rng() % 80);
            label.labelpos = sides[rng() % 5];
            // About a third of the nodes become dummies. Both kinds used here count as ends of an
            // inner segment below.
            if (rng() % 3 == 0) label.dummy = rng() % 2 ? "edge" : "edge-label";
        }
    for (int r = 0; r + 1 < ranks; ++r) {
        const auto& north = layering[static_cast<std::size_t>(r)];
        const auto& south = layering[static_cast<std::size_t>(r + 1)];
        std::size_t lastInnerN = 0, lastInnerS = 0;
        bool anyInner = false;
        for (std::size_t i = 0; i < north.size(); ++i)
            for (std::size_t j = 0; j < south.size(); ++j) {
                if (rng() % 3 != 0) continue;
                const bool inner = !g.nodeConst(north[i])->dummy.empty() &&
                                   !g.nodeConst(south[j])->dummy.empty();
                if (inner) {
                    // An inner segment is kept when both its ends lie strictly to the right of the
                    // last kept one. After (1, 2), the pair (2, 1) would cross it and (1, 3) would
                    // share its upper end, so both are dropped. The flag is needed because the
                    // indices start at 0, which would otherwise rule out the pair (0, 0).
                    if (anyInner && (i <= lastInnerN || j <= lastInnerS)) continue;
                    lastInnerN = i, lastInnerS = j, anyInner = true;
                }
                g.setEdge(north[i], south[j]);
            }
    }
    return g;
}

TEST(PositionX, GeneratedGraphsKeepOrderAndSeparationInEveryAlignment) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        for (const char* align : {"", "ul", "ur", "dl", "dr"}) {
            Graph g = generated(seed);
            g.graph().align = align;
            const auto xs = positionX(g);
            const auto layering = rankRows(g);
            std::size_t count = 0;
            for (const auto& layer : layering) {
                count += layer.size();
                for (std::size_t k = 1; k < layer.size(); ++k) {
                    const double gap = xs.at(layer[k]) - xs.at(layer[k - 1]);
                    // The gap may be wider than required but not narrower. The small tolerance
                    // absorbs rounding in the sums.
                    EXPECT_GE(gap + 1e-9, requiredSeparation(g, layer[k - 1], layer[k]))
                        << "seed " << seed << " align '" << align << "' " << layer[k - 1] << " "
                        << layer[k];
                }
            }
            // Together with the lookups by at(), equal counts show that the ranked nodes, and no
            // others, received a coordinate.
            EXPECT_EQ(xs.size(), count) << "seed " << seed;
        }
    }
}

// positionX worked out with the stage functions one by one, over string
// maps.
Coordinates stagewise(const Graph& g) {
    const Layering layering = rankRows(g);
    ConflictTable conflicts = markType1Conflicts(g, layering);
    // Both kinds of conflict go into one table, since alignVertically takes a single one.
    for (const auto& [v, ws] : markType2Conflicts(g, layering))
        for (const std::string& w : ws) insertConflict(conflicts, v, w);
    AlignmentTable table;
    for (const char vertical : {'u', 'd'}) {
        Layering adjusted = layering;
        // Turning the rows over makes the same top-to-bottom sweep start at the last rank.
        if (vertical == 'd') std::reverse(adjusted.begin(), adjusted.end());
        const NeighbourFn neighbours =
            vertical == 'u' ? NeighbourFn([&g](const std::string& v) { return g.predecessors(v); })
                            : NeighbourFn([&g](const std::string& v) { return g.adjacentNodes(v); });
        // l must come before r: the r pass reverses the rows of adjusted in place, and they are
        // not turned back. The copy is made afresh for each vertical direction.
        for (const char horizontal : {'l', 'r'}) {
            if (horizontal == 'r')
                for (auto& layer : adjusted) std::reverse(layer.begin(), layer.end());
            const BlockAlignment blocks = alignVertically(g, adjusted, conflicts, neighbours);
            Coordinates xs = horizontalCompaction(g, adjusted, blocks.root, blocks.align, horizontal == 'r');
            // The r pass worked on mirrored rows, so its coordinates are negated to bring them
            // back. A zero becomes -0.0 here, which is why the comparison below looks at the sign
            // bit as well.
            if (horizontal == 'r')
                for (auto& [v, x] : xs) x = -x;
            table[std::string{vertical, horizontal}] = std::move(xs);
        }
    }
    // The narrowest alignment has to be chosen from the unshifted table, before any entry moves.
    shiftToNarrowest(table, table.at(narrowestAlignment(g, table)));
    return balanceAlignments(table, g.graphConst().align);
}

// Compares positionX with stagewise() exactly, without a tolerance, so even a changed order of
// additions inside a stage can make it fail.
TEST(PositionX, AgreesBitForBitWithItsStagesOnGeneratedGraphs) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        for (const char* align : {"", "ul", "ur", "dl", "dr"}) {
            Graph g = generated(seed);
            g.graph().align = align;
            // Every other graph framed by border nodes at both ends of
            // each rank, so that type 2 conflicts and the protected
            // border sides come into play.
            if (seed % 2 == 0)
                for (const auto& layer : rankRows(g)) {
                    // In a shorter rank, framing would leave no node between the two borders.
                    if (layer.size() < 3) continue;
                    NodeLabel& left = *g.node(layer.front());
                    NodeLabel& right = *g.node(layer.back());
                    left.dummy = right.dummy = "border";
                    left.borderType = "borderLeft";
                    right.borderType = "borderRight";
                }
            // The framing above must be finished by now, as both computations read the dummy kinds
            // and border types from the same graph.
            const Coordinates expected = stagewise(g);
            const Coordinates xs = positionX(g);
            ASSERT_EQ(xs.size(), expected.size()) << "seed " << seed;
            for (const auto& [v, x] : expected) {
                const auto at = xs.find(v);
                ASSERT_NE(at, xs.end()) << "seed " << seed << " " << v;
                // 0.0 and -0.0 compare equal, so the value check alone would miss a difference in
                // sign.
                EXPECT_EQ(std::signbit(at->second), std::signbit(x)) << "seed " << seed << " " << v;
                EXPECT_EQ(at->second, x) << "seed " << seed << " align '" << align << "' " << v;
            }
        }
    }
}

}  // namespace
