#pragma once

// Collects the (level, text) lines written through the log while alive.
//
// The constructor lowers the minimum level to debug and installs its sink;
// the destructor puts back the level it found and the sink of the capture it
// replaced (or none). Captures nest when destroyed in reverse order. Lines may
// arrive from worker threads.

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/log_message.hpp"
#include "ui2/core/log.hpp"

namespace ui2_test {

class LogCapture {
public:
    using Line = std::pair<int, std::string>;

    LogCapture() : previous_(active()), previous_level_(app::min_log_level()) {
        active() = this;
        app::set_min_log_level(app::kLogDebug);
        install();
    }
    ~LogCapture() {
        active() = previous_;
        if (previous_) {
            previous_->install();
        } else {
            app::set_log_sink({});
        }
        app::set_min_log_level(previous_level_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy, so that it stays valid while workers keep logging.
    std::vector<Line> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // Lines whose text contains `part`, at any level.
    std::size_t count_containing(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t n = 0;
        for (const auto& line : lines_) n += line.second.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Lines at `level` whose text contains `part`.
    std::size_t count(int level, const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t n = 0;
        for (const auto& line : lines_) n += line.first == level && line.second.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Whether a line at `level` reads exactly `text`.
    bool has(int level, const std::string& text) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& line : lines_) {
            if (line.first == level && line.second == text) return true;
        }
        return false;
    }
    std::size_t count(ui2::log::Level level, const std::string& part) const {
        return count(static_cast<int>(level), part);
    }
    bool has(ui2::log::Level level, const std::string& text) const { return has(static_cast<int>(level), text); }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    static LogCapture*& active() {
        static LogCapture* current = nullptr;
        return current;
    }
    void install() {
        app::set_log_sink([this](int level, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.emplace_back(level, text);
        });
    }

    LogCapture* previous_;
    int previous_level_;
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

}  // namespace ui2_test
