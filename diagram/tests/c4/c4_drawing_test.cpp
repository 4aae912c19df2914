/*
 * Checks that walking up a child-to-parent map finds a collapsed ancestor and ends at a chain's
 * end or in a cycle.
 */
#include "diagram/c4/c4_drawing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>

namespace {

TEST(IsUnderCollapsedBoundary, ChainsAndCycles) {
    const std::unordered_map<std::string, std::string> parents{{"a", "b"}, {"b", "c"}, {"x", "y"}, {"y", "x"}};
    EXPECT_TRUE(diagram::c4::is_under_collapsed_boundary("a", {"c"}, parents));
    EXPECT_FALSE(diagram::c4::is_under_collapsed_boundary("a", {"z"}, parents));
    // An empty alias is under nothing, even when the collapsed set contains the empty string.
    EXPECT_FALSE(diagram::c4::is_under_collapsed_boundary("", {""}, parents));
    EXPECT_FALSE(diagram::c4::is_under_collapsed_boundary("x", {"z"}, parents));  // a cycle ends
}

}  // namespace
