/*
 * Checks how resolved entries are merged into one node sequence with a combined barycenter and
 * weight. Entries with a barycenter are sorted by it; those without one are let in once a counter
 * of placed nodes has reached their i, which keeps them near their old place. The worked cases pin
 * exact results, and the generated ones check that no node is lost or doubled whatever the gaps in
 * i.
 */
#include "lumaret/layout/order/entry_sort.hpp"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;
using order::ResolvedEntry;
using order::SortResult;
using Ids = std::vector<std::string>;

constexpr auto none = std::nullopt;
const double nan = std::numeric_limits<double>::quiet_NaN();

struct Case {
    const char* name;
    std::vector<ResolvedEntry> entries;
    // Decides ties between equal barycenters: false puts the smaller i first, true the larger.
    bool biasRight;
    SortResult expected;
};

TEST(SortEntries, WorkedCases) {
    // In the counter case c (0.5) goes first and raises the counter to 1, which admits b with i =
    // 1 before a. The result is (0.5 + 1) / 2 = 0.75 with weight 2. In the block case x, y, z
    // raise it to 3 at once, so u with i = 3 comes before w. Where the weights add to 0 the order
    // still follows the barycenters, but the result has no mean to report.
    const Case cases[] = {
        {"no entries", {}, false, {{}, none, none}},
        {"only unsortable", {{{"c"}, 2, none, none}, {{"a"}, 0, none, none}, {{"b"}, 1, none, none}},
         false, {{"a", "b", "c"}, none, none}},
        {"unsortable let in by the counter",
         {{{"a"}, 0, 1.0, 1.0}, {{"b"}, 1, none, none}, {{"c"}, 2, 0.5, 1.0}},
         false, {{"c", "b", "a"}, 0.75, 2.0}},
        {"tie to the left", {{{"a"}, 0, 1.0, 1.0}, {{"b"}, 1, 1.0, 1.0}}, false, {{"a", "b"}, 1.0, 2.0}},
        {"tie to the right", {{{"a"}, 0, 1.0, 1.0}, {{"b"}, 1, 1.0, 1.0}}, true, {{"b", "a"}, 1.0, 2.0}},
        {"a block raises the counter by its size",
         {{{"x", "y", "z"}, 0, 1.0, 1.0}, {{"u"}, 3, none, none}, {{"w"}, 4, 2.0, 1.0}},
         false, {{"x", "y", "z", "u", "w"}, 1.5, 2.0}},
        {"weights adding to zero", {{{"a"}, 0, 2.0, 0.0}, {{"b"}, 1, 1.0, 0.0}}, false,
         {{"b", "a"}, none, none}},
        // Fusion left gaps in i that the counter never makes up: the
        // stragglers follow, smallest i first, instead of being lost.
        {"unreached unsortables appended",
         {{{"a", "b"}, 0, none, none}, {{"c"}, 5, none, none}, {{"d"}, 3, none, none}, {{"e"}, 1, 0.5, 1.0}},
         false, {{"a", "b", "e", "d", "c"}, 0.5, 1.0}},
        {"not-a-number counts as none",
         {{{"a"}, 0, 2.0, 1.0}, {{"n"}, 1, nan, 0.0}, {{"b"}, 2, 1.0, 1.0}},
         false, {{"b", "n", "a"}, 1.5, 2.0}},
    };
    for (const Case& c : cases) EXPECT_EQ(order::sortEntries(c.entries, c.biasRight), c.expected) << c.name;
}

TEST(SortEntries, GeneratedEntriesKeepEveryNodeOnce) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::mt19937 rng(seed);
        std::vector<ResolvedEntry> entries;
        Ids all;
        std::int32_t i = 0;
        const int count = static_cast<int>(rng() % 20);
        for (int k = 0; k < count; ++k) {
            ResolvedEntry e;
            const int size = 1 + static_cast<int>(rng() % 3);
            for (int s = 0; s < size; ++s) {
                // Numbering by how many ids exist so far makes each one unique across the blocks.
                e.vs.push_back("n" + std::to_string(all.size()));
                all.push_back(e.vs.back());
            }
            e.i = i;
            i += 1 + static_cast<std::int32_t>(rng() % 4);  // gaps as fusion leaves them
            // About a quarter of the entries have no barycenter and another quarter have
            // not-a-number. The rest draw from 0 to 4, so ties are common.
            switch (rng() % 4) {
                case 0: break;
                case 1: e.barycenter = nan, e.weight = 0.0; break;
                default: e.barycenter = static_cast<double>(rng() % 5), e.weight = 1.0;
            }
            entries.push_back(std::move(e));
        }
        // Breaks the link between position and i, so the sort cannot lean on entries arriving in
        // order of i.
        std::shuffle(entries.begin(), entries.end(), rng);
        for (const bool bias : {false, true}) {
            Ids got = order::sortEntries(entries, bias).vs;
            // Sorting both sides compares content alone: a lost or repeated id shows up, the
            // chosen order does not.
            std::sort(got.begin(), got.end());
            Ids want = all;
            std::sort(want.begin(), want.end());
            EXPECT_EQ(got, want) << "seed " << seed;
        }
    }
}

}  // namespace
