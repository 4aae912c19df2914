#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <httplib.h>

#include "layout/engines/elk_server_engine.hpp"
#include "tests/support/elk_example.hpp"
#include "tests/support/elk_server_process.hpp"
#include "tests/support/route_checks.hpp"

namespace {

using namespace layout;
using layout::testing::touches_its_nodes;

// Generous: the first request waits for the server to start.
constexpr std::int32_t kTimeoutMs = 30000;

class RealElkServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new layout::testing::ElkServerProcess(); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(server_->started()) << "no bundle at " << layout::testing::elk_bundle_directory(); }

    static LayoutOutput lay_out(const LayoutInput& input, std::string algorithm = "layered") {
        ElkServerConfig config;
        config.url = server_->url();
        config.algorithm = std::move(algorithm);
        config.timeout_ms = kTimeoutMs;
        const ElkServerEngine engine(std::move(config));
        ::testing::internal::CaptureStderr();
        LayoutOutput output = engine.layout(input, {});
        ::testing::internal::GetCapturedStderr();
        return output;
    }

    static httplib::Result post(const std::string& body) {
        httplib::Client client("127.0.0.1", std::stoi(server_->url().substr(17)));
        client.set_read_timeout(kTimeoutMs / 1000, 0);
        return client.Post("/layout", body, "application/json");
    }

    static layout::testing::ElkServerProcess* server_;
};

layout::testing::ElkServerProcess* RealElkServer::server_ = nullptr;

TEST_F(RealElkServer, BackendExampleUnderBothHierarchyHandlings) {
    for (const bool crossing : {true, false}) {
        SCOPED_TRACE(crossing ? "INCLUDE_CHILDREN" : "SEPARATE_CHILDREN");
        const LayoutOutput out = lay_out(layout::testing::backend_example(crossing));
        ASSERT_EQ(out.status, LayoutStatus::complete);
        ASSERT_TRUE(out.groups.contains("g1"));
        const GroupBox& g1 = out.groups.at("g1");
        for (const char* id : {"api", "db"}) {
            const NodeBox& box = out.nodes.at(id);
            EXPECT_GE(box.position.x, g1.position.x) << id;
            EXPECT_GE(box.position.y, g1.position.y) << id;
            EXPECT_LE(box.position.x + box.size.x, g1.position.x + g1.size.x) << id;
            EXPECT_LE(box.position.y + box.size.y, g1.position.y + g1.size.y) << id;
        }
        EXPECT_EQ(out.nodes.at("web").size, glm::vec2(120, 40));
        EXPECT_GT(out.size.x, 0.0f);
        if (crossing) {
            ASSERT_EQ(out.edge_routes.size(), 2u);
            EXPECT_TRUE(touches_its_nodes(out, 0, "web", "api"));
            EXPECT_TRUE(touches_its_nodes(out, 1, "api", "db"));
        } else {
            ASSERT_EQ(out.edge_routes.size(), 1u);
            EXPECT_TRUE(touches_its_nodes(out, 0, "api", "db"));
        }
    }
}

TEST_F(RealElkServer, EveryAlgorithmAnswersATree) {
    LayoutInput input;
    for (const char* id : {"r", "a", "b", "c"}) input.nodes.push_back(layout::testing::node(id, 40, 20));
    input.edges = {layout::testing::edge("r", "a"), layout::testing::edge("r", "b"), layout::testing::edge("a", "c")};
    for (const char* algorithm : {"layered", "force", "stress", "mrtree", "radial"}) {
        const LayoutOutput out = lay_out(input, algorithm);
        EXPECT_EQ(out.status, LayoutStatus::complete) << algorithm;
        EXPECT_EQ(out.nodes.size(), 4u) << algorithm;
    }
}

TEST_F(RealElkServer, RefusesWhatIsNoGraphAndKeepsServing) {
    struct Case {
        const char* body;
        int status;
    };
    // A cycle is no tree for the radial layout.
    const std::string radial_cycle = R"({"id":"root","layoutOptions":{"elk.algorithm":"radial"},
      "children":[{"id":"a","width":10,"height":10},{"id":"b","width":10,"height":10}],
      "edges":[{"id":"e0","sources":["a"],"targets":["b"]},{"id":"e1","sources":["b"],"targets":["a"]}]})";
    const Case cases[] = {
        {"not json", 400}, {"[1,2]", 400}, {R"({"children": 3})", 400}, {radial_cycle.c_str(), 500},
        {R"({"id":"root","children":[{"id":"a","width":10,"height":10}]})", 200},
    };
    for (const Case& c : cases) {
        const auto result = post(c.body);
        ASSERT_TRUE(result) << c.body;
        EXPECT_EQ(result->status, c.status) << c.body;
        if (c.status == 500) {
            EXPECT_THAT(result->body, ::testing::StartsWith("layout failed: "));
        }
    }
}

}  // namespace
