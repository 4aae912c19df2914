/*
 * Reads the framing and shared statements of a PlantUML text: start lines, style blocks,
 * directives, settings and layout directions. read_shared_statement is handed a token already
 * taken from the scanner and either consumes the statement, storing what it keeps in the sink, or
 * answers not_shared so that the caller can try its own grammar. The block readers search the raw
 * text by offset and then set the scanner to where they stopped, so scanner and text must belong
 * together. append_frame_diagnostics belongs after the scan, because it asks the scanner about an
 * unclosed comment and needs the final start and end flags.
 */
#include "diagram/plantuml/frame.hpp"

#include <algorithm>

#include "diagram/parser/line_utils.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/json_blocks.hpp"
#include "diagram/plantuml/settings.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

namespace {

using diagram::parser::ParseError;

// A lone '<' or '!' comes from the scanner as a word of one byte, so when this matches, the rest
// of "<style>" or of the directive is still unread.
bool is_one_byte_word(const Token& token, char c) noexcept {
    return token.kind == TokenKind::word && token.text.size() == 1 && token.text[0] == c;
}

// End of text has to count here, or skip_to_line_end would loop forever on a last line without a
// line break.
bool ends_statement(TokenKind kind) noexcept {
    return kind == TokenKind::line_end || kind == TokenKind::end_of_text || kind == TokenKind::end_uml;
}

// Tokens to the end of the line, "@enduml" included; the first token that is
// not a comment is returned.
std::optional<Token> skip_to_line_end(StatementScanner& scanner) {
    std::optional<Token> stray;
    for (;;) {
        const Token t = scanner.next_token();
        if (ends_statement(t.kind)) return stray;
        if (t.kind != TokenKind::comment && !stray) stray = t;
    }
}

// Puts the cursor at an offset, with its line and column.
void move_to(StatementScanner& scanner, std::size_t offset) {
    const auto& lines = scanner.line_index();
    const auto line = static_cast<int>(lines.line_of(offset));
    const std::size_t start = lines.offset_of_line(static_cast<std::size_t>(line));
    // Columns count bytes from 1: offset 25 on a line that starts at offset 20 gives column 6.
    scanner.reset_to({offset, line, static_cast<int>(offset - start) + 1, false});
}

}  // namespace

// The result tells the caller who owns the statement. With read or unread the statement has been
// taken from the scanner, and unread means that nothing was kept from it; with not_shared the
// caller still has to deal with the first token.
SharedStatementResult read_shared_statement(StatementScanner& scanner, const Token& first, SharedStatementSink& sink) {
    if (first.kind == TokenKind::start_uml) {
        // The flag is copied before it is set, so the first start line gives read and a later one
        // gives unread, although both lines are skipped.
        const bool repeated = sink.saw_start;
        sink.saw_start = true;
        skip_to_line_end(scanner);
        return repeated ? SharedStatementResult::unread : SharedStatementResult::read;
    }
    if (first.kind != TokenKind::keyword && first.kind != TokenKind::word) return SharedStatementResult::not_shared;
    if (is_one_byte_word(first, '<')) {
        if (auto block = capture_style_block(scanner, sink.diagnostics)) {
            sink.kept_statements.push_back(std::move(*block));
            return SharedStatementResult::read;
        }
        // capture_style_block has put the scanner back to just after '<', so the caller goes on
        // from there.
        return SharedStatementResult::not_shared;
    }
    if (is_one_byte_word(first, '!')) {
        if (auto directive = read_directive_line(scanner)) {
            sink.kept_statements.push_back(std::move(*directive));
            return SharedStatementResult::read;
        }
        return SharedStatementResult::unread;
    }
    if (setting_keyword_matches(first.text)) {
        sink.kept_statements.push_back(read_setting_statement(scanner, first.text, sink.diagnostics));
        return SharedStatementResult::read;
    }
    // A null direction means the caller takes no direction statements; testing it first keeps the
    // phrase from being consumed for nothing.
    if (sink.direction != nullptr && scanner.read_direction_phrase(first, *sink.direction)) {
        if (sink.direction_lines != nullptr) sink.direction_lines->push_back(first.line);
        // Extra words after a complete phrase don't undo the direction; they only give a warning
        // placed at the first stray token.
        const std::optional<Token> stray = skip_to_line_end(scanner);
        if (stray && sink.diagnostics != nullptr) {
            diagram::parser::add_partially_read_warning(*sink.diagnostics, stray->line, stray->column,
                                                        scanner.line_text(stray->line));
        }
        return SharedStatementResult::read;
    }
    return SharedStatementResult::not_shared;
}

// Rebuilds the statement as the keyword, one space and the rest of its line, then adds the lines
// of a brace block left open there. A keyword with nothing after it stays as it is, without a
// trailing space.
std::string read_setting_statement(StatementScanner& scanner, std::string_view word,
                                   std::vector<diagram::parser::ParseError>* diagnostics) {
    std::string out(word);
    const std::string rest = scanner.rest_of_line();
    if (!rest.empty()) {
        out.push_back(' ');
        out.append(rest);
    }
    out.append(read_brace_block(scanner, rest, diagnostics));
    return out;
}

std::optional<std::string> read_directive_line(StatementScanner& scanner) {
    // The '!' was consumed as a token of its own, so it is put back in front before matching. The
    // scanner isn't rewound when the match fails, which is why the caller reports unread and not
    // not_shared.
    std::string line = "!" + scanner.rest_of_line();
    if (setting_statement_matches(line)) return line;
    return std::nullopt;
}

// Expects the scanner at the end of the line whose text is first_line. If that line has no '{', or
// closes what it opened, the result is empty and the scanner stays put.
std::string read_brace_block(StatementScanner& scanner, std::string_view first_line,
                             std::vector<diagram::parser::ParseError>* diagnostics) {
    const std::size_t open = first_line.find('{');
    if (open == std::string_view::npos || brace_balance_from(first_line, open) <= 0) return {};
    // Marked before the line break is stepped over, so that a block without lines leaves the break
    // for the caller to see as the end of the statement.
    const ScanMark back = scanner.mark();
    const int opener_line = scanner.line();
    diagram::parser::Cursor& cursor = scanner.cursor();
    // Steps over "\r\n" or "\n", so that pos is the start of the line after the opener.
    if (!cursor.at_end() && cursor.peek() == '\r') cursor.advance();
    if (!cursor.at_end() && cursor.peek() == '\n') cursor.advance();
    const std::string_view text = scanner.text();
    std::size_t pos = cursor.pos;
    // This works on the text and an offset, not on the scanner, so the scanner must be moved or
    // put back afterwards.
    BraceContinuation block = read_brace_continuation(first_line, text.size(), text, pos);
    if (block.line_count >= 1) {
        move_to(scanner, pos);
    } else {
        scanner.reset_to(back);
    }
    if (!block.closed && diagnostics != nullptr) {
        diagnostics->push_back(diagram::parser::make_swallowed_block_warning(
            opener_line, opener_line + block.line_count, "no '}' closes the block", scanner.line_text(opener_line)));
    }
    // A member of a local object isn't moved implicitly on return, so without std::move the string
    // would be copied.
    return std::move(block.text);
}

// Expects '<' to be consumed already. If the next token isn't exactly "style", the scanner is
// rewound and nothing is returned; otherwise the block's text comes back even when its closer is
// missing.
std::optional<std::string> capture_style_block(StatementScanner& scanner,
                                               std::vector<diagram::parser::ParseError>* diagnostics) {
    const ScanMark back = scanner.mark();
    const int opener_line = scanner.line();
    const Token word = scanner.next_token();
    if ((word.kind != TokenKind::word && word.kind != TokenKind::keyword) || word.text != "style") {
        scanner.reset_to(back);
        return std::nullopt;
    }
    const std::string_view text = scanner.text();
    const std::size_t after_word = scanner.offset();
    std::size_t line_end = text.find('\n', after_word);
    // Must be worked out before line_end is replaced below: once npos has become text.size(), a
    // missing line break can't be told from a real one, and adding 1 would point past the text.
    const std::size_t next_line = line_end == std::string_view::npos ? text.size() : line_end + 1;
    if (line_end == std::string_view::npos) line_end = text.size();
    std::string_view head = text.substr(after_word, line_end - after_word);
    if (!head.empty() && head.back() == '\r') head.remove_suffix(1);
    // "<" and "style" were taken as tokens, so they are written again here; head begins right
    // after them, usually with ">".
    std::string out = "<style" + std::string(util::trim_ascii_right(head));
    // A "<style>" line that closes on itself.
    if (head.find("</style>") != std::string_view::npos) {
        move_to(scanner, next_line);
        return out;
    }
    // The block never runs past "@enduml" or the next "@start": those lines
    // stay for the reader.
    std::size_t pos = next_line;
    while (pos < text.size()) {
        const std::size_t lf = text.find('\n', pos);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        const std::string_view line = text.substr(pos, end - pos);
        const std::string_view trimmed = util::trim_ascii(line);
        // Tested before pos moves on, so pos still marks the start of the "@" line when the
        // scanner is moved there.
        if (trimmed.starts_with("@end") || trimmed.starts_with("@start")) break;
        out.push_back('\n');
        out.append(util::trim_ascii_right(line));
        pos = lf == std::string_view::npos ? text.size() : lf + 1;
        // Past the opening line, only a line holding nothing but the closer ends the block. It was
        // appended above, so the kept text includes it.
        if (trimmed == "</style>") {
            move_to(scanner, pos);
            return out;
        }
    }
    if (diagnostics != nullptr) {
        diagnostics->push_back(
            make_missing_closer_warning(opener_line, "</style>", scanner.line_text(opener_line)));
    }
    move_to(scanner, pos);
    return out;
}

// Gives one warning or none, covering the lines from the comment's opener to the last line with
// content.
std::vector<diagram::parser::ParseError> unterminated_comment_diagnostics(const StatementScanner& scanner) {
    std::vector<ParseError> out;
    if (!scanner.unterminated_comment()) return out;
    const int line = scanner.comment_start_line();
    // last_content_line leaves out a final "@end" line and so may give a line above the comment;
    // the maximum keeps the range from running backwards.
    const int end_line = std::max(line, last_content_line(scanner.line_index()));
    out.push_back(diagram::parser::make_swallowed_block_warning(line, end_line, "unterminated block comment",
                                                                scanner.line_text(line)));
    return out;
}

diagram::parser::ParseError frame_error(std::string_view message) {
    diagram::parser::ParseError e;
    e.message = std::string(message);
    e.severity = diagram::parser::Severity::Error;
    e.kind = diagram::parser::ParseErrorKind::Syntax;
    return e;
}

// The comment warning is added whatever check_frame says. A missing start is reported alone, and a
// missing end is left out while a comment is open, since that comment may have swallowed the
// "@enduml".
void append_frame_diagnostics(std::vector<diagram::parser::ParseError>& diagnostics, const StatementScanner& scanner,
                              bool saw_start, bool saw_end, bool check_frame) {
    std::vector<ParseError> comment = unterminated_comment_diagnostics(scanner);
    const bool open_comment = !comment.empty();
    for (ParseError& e : comment) diagnostics.push_back(std::move(e));
    if (!check_frame) return;
    if (!saw_start) {
        diagnostics.push_back(frame_error("missing @startuml"));
        return;
    }
    if (!open_comment && !saw_end) diagnostics.push_back(frame_error("missing @enduml"));
}

int last_content_line(const diagram::parser::LineIndex& lines) noexcept {
    std::size_t n = lines.line_count();
    while (n > 1 && util::trim_ascii(lines.line(n)).empty()) --n;
    const std::string_view t = util::trim_ascii(lines.line(n));
    if (t.size() >= 4 && t.substr(0, 4) == "@end") return static_cast<int>(n) - 1;
    return static_cast<int>(n);
}

// Returns what follows the first line starting with "@start". For "@startuml Plan A" the scan
// begins at index 6, passes the letters "uml" and leaves "Plan A". Comments aren't recognised
// here, so such a line inside a block comment counts too.
std::string start_line_name(std::string_view text) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = util::trim_ascii(text.substr(start, end - start));
        if (line.size() >= 6 && line.substr(0, 6) == "@start") {
            std::size_t i = 6;
            while (i < line.size() && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z'))) ++i;
            return std::string(util::trim_ascii(line.substr(i)));
        }
        // The loop condition lets start equal text.size(), so an empty last line is still looked
        // at; this break is what ends the loop there.
        if (end == text.size()) break;
        start = end + 1;
    }
    return {};
}

// The token kind doesn't tell the two comment forms apart, so the source is checked for "/'" at
// the token's position. Columns start at 1, hence the guard before subtracting.
bool is_block_comment(const StatementScanner& scanner, const Token& comment) noexcept {
    if (comment.kind != TokenKind::comment || comment.column < 1) return false;
    const std::string_view line = scanner.line_text(comment.line);
    const auto at = static_cast<std::size_t>(comment.column - 1);
    return at + 1 < line.size() && line[at] == '/' && line[at + 1] == '\'';
}

// A block comment is split into one entry per line, numbered from its first line; a line comment
// becomes a single entry.
std::vector<diagram::text::TriviaLine> comment_trivia_lines(const StatementScanner& scanner, const Token& comment) {
    if (is_block_comment(scanner, comment)) return diagram::text::split_trivia_lines(comment.line, comment.text);
    diagram::text::TriviaLine line;
    line.line = comment.line;
    line.text = std::string(comment.text);
    return {std::move(line)};
}

}  // namespace diagram::parser::plantuml
