/*
 * Records log output for tests: while a capture lives, the sink it installed appends each
 * message's level and text to a list that can be read, searched or cleared.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/log_message.hpp"

namespace ui2_anim_test {

// Collects the lines written through the log while alive.
class LogCapture {
public:
    // The sink keeps a pointer to this object, which is why copying is deleted and the destructor
    // has to replace the sink.
    LogCapture() {
        app::set_log_sink([this](int level, const std::string& text) { lines_.emplace_back(level, text); });
    }
    // Leaves an empty sink; one set before the capture is not put back.
    ~LogCapture() { app::set_log_sink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::pair<int, std::string>>& lines() const { return lines_; }
    // Counts matching lines, not matches: a line holding the part twice adds one.
    size_t count_containing(const std::string& part) const {
        size_t n = 0;
        for (const auto& line : lines_) n += line.second.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<std::pair<int, std::string>> lines_;
};

}  // namespace ui2_anim_test
