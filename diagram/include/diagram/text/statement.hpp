#pragma once

// One statement of diagram text: its own line, the lines that go with it and
// the statements nested in it, under a key that identifies it across a
// rewrite.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {

struct Statement {
    std::uint8_t kind = 0;
    std::string key;
    std::vector<Statement> leading;      // written before the own line
    std::string text;                    // own line, without indentation
    std::vector<std::string> continuation;  // written as they stand after text
    std::vector<std::string> inner_lines;   // one level deeper than the statement
    std::vector<Statement> body;         // written when opens_block is set
    std::string closing;                 // written after the body when not empty
    bool opens_block = false;

    Statement() = default;
    Statement(std::uint8_t kind_, std::string key_, std::string text_)
        : kind(kind_), key(std::move(key_)), text(std::move(text_)) {}
    Statement(const Statement&) = default;
    Statement& operator=(const Statement&) = default;
    // Moving leaves the source with empty strings and vectors.
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    ~Statement() = default;
};

// Text before the first "\n" becomes `text`, every further piece a
// continuation line (a final "\n" adds none).
Statement make_multiline_statement(std::uint8_t kind, std::string key, std::string_view text);

// The last line becomes `text`; every earlier line a leading statement with
// the same kind and key.
Statement make_statement_from_lines(std::uint8_t kind, std::string key, std::vector<std::string> lines);

// First statement with that key: each statement's own key, then its leading
// statements, then its body, before the next statement. Null when none.
const Statement* find_statement_by_key(const std::vector<Statement>& statements, std::string_view key);
Statement* find_statement_by_key(std::vector<Statement>& statements, std::string_view key);

}  // namespace diagram::text
