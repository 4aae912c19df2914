#pragma once

// The lines of a text, found in one pass. LF, CR LF and a lone CR each end
// one line, and a line is given without its line end. Nothing here owns the
// text: it must outlive the index and the views.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace diagram::parser {

// Byte length of the line end at offset: 2 for CR LF, 1 for LF or a lone CR, else 0.
std::size_t line_end_length(std::string_view text, std::size_t offset) noexcept;

// Where each line of a text starts.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);

    std::string_view text() const noexcept { return text_; }
    // One start per line, and one more at the end of the text when it ends with a line end.
    const std::vector<std::size_t>& starts() const noexcept { return starts_; }
    std::size_t start_count() const noexcept { return starts_.size(); }
    // A final line end opens no further line.
    std::size_t line_count() const noexcept;
    // 1-based; empty outside 1..start_count().
    std::string_view line(std::size_t n) const noexcept;
    // Line n with its line end; empty outside 1..start_count().
    std::string_view line_with_end(std::size_t n) const noexcept;
    // The 1-based line holding the offset; a line end belongs to the line it ends.
    std::size_t line_of(std::size_t offset) const noexcept;
    // Offset of the 1-based line n, or the text's size past the last start.
    std::size_t offset_of_line(std::size_t n) const noexcept;
    // Lines 1..line_count().
    std::vector<std::string_view> lines() const;
    // Lines 1..start_count(): the piece after a final line end counts, so
    // there is always one.
    std::vector<std::string_view> lines_with_last() const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// The given table when it is one of this very text (the same bytes at the
// same place), else one built into own: lets a reader take its caller's table.
const LineIndex& line_index_for(std::string_view text, const LineIndex* given, std::optional<LineIndex>& own);

// The lines of the text; no line for the remainder after a final line end,
// none for an empty text.
std::vector<std::string_view> split_lines(std::string_view text);
// The pieces between line ends, the one after the last line end included: an
// empty text gives one empty piece, a final line end an empty last piece.
std::vector<std::string_view> split_lines_keep_last(std::string_view text);

}  // namespace diagram::parser
