/*
 * Tests how the colorArrowSeparationSpace setting is read from a list of skinparam lines into a
 * float. The lines are taken in order, a later setting replaces an earlier one, and a missing or
 * unusable value gives 0.
 */
#include "diagram/plantuml/arrow_separation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace diagram::plantuml {
namespace {

TEST(ColorArrowSeparationSpace, TheLastLineThatSetsItDecides) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        float want;
    };
    // A later bad value is not ignored: 5 followed by "wide" gives 0, not 5. The value must be
    // plain digits up to 2147483647. That limit has to be checked on the integer, because as a
    // float 2147483647 rounds to 2147483648 and the two could no longer be told apart.
    const Case cases[] = {
        {"no line", {}, 0.0f},
        {"other settings only", {"skinparam shadowing false"}, 0.0f},
        {"digits", {"skinparam colorArrowSeparationSpace 12"}, 12.0f},
        {"without skinparam", {"colorArrowSeparationSpace 7"}, 0.0f},
        {"words in any case", {"SkinParam colorarrowseparationspace 7"}, 7.0f},
        {"a trailing word", {"skinparam colorArrowSeparationSpace 7 x"}, 0.0f},
        {"number, then a word", {"skinparam colorArrowSeparationSpace 5", "skinparam colorArrowSeparationSpace wide"},
         0.0f},
        {"word, then a number", {"skinparam colorArrowSeparationSpace wide", "skinparam colorArrowSeparationSpace 5"},
         5.0f},
        {"a sign", {"skinparam colorArrowSeparationSpace -3"}, 0.0f},
        {"a fraction", {"skinparam colorArrowSeparationSpace 2.5"}, 0.0f},
        {"the largest 32-bit value", {"skinparam colorArrowSeparationSpace 2147483647"}, 2147483647.0f},
        {"one past it", {"skinparam colorArrowSeparationSpace 2147483648"}, 0.0f},
        {"far past it", {"skinparam colorArrowSeparationSpace 99999999999999999999999"}, 0.0f},
        {"a longer key", {"skinparam colorArrowSeparationSpaces 4"}, 0.0f},
        {"no value", {"skinparam colorArrowSeparationSpace"}, 0.0f},
    };
    for (const Case& c : cases) {
        // The trace puts the row's name into the failure output, since the comparison prints just
        // the two numbers.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(arrow_separation_space(c.lines), c.want);
    }
}

}  // namespace
}  // namespace diagram::plantuml
