#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Line, blank and keyword helpers shared by the readers. Blanks are space and
// tab; white space adds CR and LF. LF, CR LF and a lone CR each end one line,
// and a line is given without its line end.
namespace diagram::parser {

// Byte length of the line end at offset: 2 for CR LF, 1 for LF or a lone CR, else 0.
std::size_t line_end_length(std::string_view text, std::size_t offset) noexcept;

// Where each line of a text starts, found once; nothing here owns the text.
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
    // The 1-based line holding the offset; a line end belongs to the line it ends.
    std::size_t line_of(std::size_t offset) const noexcept;
    // Offset of the 1-based line n, or the text's size past the last start.
    std::size_t offset_of_line(std::size_t n) const noexcept;
    // Lines 1..line_count().
    std::vector<std::string_view> lines() const;

private:
    std::string_view text_;
    std::vector<std::size_t> starts_;
};

// The given table when it is one of this very text (the same bytes at the
// same place), else one built into own: lets a reader take its caller's table.
const LineIndex& line_index_for(std::string_view text, const LineIndex* given, std::optional<LineIndex>& own);

// 1-based; empty for n < 1, past the end, or for the remainder after a final
// line end. Walks the text: a reader asking for many lines keeps a LineIndex.
std::string_view nth_line(std::string_view text, int n) noexcept;
// A final line end opens no further line.
int count_lines(std::string_view text) noexcept;
std::vector<std::string_view> split_lines(std::string_view text);
// Whether something other than blanks and CR precedes the offset on its line.
bool has_text_before_on_line(std::string_view text, std::size_t offset) noexcept;

std::size_t skip_blanks_from(std::string_view text, std::size_t index) noexcept;
std::string_view trim_blanks_right(std::string_view text) noexcept;
std::string_view trim_blanks(std::string_view text) noexcept;
// At most n bytes, never ending inside a UTF-8 character.
std::string_view utf8_prefix(std::string_view text, std::size_t n) noexcept;

bool iequals_ascii(std::string_view a, std::string_view b) noexcept;
// The table's own entry that equals the text ignoring ASCII case.
std::optional<std::string_view> find_keyword_ci(const std::string_view* table, std::size_t count,
                                                std::string_view text) noexcept;
// The keyword must be followed by the end of the line, a space or a tab;
// rest is then the text after it without leading white space.
bool starts_with_keyword(std::string_view line, std::string_view keyword, std::string_view& rest) noexcept;
std::string to_lower_ascii(std::string_view text);

std::string_view strip_double_quotes(std::string_view text) noexcept;
std::string strip_stereotype_brackets(std::string_view text);

using LineSource = std::function<std::optional<std::string>()>;
// Reads trimmed lines up to the end marker (lower case when ignore_case) or the
// end of the source and joins them with LF.
std::string collect_block_text(const LineSource& next_line, std::string_view end_marker, bool ignore_case,
                               bool keep_leading_blank);

}  // namespace diagram::parser
