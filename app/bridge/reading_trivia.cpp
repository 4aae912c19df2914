/*
 * Works out what becomes of the lines of a diagram's text that didn't turn into statements. One
 * path gathers comments, unrecognised lines and include lines, anchors them to the statements
 * around them and can settle them by printing the document back. The other reports lines that
 * nothing accounts for. Both respect the line claims: a claimed line is neither kept as trivia nor
 * reported as unread. Line numbers count from 1 throughout, while the claims are stored from index
 * 0.
 */
#include "app/bridge/reading_trivia.hpp"

#include <algorithm>
#include <optional>

#include "diagram/text/diagram_kind.hpp"
#include "diagram/plantuml/diagram_type.hpp"
#include "diagram/plantuml/include_syntax.hpp"
#include "diagram/parser/mermaid_include.hpp"
#include "diagram/parser/include_expansion.hpp"
#include "diagram/text/placement.hpp"
#include "diagram/text/statement_keys.hpp"

namespace app::bridge {

namespace {

using diagram::parser::ParseError;
using diagram::text::TriviaLine;

bool is_blank(char c) noexcept { return c == ' ' || c == '\t'; }

// Keeps the line's text apart from its indent, marked as verbatim and tagged with the dialect it
// was read in.
TriviaLine verbatim_line(const diagram::parser::LineIndex& lines, int line, diagram::text::Dialect dialect) {
    TriviaLine out;
    out.line = line;
    out.text = line_text_without_indent(lines, line);
    out.kind = diagram::text::kKeptVerbatim;
    out.dialect = dialect;
    return out;
}

std::vector<int> unrecognised_warning_lines(const ReadingSource& source) {
    std::vector<int> lines;
    for (const ParseError& e : source.diagnostics) {
        if (e.severity != diagram::parser::Severity::Warning) continue;
        if (e.kind != diagram::parser::ParseErrorKind::Unrecognised) continue;
        // Diagnostics may carry no real line number. is_claimed_line answers false for those, so
        // they need the separate test.
        if (e.line < 1 || is_claimed_line(source, e.line)) continue;
        lines.push_back(e.line);
    }
    std::sort(lines.begin(), lines.end());
    // unique only removes neighbours and so needs the sort. A line with two warnings is then kept
    // once.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

std::vector<std::int32_t> claimed_lines(const ReadingSource& source) {
    std::vector<std::int32_t> out;
    for (std::size_t i = 0; i < source.line_claims.size(); ++i) {
        // A value of -1 means that nobody claims the line. Index i belongs to line i + 1.
        if (source.line_claims[i] != -1) out.push_back(static_cast<std::int32_t>(i + 1));
    }
    return out;
}

// Marks lines first..last of 1..n.
void mark_range(std::vector<bool>& accounted, long first, long last) {
    // The vector has one slot more than there are lines, and slot 0 is unused. With five lines, a
    // range of 0 to 9 marks 1 to 5, and a range of 0 to 0 marks nothing because first is raised
    // above last.
    const long n = static_cast<long>(accounted.size()) - 1;
    first = std::max(first, 1L);
    last = std::min(last, n);
    for (long j = first; j <= last; ++j) accounted[static_cast<std::size_t>(j)] = true;
}

// Returns a view into the given line, so the result is valid only as long as that text.
std::string_view trim_plantuml_line(std::string_view line) noexcept {
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    std::size_t end = line.size();
    while (end > start && (is_blank(line[end - 1]) || line[end - 1] == '\r')) --end;
    return line.substr(start, end - start);
}

// Block comment delimiters and the diagram directive comment are the
// PlantUML reader's own and never reported.
bool is_silent_plantuml_line(std::string_view line) {
    const std::string_view trimmed = trim_plantuml_line(line);
    if (trimmed == "/'" || trimmed == "'/") return true;
    if (!trimmed.starts_with('\'')) return false;
    std::size_t start = 0;
    while (start < line.size() && is_blank(line[start])) ++start;
    // The trimmed text begins with a quote, so start is inside the line and points at it. What
    // follows the quote is passed on with its blanks, less one carriage return.
    std::string_view comment = line.substr(start + 1);
    if (comment.ends_with('\r')) comment.remove_suffix(1);
    return diagram::parser::plantuml::parse_diagram_directive(comment).has_value();
}

}  // namespace

// The result may refer to the index built in own, so the caller has to keep own alive for as long
// as it uses the reference.
const diagram::parser::LineIndex& lines_of(const ReadingSource& source,
                                           std::optional<diagram::parser::LineIndex>& own) {
    return diagram::parser::line_index_for(source.text, source.lines, own);
}

// Lines below 1 or beyond the end of the claims count as unclaimed, so an empty claims list claims
// nothing.
bool is_claimed_line(const ReadingSource& source, int line) noexcept {
    return line >= 1 && static_cast<std::size_t>(line) <= source.line_claims.size() &&
           source.line_claims[static_cast<std::size_t>(line - 1)] != -1;
}

// Builds the trivia in three steps: collect the lines to keep, place them relative to the
// statement spans, then settle them against the printed text if the source can print back.
diagram::text::Trivia trivia_of_reading(const ReadingSource& source) {
    std::vector<TriviaLine> kept;
    kept.reserve(source.trivia_lines.size());
    for (const TriviaLine& line : source.trivia_lines) {
        if (!is_claimed_line(source, line.line)) kept.push_back(line);
    }

    std::optional<diagram::parser::LineIndex> own_lines;
    const diagram::parser::LineIndex& lines = lines_of(source, own_lines);
    if (source.keep_unrecognised_lines || source.keep_include_lines) {
        if (source.keep_unrecognised_lines) {
            for (int n : unrecognised_warning_lines(source)) kept.push_back(verbatim_line(lines, n, source.dialect));
        }
        if (source.keep_include_lines) {
            for (int n : unclaimed_include_lines(source)) {
                // An include line may already be in the list as trivia or as an unrecognised line.
                // The old entry is removed so that the line isn't kept twice.
                std::erase_if(kept, [n](const TriviaLine& line) { return line.line == n; });
                kept.push_back(verbatim_line(lines, n, source.dialect));
            }
        }
    }
    // Unrecognised and include lines were appended behind the others, so line order has to be
    // restored. The stable sort leaves entries of the same line in the order they were added.
    std::stable_sort(kept.begin(), kept.end(), [](const TriviaLine& a, const TriviaLine& b) { return a.line < b.line; });

    const std::vector<std::int32_t> claimed = claimed_lines(source);
    const std::vector<diagram::text::StatementSpan>* spans =
        source.statement_keys != nullptr ? &source.statement_keys->spans : nullptr;
    // The spans may be null here, when the reading came without statement keys.
    diagram::text::Trivia trivia = diagram::text::place_trivia({source.text, kept, spans, claimed, &lines});
    // Nothing kept has nothing to settle: printing the document back is the
    // costliest step of a reading.
    if (!source.print_back || trivia.entries.empty()) return trivia;
    static const std::vector<diagram::text::StatementSpan> kNoSpans;
    return diagram::text::settle_trivia(source.print_back, spans != nullptr ? *spans : kNoSpans, std::move(trivia))
        .trivia;
}

// Drops leading spaces and tabs and one trailing carriage return, but keeps trailing blanks. A
// line number below 1 gives an empty string.
std::string line_text_without_indent(const diagram::parser::LineIndex& lines, int line) {
    if (line < 1) return {};
    std::string_view text = lines.line(static_cast<std::size_t>(line));
    if (text.ends_with('\r')) text.remove_suffix(1);
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    return std::string(text.substr(start));
}

// Finds the include directives that no claim and no include statement covers, in the order the
// scan returns them.
std::vector<int> unclaimed_include_lines(const ReadingSource& source) {
    // Any dialect other than PlantUML is scanned with the Mermaid syntax.
    const diagram::parser::IncludeSyntax& syntax = source.dialect == diagram::text::Dialect::plantuml
                                                       ? diagram::parser::plantuml::include_handlers()
                                                       : diagram::parser::mermaid::include_handlers();
    const std::string include_key = diagram::text::setting_key("include");
    std::optional<diagram::parser::LineIndex> own_lines;
    std::vector<int> out;
    for (const std::int32_t n : diagram::parser::include_directive_lines(lines_of(source, own_lines), syntax)) {
        if (is_claimed_line(source, n)) continue;
        if (source.statement_keys != nullptr) {
            const auto& spans = source.statement_keys->spans;
            // An include that was read as a setting has a span starting on this line, and the
            // statement already stands for it.
            if (std::any_of(spans.begin(), spans.end(),
                            [&](const auto& s) { return s.first_line == n && s.key == include_key; })) {
                continue;
            }
        }
        out.push_back(n);
    }
    return out;
}

// Ticks off each line that something accounts for, then reports the rest unless they are blank or
// silent PlantUML lines. Lines inside the diagram give warnings, and lines behind its end give
// notes.
std::vector<ParseError> unread_line_diagnostics(const ReadingSource& source) {
    std::vector<ParseError> out;
    std::optional<diagram::parser::LineIndex> own_lines;
    const diagram::parser::LineIndex& lines = lines_of(source, own_lines);
    const auto n = static_cast<long>(lines.line_count());
    // Without statement keys there is no telling which lines were read, and every ordinary
    // statement would be reported.
    if (n < 1 || source.statement_keys == nullptr) return out;

    std::vector<bool> accounted(static_cast<std::size_t>(n) + 1, false);
    // Starts one past the last line, so that without an epilogue no line counts as lying behind
    // the end.
    long end_of_diagram = n + 1;
    for (const diagram::text::StatementSpan& span : source.statement_keys->spans) {
        // max makes a span whose last line is below its first count as a single line.
        mark_range(accounted, span.first_line, std::max(span.first_line, span.last_line));
        if (span.closes_block && span.key == "@prologue") mark_range(accounted, 1, span.first_line);
        // With several epilogues the topmost one marks the end.
        if (span.closes_block && span.key == "@epilogue") end_of_diagram = std::min<long>(end_of_diagram, span.first_line);
    }
    for (int line : source.statement_keys->repeated_lines) mark_range(accounted, line, line);
    for (const TriviaLine& line : source.trivia_lines) mark_range(accounted, line.line, line.line);
    // A line that already has a diagnostic isn't reported a second time. An end line of 0 is
    // raised to the line itself, so it covers just that one.
    for (const ParseError& e : source.diagnostics) mark_range(accounted, e.line, std::max(e.line, e.end_line));
    for (int line : unclaimed_include_lines(source)) mark_range(accounted, line, line);
    for (std::size_t i = 0; i < source.line_claims.size(); ++i) {
        if (source.line_claims[i] != -1) mark_range(accounted, static_cast<long>(i) + 1, static_cast<long>(i) + 1);
    }

    for (long j = 1; j <= n; ++j) {
        if (accounted[static_cast<std::size_t>(j)]) continue;
        const std::string_view text = lines.line(static_cast<std::size_t>(j));
        if (text.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        if (source.dialect == diagram::text::Dialect::plantuml && is_silent_plantuml_line(text)) continue;
        const auto line = static_cast<std::int32_t>(j);
        // Only lines strictly below the epilogue get here, as the epilogue's own line was marked
        // with its span.
        if (j > end_of_diagram) {
            out.push_back(diagram::parser::make_note_diagnostic(line, 0, std::string(kAfterDiagramEndMessage)));
            continue;
        }
        ParseError e;
        e.line = line;
        e.column = 0;
        e.message = std::string(kUnreadLinePrefix) + line_text_without_indent(lines, line) + "'";
        e.severity = diagram::parser::Severity::Warning;
        e.end_line = 0;
        // This kind differs from Unrecognised, so unrecognised_warning_lines would pass over such
        // a warning and not keep its line as trivia.
        e.kind = diagram::parser::ParseErrorKind::PartiallyRead;
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace app::bridge
