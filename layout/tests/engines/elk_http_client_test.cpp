#include "layout/engines/elk_http_client.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/fake_elk_server.hpp"

namespace {

using namespace layout;
using layout::testing::FakeElkServer;
using ::testing::HasSubstr;
using ::testing::Not;

// A loopback peer that takes one connection, reads the request, sends the
// given pieces of an answer and then closes, or holds the connection open
// until it is destroyed.
class RawPeer {
public:
    RawPeer(std::vector<std::string> pieces, bool hold_open) : pieces_(std::move(pieces)), hold_open_(hold_open) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~RawPeer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string request() const {
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    void serve() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        std::string seen;
        char buffer[4096];
        // The request ends with the two bytes of its "{}" body.
        while (seen.find("\r\n\r\n{}") == std::string::npos) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(got));
        }
        {
            std::lock_guard lock(mutex_);
            request_ = seen;
        }
        for (const std::string& piece : pieces_) {
            ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (hold_open_) {
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
        }
        ::close(fd);
    }

    std::vector<std::string> pieces_;
    bool hold_open_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::string request_;
};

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

    ::testing::internal::CaptureStderr();
    const ElkHttpResponse response = post_elk_layout("http://user:secret@127.0.0.1:1", "{}", 1000);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(log, "[elk] invalid server URL: http://***@127.0.0.1:1\n");
}

TEST(ElkHttpClient, PostsTheBodyToLayout) {
    FakeElkServer server(FakeElkServer::answer(200, R"({"id":"root"})"));
    for (const std::string suffix : {"", "/", "/ignored/path"}) {
        ::testing::internal::CaptureStderr();
        const ElkHttpResponse response = ElkHttpClientImpl(5000).post_layout(server.url() + suffix, R"({"a":1})");
        const std::string log = ::testing::internal::GetCapturedStderr();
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
    ::testing::internal::CaptureStderr();
    const ElkHttpResponse response = post_elk_layout(server.url(), "{}", 5000);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(response.status, 500);
    EXPECT_EQ(response.body, "layout failed: not a tree\n");
}

TEST(ElkHttpClient, NoAnswerIsStatusZero) {
    ::testing::internal::CaptureStderr();
    const ElkHttpResponse refused = post_elk_layout("http://127.0.0.1:" + std::to_string(layout::testing::unused_port()), "{}", 2000);
    const std::string log = ::testing::internal::GetCapturedStderr();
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
    ::testing::internal::CaptureStderr();
    const ElkHttpResponse late = post_elk_layout(slow.url(), "{}", 100);
    ::testing::internal::GetCapturedStderr();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    released.notify_all();
    EXPECT_EQ(late.status, 0);
    EXPECT_TRUE(late.body.empty());
}

TEST(ElkHttpClient, ReadsTheAnswerAsItIsFramed) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        bool hold_open;
        int want_status;
        std::string want_body;
    };
    const Case cases[] = {
        {"length, in pieces", {"HTTP/1.1 200 OK\r\nContent-Len", "gth: 10\r\n\r\n{\"id\":", "\"r\"}"}, false, 200,
         R"({"id":"r"})"},
        {"length, connection left open", {"HTTP/1.1 200 OK\r\ncontent-length: 2\r\n\r\n{}"}, true, 200, "{}"},
        {"length, bytes after the body", {"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\n{}junk"}, false, 200, "{}"},
        {"chunked",
         {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4;ext=1\r\n{\"a\"\r\n", "A\r\n:123456789\r\n1\r\n}\r\n",
          "0\r\n\r\n"},
         true, 200, R"({"a":123456789})"},
        {"to the end of the connection", {"HTTP/1.1 503 Service Unavailable\r\n\r\nbusy", " now"}, false, 503,
         "busy now"},
        {"no reason phrase", {"HTTP/1.1 204\r\nContent-Length: 0\r\n\r\n"}, true, 204, ""},
        {"body cut short", {"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n{}"}, false, 0, ""},
        {"chunk cut short", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n{}"}, false, 0, ""},
        {"chunk size not hex", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n{}\r\n0\r\n\r\n"}, false, 0,
         ""},
        {"head cut short", {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"}, false, 0, ""},
        {"bad length", {"HTTP/1.1 200 OK\r\nContent-Length: -2\r\n\r\n{}"}, false, 0, ""},
        {"not HTTP", {"SSH-2.0-OpenSSH_9.2\r\n\r\n"}, false, 0, ""},
        {"bad status", {"HTTP/1.1 2x0 OK\r\n\r\n{}"}, false, 0, ""},
        {"nothing", {}, false, 0, ""},
    };
    for (const Case& c : cases) {
        RawPeer peer(c.pieces, c.hold_open);
        ::testing::internal::CaptureStderr();
        const auto start = std::chrono::steady_clock::now();
        const ElkHttpResponse response = post_elk_layout(peer.url(), "{}", 3000);
        const auto waited = std::chrono::steady_clock::now() - start;
        ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(response.status, c.want_status) << c.name;
        EXPECT_EQ(response.body, c.want_body) << c.name;
        EXPECT_LT(waited, std::chrono::milliseconds(2500)) << c.name;
        if (c.want_status != 0) {
            EXPECT_THAT(peer.request(), HasSubstr("POST /layout HTTP/1.1\r\n")) << c.name;
            EXPECT_THAT(peer.request(), HasSubstr("\r\nContent-Length: 2\r\n")) << c.name;
        }
    }
}

TEST(ElkHttpClient, AnInvalidUrlSendsNothing) {
    FakeElkServer server(FakeElkServer::answer(200, "{}"));
    const std::string https = "https://127.0.0.1:" + std::to_string(server.port());
    ::testing::internal::CaptureStderr();
    const ElkHttpResponse response = post_elk_layout(https, "{}", 1000);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(log, "[elk] invalid server URL: " + https + "\n");
    EXPECT_THAT(log, Not(HasSubstr("POST")));
    EXPECT_EQ(server.seen().requests, 0);
}

}  // namespace
