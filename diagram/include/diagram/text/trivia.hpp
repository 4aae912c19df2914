#pragma once

// Kept source lines (comments, blank lines, verbatim lines, front matter
// comments) and the statement spans that tie them to statement keys.

#include "diagram/text/dialect.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace diagram::text {

// Which source lines one statement occupied.
struct StatementSpan {
    std::int32_t first_line = 0;
    std::int32_t last_line = 0;
    std::string key;
    std::string read_key;    // always equal to key
    std::string parent_key;  // enclosing block statement; empty at top level
    bool closes_block = false;
};

// The span of one statement as a reader records it: its read key is its key.
inline StatementSpan statement_span(std::int32_t first_line, std::int32_t last_line, std::string key,
                                    std::string parent_key = {}, bool closes_block = false) {
    StatementSpan span{first_line, last_line, key, {}, std::move(parent_key), closes_block};
    span.read_key = std::move(key);
    return span;
}

// Kind values of kept lines and entries.
inline constexpr std::uint8_t kKeptComment = 0;
inline constexpr std::uint8_t kKeptBlank = 1;
inline constexpr std::uint8_t kKeptVerbatim = 2;

// One kept source line as a reader found it.
struct TriviaLine {
    std::int32_t line = 0;
    std::string text;  // comment text without its marker
    std::uint8_t kind = 0;
    std::optional<Dialect> dialect;
    bool statement_bound = false;
};

using TriviaPlacement = std::uint8_t;

namespace trivia_placement {
inline constexpr TriviaPlacement before = 0;
inline constexpr TriviaPlacement after = 1;
inline constexpr TriviaPlacement block_end = 2;
}  // namespace trivia_placement

// One kept line anchored to a statement key.
struct TriviaEntry {
    std::string key;
    TriviaPlacement placement = 0;
    std::uint8_t kind = 0;
    std::string text;
    std::optional<Dialect> dialect;
    std::string block_key;  // verbatim lines: the block they were read in
};

// Hash of the bytes, the same for a string and a view of it.
struct hash_key {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

struct key_equal {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
};

// A view of entries in stored order.
struct TriviaEntriesView {
    const TriviaEntry* data = nullptr;
    std::size_t size = 0;
    const TriviaEntry* begin() const noexcept { return data; }
    const TriviaEntry* end() const noexcept { return data + size; }
};

// All kept lines of one document, in source order, indexed by key. Built
// once, then only read.
struct Trivia {
    std::vector<TriviaEntry> entries;
    std::unordered_map<std::string, std::vector<std::size_t>, hash_key, key_equal> positions_by_key;

    Trivia() = default;
    explicit Trivia(std::vector<TriviaEntry> entries_);

    bool has_key(std::string_view key) const;
    // Positions of the entries under the key, in stored order; null when none.
    const std::vector<std::size_t>* positions_of(std::string_view key) const;
    // Entries under the key with that placement, in stored order.
    std::vector<const TriviaEntry*> entries_at(std::string_view key, TriviaPlacement placement) const;
    TriviaEntriesView entries_view() const noexcept { return {entries.data(), entries.size()}; }
};

bool same_entries(const std::vector<TriviaEntry>& a, const std::vector<TriviaEntry>& b);

// The text of a comment once its marker is cut off: one leading space or tab
// dropped, trailing blanks removed.
std::string_view strip_one_leading_blank(std::string_view text) noexcept;

// One kept line per source line of a multi-line block, numbered from
// first_line; leading and trailing lines that trim to nothing are dropped.
std::vector<TriviaLine> split_trivia_lines(std::int32_t first_line, std::string_view text);

}  // namespace diagram::text
