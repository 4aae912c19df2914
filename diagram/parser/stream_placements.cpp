/*
 * Records where the statements of a stream stand in the source, each with its key and the key of
 * the enclosing block. open_blocks_ is the stack of enclosing keys, with an empty parent at the
 * top level. Opens and closes must come in pairs, in source order.
 */
#include "diagram/parser/stream_placements.hpp"

namespace diagram::parser {

void StreamPlacementRecorder::append(std::int32_t first, std::int32_t last, const std::string& key,
                                     std::string parent, bool closes) {
    if (placements_ == nullptr) return;
    placements_->push_back({first, last, key, key, std::move(parent), closes});
}

std::string StreamPlacementRecorder::next_key() { return text::next_stream_key(counter_, stream_position_); }

std::string StreamPlacementRecorder::current_parent() const {
    return open_blocks_.empty() ? std::string() : open_blocks_.back();
}

void StreamPlacementRecorder::record_line(std::int32_t line, const std::string& key) {
    if (line > 0 && !key.empty()) append(line, line, key, current_parent(), false);
}

void StreamPlacementRecorder::record_block(std::int32_t first_line, std::int32_t last_line, const std::string& key) {
    if (first_line < last_line) {
        append(first_line, last_line - 1, key, current_parent(), false);
        append(last_line, last_line, key, current_parent(), true);
    } else {
        record_line(first_line, key);
    }
}

void StreamPlacementRecorder::open_block(std::int32_t line, const std::string& key) {
    record_line(line, key);
    // Pushed after its own line is recorded, so a block is not its own parent.
    open_blocks_.push_back(key);
}

void StreamPlacementRecorder::close_block(std::int32_t line) {
    if (open_blocks_.empty()) return;
    std::string key = std::move(open_blocks_.back());
    open_blocks_.pop_back();
    // The pop comes first, so current_parent() now names the surrounding block, the same parent
    // the opening line got.
    append(line, line, key, current_parent(), true);
}

void StreamPlacementRecorder::open_stream_block(std::int32_t line) { open_block(line, next_key()); }

void StreamPlacementRecorder::replace_stream_block(std::int32_t line) {
    // No closing entry is made for the replaced block; the new one takes its place under the same
    // parent.
    if (!open_blocks_.empty()) open_blocks_.pop_back();
    open_stream_block(line);
}

void StreamPlacementRecorder::record_stream_line(std::int32_t line) { record_line(line, next_key()); }

}  // namespace diagram::parser
