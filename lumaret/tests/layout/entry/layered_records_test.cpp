/*
 * Checks that rankdirOf maps codes 0 to 3 to tb, bt, lr and rl, and 7 and -1 to tb.
 */
#include "lumaret/layout/entry/layered_records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;

TEST(LayeredRecords, RankdirOfEveryCode) {
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {0, "tb"}, {1, "bt"}, {2, "lr"}, {3, "rl"}, {7, "tb"}, {-1, "tb"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(rankdirOf(code), text) << code;
}

}  // namespace
