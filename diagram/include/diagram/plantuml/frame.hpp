#pragma once

// What every PlantUML grammar reads alike: the "@startuml" line, settings
// and directives kept verbatim, style blocks and direction phrases; the frame
// diagnostics at the end of a reading; comments as trivia lines.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/line_index.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/plantuml/scanner.hpp"
#include "diagram/text/trivia.hpp"

namespace diagram::parser::plantuml {

struct SharedStatementSink {
    std::vector<std::string>& kept_statements;
    bool& saw_start;
    DirectionKind* direction = nullptr;  // direction phrases are read only when given
    std::vector<int>* direction_lines = nullptr;
    std::vector<diagram::parser::ParseError>* diagnostics = nullptr;
};

enum class SharedStatementResult : std::uint8_t {
    not_shared = 0,  // nothing consumed
    read = 1,
    unread = 2,  // a repeated "@startuml" or an unknown "!" line; the grammar reports it
};

// The first token was consumed already.
SharedStatementResult read_shared_statement(StatementScanner& scanner, const Token& first,
                                            SharedStatementSink& sink);
// The word as written, a blank and the rest of its line, then the brace block
// it opens. A block that does not close before an "@end" line or the end of
// the text is not taken: a swallowed-block warning goes to diagnostics.
std::string read_setting_statement(StatementScanner& scanner, std::string_view word,
                                   std::vector<diagram::parser::ParseError>* diagnostics = nullptr);
// "!" + the rest of the line when it is a known directive.
std::optional<std::string> read_directive_line(StatementScanner& scanner);
// The continuation lines of a brace block that the first line opens (each
// after a line feed); empty when none follows or it would not close.
std::string read_brace_block(StatementScanner& scanner, std::string_view first_line,
                             std::vector<diagram::parser::ParseError>* diagnostics = nullptr);
// After a one-byte "<": "<style" with the rest of its line and the lines up to
// "</style>"; otherwise the scanner stays where it was. Without a closing
// line the block stops before "@enduml" or the next "@start", with a warning.
std::optional<std::string> capture_style_block(StatementScanner& scanner,
                                               std::vector<diagram::parser::ParseError>* diagnostics = nullptr);

// A syntax error of the document frame ("missing @startuml", ...), at no line.
diagram::parser::ParseError frame_error(std::string_view message);

void append_frame_diagnostics(std::vector<diagram::parser::ParseError>& diagnostics, const StatementScanner& scanner,
                              bool saw_start, bool saw_end, bool check_frame);
std::vector<diagram::parser::ParseError> unterminated_comment_diagnostics(const StatementScanner& scanner);

// The last line that is not blank, or the one before it when that line is an "@end" line.
int last_content_line(const diagram::parser::LineIndex& lines) noexcept;
// The text after the tag of the first "@start" line, trimmed.
std::string start_line_name(std::string_view text);

bool is_block_comment(const StatementScanner& scanner, const Token& comment) noexcept;
std::vector<diagram::text::TriviaLine> comment_trivia_lines(const StatementScanner& scanner, const Token& comment);

}  // namespace diagram::parser::plantuml
