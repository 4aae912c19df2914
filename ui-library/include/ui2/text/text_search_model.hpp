#pragma once

// One search over one text: all non-overlapping matches of a query, case
// folded or exact, optionally whole words, with a current match and a
// generation counter that changes whenever what a user shows may change.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui2/utf8.hpp"

namespace ui2 {

struct TextMatch {
    int32_t start = 0;  // byte offsets into the UTF-8 text
    int32_t end = 0;
    friend bool operator==(const TextMatch&, const TextMatch&) = default;
};

struct TextSearchOptions {
    bool match_case = false;
    bool whole_word = false;
    // When set it alone finds the matches: ascending, not overlapping, inside
    // the text. Matches that break those rules are dropped.
    std::function<std::vector<TextMatch>(std::string_view text, std::string_view query)> matcher;
};

// The code point at position (advanced past it); U+FFFD for a bad or cut
// sequence (advancing one byte) and at or past the end (not advancing).
uint32_t decode_utf8_at(size_t length, const char* bytes, size_t& position);
bool is_word_code_point(uint32_t cp);

class TextSearchModel {
public:
    int count() const noexcept { return static_cast<int>(matches_.size()); }
    TextMatch current_match() const noexcept;
    int32_t current_index() const noexcept { return current_; }
    uint64_t generation_count() const noexcept { return generation_; }
    bool has_query() const noexcept { return !query_.empty(); }
    const std::string& query_text() const noexcept { return query_; }
    const TextSearchOptions& search_options() const noexcept { return options_; }
    const std::vector<TextMatch>& match_list() const noexcept { return matches_; }
    const std::string& text() const noexcept { return text_; }

    void set_query(std::string_view query, TextSearchOptions options);
    void set_text(std::string_view new_text);
    // False when the revision is the one last taken; the text is then not compared.
    bool sync_text(std::string_view new_text, uint64_t revision);
    void recompute();
    void select_nearest(int offset);
    void select_from(int offset);
    void select_next();
    void select_previous();

private:
    // A stretch of the folded text: ASCII folded byte by byte (byte k came
    // from source + k - folded), or the folding of one other character
    // (every byte came from source).
    struct FoldRun {
        uint32_t folded = 0;
        uint32_t source = 0;
        bool ascii = false;
    };
    class FoldCursor;

    void take_text(std::string_view new_text);
    void fold_text();
    void scan(std::string_view space, std::string_view needle, std::vector<TextMatch>& found) const;

    std::string text_;
    std::string query_;
    TextSearchOptions options_;
    std::vector<TextMatch> matches_;
    int32_t current_ = -1;
    uint64_t text_revision_ = 0;
    bool has_text_revision_ = false;
    uint64_t generation_ = 0;
    // The folding of text_, made on the first case-insensitive search after
    // the text changed, so that a new query does not fold the text again.
    // Runs stand for the per-byte source offsets: far smaller, and read in
    // order while scanning.
    std::string folded_;
    std::vector<FoldRun> fold_runs_;
    bool folded_valid_ = false;
};

}  // namespace ui2
