/*
 * Masks credentials in log messages and passes the result to an installed sink, or to stderr when
 * there is none. The sink sits behind a mutex as a shared pointer, while the minimum level is a
 * separate atomic. log_message does not test the level itself, so a caller that wants filtering
 * asks log_enabled first.
 */
#include "app/log_message.hpp"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>

namespace app {

namespace {

std::atomic<int> g_min_level{kLogDebug};

// A function-local static is built on first use, so logging also works while other static objects
// are still being initialized.
std::mutex& sink_mutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const LogSink>& sink_slot() {
    static std::shared_ptr<const LogSink> slot;
    return slot;
}

bool is_blank_or_quote(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'' ||
           c == '<' || c == '>';
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ci(std::string_view text, std::size_t at, std::string_view lower_word) {
    // Needs at <= text.size(), or the unsigned subtraction wraps.
    if (text.size() - at < lower_word.size()) return false;
    for (std::size_t i = 0; i < lower_word.size(); ++i) {
        if (lower(text[at + i]) != lower_word[i]) return false;
    }
    return true;
}

}  // namespace

std::string_view log_level_prefix(int level) noexcept {
    switch (level) {
        case kLogDebug: return "[DEBUG] ";
        case kLogInfo: return "[INFO]  ";
        case kLogWarn: return "[WARN]  ";
        case kLogError: return "[ERROR] ";
        default: return {};
    }
}

void set_log_sink(LogSink sink) {
    std::shared_ptr<const LogSink> next;
    // An empty function leaves next null, which sends messages back to stderr.
    if (sink) next = std::make_shared<const LogSink>(std::move(sink));
    std::lock_guard<std::mutex> lock(sink_mutex());
    sink_slot() = std::move(next);
}

int min_log_level() noexcept { return g_min_level.load(std::memory_order_relaxed); }

void set_min_log_level(int level) noexcept { g_min_level.store(level, std::memory_order_relaxed); }

bool log_enabled(int level) noexcept { return level >= min_log_level(); }

std::string redact_log_secrets(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 3, "://") == 0) {
            out.append("://");
            i += 3;
            std::size_t end = i;
            while (end < text.size() && text[end] != '/' && text[end] != '?' &&
                   text[end] != '#' && !is_blank_or_quote(text[end])) {
                ++end;
            }
            std::string_view authority = text.substr(i, end - i);
            // The last '@' is the separator, so a password containing '@' is masked whole:
            // "u:a@b@h" becomes "u:***@h".
            std::size_t at = authority.rfind('@');
            if (at != std::string_view::npos && at > 0) {
                std::string_view userinfo = authority.substr(0, at);
                std::size_t colon = userinfo.find(':');
                // With no colon the entire user information is masked, since it may itself be a
                // token.
                if (colon != std::string_view::npos) {
                    out.append(userinfo.substr(0, colon + 1));
                }
                out.append("***");
                out.append(authority.substr(at));
            } else {
                out.append(authority);
            }
            i = end;
            continue;
        }
        // The word must begin the text or follow a blank, quote, angle bracket or colon, so
        // "forbearer x" is left alone.
        if (starts_with_ci(text, i, "bearer ") &&
            (i == 0 || is_blank_or_quote(text[i - 1]) || text[i - 1] == ':')) {
            out.append(text.substr(i, 7));
            i += 7;
            std::size_t end = i;
            while (end < text.size() && !is_blank_or_quote(text[end]) && text[end] != ',') ++end;
            if (end > i) out.append("***");
            i = end;
            continue;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

void log_message(int level, const std::string& message) {
    std::string text = redact_log_secrets(message);
    // The copied pointer keeps the sink alive if set_log_sink replaces it meanwhile. Calling it
    // after the lock is released lets a sink log or change the sink without deadlock.
    std::shared_ptr<const LogSink> sink;
    {
        std::lock_guard<std::mutex> lock(sink_mutex());
        sink = sink_slot();
    }
    if (sink) {
        (*sink)(level, text);
        return;
    }
    std::string_view prefix = log_level_prefix(level);
    // The prefix is a view, so its length is passed explicitly.
    std::fprintf(stderr, "%.*s%s\n", static_cast<int>(prefix.size()), prefix.data(), text.c_str());
}

std::int64_t wall_clock_ms() noexcept {
    using namespace std::chrono;
    auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return static_cast<std::int64_t>(ns / 1000000);
}

}  // namespace app
