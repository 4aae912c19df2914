/*
 * Exercises a container that finds records by slot index while keeping them packed. The sparse
 * array maps an index to a position in the dense array, and owners gives the index for each dense
 * position, so the three have to change together on insert and erase. The remaining tests cover
 * type ids, which are numbered as types are first used.
 */
#include "ui2/core/sparse_trait_storage.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using Storage = ui2::SparseTraitStorage<std::string>;
// Marks a sparse cell without a record. Zero cannot serve, as it is a valid dense position.
constexpr uint32_t kEmpty = Storage::kEmpty;

TEST(SparseTraitStorage, InsertGrowsSparseToIndex) {
    Storage s;
    s.insert(1000, "a");
    ASSERT_EQ(s.sparse().size(), 1001u);
    for (size_t i = 0; i < 1000; ++i) ASSERT_EQ(s.sparse()[i], kEmpty);
    EXPECT_EQ(s.sparse()[1000], 0u);
    EXPECT_EQ(*s.find(1000), "a");
    EXPECT_EQ(s.find(999), nullptr);
    EXPECT_EQ(s.find(5000), nullptr);
    // The largest index would wrap to 0 if a bounds check added one to it.
    EXPECT_EQ(s.find(static_cast<size_t>(-1)), nullptr);
}

TEST(SparseTraitStorage, EraseMovesLastIntoHole) {
    Storage s;
    s.insert(3, "first");
    s.insert(7, "second");
    s.insert(9, "third");
    // The hole is at dense position 0, so "third" moves there from position 2, and both its owner
    // entry and sparse cell 9 have to follow. "second" stays at 1.
    s.erase(3);
    ASSERT_EQ(s.dense().size(), 2u);
    EXPECT_EQ(s.dense()[0], "third");
    EXPECT_EQ(s.owners()[0], 9u);
    EXPECT_EQ(s.sparse()[9], 0u);
    EXPECT_EQ(s.sparse()[3], kEmpty);
    EXPECT_EQ(*s.find(7), "second");
    s.erase(3);  // nothing left there
    s.erase(42);
    EXPECT_EQ(s.size(), 2u);
}

// Here the erased record is also the last one, so the cell has to end up empty and not point at
// the position just filled.
TEST(SparseTraitStorage, EraseOnlyRecordEmpties) {
    Storage s;
    s.insert(0, "x");
    s.erase(0);
    EXPECT_TRUE(s.dense().empty());
    EXPECT_TRUE(s.owners().empty());
    EXPECT_FALSE(s.contains(0));
    s.insert(0, "y");  // the cell can be used again
    EXPECT_EQ(*s.find(0), "y");
}

TEST(SparseTraitStorageDeathTest, SecondInsertAborts) {
    Storage s;
    s.insert(2, "x");
    EXPECT_DEATH(s.insert(2, "y"), "\\[ASSERT\\] slot already occupied");
}

struct TypeA {};
struct TypeB {};
struct TypeC {};

// The consecutive ids hold only if TypeA and TypeB are first used here, one right after the other.
// The concurrent test has its own TypeC for the same reason.
TEST(TypeIds, DenseStableAndDistinct) {
    const uint32_t a = ui2::detail::type_id<TypeA>();
    const uint32_t b = ui2::detail::type_id<TypeB>();
    EXPECT_NE(a, b);
    EXPECT_EQ(a, ui2::detail::type_id<TypeA>());
    EXPECT_EQ(b, a + 1);  // first use, in this order
}

TEST(TypeIds, ConcurrentFirstUseAgrees) {
    // Sized before the threads start, so each thread writes its own element and nothing is
    // reallocated.
    std::vector<uint32_t> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&seen, i] { seen[i] = ui2::detail::type_id<TypeC>(); });
    }
    for (auto& t : threads) t.join();
    for (uint32_t id : seen) EXPECT_EQ(id, seen[0]);
}

}  // namespace
