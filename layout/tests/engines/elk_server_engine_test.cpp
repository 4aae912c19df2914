#include "layout/engines/elk_server_engine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "layout/engines/elk_clients.hpp"
#include "layout/engines/fallback_engine.hpp"
#include "tests/support/engine_fixtures.hpp"
#include "tests/support/fake_elk_server.hpp"
#include "tests/support/log_text.hpp"
#include "tests/support/scripted_elk_client.hpp"

namespace {

using namespace layout;
using layout::testing::edge;
using layout::testing::FakeElkServer;
using layout::testing::node;
using layout::testing::ScriptedElkClient;
using ::testing::HasSubstr;

constexpr const char* kTwoNodes = R"({"width": 50, "height": 20, "children": [
    {"id": "a", "x": 0, "y": 0, "width": 10, "height": 10},
    {"id": "b", "x": 40, "y": 0, "width": 10, "height": 10}],
  "edges": [{"id": "e1", "sections": [{"startPoint": {"x": 10, "y": 5}, "endPoint": {"x": 40, "y": 5}}]}]})";

LayoutInput three_edges() {
    LayoutInput input;
    input.nodes = {node("a"), node("b")};
    input.edges = {edge("a", "b"), edge("a", "b"), edge("b", "a")};
    return input;
}

struct EngineRun {
    LayoutOutput output;
    std::string log;
    std::unique_ptr<ElkServerEngine> engine;
    ScriptedElkClient* client;  // owned by the engine
};

EngineRun run_with(ElkHttpResponse answer, const LayoutInput& input = three_edges(), std::string algorithm = "layered") {
    auto client = std::make_unique<ScriptedElkClient>(std::move(answer));
    ScriptedElkClient* seen = client.get();
    ElkServerConfig config;
    config.url = "http://127.0.0.1:7777";
    config.algorithm = std::move(algorithm);
    auto engine = std::make_unique<ElkServerEngine>(std::move(config), std::move(client));
    std::string log;
    LayoutOutput output;
    {
        const ui2_test::LogCapture capture;
        output = engine->layout(input, {});
        log = layout::testing::log_text(capture);
    }
    return {std::move(output), std::move(log), std::move(engine), seen};
}

TEST(ElkServerEngine, ReadsAnAnswerIntoOneRoutePerEdge) {
    const EngineRun run = run_with({200, kTwoNodes, false});
    EXPECT_EQ(run.output.status, LayoutStatus::complete);
    EXPECT_EQ(run.output.nodes.at("b"), (NodeBox{{40, 0}, {10, 10}}));
    ASSERT_EQ(run.output.edge_routes.size(), 3u);
    EXPECT_TRUE(run.output.edge_routes[0].empty());
    EXPECT_EQ(run.output.edge_routes[1], (Polyline{{10, 5}, {40, 5}}));
    EXPECT_TRUE(run.output.edge_routes[2].empty());
    ASSERT_EQ(run.client->bodies.size(), 1u);
    EXPECT_EQ(run.client->urls[0], "http://127.0.0.1:7777");
    const auto sent = nlohmann::json::parse(run.client->bodies[0]);
    EXPECT_EQ(sent["layoutOptions"]["elk.algorithm"], "layered");
    EXPECT_EQ(run.log, "[elk] request url=http://127.0.0.1:7777 algorithm=layered payload=" +
                           std::to_string(run.client->bodies[0].size()) + " bytes\n");
}

TEST(ElkServerEngine, AnswersThatAreNoLayout) {
    struct Case {
        const char* name;
        ElkHttpResponse answer;
        LayoutStatus want;
        const char* first_line;  // after the request line; empty for none
    };
    const std::string wrong_types = R"({"children": [{"id": "a", "x": "left"}]})";
    const Case cases[] = {
        {"pending", {0, "", true}, LayoutStatus::pending, ""},
        {"no answer", {0, "", false}, LayoutStatus::failed, "[elk] server error 0 body_bytes=0\n"},
        {"empty 200", {200, "", false}, LayoutStatus::failed, "[elk] server error 200 body_bytes=0\n"},
        {"500 with JSON", {500, kTwoNodes, false}, LayoutStatus::failed, "[elk] server error 500 body_bytes="},
        {"not JSON", {200, "<html>", false}, LayoutStatus::failed,
         "[elk] failed to parse layout response: body_bytes=6\n"},
        {"JSON then text", {200, "{} {}", false}, LayoutStatus::failed,
         "[elk] failed to parse layout response: body_bytes=5\n"},
        {"comment", {200, "{} // done", false}, LayoutStatus::failed,
         "[elk] failed to parse layout response: body_bytes=10\n"},
        {"array", {200, "[]", false}, LayoutStatus::failed, "[elk] failed to parse layout response: body_bytes=2\n"},
        {"number", {200, "42", false}, LayoutStatus::failed, "[elk] failed to parse layout response: body_bytes=2\n"},
        {"wrong value types", {200, wrong_types, false}, LayoutStatus::failed,
         "[elk] failed to parse layout response: body_bytes="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EngineRun run = run_with(c.answer);
        EXPECT_EQ(run.output.status, c.want);
        EXPECT_TRUE(run.output.nodes.empty() && run.output.edge_routes.empty());
        const std::string after_request = run.log.substr(run.log.find('\n') + 1);
        if (*c.first_line == '\0') {
            EXPECT_EQ(after_request, "");
        } else {
            EXPECT_THAT(after_request, ::testing::StartsWith(c.first_line));
            EXPECT_THAT(after_request, ::testing::EndsWith("\n[elk] returning empty layout output\n"));
        }
    }
}

TEST(ElkServerEngine, NothingToLayOutSendsNothing) {
    const EngineRun run = run_with({200, kTwoNodes, false}, LayoutInput{});
    EXPECT_EQ(run.output.status, LayoutStatus::complete);
    EXPECT_TRUE(run.client->bodies.empty());
    EXPECT_EQ(run.log, "");
}

TEST(ElkServerEngine, InvalidUtf8InLabelsIsSentReplaced) {
    LayoutInput input = three_edges();
    input.nodes[0].label = "bad \xff byte";
    input.edges[0].label = "\xc3";
    const EngineRun run = run_with({200, kTwoNodes, false}, input);
    EXPECT_EQ(run.output.status, LayoutStatus::complete);
    ASSERT_EQ(run.client->bodies.size(), 1u);
    EXPECT_THAT(run.client->bodies[0], HasSubstr("bad \xef\xbf\xbd byte"));
}

TEST(ElkServerEngine, NameAndClass) {
    for (const char* algorithm : {"layered", "force", "stress", "mrtree", "radial"}) {
        ElkServerConfig config;
        config.algorithm = algorithm;
        const ElkServerEngine engine(std::move(config));
        EXPECT_EQ(engine.name(), std::string("elk-") + algorithm);
        EXPECT_EQ(engine.engine_class(), EngineClass::outside_program);
    }
}

TEST(ElkServerEngine, UserInformationStaysOutOfTheLog) {
    ElkServerConfig config;
    config.url = "http://user:secret@127.0.0.1:1";
    const ElkServerEngine engine(std::move(config));
    const ui2_test::LogCapture capture;
    const LayoutOutput output = engine.layout(three_edges(), {});
    const std::string log = layout::testing::log_text(capture);
    EXPECT_EQ(output.status, LayoutStatus::failed);
    EXPECT_THAT(log, ::testing::Not(HasSubstr("secret")));
    EXPECT_THAT(log, HasSubstr("url=http://***@127.0.0.1:1"));
}

// Faults of a real HTTP peer: each is a failed run that the fallback replaces.
TEST(ElkServerEngine, ServerFaultsFallBack) {
    struct Case {
        const char* name;
        FakeElkServer::Handler handler;
    };
    const Case cases[] = {
        {"wrong value types", FakeElkServer::answer(200, R"({"children": [{"id": "a", "width": [1]}]})")},
        {"not JSON", FakeElkServer::answer(200, "not json", "text/plain")},
        {"server error", FakeElkServer::answer(500, "layout failed\n", "text/plain")},
    };
    const layout::testing::ScriptedEngine fallback{"dagre", layout::testing::one_box("from-fallback", {2, 2})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeElkServer server(c.handler);
        ElkServerConfig config;
        config.url = server.url();
        const ElkServerEngine elk(std::move(config));
        const FallbackLayoutEngine engine(&elk, &fallback);
        const ui2_test::LogCapture quiet;
        const LayoutOutput output = engine.layout(three_edges(), {});
        EXPECT_TRUE(engine.used_fallback());
        EXPECT_TRUE(output.nodes.contains("from-fallback"));
        EXPECT_EQ(server.seen().requests, 1);
    }
}

// Engines made one after another share the provider's health record: a
// server that gave no answer is asked once per hold, not once per layout.
TEST(ElkServerEngine, AnUnreachableServerIsAskedOncePerHold) {
    ElkServerHealth health;
    const std::string url = "http://127.0.0.1:" + std::to_string(layout::testing::unused_port());
    const layout::testing::ScriptedEngine fallback{"dagre", layout::testing::one_box("from-fallback", {2, 2})};
    const ui2_test::LogCapture capture;
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        ElkServerConfig config;
        config.url = url;
        const ElkServerEngine elk(config, std::make_unique<HealthGatedElkClient>(
                                              std::make_unique<ElkHttpClientImpl>(config.timeout_ms), &health));
        const FallbackLayoutEngine engine(&elk, &fallback);
        EXPECT_TRUE(engine.layout(three_edges(), {}).nodes.contains("from-fallback"));
    }
    const std::string log = layout::testing::log_text(capture);
    std::size_t attempts = 0;
    for (std::size_t at = log.find("[elk] POST"); at != std::string::npos; at = log.find("[elk] POST", at + 1)) {
        ++attempts;
    }
    EXPECT_EQ(attempts, 1u) << log;
    EXPECT_EQ(health.failed_url(), url);
}

}  // namespace
