/*
 * Reads a "json" element met by the statement scanner, keeps its text as a statement and adds a
 * note that it is not drawn. Whether the braces close is settled by looking ahead in the text, and
 * that decides between taking the whole block and its first line.
 */
#include "diagram/plantuml/frame.hpp"
#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/plantuml/scanner.hpp"

#include "diagram/parser/line_utils.hpp"

namespace diagram::parser::plantuml {

bool StatementScanner::read_json_statement(const Token& first, std::vector<std::string>& kept_statements,
                                           std::vector<diagram::parser::ParseError>& diagnostics) {
    if (first.kind != TokenKind::word || !diagram::parser::iequals_ascii(first.text, "json")) return false;
    const std::string_view all = text();
    const std::size_t at = offset();
    const std::size_t line_end = std::min(all.find('\n', at), all.size());
    const std::string_view rest = all.substr(at, line_end - at);
    // Without a brace on this line the method gives up before reading on, so the caller can try
    // the word as something else.
    if (rest.find('{') == std::string_view::npos) return false;

    std::string statement;
    if (json_block_closes(rest, all.size(), all, std::min(line_end + 1, all.size()))) {
        statement = read_setting_statement(*this, first.text, &diagnostics);
    } else {
        // Only the first line is kept; the lines after it read as statements.
        statement = std::string(first.text);
        statement += ' ';
        statement += rest_of_line();
    }
    kept_statements.push_back(std::move(statement));
    diagnostics.push_back(json_kept_note(first.line, first.column));
    return true;
}

}  // namespace diagram::parser::plantuml
