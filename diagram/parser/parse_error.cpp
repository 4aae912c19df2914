/*
 * Builds the parsers' diagnostics and keeps them from piling up on the same lines. The make
 * functions go through warning(), directly or by way of one another, and change only what differs,
 * such as the severity or the end line. CoveredLines folds a growing error list into merged line
 * spans, and add_partially_read_warning asks it whether a line has already been reported before
 * adding another entry.
 */
#include "diagram/parser/parse_error.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

namespace diagram::parser {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// The span starts out as a single line; a caller whose diagnostic reaches further raises end_line
// afterwards.
ParseError warning(std::int32_t line, std::int32_t column, std::string message, ParseErrorKind kind) {
    ParseError e;
    e.line = line;
    e.column = column;
    e.message = std::move(message);
    e.severity = Severity::Warning;
    e.end_line = line;
    e.kind = kind;
    return e;
}

bool is_block_end_keyword(std::string_view text) noexcept {
    for (std::string_view word : kBlockEndKeywords) {
        if (word.size() != text.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < word.size() && same; ++i) {
            // The casts to unsigned char are needed because std::tolower is undefined for negative
            // values other than EOF, which a plain char above 0x7F may be.
            same = std::tolower(static_cast<unsigned char>(word[i])) ==
                   std::tolower(static_cast<unsigned char>(text[i]));
        }
        if (same) return true;
    }
    return false;
}

}  // namespace

bool has_error_diagnostic(const std::vector<ParseError>& errors) noexcept {
    return std::any_of(errors.begin(), errors.end(),
                       [](const ParseError& e) { return e.severity == Severity::Error; });
}

bool is_lost_line_kind(ParseErrorKind kind) noexcept {
    // This rests on the order of the enum: the kinds declared up to and including Include count as
    // lost lines. A kind inserted before Include joins them, and one added after it does not.
    return static_cast<std::uint32_t>(kind) <= static_cast<std::uint32_t>(ParseErrorKind::Include);
}

std::string_view parse_error_kind_name(ParseErrorKind kind) noexcept {
    switch (kind) {
        case ParseErrorKind::Unrecognised: return "unrecognised";
        case ParseErrorKind::PartiallyRead: return "partially-read";
        case ParseErrorKind::SwallowedBlock: return "swallowed-block";
        case ParseErrorKind::StrayDelimiter: return "stray-delimiter";
        case ParseErrorKind::Include: return "include";
        case ParseErrorKind::Unrewritable: return "unrewritable";
        case ParseErrorKind::Note: return "note";
        case ParseErrorKind::IncludedContent: return "included-content";
        case ParseErrorKind::Syntax: return "syntax";
        case ParseErrorKind::Unsupported: return "unsupported";
    }
    return "unknown";
}

// Looks at the half-open range from begin to end; note that end comes before begin in the
// parameter list. A null array or an empty range gives false.
bool has_unrecognised_on_line(const ParseError* errors, std::size_t end, std::size_t begin,
                              std::int32_t line) noexcept {
    if (errors == nullptr) return false;
    for (std::size_t i = begin; i < end; ++i) {
        if (errors[i].kind == ParseErrorKind::Unrecognised && errors[i].line == line) return true;
    }
    return false;
}

std::string message_with_excerpt(std::string_view message, std::string_view statement) {
    std::string_view trimmed = util::trim_ascii(statement);
    // The limit counts bytes of the trimmed statement, and utf8_prefix moves the cut back rather
    // than split a character. The ellipsis comes on top of the limit and appears only when
    // something was cut off.
    std::string_view excerpt = utf8_prefix(trimmed, kExcerptMaxBytes);
    std::string out;
    out.reserve(message.size() + 2 + excerpt.size() + kEllipsis.size());
    out.append(message);
    out.append(": ");
    out.append(excerpt);
    if (excerpt.size() < trimmed.size()) out.append(kEllipsis);
    return out;
}

ParseError make_unrecognised_statement_warning(std::int32_t line, std::int32_t column, std::string_view statement) {
    return warning(line, column, message_with_excerpt("unrecognised statement", statement),
                   ParseErrorKind::Unrecognised);
}

ParseError make_unrecognised_warning(std::int32_t line, std::int32_t column, std::string_view message,
                                     std::string_view statement) {
    return warning(line, column, message_with_excerpt(message, statement), ParseErrorKind::Unrecognised);
}

ParseError make_partially_read_warning(std::int32_t line, std::int32_t column, std::string_view statement) {
    return warning(line, column, message_with_excerpt("statement not fully read", statement),
                   ParseErrorKind::PartiallyRead);
}

ParseError make_unnamed_declaration_warning(std::int32_t line, std::string_view declaration) {
    return warning(line, 0, message_with_excerpt("a style declaration without a name and ':' is not read", declaration),
                   ParseErrorKind::PartiallyRead);
}

ParseError make_unmatched_delimiter_warning(std::int32_t line, std::int32_t column, std::string_view statement) {
    return warning(line, column, message_with_excerpt("unmatched block delimiter", statement),
                   ParseErrorKind::StrayDelimiter);
}

ParseError make_swallowed_block_warning(std::int32_t line, std::int32_t end_line, std::string_view message,
                                        std::string_view statement) {
    ParseError e = warning(line, 0, message_with_excerpt(message, statement), ParseErrorKind::SwallowedBlock);
    // An end line before the start is raised to line, so the span is not reversed.
    e.end_line = std::max(line, end_line);
    return e;
}

// Chooses the kind of warning for a statement that was not read to its end. A lone block end
// keyword is a stray delimiter whatever the column says. Otherwise, if the column may be judged,
// only blanks before it mean that nothing was understood.
ParseError make_unread_statement_warning(std::int32_t line, std::int32_t column, bool judge_by_column,
                                         std::string_view statement) {
    if (is_block_end_keyword(util::trim_ascii(statement))) {
        return make_unmatched_delimiter_warning(line, column, statement);
    }
    if (judge_by_column) {
        // column counts from 1. In "  foo bar" column 3 leaves the two blanks as read, so the
        // statement is unrecognised; column 7 leaves "  foo ", so it is partially read. Columns of
        // 1 or less give 0 bytes read.
        std::size_t read = column > 1 ? std::min<std::size_t>(static_cast<std::size_t>(column - 1), statement.size()) : 0;
        if (util::trim_ascii(statement.substr(0, read)).empty()) {
            return make_unrecognised_statement_warning(line, column, statement);
        }
    }
    return make_partially_read_warning(line, column, statement);
}

ParseError make_unrewritable_warning(std::int32_t line, std::string message) {
    return warning(line, 1, std::move(message), ParseErrorKind::Unrewritable);
}

ParseError make_markdown_rewrite_warning(std::int32_t line) {
    return warning(line, 1, "mermaid.js draws this markdown otherwise once the canonical text spells it",
                   ParseErrorKind::Unrewritable);
}

ParseError make_note_diagnostic(std::int32_t line, std::int32_t column, std::string message) {
    return warning(line, column, std::move(message), ParseErrorKind::Note);
}

ParseError make_mermaid_trailing_comment_note(std::int32_t line) {
    return warning(line, 0, "trailing comment is not a comment in mermaid.js", ParseErrorKind::Note);
}

ParseError make_trailing_comment_note(std::int32_t line) {
    return warning(line, 0,
                   "a trailing ' comment does not read in PlantUML; the text writes it on a line of its own",
                   ParseErrorKind::Note);
}

ParseError make_already_defined_error(std::int32_t line, std::int32_t column, std::string_view name) {
    std::string message = "'";
    message.append(name);
    message.append("' is already defined");
    ParseError e = warning(line, column, std::move(message), ParseErrorKind::Syntax);
    // warning() sets Severity::Warning, so the severity is raised afterwards; has_error_diagnostic
    // then sees this entry.
    e.severity = Severity::Error;
    return e;
}

bool add_error_once_per_line(std::int32_t& last_line, std::vector<ParseError>& errors, ParseError&& error) {
    if (error.line == last_line) return false;
    last_line = error.line;
    errors.push_back(std::move(error));
    return true;
}

void CoveredLines::take(const ParseError& e) {
    if (e.kind == ParseErrorKind::Note) return;
    std::int32_t first = e.line;
    std::int32_t last = std::max(e.line, e.end_line);
    // upper_bound finds the first span that starts after first, so the one before it is the only
    // span that can already hold that line.
    auto it = spans_.upper_bound(first);
    if (it != spans_.begin()) {
        auto before = std::prev(it);
        if (before->second >= last) return;
        // The sum is done in 64 bits so that first - 1 here and last + 1 below cannot overflow at
        // the limits of int32.
        if (before->second >= static_cast<std::int64_t>(first) - 1) {
            first = before->first;
            it = spans_.erase(before);
        }
    }
    // Later spans that overlap or touch the new one are swallowed, and last grows with them, which
    // can bring the next span within reach.
    while (it != spans_.end() && it->first <= static_cast<std::int64_t>(last) + 1) {
        last = std::max(last, it->second);
        it = spans_.erase(it);
    }
    spans_.emplace(first, last);
}

bool CoveredLines::covers(const std::vector<ParseError>& errors, std::int32_t line) {
    // taken_ counts the entries already folded in. Spans cannot be taken back out, so a list that
    // has become shorter is read again from the start. Entries already taken are not looked at
    // again and must stay unchanged between calls.
    if (errors.size() < taken_) {
        spans_.clear();
        taken_ = 0;
    }
    for (; taken_ < errors.size(); ++taken_) take(errors[taken_]);
    // The last span starting at or before line is the only candidate, because the spans are
    // disjoint.
    auto it = spans_.upper_bound(line);
    return it != spans_.begin() && std::prev(it)->second >= line;
}

void add_partially_read_warning(std::vector<ParseError>& errors, std::int32_t line, std::int32_t column,
                                std::string_view statement) {
    // A fresh CoveredLines reads the whole list on each call; a caller that adds many warnings
    // should keep one and use the other overload.
    CoveredLines covered;
    add_partially_read_warning(errors, covered, line, column, statement);
}

void add_partially_read_warning(std::vector<ParseError>& errors, CoveredLines& covered, std::int32_t line,
                                std::int32_t column, std::string_view statement) {
    // The new warning is not taken here; the next covers() call finds it at the end of errors.
    if (!covered.covers(errors, line)) errors.push_back(make_partially_read_warning(line, column, statement));
}

}  // namespace diagram::parser
