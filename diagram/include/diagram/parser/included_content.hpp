#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "diagram/parser/include_expansion.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/parser/parse_error.hpp"

// Which lines a reading claimed, and which included files brought content.
namespace diagram::parser {

// Entry i is line i + 1; -1 means no statement read the line.
class LineClaims {
public:
    LineClaims() noexcept = default;
    LineClaims(const std::int32_t* entries, std::size_t count) noexcept : entries_(entries), count_(count) {}
    explicit LineClaims(std::span<const std::int32_t> entries) noexcept
        : entries_(entries.data()), count_(entries.size()) {}

    bool is_claimed(std::int32_t line) const noexcept {
        return line >= 1 && static_cast<std::size_t>(line) <= count_ && entries_[line - 1] != -1;
    }
    std::size_t size() const noexcept { return count_; }

private:
    const std::int32_t* entries_ = nullptr;
    std::size_t count_ = 0;
};

struct IncludedContentReport {
    std::vector<ParseError> diagnostics;
    std::vector<std::string> matched_texts;
};

// Lines are those of the expanded text, whose line table is `table`; remap
// afterwards to reach the document.
IncludedContentReport account_included_content(const IncludeExpansion& expansion, const LineIndex& table,
                                               std::span<const std::string> known_texts,
                                               std::span<const ParseError> diagnostics,
                                               bool plantuml_comments, bool count_comments,
                                               std::span<const std::int32_t> accounted_lines);

// Whether the text's trimmed lines, joined with LF, equal the expected text.
bool same_trimmed_lines(const std::string& expected, std::string_view text);

// Erases, per target, the first pool entry with the same trimmed lines.
void remove_matched_texts(std::vector<std::string>& pool, std::span<const std::string> targets);

}  // namespace diagram::parser
