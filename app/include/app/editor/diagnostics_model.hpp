#pragma once

// Counts and texts over the active document's diagnostics: the lost lines,
// the footer's one-line summary and the small text helpers the views share.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/pipeline/document_status.hpp"
#include "diagram/parser/parse_error.hpp"

namespace app {

// One lost-line diagnostic, keyed by its kind and the trimmed text of its
// line, so that the key survives edits that move the line.
struct LostLineEntry {
    std::string key;
    std::int32_t line = 0;
    std::int32_t end_line = 0;  // at least line

    bool operator==(const LostLineEntry&) const = default;
};

// Distinct lines (0 and above) covered by diagnostics of the lost-line kinds,
// each from its line to the larger of its line and end line.
std::uint64_t lost_line_count(const std::vector<diagram::parser::ParseError>& diagnostics);

// One entry per lost-line diagnostic, in list order.
std::vector<LostLineEntry> lost_line_entries(const std::vector<diagram::parser::ParseError>& diagnostics,
                                             std::string_view source);

// "1 line not read", "3 lines not read".
std::string lost_lines_text(std::uint64_t n);

// The number, a space and the singular for 1, else the plural.
std::string count_with_noun(std::uint64_t n, std::string_view singular, std::string_view plural);

// Appends " · " and the segment; nothing for an empty segment, no separator
// into an empty summary.
void append_summary_segment(std::string& summary, std::string_view segment);

// At most max_bytes bytes, cut before a UTF-8 character, then "…" when cut.
std::string ellipsize_utf8(std::string_view text, std::uint64_t max_bytes);

// "<label>: <first message, 64 bytes at most>" and " (+N more)" for the rest.
std::string problem_group_text(std::string_view label, std::string_view first_message, std::uint64_t count);

// The warnings of the last layout run: its diagnostics, then its notices.
std::vector<diagram::parser::ParseError> layout_warnings(const DocumentStatus& status);

// The footer's summary, segments joined by " · "; empty when all is well.
std::string diagnostics_summary(const DocumentStatus& status);

}  // namespace app
