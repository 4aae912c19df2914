/*
 * Checks a tree of running sums against plain addition, then its offset search, resizing and
 * bounds checks. Values go in by index through update(), which sets a value and does not add to
 * it.
 */
#include "ui2/core/fenwick_tree.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

// Sizes the tree with zeros first, because update() accepts existing indices only.
ui2::FenwickTree tree_of(const std::vector<float>& values) {
    ui2::FenwickTree t;
    t.resize(static_cast<int32_t>(values.size()), 0.0f);
    for (size_t i = 0; i < values.size(); ++i) t.update(static_cast<int32_t>(i), values[i]);
    return t;
}

TEST(FenwickTree, PrefixSumsMatchAPlainSumAfterUpdates) {
    std::vector<float> values = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
    ui2::FenwickTree t = tree_of(values);
    t.update(4, 10.0f);
    values[4] = 10.0f;
    t.update(0, 0.5f);
    values[0] = 0.5f;
    // prefix(k) sums the first k values, so k runs from 0, an empty sum, up to and including the
    // size.
    for (int32_t k = 0; k <= static_cast<int32_t>(values.size()); ++k) {
        EXPECT_FLOAT_EQ(t.prefix(k), std::accumulate(values.begin(), values.begin() + k, 0.0f)) << "k=" << k;
    }
    EXPECT_FLOAT_EQ(t.total(), std::accumulate(values.begin(), values.end(), 0.0f));
}

TEST(FenwickTree, SearchFindsTheValueContainingAnOffset) {
    const ui2::FenwickTree t = tree_of({10, 20, 30, 40, 50});  // bottoms 10 30 60 100 150
    struct Case {
        float y;
        int32_t index;
    };
    // An offset on a boundary belongs to the value that ends there: 30 gives index 1 and 31 gives
    // 2. Anything past the total of 150 gives the size, 5.
    const Case cases[] = {
        {0.0f, 0}, {5.0f, 0}, {10.0f, 0}, {10.5f, 1}, {30.0f, 1}, {31.0f, 2},
        {60.0f, 2}, {99.0f, 3}, {100.0f, 3}, {149.0f, 4}, {150.0f, 4}, {151.0f, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(t.search(c.y), c.index) << "y=" << c.y;
}

TEST(FenwickTree, ResizeKeepsValuesAndFillsNewOnes) {
    ui2::FenwickTree t = tree_of({1, 2, 3});
    t.resize(5, 7.0f);
    EXPECT_FLOAT_EQ(t.get(2), 3.0f);
    EXPECT_FLOAT_EQ(t.get(4), 7.0f);
    // 1 + 2 + 3 and two new sevens make 20; the first four make 13.
    EXPECT_FLOAT_EQ(t.total(), 20.0f);
    EXPECT_FLOAT_EQ(t.prefix(4), 13.0f);
    // Shrinking drops the tail, leaving 1 + 2.
    t.resize(2, 0.0f);
    EXPECT_FLOAT_EQ(t.total(), 3.0f);
    EXPECT_EQ(t.search(100.0f), 2);
    t.resize(0, 0.0f);
    EXPECT_EQ(t.search(1.0f), 0);
    EXPECT_FLOAT_EQ(t.prefix(0), 0.0f);
}

// For two values, index 2 is already out of range for update(), but prefix(2) is the total, so
// prefix() fails only from 3.
TEST(FenwickTreeDeathTest, OutOfBoundsIndicesAbort) {
    ui2::FenwickTree t = tree_of({1, 2});
    EXPECT_DEATH(t.update(2, 1.0f), "FenwickTree::update index out of bounds");
    EXPECT_DEATH((void)t.get(-1), "FenwickTree::get index out of bounds");
    EXPECT_DEATH((void)t.prefix(3), "FenwickTree::prefix index out of bounds");
    EXPECT_DEATH(t.resize(-1, 0.0f), "FenwickTree size must be non-negative");
}

}  // namespace
