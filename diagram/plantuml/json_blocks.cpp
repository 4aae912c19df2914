/*
 * Follows brace-delimited JSON blocks that run over several lines of a diagram text, and
 * recognises the "json" lines that start them. The end of a block is found by keeping a running
 * count of opening minus closing braces, starting at the first "{" and stopping once it is no
 * longer positive. json_block_closes looks ahead without moving the caller's position, while the
 * reading functions collect lines and move it.
 */
#include "diagram/plantuml/json_blocks.hpp"

#include "diagram/parser/line_utils.hpp"
#include "util/text.hpp"

#include <algorithm>

namespace diagram::parser::plantuml {

namespace {

int balance_of(std::string_view text) noexcept {
    int balance = 0;
    for (const char c : text) {
        if (c == '{') ++balance;
        else if (c == '}') --balance;
    }
    return balance;
}

// The line at pos, without its line feed; pos moves past the line feed.
std::string_view take_line(std::string_view text, std::size_t end, std::size_t& pos) noexcept {
    const std::size_t nl = text.find('\n', pos);
    // A line feed beyond end is ignored and the line is cut at end. pos then becomes end, which
    // stops the callers' loops.
    const std::size_t line_end = nl == std::string_view::npos || nl > end ? end : nl;
    const std::string_view line = text.substr(pos, line_end - pos);
    pos = line_end < end ? line_end + 1 : end;
    return line;
}

bool is_end_line(std::string_view line) noexcept { return util::trim_ascii(line).starts_with("@end"); }

}  // namespace

int brace_balance_from(std::string_view text, std::size_t start) noexcept {
    // Guards substr, which throws for a start beyond the text and would end the program in a
    // noexcept function.
    if (start >= text.size()) return 0;
    return balance_of(text.substr(start));
}

bool json_block_closes(std::string_view rest_of_line, std::size_t end, std::string_view text,
                       std::size_t next_line) noexcept {
    const std::size_t open = rest_of_line.find('{');
    if (open == std::string_view::npos) return true;
    int balance = brace_balance_from(rest_of_line, open);
    if (balance <= 0) return true;
    end = std::min(end, text.size());
    std::size_t pos = next_line;
    while (pos < end) {
        const std::string_view line = take_line(text, end, pos);
        // An "@end" line stops the search, so an unclosed block cannot borrow braces from beyond
        // its diagram.
        if (is_end_line(line)) return false;
        balance += balance_of(line);
        if (balance <= 0) return true;
    }
    return false;
}

BraceContinuation read_brace_continuation(std::string_view first_line, std::size_t end, std::string_view text,
                                          std::size_t& pos) {
    BraceContinuation out;
    const std::size_t open = first_line.find('{');
    if (open == std::string_view::npos) return out;
    int balance = brace_balance_from(first_line, open);
    if (balance < 1) return out;
    end = std::min(end, text.size());
    out.closed = false;
    while (pos < end) {
        // Reads through a copy of pos, so that an "@end" line is left for the caller to read.
        std::size_t next = pos;
        const std::string_view line = take_line(text, end, next);
        if (is_end_line(line)) break;
        pos = next;
        ++out.line_count;
        out.text += '\n';
        out.text += util::trim_ascii_right(line);
        balance += balance_of(line);
        if (balance <= 0) {
            out.closed = true;
            break;
        }
    }
    return out;
}

std::string read_lines_until(std::size_t end, std::string_view text, std::size_t& pos, std::string_view closing,
                             int& line_count) {
    std::string out;
    line_count = 0;
    end = std::min(end, text.size());
    while (pos < end) {
        const std::string_view line = take_line(text, end, pos);
        ++line_count;
        out += '\n';
        out += util::trim_ascii_right(line);
        // The closing line is already part of the text and the count. If it is missing, everything
        // up to end is taken.
        if (util::trim_ascii(line) == closing) break;
    }
    return out;
}

bool is_json_line(std::string_view line) noexcept {
    return line.size() >= 5 && parser::iequals_ascii(line.substr(0, 4), "json") && line[4] == ' ';
}

std::string_view json_element_name(std::string_view line) noexcept {
    if (!is_json_line(line)) return {};
    const std::string_view rest = line.substr(4);
    return util::trim_ascii(rest.substr(0, rest.find('{')));
}

ParseError json_kept_note(std::int32_t line, std::int32_t column) {
    ParseError note = make_note_diagnostic(line, column, "json element is kept, not drawn");
    note.end_line = line;
    return note;
}

}  // namespace diagram::parser::plantuml
