/*
 * Shortens UTF-8 text for display, and counts how many distinct source lines are covered by the
 * diagnostics that stand for lost lines.
 */
#include "app/cli/display_text.hpp"

#include <algorithm>
#include <set>

namespace app {

std::string truncate_for_display(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // text[limit] is the first byte to be dropped; while it is a continuation byte, the cut moves
    // back to the start of its character. The ellipsis adds three bytes beyond the limit.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "\xE2\x80\xA6";
}

std::size_t count_lines_not_read(const std::vector<diagram::parser::ParseError>& diagnostics) {
    // Ranges merged, not expanded: an end line can be far off.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    for (const diagram::parser::ParseError& d : diagnostics) {
        if (!diagram::parser::is_lost_line_kind(d.kind)) continue;
        const std::int64_t first = std::max<std::int64_t>(d.line, 0);
        const std::int64_t last = std::max(d.line, d.end_line);
        if (last < first) continue;
        ranges.emplace_back(first, last);
    }
    std::sort(ranges.begin(), ranges.end());
    std::size_t count = 0;
    std::int64_t covered_to = -1;
    for (const auto& [first, last] : ranges) {
        const std::int64_t from = std::max(first, covered_to + 1);
        if (last >= from) count += static_cast<std::size_t>(last - from + 1);
        covered_to = std::max(covered_to, last);
    }
    return count;
}

}  // namespace app
