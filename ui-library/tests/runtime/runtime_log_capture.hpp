/*
 * Registers itself as the application's log sink and keeps each line as a level and text pair
 * under one mutex.
 */
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/log_message.hpp"

// Collects log lines while alive; safe for lines written from worker threads.
class RuntimeLogCapture {
public:
    RuntimeLogCapture() {
        app::set_log_sink([this](int level, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.emplace_back(level, text);
        });
    }
    // Installs an empty sink, not the previous one, so captures can't be nested.
    ~RuntimeLogCapture() { app::set_log_sink({}); }
    RuntimeLogCapture(const RuntimeLogCapture&) = delete;
    RuntimeLogCapture& operator=(const RuntimeLogCapture&) = delete;

    // Returns a copy, so the caller can walk it while other threads still log.
    std::vector<std::pair<int, std::string>> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    size_t count(int level, const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        size_t n = 0;
        // The level must be equal, while part may stand anywhere in the text.
        for (const auto& [l, text] : lines_) n += (l == level && text.find(part) != std::string::npos) ? 1 : 0;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, std::string>> lines_;
};
