/*
 * Notes which source lines belong to which statement key, as spans added to the list behind
 * spans_. A stack of open scopes gives each span the key of the block around it. Blocks must be
 * opened and closed in source order, since closing works on the innermost one.
 */
#include "diagram/parser/statement_key_recorder.hpp"

#include <utility>

namespace diagram::parser {

void StatementKeyRecorder::append(std::int32_t first, std::int32_t last, const std::string& key, std::string scope,
                                  bool closes) {
    // Without a list nothing is stored, but keys are still made and scopes still move.
    if (spans_ == nullptr) return;
    spans_->push_back(text::statement_span(first, last, key, std::move(scope), closes));
}

std::string StatementKeyRecorder::current_scope() const { return scopes_.empty() ? std::string() : scopes_.back(); }

void StatementKeyRecorder::record(std::int32_t line, const std::string& key) {
    if (line > 0 && !key.empty()) append(line, line, key, current_scope(), false);
}

void StatementKeyRecorder::record_span(std::int32_t first_line, std::int32_t last_line, const std::string& key) {
    if (first_line > 0 && first_line < last_line && !key.empty()) {
        append(first_line, last_line - 1, key, current_scope(), false);
        append(last_line, last_line, key, current_scope(), true);
    } else {
        record(first_line, key);
    }
}

std::string StatementKeyRecorder::record_positional(std::int32_t line) {
    std::string key = text::next_stream_key(counter_, position_);
    record(line, key);
    return key;
}

void StatementKeyRecorder::open_scope(std::int32_t line, const std::string& key) {
    // Recorded before the push, so the opening line belongs to the outer scope.
    record(line, key);
    scopes_.push_back(key);
}

std::string StatementKeyRecorder::open_block(std::int32_t line) {
    std::string key = text::next_stream_key(counter_, position_);
    open_scope(line, key);
    return key;
}

std::string StatementKeyRecorder::next_block(std::int32_t line) {
    if (!scopes_.empty()) scopes_.pop_back();
    return open_block(line);
}

void StatementKeyRecorder::close_block(std::int32_t line) {
    if (scopes_.empty()) return;
    std::string key = std::move(scopes_.back());
    scopes_.pop_back();
    // The scope is popped even when line is not positive, which keeps opens and closes paired.
    if (line > 0) append(line, line, key, current_scope(), true);
}

}  // namespace diagram::parser
