#include "lumaret/layout/entry/layered_records.hpp"

#include <gtest/gtest.h>

namespace {

using namespace lumaret::layout;

TEST(LayeredRecords, RankdirOfEveryCode) {
    const std::pair<std::int32_t, std::string_view> cases[] = {
        {0, "tb"}, {1, "bt"}, {2, "lr"}, {3, "rl"}, {7, "tb"}, {-1, "tb"}};
    for (const auto& [code, text] : cases) EXPECT_EQ(rankdirOf(code), text) << code;
}

TEST(LayeredRecords, FreshRecordsCarryTheirDefaults) {
    const LayeredOptions options;
    EXPECT_EQ(options.boxNodesep, 50.0f);
    EXPECT_EQ(options.boxRanksep, 30.0f);
    EXPECT_FALSE(options.boxEveryGroup);
    EXPECT_EQ(options.boxRanksepStep, 20.0f);
    EXPECT_EQ(options.componentMargin, 30.0f);
    EXPECT_EQ(options.defaultNodeSize, glm::vec2(120.0f, 60.0f));
    EXPECT_TRUE(options.knownSizes.empty());
    EXPECT_FALSE(options.routerReserve.has_value());

    const LayeredInput input;
    EXPECT_EQ(input.direction, 0);
    EXPECT_EQ(input.nodesep, 35.0f);
    EXPECT_EQ(input.ranksep, 30.0f);
    EXPECT_EQ(input.componentGap, 40.0f);

    const LayeredOutput output;
    EXPECT_TRUE(output.nodeBoxes.empty() && output.groupBoxes.empty() && output.ranks.empty());
    EXPECT_TRUE(output.edgePoints.empty() && output.reserveEntries.empty());
    EXPECT_TRUE(output.domainOf.empty() && output.componentOf.empty());
    EXPECT_TRUE(output.domains.empty() && output.groupReports.empty());
    EXPECT_EQ(output.lanePasses, 0);
    EXPECT_FALSE(output.lanesUnsettled);
}

}  // namespace
