/*
 * Moves, builds and searches statements, the tree nodes that the writer prints. A statement owns
 * other statements in two places: leading, printed ahead of its own text, and body, its nested
 * block. One builder splits a text at line breaks into a first line and continuations, the other
 * makes one statement out of a list of lines, and the key search descends through both kinds of
 * child.
 */
#include "diagram/text/statement.hpp"

#include "diagram/text/document_parts.hpp"

#include <utility>

namespace diagram::text {

// Moved vectors are left empty; moved strings are cleared to make sure.
Statement::Statement(Statement&& other) noexcept
    : kind(other.kind),
      key(std::move(other.key)),
      leading(std::move(other.leading)),
      text(std::move(other.text)),
      continuation(std::move(other.continuation)),
      inner_lines(std::move(other.inner_lines)),
      body(std::move(other.body)),
      closing(std::move(other.closing)),
      opens_block(other.opens_block) {
    other.key.clear();
    other.text.clear();
    other.closing.clear();
}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test a self-move would reach the clears below and wipe the statement. The
    // vectors are cleared here too, since move assignment promises no particular state for its
    // source.
    if (this != &other) {
        kind = other.kind;
        key = std::move(other.key);
        leading = std::move(other.leading);
        text = std::move(other.text);
        continuation = std::move(other.continuation);
        inner_lines = std::move(other.inner_lines);
        body = std::move(other.body);
        closing = std::move(other.closing);
        opens_block = other.opens_block;
        other.key.clear();
        other.leading.clear();
        other.text.clear();
        other.continuation.clear();
        other.inner_lines.clear();
        other.body.clear();
        other.closing.clear();
    }
    return *this;
}

Statement make_multiline_statement(std::uint8_t kind, std::string key, std::string_view text) {
    std::size_t nl = text.find('\n');
    if (nl == std::string_view::npos) return Statement(kind, std::move(key), std::string(text));
    Statement s(kind, std::move(key), std::string(text.substr(0, nl)));
    std::size_t start = nl + 1;
    // A line break at the very end adds no empty entry: "a\nb\n" gives text "a" and continuation
    // "b", while "a\n\nb" keeps its empty middle line.
    while (start < text.size()) {
        std::size_t next = text.find('\n', start);
        if (next == std::string_view::npos) {
            s.continuation.emplace_back(text.substr(start));
            break;
        }
        s.continuation.emplace_back(text.substr(start, next - start));
        start = next + 1;
    }
    return s;
}

Statement make_statement_from_lines(std::uint8_t kind, std::string key, std::vector<std::string> lines) {
    if (lines.empty()) return Statement(kind, std::move(key), std::string());
    // The last line becomes the statement and the earlier ones its leading statements: a, b, c
    // gives text c with a and b in leading. The key stays empty until the loop has finished
    // copying it.
    Statement s(kind, std::string(), std::move(lines.back()));
    s.leading.reserve(lines.size() - 1);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) s.leading.emplace_back(kind, key, std::move(lines[i]));
    s.key = std::move(key);
    return s;
}

namespace {

// Leading statements can share their owner's key, so the owner is tested first and is the one
// returned. The pointer refers into the searched vectors and lasts only while they are left
// unchanged.
template <class Vec>
auto find_in(Vec& statements, std::string_view key) -> decltype(&statements[0]) {
    for (auto& s : statements) {
        if (s.key == key) return &s;
        if (auto* hit = find_in(s.leading, key)) return hit;
        if (auto* hit = find_in(s.body, key)) return hit;
    }
    return nullptr;
}

}  // namespace

const Statement* find_statement_by_key(const std::vector<Statement>& statements, std::string_view key) {
    return find_in(statements, key);
}

Statement* find_statement_by_key(std::vector<Statement>& statements, std::string_view key) {
    return find_in(statements, key);
}

}  // namespace diagram::text
