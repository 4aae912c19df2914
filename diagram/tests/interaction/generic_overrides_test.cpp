/*
 * Checks a record of positions and sizes set by name, together with the flag that tells whether it
 * has changed since the flag was last cleared. Positions and sizes live in separate maps, so an
 * entry in one says nothing about the other.
 */
#include "diagram/interaction/generic_overrides.hpp"

#include <gtest/gtest.h>

namespace {

using diagram::interaction::GenericOverrides;

TEST(GenericOverrides, WhichOperationsMarkTheRecordChanged) {
    struct Step {
        const char* what;
        // A plain function pointer suffices because the steps capture nothing and work on the
        // record passed in.
        void (*run)(GenericOverrides&);
        bool changed;
    };
    // Each step starts from a record holding position (1, 2) and size (3, 4)
    // for "a", with the flag cleared.
    const Step steps[] = {
        {"same position", [](GenericOverrides& o) { o.set_position("a", {1, 2}); }, false},
        {"other position", [](GenericOverrides& o) { o.set_position("a", {1, 3}); }, true},
        {"new position", [](GenericOverrides& o) { o.set_position("b", {1, 2}); }, true},
        {"same size", [](GenericOverrides& o) { o.set_size("a", {3, 4}); }, true},
        {"erase a missing position", [](GenericOverrides& o) { EXPECT_FALSE(o.erase_position("b")); }, false},
        {"erase a position", [](GenericOverrides& o) { EXPECT_TRUE(o.erase_position("a")); }, true},
        {"erase a missing size", [](GenericOverrides& o) { EXPECT_FALSE(o.erase_size("b")); }, false},
        {"erase a size", [](GenericOverrides& o) { EXPECT_TRUE(o.erase_size("a")); }, true},
        {"clear", [](GenericOverrides& o) { o.clear(); }, true},
    };
    for (const Step& step : steps) {
        GenericOverrides o;
        o.set_position("a", {1, 2});
        o.set_size("a", {3, 4});
        // Filling the record raises the flag itself, so it has to be cleared before the step for
        // the result to belong to the step.
        EXPECT_TRUE(o.changed());
        o.clear_changed();
        step.run(o);
        // The setters differ: storing an equal position is no change, but storing an equal size
        // is. Erasing counts only when an entry was there.
        EXPECT_EQ(o.changed(), step.changed) << step.what;
    }
}

TEST(GenericOverrides, MapsAreIndependentAndEmptyKeysCount) {
    GenericOverrides o;
    EXPECT_TRUE(o.empty());
    EXPECT_FALSE(o.changed());
    o.clear();
    EXPECT_TRUE(o.changed());  // clearing an empty record still marks it

    GenericOverrides sized;
    sized.set_size("", {5, 6});
    EXPECT_FALSE(sized.empty());
    EXPECT_TRUE(sized.has_size(""));
    EXPECT_FALSE(sized.has_position(""));
    EXPECT_EQ(sized.size(""), glm::vec2(5, 6));
    // A missing position reads as (0, 0), the same as a stored one there, so has_position is the
    // way to tell them apart.
    EXPECT_EQ(sized.position(""), glm::vec2(0, 0));
    EXPECT_FALSE(sized.has_size("A"));  // names compare exactly
    sized.set_position("A", {7, 8});
    EXPECT_EQ(sized.positions().size(), 1u);
    EXPECT_EQ(sized.sizes().size(), 1u);
    EXPECT_EQ(sized.position("A"), glm::vec2(7, 8));
}

}  // namespace
