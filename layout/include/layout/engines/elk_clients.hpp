#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "layout/engines/elk_http_client.hpp"

namespace layout {

// Answers every call as not available yet.
class PendingElkClient final : public IElkHttpClient {
public:
    ElkHttpResponse post_layout(std::string_view url, const std::string& json) override;
};

// Answers every call with one stored answer, sending nothing.
class PreloadedElkClient final : public IElkHttpClient {
public:
    PreloadedElkClient(std::int32_t status, std::string body) : status(status), body(std::move(body)) {}

    ElkHttpResponse post_layout(std::string_view url, const std::string& json) override;

    std::int32_t status;
    std::string body;
};

// Time since some fixed start, never going back.
using ElkClock = std::function<std::chrono::nanoseconds()>;

// The one server URL that last gave no answer, and when. Shared by every
// gated client of one engine provider, which may run on several threads.
class ElkServerHealth {
public:
    static constexpr std::chrono::nanoseconds kRetryHold = std::chrono::seconds(30);

    ElkServerHealth();                    // the monotonic clock
    explicit ElkServerHealth(ElkClock clock);  // must not be empty

    // False while the URL gave no answer less than 30 s ago.
    bool should_contact(std::string_view url) const;
    // Any answer (any status, or pending) clears the URL; none remembers it.
    void record(std::string_view url, const ElkHttpResponse& response);

    std::string failed_url() const;
    std::chrono::nanoseconds failed_at() const;

private:
    ElkClock clock_;
    mutable std::mutex mutex_;
    std::string failed_url_;
    std::chrono::nanoseconds failed_at_{0};
};

// Skips a server that recently gave no answer: the call then fails at once
// with status 0, without sending or logging.
class HealthGatedElkClient final : public IElkHttpClient {
public:
    // The health record is not owned and must outlive the client.
    HealthGatedElkClient(std::unique_ptr<IElkHttpClient> inner, ElkServerHealth* health)
        : inner(std::move(inner)), health(health) {}

    ElkHttpResponse post_layout(std::string_view url, const std::string& json) override;

    std::unique_ptr<IElkHttpClient> inner;
    ElkServerHealth* health;
};

}  // namespace layout
