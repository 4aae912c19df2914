/*
 * Pins the owner family of each trivia target by its numeric value, so reordering the enum without
 * adapting the table shows up here.
 */
#include "model/fields/statement_owner.hpp"

#include <gtest/gtest.h>

namespace model {
namespace {

TEST(StatementOwnerFamily, EveryTargetKind) {
    using F = StatementOwnerFamily;
    // In target order, 0 to 26.
    const F expected[] = {
        F::other, F::other, F::other, F::other, F::other, F::shared, F::other, F::shared, F::element,
        F::relationship, F::element, F::relationship, F::element, F::element, F::element, F::relationship,
        F::shared, F::element, F::shared, F::element, F::element, F::element, F::shared, F::other, F::shared,
        F::other, F::other,
    };
    // A new target without a row stops the build, before the loop could read past the table.
    static_assert(std::size(expected) == kTriviaTargetCount);
    for (int kind = 0; kind < kTriviaTargetCount; ++kind) {
        EXPECT_EQ(statement_owner_family(static_cast<TriviaTarget>(kind)), expected[kind]) << kind;
    }
    // A value beyond the last target falls back to `other`.
    EXPECT_EQ(statement_owner_family(static_cast<TriviaTarget>(200)), F::other);
}

}  // namespace
}  // namespace model
