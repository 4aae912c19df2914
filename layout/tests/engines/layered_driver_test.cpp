#include "layout/engines/layered_driver.hpp"

#include <gtest/gtest.h>

#include "tests/support/engine_fixtures.hpp"
#include "util/json.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::group;
using layout::testing::moved_to;
using layout::testing::node;
using layout::testing::resized_to;

// Places the nodes of whatever input it gets in a row at y 0, 100 apart, draws
// each edge as a two-point route tagged with its index, and records what it saw.
struct RowKernel {
    std::vector<LayoutInput>* seen;
    LayoutStatus status = LayoutStatus::complete;
    bool layered = false;

    LayoutOutput operator()(const LayoutInput& in) const {
        seen->push_back(in);
        if (status != LayoutStatus::complete) {
            LayoutOutput out = LayoutOutput::empty(status);
            out.edge_routes.assign(in.edges.size(), Polyline{{1, 1}});
            return out;
        }
        LayoutOutput out;
        for (std::size_t i = 0; i < in.nodes.size(); ++i) {
            out.nodes[in.nodes[i].id] = NodeBox{{100.0f * static_cast<float>(i), 0}, in.nodes[i].size};
        }
        for (std::size_t i = 0; i < in.edges.size(); ++i) {
            out.edge_routes.push_back({{static_cast<float>(i), 0}, {static_cast<float>(i), 1}});
        }
        out.size = {999, 999};  // the kernel's own figure
        if (layered) {
            LayeredData data;
            for (std::size_t i = 0; i < in.edges.size(); ++i) {
                data.edge_paths.push_back({{static_cast<float>(i), 5}});
                data.edge_label_sizes.push_back({static_cast<float>(i) + 1, 1});
                data.indexed_routes.push_back({static_cast<std::int64_t>(i), {static_cast<double>(i)}});
            }
            out.layered_data = std::move(data);
        }
        return out;
    }
};

class Driver : public ::testing::Test {
protected:
    Driver() {
        in.nodes = {node("a"), node("b"), node("c")};
        in.edges = {edge("a", "b"), edge("b", "c"), edge("a", "c")};
        in.groups = {group("g", {"b"})};
        in.group_base_padding = 10;
        in.group_label_band = 20;
    }
    LayoutOutput run(const NodeOverrideMap& overrides, RowKernel kernel) {
        kernel.seen = &seen;
        return layout_with_kernel(in, overrides, kernel);
    }
    LayoutOutput run(const NodeOverrideMap& overrides) { return run(overrides, RowKernel{}); }

    LayoutInput in;
    std::vector<LayoutInput> seen;
};

TEST_F(Driver, InputWithoutNodesNeverReachesTheKernel) {
    in.nodes.clear();
    const auto out = run({});
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(out.status, LayoutStatus::complete);
    EXPECT_TRUE(out.nodes.empty() && out.edge_routes.empty() && out.groups.empty());
    EXPECT_FALSE(out.layered_data.has_value());
}

TEST_F(Driver, EveryNodeLockedSkipsTheKernel) {
    const NodeOverrideMap overrides{
        {"a", moved_to({0, 0}, true)}, {"b", moved_to({100, 100}, true)}, {"c", moved_to({200, 0}, true)}};
    const auto out = run(overrides);
    EXPECT_TRUE(seen.empty());
    ASSERT_EQ(out.nodes.size(), 3u);
    EXPECT_EQ(out.nodes.at("b"), (NodeBox{{100, 100}, {10, 10}}));
    EXPECT_TRUE(out.edge_routes.empty());
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{90, 70}, {30, 50}, 0}));
    EXPECT_EQ(out.size, glm::vec2(210, 110));
    EXPECT_EQ(out.status, LayoutStatus::complete);
}

TEST_F(Driver, OverridesWithoutLocksAdjustTheKernelsBoxes) {
    LayoutNodeOverride pinned_only_sized = resized_to({40, 40});
    pinned_only_sized.pinned = true;  // pinned without a position locks nothing
    const auto out = run({{"a", moved_to({-50, 7})}, {"c", pinned_only_sized}});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].nodes.size(), 3u);
    EXPECT_EQ(out.nodes.at("a"), (NodeBox{{-50, 7}, {10, 10}}));
    EXPECT_EQ(out.nodes.at("c"), (NodeBox{{200, 0}, {40, 40}}));
    EXPECT_EQ(out.edge_routes.size(), 3u);           // left where the kernel drew them
    EXPECT_EQ(out.size, glm::vec2(290, 40));  // recomputed
}

TEST_F(Driver, SizeIsTheKernelsWithoutOverrides) {
    EXPECT_EQ(run({}).size, glm::vec2(999, 999));
    EXPECT_EQ(run({{"nobody", moved_to({1, 1})}}).size, glm::vec2(210, 10));
}

TEST_F(Driver, LockedNodeStaysOutAndRoutesComeBackByTheCallersIndex) {
    RowKernel kernel;
    kernel.layered = true;
    const auto out = run({{"b", moved_to({500, 500}, true)}}, kernel);

    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].nodes.size(), 2u);
    ASSERT_EQ(seen[0].edges.size(), 1u);  // only a -> c
    EXPECT_EQ(seen[0].edges[0].target, "c");

    EXPECT_EQ(out.nodes.at("b"), (NodeBox{{500, 500}, {10, 10}}));
    ASSERT_EQ(out.edge_routes.size(), 3u);
    EXPECT_TRUE(out.edge_routes[0].empty());
    EXPECT_TRUE(out.edge_routes[1].empty());
    EXPECT_EQ(out.edge_routes[2], (Polyline{{0, 0}, {0, 1}}));  // the kernel's edge 0

    ASSERT_TRUE(out.layered_data.has_value());
    const auto& data = *out.layered_data;
    ASSERT_EQ(data.edge_paths.size(), 3u);
    EXPECT_TRUE(data.edge_paths[0].empty());
    EXPECT_EQ(data.edge_paths[2], (Polyline{{0, 5}}));
    EXPECT_EQ(data.edge_label_sizes, (std::vector<glm::vec2>{{0, 0}, {0, 0}, {1, 1}}));
    ASSERT_EQ(data.indexed_routes.size(), 1u);
    EXPECT_EQ(data.indexed_routes[0].edge_index, 2);

    // The frame of the group holding b grows around it.
    EXPECT_EQ(out.groups.at("g"), (GroupBox{{490, 470}, {30, 50}, 0}));
}

TEST_F(Driver, KernelWithoutRoutesLeavesTheListEmptyButLayeredPathsAreSpread) {
    RowKernel kernel;
    kernel.layered = true;
    in.edges = {edge("a", "b")};  // touches the locked node: the kernel gets no edge
    const auto out = run({{"b", moved_to({500, 500}, true)}}, kernel);
    EXPECT_TRUE(out.edge_routes.empty());
    ASSERT_TRUE(out.layered_data.has_value());
    EXPECT_EQ(out.layered_data->edge_paths.size(), 1u);
    EXPECT_EQ(out.layered_data->edge_label_sizes.size(), 1u);
}

TEST_F(Driver, OutputThatIsNotCompletePassesUntouched) {
    for (const auto status : {LayoutStatus::pending, LayoutStatus::failed}) {
        for (const bool with_lock : {false, true}) {
            SCOPED_TRACE(::testing::Message() << static_cast<int>(status) << " lock " << with_lock);
            RowKernel kernel;
            kernel.status = status;
            NodeOverrideMap overrides{{"a", moved_to({5, 5}, with_lock)}};
            const auto out = run(overrides, kernel);
            EXPECT_EQ(out.status, status);
            EXPECT_TRUE(out.nodes.empty());  // no override and no locked node written in
            EXPECT_TRUE(out.groups.empty());
            // Routes stay in the order of the edges the kernel was given.
            EXPECT_EQ(out.edge_routes.size(), with_lock ? 1u : 3u);
        }
    }
}

TEST_F(Driver, JsonTypeErrorOfTheKernelIsAFailedRun) {
    const LayoutKernel reads_bad_answer = [](const LayoutInput&) -> LayoutOutput {
        const auto answer = nlohmann::json::parse(R"({"children": [{"id": "a", "x": "12"}]})");
        LayoutOutput out;
        out.nodes["a"].position.x = answer["children"][0]["x"].get<float>();
        return out;
    };
    for (const bool with_lock : {false, true}) {
        NodeOverrideMap overrides;
        if (with_lock) overrides["a"] = moved_to({1, 1}, true);
        LayoutOutput out;
        ASSERT_NO_THROW(out = layout_with_kernel(in, overrides, reads_bad_answer));
        EXPECT_EQ(out.status, LayoutStatus::failed);
        EXPECT_TRUE(out.nodes.empty());
    }
}

TEST_F(Driver, OtherKernelErrorsPass) {
    const LayoutKernel failing_lookup = [](const LayoutInput&) -> LayoutOutput { throw std::out_of_range("map::at"); };
    EXPECT_THROW(layout_with_kernel(in, {}, failing_lookup), std::out_of_range);
    EXPECT_THROW(layout_with_kernel(in, {}, LayoutKernel{}), std::bad_function_call);
}

}  // namespace
