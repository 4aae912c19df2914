#include "diagram/c4/c4_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace c4 = diagram::c4;
using structure::C4ElementKind;

TEST(C4Containment, AncestorWalksEndOnCycles) {
    const c4::C4ParentMap parents{{"a", "b"}, {"b", "c"}, {"x", "y"}, {"y", "x"}};
    EXPECT_TRUE(c4::alias_in_set_or_ancestors("a", {"c"}, parents));
    EXPECT_TRUE(c4::alias_in_set_or_ancestors("a", {"a"}, parents));
    EXPECT_FALSE(c4::alias_in_set_or_ancestors("a", {"z"}, parents));
    EXPECT_FALSE(c4::alias_in_set_or_ancestors("", {""}, parents));
    EXPECT_FALSE(c4::alias_in_set_or_ancestors("x", {"z"}, parents));  // the cycle ends the walk

    c4::C4Boundary b;
    b.alias = "outer";
    EXPECT_FALSE(c4::boundary_has_children(b, {{"outer", {}}}, {}));
    EXPECT_TRUE(c4::boundary_has_children(b, {{"outer", {}}}, {{"outer", {"inner"}}}));
    EXPECT_TRUE(c4::boundary_has_children(b, {{"outer", {"e"}}}, {}));
}

}  // namespace
