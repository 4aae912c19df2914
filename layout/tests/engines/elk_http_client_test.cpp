#include "layout/engines/elk_http_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "tests/support/fake_elk_server.hpp"
#include "tests/support/log_text.hpp"

namespace {

using namespace layout;
using layout::testing::FakeElkServer;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(ElkServerUrl, WhatIsAnAddress) {
    struct Case {
        const char* url;
        std::optional<ElkServerAddress> want;
    };
    const Case cases[] = {
        {"http://127.0.0.1:7777", ElkServerAddress{"127.0.0.1", 7777}},
        {"http://layout.example", ElkServerAddress{"layout.example", 80}},
        {"http://host:8080/", ElkServerAddress{"host", 8080}},
        {"http://host:8080/some/path", ElkServerAddress{"host", 8080}},
        {"http://host:007", ElkServerAddress{"host", 7}},
        {"http://host:65535", ElkServerAddress{"host", 65535}},
        {"https://host:443", std::nullopt},
        {"HTTP://host", std::nullopt},
        {"http://", std::nullopt},
        {"http:///layout", std::nullopt},
        {"http://:7777", std::nullopt},
        {"http://host:", std::nullopt},
        {"http://host:x80", std::nullopt},
        {"http://host:80x", std::nullopt},
        {"http://host:+80", std::nullopt},
        {"http://host: 80", std::nullopt},
        {"http://host:0", std::nullopt},
        {"http://host:70000", std::nullopt},
        {"http://host:99999999999999999999", std::nullopt},
        {"http://user:secret@host:80", std::nullopt},
        {"http://user@host", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_elk_server_url(c.url), c.want) << c.url;
}

TEST(ElkServerUrl, UserInformationIsNeverShown) {
    EXPECT_EQ(loggable_elk_url("http://user:secret@host:80/x"), "http://***@host:80/x");
    EXPECT_EQ(loggable_elk_url("https://token@host"), "https://***@host");
    EXPECT_EQ(loggable_elk_url("http://host:80/a@b"), "http://host:80/a@b");
    EXPECT_EQ(loggable_elk_url("http://127.0.0.1:7777"), "http://127.0.0.1:7777");

    const ui2_test::LogCapture captured;
    const ElkHttpResponse response = post_elk_layout("http://user:secret@127.0.0.1:1", "{}", 1000);
    const std::string log = layout::testing::log_text(captured);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(log, "[elk] invalid server URL: http://***@127.0.0.1:1\n");
}

TEST(ElkHttpClient, PostsTheBodyToLayout) {
    FakeElkServer server(FakeElkServer::answer(200, R"({"id":"root"})"));
    for (const std::string suffix : {"", "/", "/ignored/path"}) {
        const ui2_test::LogCapture captured;
        const ElkHttpResponse response = ElkHttpClientImpl(5000).post_layout(server.url() + suffix, R"({"a":1})");
        const std::string log = layout::testing::log_text(captured);
        EXPECT_EQ(response.status, 200);
        EXPECT_EQ(response.body, R"({"id":"root"})");
        EXPECT_FALSE(response.pending);
        const auto seen = server.seen();
        EXPECT_EQ(seen.path, "/layout");
        EXPECT_EQ(seen.content_type, "application/json");
        EXPECT_EQ(seen.body, R"({"a":1})");
        EXPECT_THAT(log, HasSubstr("[elk] POST " + server.url() + suffix + "/layout payload=7 bytes\n"));
        EXPECT_THAT(log, HasSubstr("[elk] response status=200 size=13 bytes elapsed="));
    }
}

TEST(ElkHttpClient, AnErrorAnswerIsReturnedAsItCame) {
    FakeElkServer server(FakeElkServer::answer(500, "layout failed: not a tree\n", "text/plain"));
    const ui2_test::LogCapture captured;
    const ElkHttpResponse response = post_elk_layout(server.url(), "{}", 5000);
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "layout failed: not a tree\n");
}

TEST(ElkHttpClient, NoAnswerIsStatusZero) {
    const ui2_test::LogCapture captured;
    const ElkHttpResponse refused = post_elk_layout("http://127.0.0.1:" + std::to_string(layout::testing::unused_port()), "{}", 2000);
    const std::string log = layout::testing::log_text(captured);
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(refused.body.empty());
    EXPECT_THAT(log, HasSubstr("[elk] request failed: no response (timeout or network error) elapsed="));

    // An answer slower than the time-out.
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    FakeElkServer slow([&](const httplib::Request&, httplib::Response& response) {
        std::unique_lock lock(mutex);
        released.wait_for(lock, std::chrono::seconds(10), [&] { return done; });
        response.set_content("{}", "application/json");
    });
    const ui2_test::LogCapture captured_again;
    const ElkHttpResponse late = post_elk_layout(slow.url(), "{}", 100);
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    released.notify_all();
    EXPECT_EQ(late.status, 0);
    EXPECT_TRUE(late.body.empty());
}

TEST(ElkHttpClient, AnInvalidUrlSendsNothing) {
    FakeElkServer server(FakeElkServer::answer(200, "{}"));
    const std::string https = "https://127.0.0.1:" + std::to_string(server.port());
    const ui2_test::LogCapture captured;
    const ElkHttpResponse response = post_elk_layout(https, "{}", 1000);
    const std::string log = layout::testing::log_text(captured);
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(log, "[elk] invalid server URL: " + https + "\n");
    EXPECT_THAT(log, Not(HasSubstr("POST")));
    EXPECT_EQ(server.seen().requests, 0);
}

}  // namespace
