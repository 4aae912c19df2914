/*
 * Turns gantt text into tokens over one shared cursor. next_token skips blanks, then chooses a
 * reader by the first character: line end, comment, bracket or brace group, or plain word.
 * rest_of_line and take_line read raw text from the same cursor, so a caller can change from
 * tokens to the remainder of a line, less what tokens have already taken. at_line_start_ is
 * carried between calls and helps decide whether a single quote opens a comment.
 */
#include "diagram/plantuml/gantt_scanner.hpp"

#include "diagram/text/trivia.hpp"
#include "util/text.hpp"

namespace diagram::parser::plantuml {

// The openers end a word, so "on{Ann}" gives a word and then a group. Closers, quotes and slashes
// are not in the set, so "it's" stays one word.
bool is_word_delimiter(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0' || c == '[' || c == '{';
}

GanttToken GanttScanner::next_token() {
    const std::size_t before = cursor_.pos;
    cursor_.skip_blanks();
    // A quote opens a line comment only at a line start or after a blank. In "[A]'s end" the quote
    // follows the group directly, pos equals before, and "'s" comes out as a word.
    const bool after_blank = at_line_start_ || cursor_.pos > before;
    if (cursor_.at_end()) return {GanttTokenKind::end_of_text, {}, cursor_.line, cursor_.column};
    const char c = cursor_.peek();
    if (c == '\n' || c == '\r') {
        const GanttToken t{GanttTokenKind::line_end, {}, cursor_.line, cursor_.column};
        cursor_.advance();
        at_line_start_ = true;
        return t;
    }
    // Cleared only after after_blank has used the old value.
    at_line_start_ = false;
    if (c == '/') return cursor_.peek_next() == '\'' ? read_block_comment() : read_word();
    if (c == '\'' && after_blank) return read_line_comment();
    if (c == '[') return read_group(']', GanttTokenKind::bracket_group);
    if (c == '{') return read_group('}', GanttTokenKind::brace_group);
    return read_word();
}

// Groups do not nest: "[a[b]" gives "a[b". Without a closer the group stops before the line feed,
// which is left for the next token.
GanttToken GanttScanner::read_group(char close, GanttTokenKind kind) {
    const int line = cursor_.line;
    const int column = cursor_.column;
    cursor_.advance();
    const std::size_t start = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != close && cursor_.peek() != '\n') cursor_.advance();
    const std::string_view inside = cursor_.text().substr(start, cursor_.pos - start);
    if (!cursor_.at_end() && cursor_.peek() == close) cursor_.advance();
    return {kind, util::trim_ascii(inside), line, column};
}

GanttToken GanttScanner::read_line_comment() {
    const int line = cursor_.line;
    const int column = cursor_.column;
    cursor_.advance();
    const std::size_t start = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != '\n' && cursor_.peek() != '\r') cursor_.advance();
    GanttToken t{GanttTokenKind::comment,
                 diagram::text::strip_one_leading_blank(cursor_.text().substr(start, cursor_.pos - start)), line,
                 column};
    t.comment_kind = GanttCommentKind::line;
    return t;
}

GanttToken GanttScanner::read_block_comment() {
    const int line = cursor_.line;
    const int column = cursor_.column;
    cursor_.advance();
    cursor_.advance();
    const std::string_view text = cursor_.text();
    const std::size_t start = cursor_.pos;
    // Stays unclosed unless one of the two exits below is reached; the text then runs to the end
    // of the input.
    GanttCommentKind kind = GanttCommentKind::unclosed_block;
    std::size_t end = text.size();
    while (!cursor_.at_end()) {
        const char c = cursor_.peek();
        if (c == '\'' && cursor_.peek_next() == '/') {
            end = cursor_.pos;
            cursor_.advance();
            cursor_.advance();
            kind = GanttCommentKind::block;
            break;
        }
        // A line that opens with "@start" ends the comment too, so it cannot swallow the next
        // diagram. The line feed stays unread.
        if (c == '\n' && util::trim_ascii_left(text.substr(cursor_.pos + 1)).starts_with("@start")) {
            end = cursor_.pos;
            kind = GanttCommentKind::block;
            break;
        }
        cursor_.advance();
    }
    GanttToken t{GanttTokenKind::comment, util::trim_ascii(text.substr(start, end - start)), line, column};
    t.comment_kind = kind;
    return t;
}

// The first character must not be a delimiter other than NUL, or the word would be empty and the
// cursor would stand still. next_token handles line ends and openers before it calls this.
GanttToken GanttScanner::read_word() {
    const int line = cursor_.line;
    const int column = cursor_.column;
    const std::size_t start = cursor_.pos;
    // A NUL delimits words but is a one-byte word of its own, so that the
    // scanner always moves on.
    if (cursor_.peek() == '\0') {
        cursor_.advance();
    } else {
        while (!cursor_.at_end() && !is_word_delimiter(cursor_.peek())) cursor_.advance();
    }
    return {GanttTokenKind::word, cursor_.text().substr(start, cursor_.pos - start), line, column};
}

// Leaves the line end unread, so next_token reports it next. The view points into the cursor's
// text and lives no longer than that.
std::string_view GanttScanner::rest_of_line() {
    const std::size_t start = cursor_.pos;
    while (!cursor_.at_end() && cursor_.peek() != '\n' && cursor_.peek() != '\r') cursor_.advance();
    at_line_start_ = false;
    return util::trim_ascii(cursor_.text().substr(start, cursor_.pos - start));
}

std::string_view GanttScanner::take_line() {
    const std::string_view line = rest_of_line();
    // Takes "\r", "\n" or the pair "\r\n" as one line end, so an empty line after it is still seen
    // by the next call.
    if (!cursor_.at_end() && cursor_.peek() == '\r') cursor_.advance();
    if (!cursor_.at_end() && cursor_.peek() == '\n') cursor_.advance();
    at_line_start_ = true;
    return line;
}

}  // namespace diagram::parser::plantuml
