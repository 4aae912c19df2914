#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumaret/router/chain_plans.hpp"

namespace lumaret::router {
namespace {

// Ranks 0..3 of domain 0, component 0, 100 apart: bands 40 deep and the
// channels between them. Nodes 1..4 sit on ranks 0..3; 5 on rank 1 of
// component 1; 6 in domain 7 (declared across); 8 and 9 on ranks 0 and 1
// of domain 7; 10 and 11 on ranks 0 and 1 of the undeclared domain 8; 12
// has no rank; 13 shares rank 1 with node 2.
Scene ranked_scene(bool vertical = true) {
    Scene scene;
    SceneStructure st;
    st.vertical = vertical;
    for (int r = 0; r < 4; ++r) {
        const float lo = float(r) * 100.0f;
        st.bands.push_back({0, 0, r, lo, lo + 40});
        if (r < 3) st.channels.push_back({0, 0, r, lo + 40, lo + 100});
    }
    for (std::uint32_t d : {7u, 8u}) {
        st.bands.push_back({d, 0, 0, 0, 40});
        st.bands.push_back({d, 0, 1, 100, 140});
        st.channels.push_back({d, 0, 0, 40, 100});
    }
    st.domains = {{7, 0, 0, 0, !vertical, Box{}}};
    st.ranks = {{1, 0, 0, 0}, {2, 0, 0, 1}, {3, 0, 0, 2}, {4, 0, 0, 3}, {5, 0, 1, 1}, {6, 7, 0, 2},
                {8, 7, 0, 0}, {9, 7, 0, 1}, {10, 8, 0, 0}, {11, 8, 0, 1}, {13, 0, 0, 1}};
    st.chains = {{20, {{55, 340}, {60, 220}, {65, 140}}}, {21, {{10, 10}}}, {22, {{70, 120}, {75, 260}}},
                 {30, {{70, 120}}}};
    scene.structure = st;
    auto edge = [](std::uint32_t id, std::uint32_t src, std::uint32_t dst) {
        return SceneEdge{id, src, dst, 0, 2.5f, {}, {}};
    };
    scene.edges = {edge(20, 4, 2), edge(21, 1, 2), edge(22, 1, 4), edge(23, 1, 1), edge(24, 12, 1),
                   edge(25, 1, 6), edge(26, 8, 9), edge(27, 10, 11), edge(28, 2, 13), edge(29, 1, 5),
                   edge(30, 1, 3)};
    return scene;
}

ChainPlan plan(std::uint32_t edge, std::uint32_t src, std::uint32_t dst, std::uint32_t domain, std::int32_t step,
               std::vector<double> crossings, std::vector<std::pair<double, double>> spans, Side from, Side to) {
    return ChainPlan{edge, src, dst, domain, 0, step, std::move(crossings), std::move(spans), from, to, 2.5f};
}

TEST(ChainPlansTest, PlansAndRefusalsInListOrder) {
    const Scene scene = ranked_scene();
    const ChainPlanSet got = plan_chains(scene, {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 99});
    const std::vector<ChainPlan> plans = {
        // Upwards over two channels, through band 2 where the chain passed.
        plan(20, 4, 2, 0, -1, {60}, {{240, 300}, {140, 200}}, Side::Top, Side::Bottom),
        // Adjacent ranks need no chain.
        plan(21, 1, 2, 0, 1, {}, {{40, 100}}, Side::Bottom, Side::Top),
        plan(27, 10, 11, 8, 1, {}, {{40, 100}}, Side::Bottom, Side::Top),
        // The target's rank is found among the source component's bands.
        plan(29, 1, 5, 0, 1, {}, {{40, 100}}, Side::Bottom, Side::Top),
        plan(30, 1, 3, 0, 1, {70}, {{40, 100}, {140, 200}}, Side::Bottom, Side::Top),
    };
    EXPECT_EQ(got.plans, plans);
    const std::vector<ChainRefusal> refusals = {
        {22, ChainFailure::chain_misses_band},  // no chain point in band 2
        {23, ChainFailure::same_node},
        {24, ChainFailure::unranked},
        {25, ChainFailure::other_domain},
        {26, ChainFailure::domain_direction},
        {28, ChainFailure::same_rank},
        {99, ChainFailure::unknown_edge},
    };
    EXPECT_EQ(got.refusals, refusals);
}

TEST(ChainPlansTest, RefusalsOfMissingStructure) {
    Scene scene = ranked_scene();
    const auto st = *scene.structure;
    scene.structure.reset();
    EXPECT_EQ(plan_chains(scene, {4, 2}).refusals,
              (std::vector<ChainRefusal>{{4, ChainFailure::none}, {2, ChainFailure::none}}));
    EXPECT_TRUE(plan_chains(scene, {4, 2}).plans.empty());

    // A self-loop is refused as such before its ranks are looked at.
    scene.edges.push_back({40, 12, 12, 0, 0, {}, {}});
    scene.structure = st;
    EXPECT_EQ(plan_chains(scene, {40}).refusals, (std::vector<ChainRefusal>{{40, ChainFailure::same_node}}));

    // A missing channel or band.
    scene.structure->channels.erase(scene.structure->channels.begin());
    EXPECT_EQ(plan_chains(scene, {21}).refusals, (std::vector<ChainRefusal>{{21, ChainFailure::no_band_or_channel}}));
    scene.structure->ranks.push_back({14, 0, 3, 0});
    scene.edges.push_back({41, 14, 2, 0, 0, {}, {}});
    EXPECT_EQ(plan_chains(scene, {41}).refusals, (std::vector<ChainRefusal>{{41, ChainFailure::no_band_or_channel}}));
}

TEST(ChainPlansTest, SidesAcrossHorizontalRanks) {
    const Scene scene = ranked_scene(false);
    const ChainPlanSet got = plan_chains(scene, {21});
    ASSERT_EQ(got.plans.size(), 1u);
    EXPECT_EQ(got.plans[0].source_side, Side::Right);
    EXPECT_EQ(got.plans[0].target_side, Side::Left);
    // Edge 20 goes back: its chain's layer coordinate is now x.
    Scene back = scene;
    back.structure->chains[0].points = {{220, 60}};
    const ChainPlanSet up = plan_chains(back, {20});
    ASSERT_EQ(up.plans.size(), 1u);
    EXPECT_EQ(up.plans[0].source_side, Side::Left);
    EXPECT_EQ(up.plans[0].target_side, Side::Right);
    EXPECT_EQ(up.plans[0].crossings, (std::vector<double>{60}));
}

TEST(ChainPlansTest, ChainPointsCountWithinTheTolerance) {
    // Band 1 ends at y = 1, where float steps are small enough to tell
    // 5e-7 from 2e-6.
    Scene scene;
    SceneStructure st;
    st.bands = {{0, 0, 0, -10, -5}, {0, 0, 1, 0, 1}, {0, 0, 2, 5, 10}};
    st.channels = {{0, 0, 0, -5, 0}, {0, 0, 1, 1, 5}};
    st.ranks = {{1, 0, 0, 0}, {2, 0, 0, 2}};
    st.chains = {{1, {{3, 1.0f + 5e-7f}}}, {2, {{3, 1.0f + 2e-6f}}}};
    scene.structure = st;
    scene.edges = {{1, 1, 2, 0, 0, {}, {}}, {2, 1, 2, 0, 0, {}, {}}};
    const ChainPlanSet got = plan_chains(scene, {1, 2});
    ASSERT_EQ(got.plans.size(), 1u);
    EXPECT_EQ(got.plans[0].crossings, (std::vector<double>{3}));
    EXPECT_EQ(got.refusals, (std::vector<ChainRefusal>{{2, ChainFailure::chain_misses_band}}));
}

TEST(ChainPlansTest, FindChainPlanTakesTheFirstOfAnId) {
    std::vector<ChainPlan> plans(3);
    plans[0].edge = 4;
    plans[1].edge = 2;
    plans[2].edge = 4;
    plans[2].target = 9;
    EXPECT_EQ(find_chain_plan(plans, 4), &plans[0]);
    EXPECT_EQ(find_chain_plan(plans, 2), &plans[1]);
    EXPECT_EQ(find_chain_plan(plans, 3), nullptr);
    EXPECT_EQ(find_chain_plan({}, 4), nullptr);
}

}  // namespace
}  // namespace lumaret::router
