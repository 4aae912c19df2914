#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Diagnostics of the notation readers and the builders of the common ones.
namespace diagram::parser {

enum class Severity : std::int32_t { Error = 0, Warning = 1 };

enum class ParseErrorKind : std::int32_t {
    Unrecognised = 0,
    PartiallyRead = 1,
    SwallowedBlock = 2,
    StrayDelimiter = 3,
    Include = 4,
    Unrewritable = 5,
    Note = 6,
    IncludedContent = 7,
    Syntax = 8,
    Unsupported = 9,
};

struct ParseError {
    std::int32_t line = 0;    // 1-based; 0 or less: no line
    std::int32_t column = 0;  // 1-based; 0: the whole line
    std::string message;
    Severity severity = Severity::Warning;
    std::int32_t end_line = 0;
    ParseErrorKind kind = ParseErrorKind::Unrecognised;
    std::int32_t from_include = 0;
};

inline constexpr std::array<std::string_view, 14> kBlockEndKeywords{
    "}", "end", "end note", "end box", "end ref", "end group", "end legend",
    "@enduml", "@endgantt", "else", "endif", "endwhile", "endswitch", "end fork",
};

inline constexpr std::size_t kExcerptMaxBytes = 80;

bool has_error_diagnostic(const std::vector<ParseError>& errors) noexcept;
// Kinds whose lines did not reach the diagram.
bool is_lost_line_kind(ParseErrorKind kind) noexcept;
std::string_view parse_error_kind_name(ParseErrorKind kind) noexcept;
// Whether a record with index in [begin, end) is Unrecognised on the line.
bool has_unrecognised_on_line(const ParseError* errors, std::size_t end, std::size_t begin,
                              std::int32_t line) noexcept;

// message + ": " + the trimmed statement cut to 80 bytes, with "…" when cut.
std::string message_with_excerpt(std::string_view message, std::string_view statement);

ParseError make_unrecognised_statement_warning(std::int32_t line, std::int32_t column, std::string_view statement);
ParseError make_unrecognised_warning(std::int32_t line, std::int32_t column, std::string_view message,
                                     std::string_view statement);
ParseError make_partially_read_warning(std::int32_t line, std::int32_t column, std::string_view statement);
// A style declaration the reader drops: no name before its ':' or no ':'.
ParseError make_unnamed_declaration_warning(std::int32_t line, std::string_view declaration);
ParseError make_unmatched_delimiter_warning(std::int32_t line, std::int32_t column, std::string_view statement);
ParseError make_swallowed_block_warning(std::int32_t line, std::int32_t end_line, std::string_view message,
                                        std::string_view statement);
// A stray block-closing word, or a statement read partly or not at all.
ParseError make_unread_statement_warning(std::int32_t line, std::int32_t column, bool judge_by_column,
                                         std::string_view statement);
ParseError make_unrewritable_warning(std::int32_t line, std::string message);
ParseError make_markdown_rewrite_warning(std::int32_t line);
ParseError make_note_diagnostic(std::int32_t line, std::int32_t column, std::string message);
ParseError make_mermaid_trailing_comment_note(std::int32_t line);
ParseError make_trailing_comment_note(std::int32_t line);
ParseError make_already_defined_error(std::int32_t line, std::int32_t column, std::string_view name);

// Appends unless the error is on the remembered line; then remembers its line.
bool add_error_once_per_line(std::int32_t& last_line, std::vector<ParseError>& errors, ParseError&& error);
// The lines that the records of a growing list, notes aside, cover. Records
// appended since the last look-up are taken in then, so a reader asking once
// per statement does not walk the whole list each time.
class CoveredLines {
public:
    bool covers(const std::vector<ParseError>& errors, std::int32_t line);

private:
    void take(const ParseError& e);

    std::size_t taken_ = 0;
    std::map<std::int32_t, std::int32_t> spans_;  // first line -> last line; disjoint, not touching
};

// Appends a partially-read warning unless a record other than a note covers the line.
void add_partially_read_warning(std::vector<ParseError>& errors, std::int32_t line, std::int32_t column,
                                std::string_view statement);
void add_partially_read_warning(std::vector<ParseError>& errors, CoveredLines& covered, std::int32_t line,
                                std::int32_t column, std::string_view statement);

}  // namespace diagram::parser
