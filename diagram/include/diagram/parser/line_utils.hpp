#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/line_index.hpp"

// Line, blank and keyword helpers shared by the readers. Blanks are space and
// tab; white space adds CR and LF. LF, CR LF and a lone CR each end one line,
// and a line is given without its line end.
namespace diagram::parser {

// 1-based; empty for n < 1, past the end, or for the remainder after a final
// line end. Walks the text: a reader asking for many lines keeps a LineIndex.
std::string_view nth_line(std::string_view text, int n) noexcept;
// A final line end opens no further line.
int count_lines(std::string_view text) noexcept;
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
