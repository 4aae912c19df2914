/*
 * Turns a document's diagnostics into counts, comparison keys and short one-line texts.
 * lost_line_count and lost_line_entries look at the same diagnostic kinds, but the first counts
 * distinct lines while the second gives one entry per diagnostic. diagnostics_summary joins one
 * segment for each sort of problem present, in a fixed order, and is empty when there is none. The
 * status passed in is only read.
 */
#include "app/editor/diagnostics_model.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/editor/write_loss.hpp"
#include "diagram/parser/line_index.hpp"
#include "util/text.hpp"

namespace app {

namespace {

constexpr std::string_view kSeparator = " \xC2\xB7 ";
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
// Both limits count the bytes kept before a cut; the ellipsis comes on top of them.
constexpr std::uint64_t kFailureMessageBytes = 96;
constexpr std::uint64_t kGroupMessageBytes = 64;

}  // namespace

std::uint64_t lost_line_count(const std::vector<diagram::parser::ParseError>& diagnostics) {
    // Ranges merged, not expanded: an end line can be far off.
    std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
    for (const diagram::parser::ParseError& d : diagnostics) {
        if (!diagram::parser::is_lost_line_kind(d.kind)) continue;
        const std::int64_t first = std::max<std::int64_t>(d.line, 0);
        // An end line before the start, such as an unset 0, makes a range of one line.
        const std::int64_t last = std::max(d.line, d.end_line);
        if (last < first) continue;
        ranges.emplace_back(first, last);
    }
    // Ordered by first line, the ranges can be merged in one pass that remembers only the last
    // line covered.
    std::sort(ranges.begin(), ranges.end());
    std::uint64_t count = 0;
    std::int64_t covered_to = -1;
    for (const auto& [first, last] : ranges) {
        // Only lines past covered_to are new. For 2-5, 4-4 and 4-7 the steps add 4, 0 and 2, which
        // makes 6 distinct lines.
        const std::int64_t from = std::max(first, covered_to + 1);
        if (last >= from) count += static_cast<std::uint64_t>(last - from + 1);
        covered_to = std::max(covered_to, last);
    }
    return count;
}

std::vector<LostLineEntry> lost_line_entries(const std::vector<diagram::parser::ParseError>& diagnostics,
                                             std::string_view source) {
    std::vector<LostLineEntry> entries;
    std::optional<diagram::parser::LineIndex> lines;  // built at the first line asked for
    for (const diagram::parser::ParseError& d : diagnostics) {
        if (!diagram::parser::is_lost_line_kind(d.kind)) continue;
        LostLineEntry entry;
        // The key is made of kind and content, without the line number, so a lost line keeps its
        // key when lines are added or removed above it.
        entry.key = std::string(diagram::parser::parse_error_kind_name(d.kind));
        entry.key += '\x1F';
        if (d.line == 0) {
            entry.key += d.message;
        } else if (d.line > 0) {  // a line below 0 has no text
            if (!lines) lines.emplace(source);
            // Trimmed, so a change of indentation alone does not make a new key.
            entry.key += util::trim_ascii(lines->line(static_cast<std::size_t>(d.line)));
        }
        entry.line = d.line;
        entry.end_line = std::max(d.line, d.end_line);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string lost_lines_text(std::uint64_t n) {
    return util::decimal_text(n) + (n == 1 ? " line not read" : " lines not read");
}

std::string count_with_noun(std::uint64_t n, std::string_view singular, std::string_view plural) {
    return util::decimal_text(n) + " " + std::string(n == 1 ? singular : plural);
}

// An empty segment adds nothing, not even a separator, so callers need not check for one.
void append_summary_segment(std::string& summary, std::string_view segment) {
    if (segment.empty()) return;
    if (!summary.empty()) summary += kSeparator;
    summary += segment;
}

std::string ellipsize_utf8(std::string_view text, std::uint64_t max_bytes) {
    if (text.size() <= max_bytes) return std::string(text);
    // Steps back while the first byte cut off is a UTF-8 continuation byte, so no character is
    // split. "a\xC3\xA9" with a limit of 2 would cut before \xA9; the cut moves to 1 and leaves
    // "a" plus the ellipsis. Reading text[cut] is in range because the text is longer than the
    // limit.
    std::size_t cut = static_cast<std::size_t>(max_bytes);
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + std::string(kEllipsis);
}

std::string problem_group_text(std::string_view label, std::string_view first_message, std::uint64_t count) {
    std::string text = std::string(label) + ": " + ellipsize_utf8(first_message, kGroupMessageBytes);
    // The count includes the message already shown, so 3 gives "(+2 more)".
    if (count >= 2) text += " (+" + util::decimal_text(count - 1) + " more)";
    return text;
}

std::vector<diagram::parser::ParseError> layout_warnings(const DocumentStatus& status) {
    std::vector<diagram::parser::ParseError> warnings = status.layout_diagnostics;
    warnings.insert(warnings.end(), status.layout_notices.begin(), status.layout_notices.end());
    return warnings;
}

// The segments are not exclusive: a lost-line diagnostic of Error severity counts both as an error
// and among the lines not read.
std::string diagnostics_summary(const DocumentStatus& status) {
    std::string summary;
    if (status.pending_location) {
        append_summary_segment(summary, "canvas edit blocked: " +
                                            describe_write_loss(*status.pending_location, WriteLossStyle::short_form));
    }
    const auto errors = static_cast<std::uint64_t>(
        std::count_if(status.diagnostics.begin(), status.diagnostics.end(), [](const diagram::parser::ParseError& d) {
            return d.severity == diagram::parser::Severity::Error;
        }));
    if (errors > 0) append_summary_segment(summary, count_with_noun(errors, "error", "errors"));
    if (const std::uint64_t lost = lost_line_count(status.diagnostics); lost > 0) {
        append_summary_segment(summary, lost_lines_text(lost));
    }
    if (status.layout_failure) {
        append_summary_segment(summary, format_layout_failure(*status.layout_failure,
                                                              ellipsize_utf8(status.layout_failure->message,
                                                                             kFailureMessageBytes),
                                                              false));
    }
    const std::size_t layout_count = status.layout_diagnostics.size() + status.layout_notices.size();
    if (layout_count > 0) {
        // Follows the order of layout_warnings, diagnostics before notices. At least one of the
        // two lists has an entry here, so front() is valid.
        const diagram::parser::ParseError& first =
            status.layout_diagnostics.empty() ? status.layout_notices.front() : status.layout_diagnostics.front();
        append_summary_segment(summary, problem_group_text("layout", first.message, layout_count));
    }
    if (status.unresolved_count > 0) {
        append_summary_segment(summary, "model: " + util::decimal_text(status.unresolved_count) + " unresolved");
    }
    if (status.yaml_unreadable) append_summary_segment(summary, "canonical: editor text not applied");
    if (!status.canonical_problems.empty()) {
        append_summary_segment(summary, problem_group_text("canonical", status.canonical_problems.front(),
                                                           status.canonical_problems.size()));
    }
    return summary;
}

}  // namespace app
