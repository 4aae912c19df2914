#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/text/stream_key.hpp"

// Where the statements of a sequence text that are not messages stand, so
// that writers can put them back between the same messages.
namespace diagram::parser {

struct StreamPlacement {
    std::int32_t first_line = 0;
    std::int32_t last_line = 0;
    std::string key;
    std::string label;
    std::string parent;  // innermost open block, empty at the top
    bool closes = false;
};

class StreamPlacementRecorder {
public:
    explicit StreamPlacementRecorder(std::vector<StreamPlacement>* placements) noexcept : placements_(placements) {}

    void set_stream_position(std::int32_t position) noexcept { stream_position_ = position; }
    void record_line(std::int32_t line, const std::string& key);
    void record_block(std::int32_t first_line, std::int32_t last_line, const std::string& key);
    void open_block(std::int32_t line, const std::string& key);
    void close_block(std::int32_t line);
    void open_stream_block(std::int32_t line);
    void replace_stream_block(std::int32_t line);
    void record_stream_line(std::int32_t line);
    std::string current_parent() const;
    void clear_parents() noexcept { open_blocks_.clear(); }

    const std::vector<std::string>& open_blocks() const noexcept { return open_blocks_; }

private:
    void append(std::int32_t first, std::int32_t last, const std::string& key, std::string parent, bool closes);
    std::string next_key();

    std::vector<StreamPlacement>* placements_;
    text::StreamKeyCounter counter_;
    std::int32_t stream_position_ = 0;
    std::vector<std::string> open_blocks_;
};

}  // namespace diagram::parser
