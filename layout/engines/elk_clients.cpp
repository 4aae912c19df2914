/*
 * Provides ELK clients that answer without a network call, and a gate that holds back requests to
 * a server that has just failed. The gated client asks ElkServerHealth before it posts and records
 * the response afterwards. The health object remembers one failed URL and its time under a mutex,
 * so a failure at a second URL replaces the first.
 */
#include "layout/engines/elk_clients.hpp"

#include <utility>

namespace layout {

namespace {

std::chrono::nanoseconds steady_now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

ElkHttpResponse PendingElkClient::post_layout(std::string_view, const std::string&) {
    ElkHttpResponse response;
    response.pending = true;
    return response;
}

ElkHttpResponse PreloadedElkClient::post_layout(std::string_view, const std::string&) {
    return {status, body, false};
}

ElkServerHealth::ElkServerHealth() : clock_(steady_now) {}

ElkServerHealth::ElkServerHealth(ElkClock clock) : clock_(std::move(clock)) {}

bool ElkServerHealth::should_contact(std::string_view url) const {
    std::lock_guard lock(mutex_);
    // Only the remembered URL is held back, until kRetryHold has passed since its failure.
    if (failed_url_.empty() || failed_url_ != url) return true;
    return clock_() - failed_at_ >= kRetryHold;
}

void ElkServerHealth::record(std::string_view url, const ElkHttpResponse& response) {
    std::lock_guard lock(mutex_);
    // Any non-zero status, even an HTTP error, shows that the server answered; a pending response
    // is not a failure either. Success at another URL leaves the remembered failure in place.
    if (response.status != 0 || response.pending) {
        if (failed_url_ == url) failed_url_.clear();
        return;
    }
    failed_url_ = std::string(url);
    failed_at_ = clock_();
}

std::string ElkServerHealth::failed_url() const {
    std::lock_guard lock(mutex_);
    return failed_url_;
}

// Clearing failed_url_ leaves this time unchanged, so it has meaning only while failed_url() is
// not empty.
std::chrono::nanoseconds ElkServerHealth::failed_at() const {
    std::lock_guard lock(mutex_);
    return failed_at_;
}

ElkHttpResponse HealthGatedElkClient::post_layout(std::string_view url, const std::string& json) {
    // Returns before record, so a refused call does not restart the hold.
    if (!health->should_contact(url)) return {};
    ElkHttpResponse response = inner->post_layout(url, json);
    health->record(url, response);
    return response;
}

}  // namespace layout
