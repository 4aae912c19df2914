/*
 * Gathers the lines of a multi-line block up to its closing line, joins them into text, and builds
 * the warning for a block that is never closed. Both collectors share one loop and differ only in
 * the test for the closer. The collected lines are views into the source text, so that text has to
 * outlive the block, while the join functions return strings of their own.
 */
#include "diagram/plantuml/blocks.hpp"

#include "diagram/parser/line_utils.hpp"
#include "diagram/text/plantuml_label_text.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

// Case-sensitive prefix test, so "@startuml" and "@enduml" both end the search.
bool ends_the_diagram(std::string_view trimmed) noexcept {
    return (trimmed.size() >= 6 && trimmed.substr(0, 6) == "@start") ||
           (trimmed.size() >= 4 && trimmed.substr(0, 4) == "@end");
}

// Walks line by line from start, never past text_end. The closer test sees the trimmed line, but
// the stored line keeps its indentation.
template <typename Closes>
BlockLines collect(std::size_t text_end, std::string_view text, std::size_t start, Closes closes) {
    BlockLines block;
    if (text_end > text.size()) text_end = text.size();
    while (start < text_end) {
        const std::size_t lf = text.find('\n', start);
        // A line feed at or beyond text_end belongs to text outside the range, so the last line
        // ends at text_end.
        const std::size_t line_end = lf == std::string_view::npos || lf >= text_end ? text_end : lf;
        std::string_view line = text.substr(start, line_end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view trimmed = util::trim_ascii(line);
        // Checked before the closer, so that an unclosed block cannot run on into another diagram.
        if (ends_the_diagram(trimmed)) break;
        const std::size_t next = line_end < text_end ? line_end + 1 : text_end;
        if (closes(trimmed)) {
            block.closer = trimmed;
            block.next = next;
            // The closing line is counted too: two body lines give 3.
            block.consumed = static_cast<std::uint32_t>(block.lines.size() + 1);
            block.found = true;
            return block;
        }
        block.lines.push_back(line);
        start = next;
    }
    // Lines gathered so far are dropped, so a caller can't mistake the remainder of the diagram
    // for the block's content.
    return BlockLines{};
}

}  // namespace

// Accepts "endnote" and "end note" for the name "note", in any case and with any number of blanks
// or tabs between. The line must come in trimmed, since text or blanks after the name make it
// fail.
bool is_block_closer(std::string_view line, std::string_view block_name) noexcept {
    if (line.size() < 3 || !diagram::parser::iequals_ascii(line.substr(0, 3), "end")) return false;
    std::string_view rest = line.substr(3);
    if (diagram::parser::iequals_ascii(rest, block_name)) return true;
    if (rest.empty() || (rest.front() != ' ' && rest.front() != '\t')) return false;
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return diagram::parser::iequals_ascii(rest, block_name);
}

BlockLines collect_block_lines(std::size_t text_end, std::string_view text, std::size_t start,
                               std::string_view block_name) {
    return collect(text_end, text, start, [&](std::string_view t) { return is_block_closer(t, block_name); });
}

// Here the trimmed line must equal the closer exactly, including case.
BlockLines collect_lines_until(std::size_t text_end, std::string_view text, std::size_t start,
                               std::string_view closer) {
    return collect(text_end, text, start, [&](std::string_view t) { return t == closer; });
}

std::string join_trimmed_lines(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out.append(util::trim_ascii(lines[i]));
    }
    return out;
}

std::string join_and_unescape_lines(const std::vector<std::string_view>& lines) {
    // Trimming comes before unescaping, so only blanks written in the source are cut, not any that
    // an escape may produce.
    return diagram::plantuml::unescape_line_text(join_trimmed_lines(lines));
}

void drop_trailing_line_feeds(std::string& text) noexcept {
    while (!text.empty() && text.back() == '\n') text.pop_back();
}

// Keeps indentation, unlike join_trimmed_lines.
std::string join_lines(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out.push_back('\n');
        out.append(lines[i]);
    }
    return out;
}

// The warning covers only the opening line, as no closing line exists to point at.
diagram::parser::ParseError make_missing_closer_warning(std::int32_t line, std::string_view closer,
                                                        std::string_view statement) {
    diagram::parser::ParseError e;
    e.line = line;
    e.column = 0;
    e.message = diagram::parser::message_with_excerpt("no '" + std::string(closer) + "' closes the block", statement);
    e.severity = diagram::parser::Severity::Warning;
    e.end_line = line;
    e.kind = diagram::parser::ParseErrorKind::Unrecognised;
    return e;
}

diagram::parser::ParseError report_unclosed_block(std::int32_t line, std::string_view block_name,
                                                  std::string_view statement) {
    return make_missing_closer_warning(line, "end " + std::string(block_name), statement);
}

}  // namespace diagram::parser::plantuml
