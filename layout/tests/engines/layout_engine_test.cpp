/*
 * Pins down two contracts of the engine interface. A result's content size is measured from its
 * node boxes alone, and the null engine returns a finished, empty result even when given nodes,
 * edges, groups and an override. Outputs and inputs are built by hand, so no real placement runs
 * here.
 */
#include "layout/engines/layout_engine.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"

namespace {

using namespace layout;

// The extent runs from the smallest left and top edge to the largest right and bottom edge: boxes
// spanning 0 to 10 and 100 to 120 in x give a width of 120.
TEST(LayoutOutput, ContentSizeIsTheExtentOfTheNodeBoxes) {
    struct Case {
        std::vector<NodeBox> boxes;
        glm::vec2 size;
    };
    const Case cases[] = {
        {{}, {0, 0}},
        {{{{-50, 20}, {30, 10}}}, {30, 10}},
        {{{{0, 0}, {10, 10}}, {{100, 50}, {20, 5}}}, {120, 55}},
        {{{{100, 0}, {200, 10}}}, {200, 10}},  // a size, not a position
    };
    for (const auto& c : cases) {
        LayoutOutput out;
        for (std::size_t i = 0; i < c.boxes.size(); ++i) out.nodes[std::to_string(i)] = c.boxes[i];
        EXPECT_EQ(out.content_size(), c.size) << c.boxes.size() << " boxes";
    }
}

TEST(LayoutOutput, GroupFramesAndRoutesDoNotCount) {
    LayoutOutput out;
    out.groups["g"] = GroupBox{{0, 0}, {500, 500}, 0};
    out.edge_routes = {{{0, 0}, {900, 900}}};
    EXPECT_EQ(out.content_size(), glm::vec2(0, 0));
    out.nodes["a"] = NodeBox{{10, 10}, {20, 30}};
    EXPECT_EQ(out.content_size(), glm::vec2(20, 30));
}

TEST(NullLayoutEngine, AnswersCompleteAndEmptyForAnyInput) {
    const NullLayoutEngine engine;
    LayoutInput in;
    in.nodes = {layout::testing::node("a"), layout::testing::node("b")};
    in.edges = {layout::testing::edge("a", "b")};
    in.groups = {layout::testing::group("g", {"a"})};
    // A pinned override does not bring a box into the answer either: the nodes map is expected to
    // stay empty.
    NodeOverrideMap overrides{{"a", layout::testing::moved_to({5, 5}, true)}};
    const auto out = engine.layout(in, overrides);
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_TRUE(out.nodes.empty() && out.edge_routes.empty() && out.groups.empty());
    EXPECT_EQ(out.size, glm::vec2(0, 0));
    EXPECT_FALSE(out.layered_data.has_value());
    EXPECT_EQ(engine.name(), "null");
    EXPECT_EQ(engine.engine_class(), EngineClass::local);
    EXPECT_EQ(engine.layout_flags(), (EngineFlags{0, 0}));
}

}  // namespace
