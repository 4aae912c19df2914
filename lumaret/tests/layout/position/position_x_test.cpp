/*
 * Checks the x placement at three depths. Small graphs with known coordinates fix the rules for
 * separation, choice of alignment, shifting and balancing. Random layered graphs then go through
 * positionX, whose result must keep rank order and separation and must equal, bit for bit, a run
 * of the single stages over string maps. Finally the block compaction is compared with a plainer
 * reference, both on blocks from real alignments and on random roots that may form cycles. Seeds
 * drive the random graphs, so the seed in a failure message leads back to its graph.
 */
#include "lumaret/layout/position/position_x.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

#include <gtest/gtest.h>

#include "layout/position/position_index.hpp"
#include "lumaret/layout/graph/layered_helpers.hpp"
#include "lumaret/layout/position/horizontal_compaction.hpp"
#include "lumaret/layout/position/vertical_alignment.hpp"
#include "tests/layout/layered_fixture.hpp"

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::position;
using namespace lumaret::layout::testing;

// a over b and c, all 10 wide, edges a->b before a->c.
Graph fork() {
    // The separation is left at its default, which the expected values show to be 50: b at 0 and c
    // at 60 are two half widths of 5 plus 50 apart.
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
    // With nothing ranked the alignment name is not looked up, so even an unknown one passes. Once
    // there are nodes to place, as in ParentCentredOverItsChildren, such a name throws.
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
    // The centres lie 100 / 2 + 50 + 60 / 2 = 130 apart.
    EXPECT_EQ(xs.at("right"), 130);
}

TEST(PositionX, ParentCentredOverItsChildren) {
    struct Case {
        const char* align;
        double a, b, c;
    };
    // The left alignments put a over b at 0, the right ones over c at 60. With no alignment chosen
    // the four values for a are 0, 0, 60 and 60, and the middle two average to 30. DR gives the
    // same as dr, so letter case does not count.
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
    EXPECT_THROW(positionX(g), std::out_of_range);
}

TEST(NarrowestAlignment, EarlierKeyWinsTiesAndEmptyBeatsAll) {
    Graph g = fork();
    const Coordinates wide{{"a", 0}, {"b", 100}};
    const Coordinates narrow{{"a", 0}, {"b", 50}};
    EXPECT_EQ(narrowestAlignment(g, {}), "");
    // ur wins although dr is written first here, so ties follow a fixed order of the keys and not
    // the order of this list.
    EXPECT_EQ(narrowestAlignment(g, {{"dr", narrow}, {"ur", narrow}, {"ul", wide}}), "ur");
    EXPECT_EQ(narrowestAlignment(g, {{"ul", narrow}, {"dl", {}}}), "dl");
}

TEST(ShiftToNarrowest, LeftAlignToTheMinimumAndRightToTheMaximum) {
    AlignmentTable table{{"ul", {{"a", 10}, {"b", 40}}},
                         {"ur", {{"a", 100}, {"b", 200}}},
                         {"dl", {{"a", -5}, {"b", 5}}},
                         {"dr", {{"a", 0}, {"b", 1}}}};
    // dl spans -5 to 5. ul starts at 10 and moves by -15 to start at -5; ur ends at 200 and moves
    // by -195 to end at 5; dr ends at 1 and moves by 4. The reference is itself an entry of the
    // table being changed and has to come out as it went in.
    shiftToNarrowest(table, table.at("dl"));
    EXPECT_EQ(table.at("ul"), (Coordinates{{"a", -5}, {"b", 25}}));
    EXPECT_EQ(table.at("ur"), (Coordinates{{"a", -95}, {"b", 5}}));
    EXPECT_EQ(table.at("dl"), (Coordinates{{"a", -5}, {"b", 5}}));
    EXPECT_EQ(table.at("dr"), (Coordinates{{"a", 4}, {"b", 5}}));
}

TEST(BalanceAlignments, MeanOfTheMiddleTwo) {
    const AlignmentTable table{{"ul", {{"a", 0}}}, {"ur", {{"a", 40}}}, {"dl", {{"a", 10}}},
                               {"dr", {{"a", 100}}}};
    // Sorted, the values are 0, 10, 40 and 100; the outer two are dropped and (10 + 40) / 2 is 25.
    // A named alignment bypasses the mean.
    EXPECT_EQ(balanceAlignments(table, "").at("a"), 25);
    EXPECT_EQ(balanceAlignments(table, "Ur").at("a"), 40);
}

// The distance that must separate v from its left neighbour w, as the
// separation rules give it for the left-to-right sweeps.
double requiredSeparation(const Graph& g, const std::string& w, const std::string& v) {
    const auto side = [](const NodeLabel& l) {
        if (l.labelpos.empty()) return 0.0;
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(l.labelpos[0])));
        return c == 'l' ? -1.0 : c == 'r' ? 1.0 : 0.0;
    };
    const NodeLabel& vl = *g.nodeConst(v);
    const NodeLabel& wl = *g.nodeConst(w);
    const double nodesep = g.graphConst().nodesep;
    const double edgesep = g.graphConst().edgesep;
    // A label side of l on v, or r on w, turns the half width into the whole one; the opposite
    // side turns it into nothing. With nodesep 20, a v 40 wide labelled l and an unlabelled w 60
    // wide, both real, this gives 40 + 10 + 10 + 30 = 90. A dummy brings half of edgesep in place
    // of half of nodesep.
    return vl.width / 2 - side(vl) * vl.width / 2 + (vl.dummy.empty() ? nodesep : edgesep) / 2 +
           (wl.dummy.empty() ? nodesep : edgesep) / 2 + wl.width / 2 + side(wl) * wl.width / 2;
}

// Random layered graphs: real nodes of random widths and label sides, and
// dummy chains whose inner segments never cross one another.
// With numericIds, two ids in three are numbers out of their layering order.
Graph generated(unsigned seed, bool numericIds = false) {
    std::mt19937 rng(seed);
    Graph g(GraphOptions{true, true, false});
    g.graph().nodesep = 20 + rng() % 40;
    g.graph().edgesep = 5 + rng() % 20;
    const int ranks = 2 + static_cast<int>(rng() % 6);
    Layering layering(static_cast<std::size_t>(ranks));
    int next = 0;
    for (auto& layer : layering) {
        const int size = 1 + static_cast<int>(rng() % 8);
        // There are at most 7 ranks of 8 nodes and 1009 is prime, so the numbers never repeat.
        // They also jump back: node 1 is called 37, but node 28 is called 27.
        for (int k = 0; k < size; ++k, ++next)
            layer.push_back(numericIds && next % 3 != 0 ? std::to_string(next * 37 % 1009)
                                                        : "n" + std::to_string(next));
    }
    placeLayering(g, layering);
    const char* sides[] = {"", "", "l", "r", "c"};
    for (const auto& layer : layering)
        for (const std::string& v : layer) {
            NodeLabel& label = *g.node(v);
            label.width = static_cast<double>(rng() % 80);
            label.labelpos = sides[rng() % 5];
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
                    // An inner segment passes only if both its ends lie strictly right of the last
                    // accepted one. After north 1 to south 2, the pairs 1 to 3 and 2 to 1 are
                    // refused, while 2 to 3 may pass. anyInner lets the first segment use index 0,
                    // which the comparison would otherwise refuse.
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
                    // The bound carries over to the balanced result: if one node stands at least s
                    // right of another in each of the four alignments, their sorted values differ
                    // by at least s place by place, and so do the means of the middle two. The
                    // 1e-9 leaves room for rounding.
                    EXPECT_GE(gap + 1e-9, requiredSeparation(g, layer[k - 1], layer[k]))
                        << "seed " << seed << " align '" << align << "' " << layer[k - 1] << " "
                        << layer[k];
                }
            }
            EXPECT_EQ(xs.size(), count) << "seed " << seed;
        }
    }
}

// Border nodes at both ends of every rank of three or more, so that type 2
// conflicts and the protected border sides come into play.
void frameWithBorders(Graph& g) {
    // Has to run after the edges are drawn: an end node that becomes a dummy can turn existing
    // edges into inner segments, and these may cross others, which generated itself rules out.
    // Skipping short ranks leaves at least one node between the two borders.
    for (const auto& layer : rankRows(g)) {
        if (layer.size() < 3) continue;
        NodeLabel& left = *g.node(layer.front());
        NodeLabel& right = *g.node(layer.back());
        left.dummy = right.dummy = "border";
        left.borderType = "borderLeft";
        right.borderType = "borderRight";
    }
}

// positionX worked out with the stage functions one by one, over string
// maps.
Coordinates stagewise(const Graph& g) {
    const Layering layering = rankRows(g);
    ConflictTable conflicts = markType1Conflicts(g, layering);
    for (const auto& [v, ws] : markType2Conflicts(g, layering))
        for (const std::string& w : ws) insertConflict(conflicts, v, w);
    AlignmentTable table;
    for (const char vertical : {'u', 'd'}) {
        Layering adjusted = layering;
        if (vertical == 'd') std::reverse(adjusted.begin(), adjusted.end());
        const NeighbourFn neighbours =
            vertical == 'u' ? NeighbourFn([&g](const std::string& v) { return g.predecessors(v); })
                            : NeighbourFn([&g](const std::string& v) { return g.adjacentNodes(v); });
        for (const char horizontal : {'l', 'r'}) {
            // Relies on l coming before r: the layers are reversed in place and stay so until the
            // next vertical direction takes a fresh copy.
            if (horizontal == 'r')
                for (auto& layer : adjusted) std::reverse(layer.begin(), layer.end());
            const BlockAlignment blocks = alignVertically(g, adjusted, conflicts, neighbours);
            Coordinates xs = horizontalCompaction(g, adjusted, blocks.root, blocks.align, horizontal == 'r');
            // The r sweep lays out mirrored layers, so its coordinates grow leftwards and a change
            // of sign restores the direction.
            if (horizontal == 'r')
                for (auto& [v, x] : xs) x = -x;
            table[std::string{vertical, horizontal}] = std::move(xs);
        }
    }
    // Shifting comes before balancing because the sweeps have origins of their own; a mean over
    // unshifted values would mix unrelated positions.
    shiftToNarrowest(table, table.at(narrowestAlignment(g, table)));
    return balanceAlignments(table, g.graphConst().align);
}

TEST(PositionX, AgreesBitForBitWithItsStagesOnGeneratedGraphs) {
    for (unsigned seed = 1; seed <= 60; ++seed) {
        for (const char* align : {"", "ul", "ur", "dl", "dr"}) {
            Graph g = generated(seed);
            g.graph().align = align;
            if (seed % 2 == 0) frameWithBorders(g);
            const Coordinates expected = stagewise(g);
            const Coordinates xs = positionX(g);
            ASSERT_EQ(xs.size(), expected.size()) << "seed " << seed;
            for (const auto& [v, x] : expected) {
                const auto at = xs.find(v);
                ASSERT_NE(at, xs.end()) << "seed " << seed << " " << v;
                // 0.0 and -0.0 compare equal, so the sign is checked on its own.
                EXPECT_EQ(std::signbit(at->second), std::signbit(x)) << "seed " << seed << " " << v;
                EXPECT_EQ(at->second, x) << "seed " << seed << " align '" << align << "' " << v;
            }
        }
    }
}

// The block compaction as it stood with separate neighbour and separation
// lists per block, kept to check the flat lists against.
namespace reference {

// Separation between v and its left neighbour w.
double separation(const dense::NodeFacts& vl, const dense::NodeFacts& wl, double nodesep, double edgesep,
                  bool reverseSep) {
    // The order of the additions matters, because results are compared bit for bit and the same
    // terms added in another order can differ in the last bit.
    double sum = 0.0;
    sum += vl.width * 0.5;
    if (vl.side != 0) {
        // For a v 40 wide with side -1, delta is -20. A left-to-right sweep subtracts it, so v
        // counts with its whole 40; a mirrored sweep adds it, so v counts with nothing. The left
        // neighbour below takes the opposite sign, since its other half faces the gap.
        const double delta = vl.side * (vl.width * 0.5);
        if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
    }
    sum += (vl.dummy ? edgesep : nodesep) * 0.5;
    sum += (wl.dummy ? edgesep : nodesep) * 0.5;
    sum += wl.width * 0.5;
    if (wl.side != 0) {
        const double delta = -wl.side * (wl.width * 0.5);
        if (delta != 0.0 || std::isnan(delta)) sum += reverseSep ? delta : -delta;
    }
    return sum;
}

// The blocks of one sweep and the separations between neighbouring blocks,
// by block index: roots in order of first occurrence, and each block's
// left and right neighbours in the order a layout graph would list them.
struct BlockGraph {
    std::vector<int> roots;
    std::vector<int> blockOf;                     // by node index
    std::vector<std::vector<std::size_t>> left;   // predecessors
    std::vector<std::vector<std::size_t>> right;  // successors
    std::vector<std::vector<double>> leftSep;     // parallel to left
    std::vector<std::vector<double>> rightSep;    // parallel to right

    // Finds the block of a root or makes one. The lists grow together, so one block index fits
    // them all. blockOf is set for roots alone; a node that merely belongs to a block keeps kNone
    // there.
    std::size_t add(int root) {
        int& b = blockOf[static_cast<std::size_t>(root)];
        if (b == dense::kNone) {
            b = static_cast<int>(roots.size());
            roots.push_back(root);
            left.emplace_back();
            right.emplace_back();
            leftSep.emplace_back();
            rightSep.emplace_back();
        }
        return static_cast<std::size_t>(b);
    }

    // Records in both directions that b stands right of a. A pair met again keeps the larger
    // distance: 30 and then 45 gives 45 in rightSep and leftSep, and a later 20 changes nothing. A
    // new pair gets no less than 0. As std::max returns its first argument when the second is not
    // a number, such a distance never wins.
    void separate(std::size_t a, std::size_t b, double sep) {
        auto& out = right[a];
        for (std::size_t k = 0; k < out.size(); ++k)
            if (out[k] == b) {
                rightSep[a][k] = std::max(rightSep[a][k], sep);
                for (std::size_t j = 0; j < left[b].size(); ++j)
                    if (left[b][j] == a) leftSep[b][j] = rightSep[a][k];
                return;
            }
        out.push_back(b);
        rightSep[a].push_back(std::max(0.0, sep));
        left[b].push_back(a);
        leftSep[b].push_back(std::max(0.0, sep));
    }

    // Node order of a layout graph holding the roots (numeric ids first), and
    // every neighbour list in that order.
    std::vector<std::size_t> keyOrder(const dense::PlacementIndex& index) {
        std::vector<std::size_t> order(roots.size());
        for (std::size_t b = 0; b < order.size(); ++b) order[b] = b;
        // Numeric ids are ordered by value, and the stable sort leaves the others in order of
        // first occurrence: n0, 37, n3, 27 becomes 27, 37, n0, n3.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            const auto& ka = index.facts(roots[a]).numericKey;
            const auto& kb = index.facts(roots[b]).numericKey;
            return ka && (!kb || *ka < *kb);
        });
        std::vector<std::size_t> rankOf(roots.size());
        // Inverts order, from block to place: an order of 2, 0, 1 gives the places 1, 2, 0.
        for (std::size_t k = 0; k < order.size(); ++k) rankOf[order[k]] = k;
        std::vector<std::pair<std::size_t, double>> sorted;
        const auto byKey = [&](std::vector<std::size_t>& ids, std::vector<double>& seps) {
            if (ids.size() < 2) return;
            sorted.clear();
            for (std::size_t k = 0; k < ids.size(); ++k) sorted.emplace_back(ids[k], seps[k]);
            // Each list names a block once, so the ranks never tie.
            std::sort(sorted.begin(), sorted.end(),
                      [&](const auto& a, const auto& b) { return rankOf[a.first] < rankOf[b.first]; });
            for (std::size_t k = 0; k < ids.size(); ++k) {
                ids[k] = sorted[k].first;
                seps[k] = sorted[k].second;
            }
        };
        for (std::size_t b = 0; b < roots.size(); ++b) {
            byKey(left[b], leftSep[b]);
            byKey(right[b], rightSep[b]);
        }
        return order;
    }
};

// Works in two passes: the first sets blocks as far left as their left neighbours allow, the
// second pulls them right until a right neighbour stops them. root is read by node index, and a
// block needed before it has a coordinate ends in out_of_range.
dense::Compaction compactBlocks(const dense::PlacementIndex& index, const std::vector<std::vector<int>>& layers,
                         const std::vector<int>& root, bool reverseSep) {
    const double nodesep = index.graph().graphConst().nodesep;
    const double edgesep = index.graph().graphConst().edgesep;
    BlockGraph blocks;
    blocks.blockOf.assign(index.size(), dense::kNone);
    for (const auto& layer : layers) {
        int leftNode = dense::kNone;
        for (const int v : layer) {
            const int rv = root[static_cast<std::size_t>(v)];
            // A node without a root makes no block and leaves leftNode as it is, so the nodes on
            // either side of it are separated from each other directly.
            if (rv == dense::kNone) continue;
            const std::size_t b = blocks.add(rv);
            if (leftNode != dense::kNone)
                blocks.separate(
                    blocks.add(root[static_cast<std::size_t>(leftNode)]), b,
                    separation(index.facts(v), index.facts(leftNode), nodesep, edgesep, reverseSep));
            leftNode = v;
        }
    }
    const std::vector<std::size_t> start = blocks.keyOrder(index);

    // Every block is stepped only after its neighbours; a neighbour without a
    // coordinate means the block graph has a cycle, which a consistent
    // alignment never makes.
    std::vector<double> xs(blocks.roots.size(), 0.0);
    std::vector<bool> placed(blocks.roots.size(), false);
    const auto at = [&](std::size_t b) {
        if (!placed[b])
            throw std::out_of_range("block " + index.id(blocks.roots[b]) + " has no coordinate yet");
        return xs[b];
    };
    sweepBlockGraph(
        start,
        [&](std::size_t b) {
            // Starting from 0 puts a block without left neighbours at 0 and keeps the others from
            // going negative. With neighbours at 0 and 60 and distances 70 and 20, the block lands
            // on max(70, 80) = 80.
            double x = 0.0;
            for (std::size_t k = 0; k < blocks.left[b].size(); ++k)
                x = std::max(x, at(blocks.left[b][k]) + blocks.leftSep[b][k]);
            xs[b] = x;
            placed[b] = true;
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return blocks.left[b]; });

    // A mirrored sweep meets the borders from the other end, so the protected side changes too.
    // The border type of the root decides for its whole block.
    const std::string_view protectedBorder = reverseSep ? "borderLeft" : "borderRight";
    sweepBlockGraph(
        start,
        [&](std::size_t b) {
            double m = std::numeric_limits<double>::infinity();
            for (std::size_t k = 0; k < blocks.right[b].size(); ++k)
                m = std::min(m, at(blocks.right[b][k]) - blocks.rightSep[b][k]);
            const dense::NodeFacts& facts = index.facts(blocks.roots[b]);
            // Without right neighbours m stays infinite and the block keeps its place. A block at
            // 0 whose one right neighbour is at 100 with a distance of 30 moves to 70; the max
            // keeps it from moving left.
            if (facts.known && !(m > std::numeric_limits<double>::max()) &&
                facts.borderType != protectedBorder)
                xs[b] = std::max(xs[b], m);
        },
        [&](std::size_t b) -> const std::vector<std::size_t>& { return blocks.right[b]; });

    return {std::move(blocks.roots), std::move(blocks.blockOf), std::move(xs)};
}

}  // namespace reference

// The flat block lists against the lists per block, on the blocks of the
// four alignments and on random roots, which repeat pairs with other
// separations and can close cycles.
TEST(CompactBlocks, AgreesBitForBitWithListsPerBlock) {
    int cyclic = 0;
    for (unsigned seed = 1; seed <= 60; ++seed)
        for (const bool numericIds : {false, true}) {
            Graph g = generated(seed, numericIds);
            if (seed % 2 == 0) frameWithBorders(g);
            dense::PlacementIndex index(g, rankRows(g));
            const dense::Neighbours preds = dense::graphNeighbours(index, true);
            const dense::Neighbours succs = dense::graphNeighbours(index, false);
            dense::ConflictSet conflicts;
            dense::markType1(index, preds, conflicts);
            dense::markType2(index, preds, conflicts);
            conflicts.seal();
            std::mt19937 rng(seed);
            // Sweeps 0 to 3 are the alignments ul, ur, dl and dr: the ranks are reversed for 2 and
            // 3, the layers for odd numbers. Sweeps 4 and 5 put random roots on unreversed ranks,
            // once plain and once mirrored.
            for (int sweep = 0; sweep < 6; ++sweep) {
                std::vector<std::vector<int>> layers = index.layers();
                if (sweep % 4 >= 2) std::reverse(layers.begin(), layers.end());
                if (sweep % 2 == 1)
                    for (auto& layer : layers) std::reverse(layer.begin(), layer.end());
                std::vector<int> root;
                if (sweep < 4) {
                    root = dense::alignBlocks(index, layers, conflicts, sweep < 2 ? preds : succs).root;
                } else {
                    root.assign(index.size(), dense::kNone);
                    // About one node in five stays without a root. Two neighbours in a rank can
                    // draw the same root, which makes a block its own left neighbour and so a
                    // cycle.
                    for (std::size_t v = 0; v < index.layered(); ++v)
                        if (rng() % 5 != 0) root[v] = static_cast<int>(rng() % index.layered());
                }
                const bool reverseSep = sweep % 2 == 1;
                const std::string at = "seed " + std::to_string(seed) + (numericIds ? " numeric" : "") +
                                       " sweep " + std::to_string(sweep);
                dense::Compaction expected;
                try {
                    // Runs first because its outcome decides what is asked of the other: where it
                    // throws, the same exception is expected and there are no coordinates to
                    // compare.
                    expected = reference::compactBlocks(index, layers, root, reverseSep);
                } catch (const std::out_of_range&) {
                    ++cyclic;
                    EXPECT_THROW(dense::compactBlocks(index, layers, root, reverseSep), std::out_of_range) << at;
                    continue;
                }
                const dense::Compaction actual = dense::compactBlocks(index, layers, root, reverseSep);
                ASSERT_EQ(actual.roots, expected.roots) << at;
                ASSERT_EQ(actual.blockOf, expected.blockOf) << at;
                ASSERT_EQ(actual.xs.size(), expected.xs.size()) << at;
                for (std::size_t b = 0; b < expected.xs.size(); ++b) {
                    EXPECT_EQ(actual.xs[b], expected.xs[b]) << at << " block " << b;
                    EXPECT_EQ(std::signbit(actual.xs[b]), std::signbit(expected.xs[b])) << at << " block " << b;
                }
            }
        }
    // If the random roots closed no cycle, the throwing path would go untested.
    EXPECT_GT(cyclic, 0);
}

}  // namespace
