/*
 * Sends a layout request as JSON to an ELK server over plain HTTP and hands back the status and
 * body. The URL is checked and split into host and port, the transport library is looked up, and
 * one POST goes to the fixed layout path. Failures on the way are logged and come back as a
 * default response, so the caller judges by status and body. Log lines show the URL with
 * credentials masked.
 */
#include "layout/engines/elk_http_client.hpp"

#include <chrono>
#include <string>
#include <type_traits>

#include <fmt/format.h>

#include "app/log_message.hpp"
#include "engines/http_transport/elk_http_transport.h"
#include "engines/program_library.hpp"

namespace layout {

namespace {

constexpr std::string_view kScheme = "http://";
constexpr std::string_view kLayoutPath = "/layout";

std::string_view authority_of(std::string_view url) {
    const std::string_view rest = url.substr(kScheme.size());
    return rest.substr(0, rest.find('/'));
}

std::optional<int> parse_port(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Tested after each digit, so a long run of digits is refused before value can overflow.
        // "65535" passes, "65536" stops here, and "0" falls to the check below.
        if (value > 65535) return std::nullopt;
    }
    if (value < 1) return std::nullopt;
    return static_cast<int>(value);
}

long elapsed_ms(std::chrono::steady_clock::time_point start) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start);
    // Whole milliseconds, rounded down: 1999999 ns gives 1.
    return static_cast<long>(ns.count() / 1000000);
}

using PostFunction = decltype(&korvane_elk_http_post);

constexpr const char* kTransportLibrary = "libkorvane_elk_http.so";

// cpp-httplib, OpenSSL and brotli come with the transport library, opened
// beside the program on the first request: an export that lays out without
// a server never maps them.
PostFunction transport_post() {
    // Looked up once, on the first call, and kept for the rest of the process. A null result is
    // kept too, so later requests fail without another lookup.
    static const PostFunction post = program_library_entry<std::remove_pointer_t<PostFunction>>(
        kTransportLibrary, "korvane_elk_http_post", "[elk] HTTP transport");
    return post;
}

// The transport calls this with the context given to post, which must be a std::string. It
// appends, so a body may arrive in several pieces.
void append_body(void* context, const char* data, std::size_t size) {
    static_cast<std::string*>(context)->append(data, size);
}

}  // namespace

std::optional<ElkServerAddress> parse_elk_server_url(std::string_view url) {
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) return std::nullopt;
    const std::string_view authority = authority_of(url);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return std::nullopt;
    const std::size_t colon = authority.find(':');
    ElkServerAddress address;
    if (colon == std::string_view::npos) {
        address.host = std::string(authority);
        return address;
    }
    if (colon == 0) return std::nullopt;
    const auto port = parse_port(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    address.host = std::string(authority.substr(0, colon));
    address.port = *port;
    return address;
}

std::string loggable_elk_url(std::string_view url) {
    if (url.size() <= kScheme.size() || url.substr(0, kScheme.size()) != kScheme) {
        // Not ours to read: mask whatever stands before an "@".
        const std::size_t at = url.rfind('@');
        if (at == std::string_view::npos) return std::string(url);
        const std::size_t scheme_end = url.find("://");
        const std::size_t keep = scheme_end != std::string_view::npos && scheme_end < at ? scheme_end + 3 : 0;
        return std::string(url.substr(0, keep)) + "***" + std::string(url.substr(at));
    }
    const std::string_view authority = authority_of(url);
    // Only the authority is searched, so an "@" in the path is left alone. The tail copied below
    // starts at the "@" itself.
    const std::size_t at = authority.rfind('@');
    if (at == std::string_view::npos) return std::string(url);
    std::string out(kScheme);
    out += "***";
    out += url.substr(kScheme.size() + at);
    return out;
}

ElkHttpResponse ElkHttpClientImpl::post_layout(std::string_view url, const std::string& json) {
    return post_elk_layout(url, json, timeout_ms_);
}

ElkHttpResponse post_elk_layout(std::string_view url, const std::string& json, std::int32_t timeout_ms) {
    const std::string shown = loggable_elk_url(url);
    const auto address = parse_elk_server_url(url);
    if (!address) {
        if (app::log_enabled(app::kLogWarn)) app::log_message(app::kLogWarn, "[elk] invalid server URL: " + shown);
        return {};
    }
    if (app::log_enabled(app::kLogInfo)) {
        app::log_message(app::kLogInfo,
                         fmt::format("[elk] POST {}{} payload={} bytes", shown, kLayoutPath, json.size()));
    }

    const PostFunction post = transport_post();
    if (post == nullptr) {
        if (app::log_enabled(app::kLogWarn)) app::log_message(app::kLogWarn, "[elk] request failed: no HTTP transport");
        return {};
    }
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    std::string body;
    // The call takes C strings for host and path: the path view ends in a null because it is a
    // literal. status and body are filled before the call returns, so locals are enough.
    const int outcome = post(address->host.c_str(), address->port, kLayoutPath.data(), json.data(), json.size(),
                             timeout_ms, &status, append_body, &body);
    const long elapsed = elapsed_ms(start);
    if (outcome == korvane_elk_failed) {
        if (app::log_enabled(app::kLogWarn)) {
            app::log_message(app::kLogWarn,
                             fmt::format("[elk] request failed: exception in POST elapsed={}ms", elapsed));
        }
        return {};
    }
    if (outcome != korvane_elk_answered) {
        if (app::log_enabled(app::kLogWarn)) {
            app::log_message(app::kLogWarn,
                             fmt::format("[elk] request failed: no response (timeout or network error) elapsed={}ms",
                                         elapsed));
        }
        return {};
    }
    if (app::log_enabled(app::kLogInfo)) {
        app::log_message(app::kLogInfo, fmt::format("[elk] response status={} size={} bytes elapsed={}ms", status,
                                                    body.size(), elapsed));
    }
    // Any HTTP status counts as an answer here, a 404 as much as a 200.
    return {status, std::move(body), false};
}

}  // namespace layout
