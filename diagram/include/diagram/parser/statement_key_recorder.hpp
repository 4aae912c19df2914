#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "diagram/text/stream_key.hpp"
#include "diagram/text/trivia.hpp"

// Records where each statement of a text stands, under the key the text
// writers give it, so that kept lines and statement order can be put back.
// Positional keys ("@stream:P/N") count per message position; fragment block
// keys come from the same counter, as the sequence writers make them.
namespace diagram::parser {

class StatementKeyRecorder {
public:
    explicit StatementKeyRecorder(std::vector<text::StatementSpan>* spans) noexcept : spans_(spans) {}

    // The message position that positional and block keys use; negative counts as 0.
    void set_position(std::int32_t position) noexcept { position_ = position; }
    std::int32_t position() const noexcept { return position_; }

    // {line, line, key} under the current scope; nothing for line < 1 or an empty key.
    void record(std::int32_t line, const std::string& key);
    // A statement over first..last: the lines before last under the key, last
    // as its closing span; a single line when first >= last.
    void record_span(std::int32_t first_line, std::int32_t last_line, const std::string& key);
    // The next "@stream:P/N" key for the line (the key is drawn even when the
    // line is below 1 and nothing is recorded). Returns the key.
    std::string record_positional(std::int32_t line);

    // record(), then the key becomes the scope of what follows.
    void open_scope(std::int32_t line, const std::string& key);
    // A new positional block key for the line, pushed as the scope.
    std::string open_block(std::int32_t line);
    // Pops the current scope (if any), then open_block ("else", "and").
    std::string next_block(std::int32_t line);
    // Pops the current scope and records the line as its closing span; nothing
    // when no scope is open.
    void close_block(std::int32_t line);
    void clear_scopes() noexcept { scopes_.clear(); }

    // The innermost open scope key, empty at the top.
    std::string current_scope() const;
    const std::vector<std::string>& open_scopes() const noexcept { return scopes_; }

private:
    void append(std::int32_t first, std::int32_t last, const std::string& key, std::string scope, bool closes);

    std::vector<text::StatementSpan>* spans_;
    text::StreamKeyCounter counter_;
    std::int32_t position_ = -1;
    std::vector<std::string> scopes_;
};

}  // namespace diagram::parser
