#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace layout {

// What a layout server said to one request.
struct ElkHttpResponse {
    std::int32_t status = 0;  // HTTP status; 0 when no answer came
    std::string body;         // empty when no answer came
    bool pending = false;     // the layout is not available yet
};

// The transport between the ELK engine and a layout server.
class IElkHttpClient {
public:
    virtual ~IElkHttpClient() = default;
    // Never throws: every failure comes back as status 0 with an empty body.
    virtual ElkHttpResponse post_layout(std::string_view url, const std::string& json) = 0;
};

// Plain HTTP, one connection per call, no state between calls: safe to call
// from several threads at once.
class ElkHttpClientImpl final : public IElkHttpClient {
public:
    explicit ElkHttpClientImpl(std::int32_t timeout_ms) : timeout_ms_(timeout_ms) {}

    ElkHttpResponse post_layout(std::string_view url, const std::string& json) override;

    std::int32_t timeout_ms() const { return timeout_ms_; }

private:
    std::int32_t timeout_ms_;
};

struct ElkServerAddress {
    std::string host;
    int port = 80;

    bool operator==(const ElkServerAddress&) const = default;
};

// "http://" (exactly), a host and an optional ":" with a port of 1 to 65535
// written in digits only; a "/" and anything after it are ignored. User
// information ("user@host") is refused. Nothing else is an address.
std::optional<ElkServerAddress> parse_elk_server_url(std::string_view url);

// The URL as it may be logged: a refused "user@" part is masked.
std::string loggable_elk_url(std::string_view url);

// One POST of the JSON text to the server's "/layout", with the time-out for
// connecting, sending and receiving. Logs each step on standard error.
ElkHttpResponse post_elk_layout(std::string_view url, const std::string& json, std::int32_t timeout_ms);

}  // namespace layout
