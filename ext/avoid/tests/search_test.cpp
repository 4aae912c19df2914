/*
 * Drives Avoid::detail::heapPush and heapPop through pseudo-random runs and mirrors each step with
 * std::push_heap and std::pop_heap on a second vector. After each step the two vectors must agree
 * in size and slot by slot, so a difference in layout shows before it reaches a pop. Fixed seeds
 * make a failing run repeatable.
 */
#include "../src/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Avoid::detail::HeapEntry;

// Standard heaps keep the greatest element in front, so the reversed comparison puts the smallest
// key there. The g value takes no part, which leaves equal keys to the sift order.
struct ByKey {
    bool operator()(const HeapEntry& a, const HeapEntry& b) const { return a.key > b.key; }
};

struct HeapCase {
    const char* name;
    std::uint32_t seed;
    std::uint64_t keys;  // keys are drawn from [0, keys): few keys give many equal ones
    int pushPercent;     // chance of a push rather than a pop
    int steps;
};

class SearchHeap : public ::testing::TestWithParam<HeapCase> {};

// The search's open list must hand out entries exactly as the standard heap would, equal keys
// included, or routes change with the heap.
TEST_P(SearchHeap, MatchesTheStandardHeapStepForStep) {
    const HeapCase& c = GetParam();
    std::uint32_t seed = c.seed;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<HeapEntry> ours, standard;
    for (int step = 0; step < c.steps; ++step) {
        // A pop needs a non-empty heap; on an empty one the short circuit pushes without drawing a
        // number.
        const bool push = standard.empty() || static_cast<int>(next() % 100) < c.pushPercent;
        if (push) {
            // Braces evaluate left to right, so the key is drawn before g. The g value tells
            // entries with equal keys apart in the comparisons below.
            const HeapEntry e{next() % c.keys, static_cast<float>(next() % 1000)};
            Avoid::detail::heapPush(ours, e);
            standard.push_back(e);
            std::push_heap(standard.begin(), standard.end(), ByKey{});
        } else {
            const HeapEntry got = Avoid::detail::heapPop(ours);
            std::pop_heap(standard.begin(), standard.end(), ByKey{});
            const HeapEntry want = standard.back();
            standard.pop_back();
            ASSERT_EQ(got.key, want.key) << "step " << step;
            ASSERT_EQ(got.g, want.g) << "step " << step;
        }
        ASSERT_EQ(ours.size(), standard.size());
        for (std::size_t k = 0; k < ours.size(); ++k) {
            ASSERT_EQ(ours[k].key, standard[k].key) << "step " << step << " slot " << k;
            ASSERT_EQ(ours[k].g, standard[k].g) << "step " << step << " slot " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, SearchHeap,
                         ::testing::Values(HeapCase{"distinct_keys", 1, 1u << 30, 60, 4000},
                                           HeapCase{"many_equal_keys", 2, 8, 60, 4000},
                                           HeapCase{"all_keys_equal", 3, 1, 55, 2000},
                                           HeapCase{"grow_then_drain", 4, 64, 90, 3000},
                                           HeapCase{"one_in_one_out", 5, 16, 50, 2000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
