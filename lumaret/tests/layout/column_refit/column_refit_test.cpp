/*
 * Tests the solver for one column of ranked items, joined by edges whose bends it places on the
 * cross axis. buildColumnModel turns an edge into a chain with one slot per rank between its ends,
 * and sorts items and slots into one column per rank. placeRuns then places the slots of a rank
 * that must be re-placed, run by run, where a run is a stretch of such slots between fixed entries
 * or the limits. collectResult reads the outcome, so the ranks with slots to re-place have to be
 * placed before it. Items do not move.
 */
#include "lumaret/layout/column_refit/column_refit.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::column_refit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kInf = std::numeric_limits<double>::infinity();

RefitNode item(std::string id, std::int32_t rank, double center, double size = 0, bool changed = false) {
    return RefitNode{std::move(id), rank, center, size, changed};
}

// The coordinates come before the label span here, the reverse of RefitEdge's own order.
RefitEdge link(std::int32_t key, std::string from, std::string to, std::vector<double> coords = {},
               double labelSpan = 0) {
    return RefitEdge{key, std::move(from), std::move(to), labelSpan, std::move(coords)};
}

std::vector<std::string> columnIds(const ColumnModel& m, std::int32_t rank) {
    std::vector<std::string> out;
    for (const ColumnEntry& e : m.columns.at(rank)) out.push_back(e.id);
    return out;
}

TEST(ColumnRefitIds, SlotIdsAndLabelRanks) {
    // The literal is split so that the d of "dummy", itself a hex digit, does not become part of
    // the escape.
    EXPECT_EQ(slotId(7, 3), std::string("\x1f") + "dummy:7:3");
    EXPECT_EQ(slotId(-3, -1), std::string("\x1f") + "dummy:-3:-1");
    // The middle is rounded down, also below zero: 2 and 5 give 3, -5 and -2 give -4, not -3. The
    // last case spans all of int32, where computing the difference of the ends in 32 bits would
    // overflow.
    const std::int32_t cases[][3] = {
        {2, 5, 3}, {2, 6, 4}, {0, 1, 0}, {-5, -2, -4}, {4, 4, 4},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), -1},
    };
    for (const auto& c : cases) EXPECT_EQ(midRank(c[0], c[1]), c[2]) << c[0] << ".." << c[1];
}

TEST(ColumnRefitOrder, EntryLessAndGap) {
    auto entry = [](double pos, bool replace, std::uint64_t seq) {
        ColumnEntry e;
        e.pos = pos;
        e.replace = replace;
        e.seq = seq;
        return e;
    };
    struct Case {
        ColumnEntry a, b;
        bool replaceFirst, less;
    };
    // Equal positions are told apart by the replace flag and then by seq. replaceFirst puts
    // re-placed slots ahead of fixed ones and reverses the order among them, but leaves fixed ones
    // ascending. A NaN position is less than nothing and nothing is less than it; seq is not
    // consulted then.
    const Case cases[] = {
        {entry(1, true, 9), entry(2, false, 0), false, true},   // coordinate first
        {entry(2, false, 0), entry(1, true, 9), true, false},
        {entry(5, false, 1), entry(5, false, 2), false, true},  // then creation
        {entry(5, false, 1), entry(5, false, 2), true, true},
        {entry(5, true, 1), entry(5, true, 2), false, true},
        {entry(5, true, 1), entry(5, true, 2), true, false},    // re-placed ones reversed
        {entry(5, false, 9), entry(5, true, 1), false, true},   // fixed before re-placed
        {entry(5, true, 1), entry(5, false, 9), false, false},
        {entry(5, true, 9), entry(5, false, 1), true, true},    // or after them
        {entry(std::nan(""), false, 1), entry(5, false, 2), false, false},
        {entry(5, false, 1), entry(std::nan(""), false, 2), false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entryLess(c.a, c.b, c.replaceFirst), c.less)
            << c.a.pos << "/" << c.a.replace << "/" << c.a.seq << " vs " << c.b.pos << "/" << c.b.replace
            << "/" << c.b.seq << " replaceFirst " << c.replaceFirst;

    ColumnRefitInput in;
    in.nodeSpacing = 30;
    in.edgeSpacing = 10;
    ColumnEntry node = entry(0, false, 0), slot = entry(0, true, 1);
    node.isNode = true;
    node.size = 40;
    slot.size = 6;
    // The gap runs from centre to centre: half of both sizes, (40 + 6) / 2 = 23, plus half of each
    // side's spacing, 15 + 5 = 20. Two entries of one kind thus get their full spacing.
    EXPECT_EQ(entryGap(node, slot, in), 23 + 20);
    EXPECT_EQ(entryGap(slot, slot, in), 6 + 10);
    EXPECT_EQ(entryGap(node, node, in), 40 + 30);
}

TEST(ColumnRefitModel, ChainsAndSlots) {
    ColumnRefitInput in;
    in.nodes = {item("b", 2, 0), item("a", 0, 0), item("c", 1, 500), item("d", 4, 300), item("e", 5, 0),
                item("f", 6, 100)};
    in.edges = {
        link(9, "a", "c"),                       // adjacent ranks
        link(4, "a", "d", {11, 12}),             // three ranks between, two coordinates
        link(2, "b", "e", {10, 20}, 30),         // label on rank 3
        link(3, "b", "f", {1, 2, 3}, 30),        // label on rank 4
    };
    const ColumnModel m = buildColumnModel(in);
    ASSERT_EQ(m.chains.size(), 4u);

    const EdgeChain& label5 = m.chains[0];  // ascending key
    EXPECT_EQ(label5.edge->key, 2);
    EXPECT_TRUE(label5.usesCoordinates);
    EXPECT_FALSE(label5.replace);
    EXPECT_THAT(label5.ids, ElementsAre("b", slotId(2, 3), slotId(2, 4), "e"));

    const EdgeChain& label6 = m.chains[1];
    EXPECT_THAT(label6.ids, ElementsAre("b", slotId(3, 3), slotId(3, 4), slotId(3, 5), "f"));

    // Two coordinates do not fit three ranks, so both are dropped and the slots go on the straight
    // line from a to d, 300 / 4 = 75 per rank.
    const EdgeChain& straight = m.chains[2];
    EXPECT_FALSE(straight.usesCoordinates);
    EXPECT_TRUE(straight.replace);
    EXPECT_EQ(m.coordById.at(slotId(4, 1)), 75);
    EXPECT_EQ(m.coordById.at(slotId(4, 2)), 150);
    EXPECT_EQ(m.coordById.at(slotId(4, 3)), 225);

    // Ends on adjacent ranks leave no slot, so the chain is just the two ends; with no coordinates
    // to use it is still flagged for re-placing.
    const EdgeChain& adjacent = m.chains[3];
    EXPECT_THAT(adjacent.ids, ElementsAre("a", "c"));
    EXPECT_FALSE(adjacent.usesCoordinates);
    EXPECT_TRUE(adjacent.replace);

    auto sizeOf = [&](const std::string& id, std::int32_t rank) {
        for (const ColumnEntry& e : m.columns.at(rank))
            if (e.id == id) return e.size;
        // substr(1) cuts the unprintable first character from the message. ADD_FAILURE does not
        // return, so a size that no slot has follows.
        ADD_FAILURE() << "no slot " << id.substr(1);
        return -1.0;
    };
    // The label widens a single slot, the one on midRank of the ends: rank 3 for 2 to 5, rank 4
    // for 2 to 6.
    EXPECT_EQ(sizeOf(slotId(2, 3), 3), 30);
    EXPECT_EQ(sizeOf(slotId(2, 4), 4), 0);
    EXPECT_EQ(sizeOf(slotId(3, 4), 4), 30);
    EXPECT_EQ(sizeOf(slotId(3, 3), 3), 0);
    EXPECT_EQ(m.coordById.at("c"), 500);
    // Items and slots each take one number: 6 items, 2 slots of edge 2, and 3 each of edges 3 and
    // 4.
    EXPECT_EQ(m.nextSeq, 6u + 2 + 3 + 3);
    // Columns by coordinate; the stored 3 of edge 3 lies before 225 of edge 4.
    EXPECT_THAT(columnIds(m, 3), ElementsAre(slotId(3, 3), slotId(2, 3), slotId(4, 3)));
    EXPECT_THAT(columnIds(m, 1), ElementsAre(slotId(4, 1), "c"));
}

TEST(ColumnRefitModel, ClearanceFromChangedItems) {
    // A changed item of size 20 at 0 on rank 1 with spacings 10 and 20: a
    // stored coordinate needs 10 + 15 = 25 from it, less 1e-9.
    struct Case {
        double coord;
        bool changed, replace;
    };
    const Case cases[] = {
        {25, true, false},      {25 - 5e-10, true, false}, {-25, true, false},
        {25 - 2e-9, true, true}, {24, true, true},          {-10, true, true},
        {0, false, false},  // only changed items are tested
    };
    for (const Case& c : cases) {
        ColumnRefitInput in;
        in.nodeSpacing = 10;
        in.edgeSpacing = 20;
        in.nodes = {item("a", 0, 0), item("n", 1, 0, 20, c.changed), item("b", 2, 0)};
        in.edges = {link(1, "a", "b", {c.coord})};
        const ColumnModel m = buildColumnModel(in);
        // A slot that stands too close is re-placed, yet its stored coordinate still serves as its
        // wish.
        EXPECT_TRUE(m.chains[0].usesCoordinates);
        EXPECT_EQ(m.chains[0].replace, c.replace) << c.coord << " changed " << c.changed;
    }
    // An edge that ends at a changed item is re-placed from its stored coordinates.
    ColumnRefitInput in;
    in.nodes = {item("a", 0, 0, 0, true), item("b", 2, 0)};
    in.edges = {link(1, "a", "b", {400})};
    const ColumnModel m = buildColumnModel(in);
    EXPECT_TRUE(m.chains[0].usesCoordinates);
    EXPECT_TRUE(m.chains[0].replace);
    EXPECT_EQ(m.columns.at(1)[0].pos, 400);
}

TEST(ColumnRefitModel, ItemsAtOneCoordinateStandInIdOrder) {
    ColumnRefitInput in;
    in.nodes = {item("z", 0, 5), item("b", 0, 5), item("m", 0, 1), item("ab", 0, 5)};
    const ColumnModel m = buildColumnModel(in);
    // Ids compare as strings, so "ab" precedes "b", whatever the order of the input.
    EXPECT_THAT(columnIds(m, 0), ElementsAre("m", "ab", "b", "z"));
}

TEST(ColumnRefitModel, UnknownEndIsAnError) {
    ColumnRefitInput in;
    in.nodes = {item("a", 0, 0)};
    in.edges = {link(1, "a", "ghost", {})};
    try {
        (void)buildColumnModel(in);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        // The text is worded by the standard library, not by the solver, and implementations
        // differ in it.
        EXPECT_STREQ(e.what(), "unordered_map::at");
    }
}

// One column on rank 1 between ends a (rank 0) and b (rank 2) at 0 and 200;
// every edge's single stored coordinate is its wish (a is changed, so all are
// re-placed), and the rank may hold fixed items.
struct RunCase {
    const char* what;
    double lower, upper, nodeSpacing, edgeSpacing;
    // Entry i becomes edge i. The column sorts by coordinate, so the expected positions need not
    // follow this order.
    std::vector<double> wishes;
    std::vector<double> fixed;  // items on rank 1, size 0
    std::vector<double> placed;  // in column order
};

std::vector<double> placeOneColumn(const RunCase& c) {
    ColumnRefitInput in;
    in.lowerLimit = c.lower;
    in.upperLimit = c.upper;
    in.nodeSpacing = c.nodeSpacing;
    in.edgeSpacing = c.edgeSpacing;
    // The straight line from 0 to 200 passes rank 1 at 100, which is the wish when a stored
    // coordinate is not taken.
    in.nodes = {item("a", 0, 0, 0, true), item("b", 2, 200)};
    for (std::size_t i = 0; i < c.fixed.size(); ++i) in.nodes.push_back(item("n" + std::to_string(i), 1, c.fixed[i]));
    for (std::size_t i = 0; i < c.wishes.size(); ++i)
        in.edges.push_back(link(static_cast<std::int32_t>(i), "a", "b", {c.wishes[i]}));
    ColumnModel m = buildColumnModel(in);
    m.placeRuns(1);
    std::vector<double> out;
    for (const ColumnEntry& e : m.columns.at(1))
        if (e.replace) out.push_back(m.placed.at(e.id));
    EXPECT_EQ(m.placed.size(), c.wishes.size()) << c.what;
    return out;
}

TEST(ColumnRefitRuns, PlacementBetweenFixedNeighbours) {
    // Sizes are 0, so the spacing alone makes the gap. With gap 5 the wishes 10, 11, 12 become 10,
    // 15, 20. Wishes 90 and 95 with gap 20 would end at 110, so the limit 100 pulls the run back
    // to 80 and 100. Three slots that need 40 but have 30 are spread 15 apart. Between items at 0
    // and 10 each side asks for 10, which leaves less than nothing, so both slots take the middle,
    // 5.
    const RunCase cases[] = {
        {"room for the wishes", 0, 100, 0, 5, {10, 11, 12}, {}, {10, 15, 20}},
        {"pushed back from the upper end", 0, 100, 0, 20, {90, 95}, {}, {80, 100}},
        {"too little room: spread evenly", 0, 30, 0, 20, {5, 10, 15}, {}, {0, 15, 30}},
        {"one slot, wish limited", 0, 100, 0, 20, {-50}, {}, {0}},
        {"unbounded group", -kInf, kInf, 0, 20, {-1e6, 1e6}, {}, {-1e6, 1e6}},
        {"unbounded below", -kInf, 100, 0, 20, {100, 100, 100}, {}, {60, 80, 100}},
        {"no room between items", -kInf, kInf, 0, 20, {5, 6}, {0, 10}, {5, 5}},
        // A stored coordinate on a fence is not a wish: the straight line (100) is.
        {"coordinate on a fence", -kInf, kInf, 0, 20, {40}, {40}, {100}},
        {"coordinate next to a fence", -kInf, kInf, 0, 20, {41}, {40}, {50}},
        {"runs on both sides of an item", -kInf, kInf, 20, 20, {10, 100, 90}, {50}, {10, 90, 110}},
    };
    for (const RunCase& c : cases) EXPECT_EQ(placeOneColumn(c), c.placed) << c.what;
}

TEST(ColumnRefitRuns, RankWithoutColumn) {
    ColumnRefitInput in;
    in.nodes = {item("a", 0, 0)};
    ColumnModel m = buildColumnModel(in);
    try {
        // A rank without entries has no column, and placeRuns throws instead of creating one.
        m.placeRuns(3);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "map::at");
    }
}

TEST(ColumnRefitResultTest, GraphAndResult) {
    ColumnRefitInput in;
    in.nodes = {item("a", 0, 0), item("b", 3, 90), item("c", 1, 300, 0, true), item("d", 2, 0)};
    // Edge 42 keeps its two fitting coordinates. Edge 5 starts at the changed c and edge 6 has a
    // rank to cross but no coordinate, so both are re-placed. Edge -3 also touches c but has no
    // slot.
    in.edges = {link(42, "a", "b", {30, 60}), link(-3, "a", "c"), link(5, "c", "b", {77}), link(6, "a", "d", {})};
    ColumnModel m = buildColumnModel(in);

    const Graph g = buildRefitGraph(m);
    std::vector<std::string> names;
    for (const EdgeObj& e : g.edges()) names.push_back(e.name.value_or("?"));
    // Segments are named by key and index, and go by numeric key: as text, "42:0" would come
    // before "5:0".
    EXPECT_THAT(names, ElementsAre("-3:0", "5:0", "5:1", "6:0", "6:1", "42:0", "42:1", "42:2"));
    EXPECT_EQ(g.nodeCount(), 4 + 2 + 1 + 1);
    EXPECT_TRUE(g.hasEdge(slotId(42, 2), "b", std::string("42:2")));

    // The slots to re-place sit on rank 2 for edge 5 and rank 1 for edge 6, so both ranks are
    // placed before the result is collected.
    for (const std::int32_t rank : {1, 2}) m.placeRuns(rank);
    ColumnRefitResult r;
    // The old entry must vanish: collectResult replaces what the result held rather than adding to
    // it.
    r.reroutedEdges = {99};
    collectResult(r, m);
    ASSERT_EQ(r.bendCoordinates.size(), 3u);  // not the adjacent edge -3
    EXPECT_THAT(r.bendCoordinates.at(42), ElementsAre(30, 60));
    EXPECT_THAT(r.bendCoordinates.at(5), ElementsAre(m.placed.at(slotId(5, 2))));
    EXPECT_THAT(r.bendCoordinates.at(6), ElementsAre(m.placed.at(slotId(6, 1))));
    EXPECT_THAT(r.reroutedEdges, ElementsAre(5, 6));

    // Nothing to re-place: the stored coordinates come back.
    ColumnRefitInput kept;
    kept.nodes = {item("a", 0, 0), item("b", 3, 90)};
    kept.edges = {link(1, "a", "b", {30, 60})};
    collectResult(r, buildColumnModel(kept));
    EXPECT_THAT(r.bendCoordinates.at(1), ElementsAre(30, 60));
    EXPECT_THAT(r.reroutedEdges, IsEmpty());
}

// Generated groups: items never move, and wherever a run has room for its
// gaps neighbouring slots keep them and stay clear of the fixed slots.
TEST(ColumnRefitRuns, GeneratedColumnsKeepItemsAndGaps) {
    // The fixed seed lets a failing round be repeated with the same build. The standard fixes the
    // output of mt19937, but not how uniform_real_distribution uses it, nor the order in which
    // call arguments are evaluated, so another toolchain may generate other columns.
    std::mt19937 rng(20261219);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int round = 0; round < 60; ++round) {
        ColumnRefitInput in;
        in.nodeSpacing = uniform(0, 40);
        in.edgeSpacing = uniform(0, 30);
        if (round % 3 != 0) {
            in.lowerLimit = uniform(-200, 0);
            in.upperLimit = uniform(400, 900);
        }
        const int ranks = 2 + round % 6;
        const int count = 3 + round % 17;
        for (int i = 0; i < count; ++i)
            in.nodes.push_back(item("n" + std::to_string(i), static_cast<std::int32_t>(rng() % ranks),
                                    uniform(0, 700), uniform(0, 80), rng() % 4 == 0));
        for (int k = 0; k < count * 2; ++k) {
            const RefitNode& a = in.nodes[rng() % in.nodes.size()];
            const RefitNode& b = in.nodes[rng() % in.nodes.size()];
            // This also skips an item drawn as both ends.
            if (a.rank == b.rank) continue;
            const RefitNode& lo = a.rank < b.rank ? a : b;
            const RefitNode& hi = a.rank < b.rank ? b : a;
            std::vector<double> coords;
            // One coordinate per rank between the ends, and in about a fifth of the edges one too
            // many, which sends their slots to the straight line.
            const int want = hi.rank - lo.rank - 1 + (rng() % 5 == 0 ? 1 : 0);
            for (int j = 0; j < want; ++j) coords.push_back(uniform(-100, 800));
            in.edges.push_back(link(k, lo.id, hi.id, coords, rng() % 3 == 0 ? uniform(10, 60) : 0));
        }
        ColumnModel m = buildColumnModel(in);
        for (const auto& [rank, column] : m.columns) m.placeRuns(rank);

        for (const RefitNode& n : in.nodes) {
            EXPECT_EQ(m.placed.count(n.id), 0u);
            EXPECT_EQ(m.coordById.at(n.id), n.center);
        }
        for (const auto& [rank, column] : m.columns) {
            // The header has no step: a fixed entry advances i by one, a run takes it to the run's
            // end.
            for (std::size_t i = 0; i < column.size();) {
                if (!column[i].replace) {
                    ++i;
                    continue;
                }
                std::size_t end = i;
                double gaps = 0;
                while (end < column.size() && column[end].replace) {
                    if (end > i) gaps += entryGap(column[end - 1], column[end], in);
                    ++end;
                }
                // The fixed entry before the run bounds its first slot by its position plus the
                // gap; with none there, the lower limit does, half the slot's size inside. The
                // upper bound mirrors this for the last slot.
                const double lo = i > 0 ? column[i - 1].pos + entryGap(column[i - 1], column[i], in)
                                        : in.lowerLimit + column[i].size * 0.5;
                const double hi = end < column.size()
                                      ? column[end].pos - entryGap(column[end - 1], column[end], in)
                                      : in.upperLimit - column[end - 1].size * 0.5;
                // A run with less room than its gaps add up to cannot keep them, so only the
                // roomier ones are checked. The 1e-9 below allows for rounding.
                if (hi - lo >= gaps) {
                    for (std::size_t k = i; k < end; ++k) {
                        // For a re-placed slot the column's pos is not the outcome; the final
                        // coordinate is in placed.
                        const double p = m.placed.at(column[k].id);
                        EXPECT_GE(p, lo - 1e-9) << "round " << round << " rank " << rank;
                        EXPECT_LE(p, hi + 1e-9) << "round " << round << " rank " << rank;
                        if (k == i) continue;
                        EXPECT_GE(p - m.placed.at(column[k - 1].id), entryGap(column[k - 1], column[k], in) - 1e-9)
                            << "round " << round << " rank " << rank;
                    }
                }
                i = end;
            }
        }
    }
}

}  // namespace
