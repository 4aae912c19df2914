#include "lumaret/layout/column_refit/column_refit.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace lumaret::layout;
using namespace lumaret::layout::column_refit;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

RefitNode item(std::string id, std::int32_t rank, double center, double size = 0, bool changed = false) {
    return RefitNode{std::move(id), rank, center, size, changed};
}

RefitEdge link(std::int32_t key, std::string from, std::string to, std::vector<double> coords = {},
               double labelSpan = 0) {
    return RefitEdge{key, std::move(from), std::move(to), labelSpan, std::move(coords)};
}

std::vector<std::string> columnIds(const ColumnModel& m, std::int32_t rank) {
    std::vector<std::string> out;
    for (const ColumnEntry& e : m.columns.at(rank)) out.push_back(e.id);
    return out;
}

// Two edges over rank 1 between a, b (rank 0) and c, d (rank 2). Edge 2 runs
// b to d through its stored coordinate; edge 1 runs a to c and is re-placed
// because c is changed, from a stored coordinate that crosses edge 2.
struct SweepCase {
    const char* what;
    double fixedCoord;    // edge 2 on rank 1
    double replacedFrom;  // edge 1's stored coordinate
    double fixedItem;     // an unlinked item on rank 1, or NaN for none
    std::int32_t sweeps;
    std::vector<std::string> order;  // rank 1 after the sweeps
};

TEST(ColumnRefitSweep, SweepsAndKeptOrder) {
    const std::string s1 = slotId(1, 1), s2 = slotId(2, 1);
    const double none = std::nan("");
    const SweepCase cases[] = {
        // Sweep 0 lays edge 1 at c and uncrosses; sweeps 1 to 3 find nothing better.
        {"improvement in sweep 0", 100, 200, none, 4, {s1, s2}},
        // Edge 1 lands on edge 2's coordinate: after it in sweeps 0 and 1, before
        // it (uncrossed) only from sweep 2 on, which then needs three more.
        {"improvement first in sweep 2", 0, 50, none, 6, {s1, s2}},
        // Edge 1 passes the unlinked item x in every sweep, which changes no
        // count: the sweeps tie and the initial order stays.
        {"equal counts keep the saved order", 300, 50, 20, 4, {"x", s1, s2}},
    };
    for (const SweepCase& c : cases) {
        ColumnRefitInput in;
        in.nodeSpacing = 10;
        in.nodes = {item("a", 0, 0), item("b", 0, 100), item("c", 2, 0, 0, true), item("d", 2, 100)};
        if (!std::isnan(c.fixedItem)) in.nodes.push_back(item("x", 1, c.fixedItem));
        in.edges = {link(1, "a", "c", {c.replacedFrom}), link(2, "b", "d", {c.fixedCoord})};
        ColumnModel m = buildColumnModel(in);
        m.refitRanks = {1};
        const Graph g = buildRefitGraph(m);
        const double before = m.crossings(g);
        EXPECT_EQ(sweepColumns(m, g), c.sweeps) << c.what;
        EXPECT_EQ(columnIds(m, 1), c.order) << c.what;
        EXPECT_LE(m.crossings(g), before) << c.what;
    }
}

TEST(ColumnRefitSweep, CrossingsOverSparseRanks) {
    // Ranks far apart with nothing between them count as neighbours only
    // through links, and there are none across the hole.
    ColumnRefitInput in;
    in.nodes = {item("a", 0, 0), item("b", 0, 10), item("c", 1, 10), item("d", 1, 0),
                item("p", 1000000, 0), item("q", 1000000, 10), item("r", 1000001, 10), item("s", 1000001, 0)};
    in.edges = {link(1, "a", "c"), link(2, "b", "d"), link(3, "p", "r"), link(4, "q", "s"), link(5, "a", "b")};
    const ColumnModel m = buildColumnModel(in);
    EXPECT_EQ(m.crossings(buildRefitGraph(m)), 2);
    EXPECT_EQ(ColumnModel{}.crossings(Graph(GraphOptions{true, true, false})), 0);
}

TEST(ColumnRefit, KeptEdgesSkipTheSweeps) {
    ColumnRefitInput in;
    in.nodeSpacing = 10;
    in.nodes = {item("a", 0, 0), item("b", 3, 0), item("c", 1, 500)};
    in.edges = {link(4, "a", "b", {7, 8}), link(5, "a", "c", {})};
    ColumnRefitResult result;
    result.reroutedEdges = {99};  // a stale result is replaced
    refitColumns(in, result);
    EXPECT_EQ(result.bendCoordinates, (std::map<std::int32_t, std::vector<double>>{{4, {7, 8}}}));
    EXPECT_THAT(result.reroutedEdges, IsEmpty());
}

TEST(ColumnRefit, ReplacedEdgeGoesStraightAroundAChangedItem) {
    // Edge 1's stored coordinate runs through the moved item m on rank 1; it is
    // laid along a..b and set beside m with the full gap.
    ColumnRefitInput in;
    in.nodeSpacing = 20;
    in.edgeSpacing = 10;
    in.nodes = {item("a", 0, 100), item("b", 2, 100), item("m", 1, 95, 40, true)};
    in.edges = {link(1, "a", "b", {100})};
    ColumnRefitResult result;
    refitColumns(in, result);
    EXPECT_THAT(result.reroutedEdges, ElementsAre(1));
    ASSERT_EQ(result.bendCoordinates.count(1), 1u);
    ASSERT_EQ(result.bendCoordinates.at(1).size(), 1u);
    EXPECT_EQ(result.bendCoordinates.at(1)[0], 95 + 20 + 15);
}

TEST(ColumnRefit, UnknownEndIsAnError) {
    ColumnRefitInput in;
    in.nodes = {item("a", 0, 0)};
    in.edges = {link(1, "a", "ghost", {1})};
    ColumnRefitResult result;
    EXPECT_THROW(refitColumns(in, result), std::out_of_range);
}

// Generated groups with items and stored coordinates far apart, so that there
// is room everywhere: items never move, kept edges keep their coordinates, and
// every slot placed anew stands its full gap from its neighbours.
TEST(ColumnRefit, GeneratedGroupsKeepItemsAndGaps) {
    std::mt19937 rng(20261219);
    for (int round = 0; round < 60; ++round) {
        ColumnRefitInput in;
        in.nodeSpacing = 10 + static_cast<double>(rng() % 30);
        in.edgeSpacing = 5 + static_cast<double>(rng() % 20);
        const int ranks = 3 + static_cast<int>(rng() % 5);
        std::vector<std::vector<std::string>> byRank(static_cast<std::size_t>(ranks));
        for (int r = 0; r < ranks; ++r) {
            const int n = 1 + static_cast<int>(rng() % 3);
            for (int k = 0; k < n; ++k) {
                const std::string id = "n" + std::to_string(r) + "_" + std::to_string(k);
                in.nodes.push_back(item(id, r, 10000.0 * k, 10 + static_cast<double>(rng() % 50), rng() % 4 == 0));
                byRank[static_cast<std::size_t>(r)].push_back(id);
            }
        }
        const int edges = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edges; ++e) {
            const int lo = static_cast<int>(rng() % static_cast<unsigned>(ranks - 1));
            const int hi = lo + 1 + static_cast<int>(rng() % static_cast<unsigned>(ranks - 1 - lo));
            const auto pick = [&](int r) {
                const auto& ids = byRank[static_cast<std::size_t>(r)];
                return ids[rng() % ids.size()];
            };
            std::vector<double> coords;
            const int count = hi - lo - 1 + (rng() % 6 == 0 ? 1 : 0);  // now and then one too many
            for (int k = 0; k < count; ++k) coords.push_back(10000.0 * e + 5000);
            in.edges.push_back(link(e, pick(lo), pick(hi), coords, rng() % 3 == 0 ? 30 : 0));
        }

        ColumnRefitResult result;
        refitColumns(in, result);

        // Rebuild every column from the result: items at their centres, kept
        // slots at their stored coordinates, re-placed ones where they were put.
        const ColumnModel model = buildColumnModel(in);
        std::map<std::int32_t, std::vector<std::pair<double, ColumnEntry>>> columns;
        for (const auto& [rank, column] : model.columns)
            for (const ColumnEntry& e : column) {
                double at = e.pos;
                if (!e.isNode) {
                    const EdgeChain& chain = model.chains[e.chainIndex];
                    at = result.bendCoordinates.at(chain.edge->key).at(e.chainPos);
                    if (!e.replace) {
                        EXPECT_EQ(at, chain.edge->coordinates[e.chainPos]);
                    }
                } else {
                    EXPECT_EQ(at, model.nodeById.at(e.id)->center);
                }
                columns[rank].emplace_back(at, e);
            }
        std::vector<std::int32_t> rerouted;
        for (const EdgeChain& chain : model.chains)
            if (chain.replace && chain.ids.size() > 2) rerouted.push_back(chain.edge->key);
        EXPECT_EQ(result.reroutedEdges, rerouted) << "round " << round;

        for (auto& [rank, column] : columns) {
            std::stable_sort(column.begin(), column.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (std::size_t i = 0; i + 1 < column.size(); ++i) {
                const auto& [pa, a] = column[i];
                const auto& [pb, b] = column[i + 1];
                if (!a.replace && !b.replace) continue;
                EXPECT_GE(pb - pa, entryGap(a, b, in) - 1e-9)
                    << "round " << round << " rank " << rank << ": " << a.id << " then " << b.id;
            }
        }
    }
}

}  // namespace
