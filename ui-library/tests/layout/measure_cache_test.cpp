// The per-run measure memo.

#include <gtest/gtest.h>

#include "ui2/layout/measure_cache.hpp"

namespace {

using ui2::LayoutScratch;
using ui2::MeasureCache;

// A key matches when the available size is nearly equal: 0.00005 off is a hit, 0.001 off is a
// miss. Elements 0 and 2 are in range but have nothing stored.
TEST(MeasureCache, FindsStoredWithinTolerance) {
    LayoutScratch s;
    MeasureCache cache(s);
    cache.begin_pass(3);
    cache.store(1, {100, 50}, {7, 8});
    ASSERT_TRUE(cache.find(1, {100.00005f, 50}).has_value());
    EXPECT_EQ(*cache.find(1, {100.00005f, 50}), glm::vec2(7, 8));
    EXPECT_FALSE(cache.find(1, {100.001f, 50}).has_value());
    EXPECT_FALSE(cache.find(0, {100, 50}).has_value());
    EXPECT_FALSE(cache.find(2, {100, 50}).has_value());
}

// Starting a pass of the same size is enough to make earlier results unreachable, so sizes from
// one run cannot leak into the next.
TEST(MeasureCache, NewPassForgetsEntries) {
    LayoutScratch s;
    MeasureCache cache(s);
    cache.begin_pass(2);
    cache.store(0, {1, 1}, {2, 2});
    cache.begin_pass(2);
    EXPECT_FALSE(cache.find(0, {1, 1}).has_value());
}

TEST(MeasureCache, FifthKeyReplacesRoundRobin) {
    LayoutScratch s;
    MeasureCache cache(s);
    cache.begin_pass(1);
    // Fills the four entries one element has. Storing key 10 then pushes out key 0, key 11 pushes
    // out key 1, and so on in order of age.
    for (int k = 0; k < 4; ++k) cache.store(0, {float(k), 0}, {float(k), 1});
    // Entries 0, 1, 2, 3, 0, ... are replaced on successive stores.
    const float expected_gone[] = {0, 1, 2, 3, 4};
    for (int k = 0; k < 5; ++k) {
        cache.store(0, {float(10 + k), 0}, {float(10 + k), 1});
        EXPECT_FALSE(cache.find(0, {expected_gone[k], 0}).has_value()) << k;
        EXPECT_TRUE(cache.find(0, {float(10 + k), 0}).has_value()) << k;
    }
}

TEST(MeasureCache, OutOfRangeStoreIsIgnoredAndGrowthKeepsOld) {
    LayoutScratch s;
    MeasureCache cache(s);
    cache.begin_pass(1);
    // The pass covers element 0 only, so this store is dropped without an error.
    cache.store(5, {1, 1}, {1, 1});
    EXPECT_FALSE(cache.find(5, {1, 1}).has_value());
    cache.store(0, {1, 1}, {3, 3});
    cache.begin_pass(8);
    cache.store(7, {1, 1}, {4, 4});
    EXPECT_EQ(*cache.find(7, {1, 1}), glm::vec2(4, 4));
    // Growth may reserve more than was asked for, hence a lower bound.
    EXPECT_GE(cache.capacity(), 8u);
}

TEST(MeasureCache, ClearEmptiesAndRestartsGenerations) {
    LayoutScratch s;
    MeasureCache cache(s);
    cache.begin_pass(4);
    cache.store(0, {1, 1}, {1, 1});
    cache.clear();
    EXPECT_EQ(cache.generation(), 0u);
    EXPECT_EQ(cache.capacity(), 0u);
    EXPECT_FALSE(cache.find(0, {1, 1}).has_value());
    cache.begin_pass(4);
    // Live generations start at 1, which is what keeps zero-filled entries from matching.
    EXPECT_EQ(cache.generation(), 1u);
    // Zeroed entries of generation 0 never match a zero key.
    EXPECT_FALSE(cache.find(0, {0, 0}).has_value());
}

TEST(MeasureCache, GenerationWrapDoesNotRevive) {
    LayoutScratch s;
    MeasureCache cache(s);
    cache.begin_pass(1);
    cache.store(0, {0, 0}, {9, 9});
    // The next pass overflows the counter. It skips 0 and lands on 1, the generation of the first
    // store above, so the number alone could not tell that entry from a fresh one.
    s.count = 0xFFFFFFFFu;  // as after four billion passes
    cache.store(0, {0, 0}, {9, 9});
    cache.begin_pass(1);
    EXPECT_EQ(cache.generation(), 1u);
    EXPECT_FALSE(cache.find(0, {0, 0}).has_value());
}

}  // namespace
