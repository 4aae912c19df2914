/*
 * Checks a vector that keeps its first two items inline and moves to the heap when it grows beyond
 * them. The tests fill vectors with known items and compare contents, capacity and storage place
 * after growth, removal, moves and copies.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ui2/anim/small_vector.hpp"

namespace {

using Vec = ui2::SmallVector<int, 2>;

// Each item is ten times its starting index, so a moved item can be recognised by its value.
Vec filled(int n) {
    Vec v;
    for (int i = 0; i < n; ++i) v.push_back(i * 10);
    return v;
}

void expect_items(const Vec& v, std::initializer_list<int> items) {
    // A size mismatch leaves this helper at once, which keeps the loop below from indexing past
    // the end.
    ASSERT_EQ(v.size(), items.size());
    size_t i = 0;
    for (int x : items) EXPECT_EQ(v[i++], x);
}

TEST(AnimSmallVector, GrowsByDoublingAndKeepsItems) {
    struct Case {
        int count;
        size_t capacity;
        bool inline_items;
    };
    // Capacity doubles from 2, so five items need 2, 4, 8.
    for (Case c : {Case{0, 2, true}, Case{2, 2, true}, Case{3, 4, false}, Case{5, 8, false}, Case{9, 16, false}}) {
        SCOPED_TRACE(c.count);
        const Vec v = filled(c.count);
        EXPECT_EQ(v.capacity(), c.capacity);
        EXPECT_EQ(v.is_inline(), c.inline_items);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(v[static_cast<size_t>(i)], i * 10);
    }
}

TEST(AnimSmallVector, PushingAnItemOfItselfWhileGrowing) {
    Vec v = filled(2);
    // The argument refers into the buffer that growth replaces, so its value must be saved before
    // the old storage goes.
    v.push_back(v[0]);
    v.push_back(v[2]);
    v.push_back(v[3]);  // heap to a bigger heap
    expect_items(v, {0, 10, 0, 0, 0});
}

TEST(AnimSmallVector, SwapRemoveMovesTheLastIntoTheGap) {
    Vec v = filled(5);
    v.swap_remove(1);
    expect_items(v, {0, 40, 20, 30});
    // Index 3 is the last item, so nothing has to move.
    v.swap_remove(3);
    expect_items(v, {0, 40, 20});
    v.swap_remove(7);  // out of range: nothing
    expect_items(v, {0, 40, 20});
    v.clear();
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), 8u);  // never shrinks
}

TEST(AnimSmallVector, MovingTakesTheHeapBufferOrCopiesInlineItems) {
    Vec heap = filled(3);
    const int* buffer = heap.data();
    Vec taken(std::move(heap));
    EXPECT_EQ(taken.data(), buffer);
    expect_items(taken, {0, 10, 20});
    EXPECT_TRUE(heap.empty());
    EXPECT_TRUE(heap.is_inline());
    heap.push_back(7);  // still usable
    expect_items(heap, {7});

    Vec small = filled(2);
    Vec moved;
    moved = std::move(small);
    expect_items(moved, {0, 10});
    EXPECT_TRUE(moved.is_inline());

    taken = std::move(moved);  // drops its own heap buffer
    expect_items(taken, {0, 10});
    EXPECT_TRUE(taken.is_inline());
}

TEST(AnimSmallVector, CopiesAreIndependent) {
    Vec a = filled(4);
    Vec b = a;
    b[0] = 99;
    EXPECT_EQ(a[0], 0);
    Vec c = filled(1);
    c = a;
    expect_items(c, {0, 10, 20, 30});
    c = c;
    expect_items(c, {0, 10, 20, 30});
}

}  // namespace
