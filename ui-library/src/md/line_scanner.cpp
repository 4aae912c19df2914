/*
 * Classifies Markdown block structure one line at a time. scan_line looks first at what earlier
 * lines left open (a fence, a "pre" block or a comment), then picks a rule by the line's first
 * non-blank byte, and falls back to table or plain text. Whatever outlasts a line is kept in the
 * ScanState the caller passes in, so lines must be scanned in document order with the same state.
 * That state packs into one 32-bit word and can be restored from it. The remaining functions are
 * the small matchers for tags, code spans, comments and table cells on which these rules rest.
 */
#include "ui2/md/line_scanner.hpp"

#include <algorithm>
#include <atomic>
#include <limits>

#include "ui2/core/log.hpp"
#include "ui2/md/link_syntax.hpp"
#include "util/text.hpp"

namespace ui2::md {
namespace {

// Line ends are not blanks, so a line has to be passed without its terminator; with one, an empty
// line would not be seen as Blank.
bool is_blank(char c) { return c == ' ' || c == '\t'; }
using util::ascii_lower;

// Values that do not fit stop at the int32_t maximum instead of turning negative.
int32_t to_i32(std::size_t v) {
    return static_cast<int32_t>(std::min<std::size_t>(v, std::numeric_limits<int32_t>::max()));
}

// Columns decide how deep a line is indented, bytes where its text starts. They differ with tabs:
// "\tx" has 4 columns but 1 byte.
struct Indentation {
    std::size_t columns = 0;
    std::size_t bytes = 0;
};

Indentation leading_blanks(std::string_view line) {
    Indentation in;
    while (in.bytes < line.size() && is_blank(line[in.bytes])) {
        in.columns += line[in.bytes] == '\t' ? 4 : 1;
        ++in.bytes;
    }
    return in;
}

// Gives 0 when pos is at or past the end, which lets callers skip their own bounds check.
std::size_t run_length(std::string_view text, std::size_t pos, char c) {
    std::size_t end = pos;
    while (end < text.size() && text[end] == c) ++end;
    return end - pos;
}

bool only_blanks(std::string_view text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (!is_blank(text[i])) return false;
    }
    return true;
}

// Resets every field in the low 19 bits of the packed word, so a closed fence leaves no trace
// there.
void clear_fence(ScanState& state) {
    state.in_fence = false;
    state.fence_tilde = false;
    state.fence_length = 0;
    state.fence_indent = 0;
    state.reserved0 = 0;
    state.reserved1 = 0;
}

std::atomic<bool> g_clamp_reported{false};

// A fence opened with more characters than the cap is remembered at the cap, and a closing run of
// that length is then enough.
uint8_t clamp_fence_length(std::size_t run) {
    if (run <= kMaxFenceLength) return static_cast<uint8_t>(run);
    // One report per process, whether or not the level lets it through.
    if (!g_clamp_reported.exchange(true) && log::enabled(log::Level::Warn)) {
        log::write_text(log::Level::Warn,
                        log::format_message_int2(
                            "md::scan_line: fence delimiter of {} chars clamped to {} (5-bit ScanState field cap)",
                            to_i32(run), kMaxFenceLength));
    }
    return kMaxFenceLength;
}

// Lines inside an open fence: a closing run or content.
LineScan scan_in_fence(std::string_view line, ScanState& state) {
    LineScan scan;
    const Indentation in = leading_blanks(line);
    // Four or more columns make the line content, even if it consists of fence characters.
    if (in.columns > 3) return scan;
    const char fence_char = state.fence_tilde ? '~' : '`';
    const std::size_t run = run_length(line, in.bytes, fence_char);
    // The closing run may be longer than the opening one but not shorter, and only blanks may
    // follow: "``` cpp" inside a fence is content.
    if (run >= state.fence_length && only_blanks(line, in.bytes + run)) {
        scan.kind = LineKind::Fence;
        scan.closing = true;
        clear_fence(state);
    }
    return scan;
}

// "details" lines at the top level; false when the line is none.
bool scan_details(std::string_view line, ScanState& state, LineScan& scan) {
    // At the depth cap a further opening tag is not taken as a details line and goes on to the
    // later rules, which keeps the depth within its packed field.
    if (is_tag_at(line, 0, "details", false) && state.details_depth < kMaxDetailsDepth) {
        scan.kind = LineKind::Details;
        ++state.details_depth;
        // Starts behind the "<" of the tag counted above. The rest of the line can change the
        // depth again: "<details><details></details>" goes 1, 2, 1, and "<details></details>" ends
        // at 0.
        std::size_t pos = 1;
        while (pos < line.size()) {
            if (line.size() - pos >= 4 && line.substr(pos, 4) == "<!--") {
                const std::size_t close = line.find("-->", pos + 4);
                if (close == std::string_view::npos) {
                    // A comment left open here makes scan_line treat the next line as comment.
                    // Tags inside comments are not counted.
                    state.in_comment = true;
                    break;
                }
                pos = close + 3;
                continue;
            }
            if (line[pos] == '<') {
                if (is_tag_at(line, pos, "details", true)) {
                    if (state.details_depth > 0) --state.details_depth;
                } else if (is_tag_at(line, pos, "details", false)) {
                    if (state.details_depth < kMaxDetailsDepth) ++state.details_depth;
                }
            }
            ++pos;
        }
        return true;
    }
    // A closing tag with nothing open is no details line and falls through to the other rules.
    if (is_tag_at(line, 0, "details", true) && state.details_depth > 0) {
        scan.kind = LineKind::Details;
        scan.closing = true;
        --state.details_depth;
        return true;
    }
    return false;
}

// Fence opening in rest (the line after its indentation).
bool scan_fence_open(std::string_view line, std::size_t rest_at, std::size_t indent, ScanState& state,
                     LineScan& scan) {
    const std::string_view rest = line.substr(rest_at);
    if (rest.size() < 3 || (rest[0] != '`' && rest[0] != '~')) return false;
    const char c = rest[0];
    const std::size_t run = run_length(rest, 0, c);
    if (run < 3) return false;
    // With another backtick later in the line, as in "```a```", this is an inline code span and no
    // fence. Tilde fences have no such limit.
    if (c == '`' && rest.find('`', run) != std::string_view::npos) return false;
    std::size_t word = rest_at + run;
    while (word < line.size() && is_blank(line[word])) ++word;
    std::size_t word_end = word;
    while (word_end < line.size() && !is_blank(line[word_end])) ++word_end;
    scan.kind = LineKind::Fence;
    // Byte range of the first word after the run, so "```cpp title" gives 3 to 6. Without a word
    // the range is empty and lies at the end of the line.
    scan.info = {word, word_end};
    clear_fence(state);
    state.in_fence = true;
    state.fence_tilde = c == '~';
    state.fence_length = clamp_fence_length(run);
    // At most 3, because scan_line has already returned for deeper lines, so it fits the two bits
    // it gets in pack.
    state.fence_indent = static_cast<uint8_t>(indent);
    return true;
}

// Writes to scan and state only once the marker is accepted; after false the caller can go on with
// other rules.
bool scan_list_item(std::string_view line, const Indentation& in, ScanState& state, LineScan& scan) {
    const std::string_view rest = line.substr(in.bytes);
    std::size_t marker_bytes = 0;
    int32_t number = 0;
    char marker = 0;
    bool ordered = false;
    if (!rest.empty() && (rest[0] == '-' || rest[0] == '*' || rest[0] == '+')) {
        marker = rest[0];
        marker_bytes = 1;
    } else {
        std::size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
            // Nine digits are the limit, so the number stays at or below 999999999 and cannot
            // overflow int32_t.
            if (++digits > 9) return false;
            number = number * 10 + (rest[digits - 1] - '0');
        }
        if (digits == 0 || digits >= rest.size() || (rest[digits] != '.' && rest[digits] != ')')) return false;
        marker = rest[digits];
        marker_bytes = digits + 1;
        ordered = true;
    }
    // The marker needs a blank after it: "-x" and "1.5" are no items, and neither is a marker that
    // ends the line.
    if (marker_bytes >= rest.size() || !is_blank(rest[marker_bytes])) return false;
    std::size_t pos = in.bytes + marker_bytes;
    std::size_t blank_columns = 0;
    while (pos < line.size() && is_blank(line[pos])) {
        blank_columns += line[pos] == '\t' ? 4 : 1;
        ++pos;
    }
    scan.kind = LineKind::ListItem;
    scan.ordered = ordered;
    scan.number = ordered ? number : 0;
    scan.marker = marker;
    scan.content_offset = to_i32(pos);
    // The offset counts bytes and the indent counts columns. For "-\tx" the offset is 2 and the
    // indent 1 + 4 = 5.
    scan.content_indent = to_i32(in.columns + marker_bytes + blank_columns);
    update_comment_state(line, state.in_comment);
    // For "- [x] y" pos is 2, task_offset becomes 3, the place of the mark itself, and
    // content_offset moves on to 6. content_indent stays at 2. Without a blank after "]" the
    // brackets are ordinary text.
    if (line.size() - pos >= 4 && line[pos] == '[' &&
        (line[pos + 1] == ' ' || line[pos + 1] == 'x' || line[pos + 1] == 'X') && line[pos + 2] == ']' &&
        is_blank(line[pos + 3])) {
        scan.task = true;
        scan.task_checked = line[pos + 1] != ' ';
        scan.task_offset = pos + 1;
        pos += 3;
        while (pos < line.size() && is_blank(line[pos])) ++pos;
        scan.content_offset = to_i32(pos);
    }
    return true;
}

// Three or more of one character with blanks anywhere between them: "- - -" passes, "--" and "-*-"
// do not.
bool is_thematic_break(std::string_view rest) {
    if (rest.empty() || (rest[0] != '*' && rest[0] != '-' && rest[0] != '_')) return false;
    std::size_t count = 0;
    for (char c : rest) {
        if (c == rest[0]) {
            ++count;
        } else if (!is_blank(c)) {
            return false;
        }
    }
    return count >= 3;
}

std::size_t table_cell_count(std::string_view row) {
    std::size_t count = 0;
    for_each_table_cell(row, [&count](ByteRange) { ++count; });
    return count;
}

// The last rules of the scan: a pipe-table line, or else text.
LineScan scan_table_or_text(std::string_view line, std::string_view rest, ScanState& state, LineScan& scan) {
    if (rest.find('|') != std::string_view::npos) {  // else one cell and no table line
        std::size_t cells = 0;
        bool delimiter = true;
        for_each_table_cell(rest, [&](ByteRange cell) {
            ++cells;
            // One cell that is not a delimiter makes the whole line a row.
            delimiter = delimiter && is_delimiter_cell(cell.in(rest));
        });
        // A single cell counts only with a bar at either end of the line; otherwise an escaped bar
        // in prose could make a table.
        if (cells >= 2 || rest.front() == '|' || rest.back() == '|') {
            scan.kind = delimiter ? LineKind::TableDelimiter : LineKind::TableRow;
            return scan;
        }
    }
    // Reached by text lines alone; a table line returns above and leaves the comment state as it
    // was.
    update_comment_state(line, state.in_comment);
    return scan;
}

}  // namespace

// Every value is cut to its field's maximum before the shift, so a large one cannot spill into its
// neighbour. An unindented fence of three backticks packs to 1 + (3 << 2) = 13. Bits 24 and up
// stay zero.
uint32_t ScanState::pack() const noexcept {
    const auto field = [](uint32_t value, uint32_t max, int shift) { return std::min(value, max) << shift; };
    return field(in_fence ? 1 : 0, 1, 0) | field(fence_tilde ? 1 : 0, 1, 1) | field(fence_length, 31, 2) |
           field(fence_indent, 3, 7) | field(reserved0, 63, 9) | field(reserved1, 15, 15) |
           field(in_pre ? 1 : 0, 1, 19) | field(details_depth, 3, 20) | field(nested ? 1 : 0, 1, 22) |
           field(in_comment ? 1 : 0, 1, 23);
}

// Shifts and masks must mirror pack field by field; a change in one needs the same change in the
// other.
ScanState ScanState::unpack(uint32_t word) noexcept {
    const auto bits = [word](int shift, uint32_t mask) { return static_cast<uint8_t>((word >> shift) & mask); };
    ScanState s;
    s.in_fence = bits(0, 1) != 0;
    s.fence_tilde = bits(1, 1) != 0;
    s.fence_length = bits(2, 31);
    s.fence_indent = bits(7, 3);
    s.reserved0 = bits(9, 63);
    s.reserved1 = bits(15, 15);
    s.in_pre = bits(19, 1) != 0;
    s.details_depth = bits(20, 3);
    s.nested = bits(22, 1) != 0;
    s.in_comment = bits(23, 1) != 0;
    return s;
}

LineScan scan_line(std::string_view line, ScanState& state) {
    // Comes before all other rules, since tags, comments and blank lines inside a fence are plain
    // content.
    if (state.in_fence) return scan_in_fence(line, state);

    LineScan scan;
    if (state.in_pre) {
        // The closing tag may stand anywhere in the line. Until it turns up, lines return with the
        // default kind, blank ones included.
        if (find_tag(line, 0, "pre", true) >= 0) {
            scan.kind = LineKind::HtmlPre;
            scan.closing = true;
            state.in_pre = false;
        }
        return scan;
    }
    if (state.in_comment) {
        update_comment_state(line, state.in_comment);
        // The line that ends the comment is still a comment line as a whole, even with text after
        // "-->".
        scan.kind = LineKind::HtmlComment;
        return scan;
    }

    const Indentation in = leading_blanks(line);
    if (in.bytes == line.size()) {
        scan.kind = LineKind::Blank;
        return scan;
    }
    scan.indent = to_i32(in.columns);
    scan.content_offset = to_i32(in.bytes);
    // From here on the indentation is 0 to 3 columns, on which the fence rule relies.
    if (in.columns >= 4) {
        scan.kind = LineKind::IndentedCode;
        return scan;
    }
    const std::string_view rest = line.substr(in.bytes);

    // Each rule needs its own first byte; the table and text rules come last.
    switch (rest[0]) {
        case '<':
            // "pre" and "details" blocks start only in the first column and outside nested
            // content.
            if (in.columns == 0 && !state.nested) {
                if (is_tag_at(line, 0, "pre", false)) {
                    scan.kind = LineKind::HtmlPre;
                    // A block closed on its own line, such as "<pre>x</pre>", leaves no open state
                    // behind.
                    state.in_pre = find_tag(line, 1, "pre", true) < 0;
                    return scan;
                }
                if (scan_details(line, state, scan)) return scan;
            }
            if (rest.size() >= 4 && rest.compare(0, 4, "<!--") == 0) {
                update_comment_state(line, state.in_comment);
                scan.kind = LineKind::HtmlComment;
                return scan;
            }
            break;
        case '`':
        case '~':
            if (scan_fence_open(line, in.bytes, in.columns, state, scan)) return scan;
            break;
        case '[':
            if (parse_definition_line(line).valid) {
                scan.kind = LineKind::Definition;
                return scan;
            }
            break;
        case '#': {
            const std::size_t hashes = run_length(rest, 0, '#');
            // "#tag" and seven hashes are not headings, while "##" alone is one with empty
            // content.
            if (hashes <= 6 && (hashes == rest.size() || is_blank(rest[hashes]))) {
                std::size_t pos = in.bytes + hashes;
                while (pos < line.size() && is_blank(line[pos])) ++pos;
                scan.kind = LineKind::AtxHeading;
                scan.level = static_cast<int32_t>(hashes);
                scan.content_offset = to_i32(pos);
                return scan;
            }
            break;
        }
        case '-':
        case '*':
        case '_':
        case '=': {
            const int underline = setext_underline_level(rest);
            // Tested before the list rule, which would otherwise take "- - -" or "* * *" as an
            // item. "---" may also underline a heading, which one line alone cannot settle, so the
            // result is a Rule that carries setext_level 2 as well.
            if (is_thematic_break(rest)) {
                scan.kind = LineKind::Rule;
                if (underline == 2) scan.setext_level = 2;
                return scan;
            }
            if (underline > 0) {
                scan.kind = LineKind::SetextUnderline;
                scan.level = scan.setext_level = underline;
                return scan;
            }
            if ((rest[0] == '-' || rest[0] == '*') && scan_list_item(line, in, state, scan)) return scan;
            break;
        }
        case '+':
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7':
        case '8':
        case '9':
            if (scan_list_item(line, in, state, scan)) return scan;
            break;
        case '>':
            scan.kind = LineKind::Quote;
            // One space after ">" belongs to the marker: the content of "> a" starts at 2, that of
            // ">a" at 1.
            scan.content_offset = to_i32(in.bytes + 1 + (rest.size() > 1 && rest[1] == ' ' ? 1 : 0));
            update_comment_state(line, state.in_comment);
            return scan;
        default: break;
    }

    return scan_table_or_text(line, rest, state, scan);
}

// An odd number of backslashes directly before pos escapes the character; an even number only
// escapes each other.
bool is_escaped(std::string_view text, std::size_t pos) {
    std::size_t count = 0;
    for (std::size_t i = std::min(pos, text.size()); i > 0 && text[i - 1] == '\\'; --i) ++count;
    return count % 2 == 1;
}

// pos must be at the first backtick of its run. The span closes at the next run of exactly the
// same length, so "``a`b``" has its content from 2 to 5 and ends at 7. Without such a run the
// result is a default CodeSpanMatch.
CodeSpanMatch match_code_span(std::string_view text, std::size_t pos) {
    const std::size_t n = run_length(text, pos, '`');
    if (n == 0) return {};
    const std::size_t content = pos + n;
    std::size_t i = content;
    while (i < text.size()) {
        if (text[i] != '`') {
            ++i;
            continue;
        }
        const std::size_t run = run_length(text, i, '`');
        if (run == n) return {content, i, i + run};
        i += run;
    }
    return {};
}

void update_comment_state(std::string_view line, bool& in_comment) {
    const std::size_t n = line.size();
    std::size_t pos = 0;
    // Only "<" and "`" matter outside a comment: the next of each.
    std::size_t next_angle = line.find('<');
    // Both positions are searched again only once pos has passed them. A character that does not
    // occur stays at npos and costs no further search.
    std::size_t next_tick = line.find('`');
    while (pos < n) {
        if (in_comment) {
            const std::size_t close = line.find("-->", pos);
            if (close == std::string_view::npos) return;
            in_comment = false;
            pos = close + 3;
            continue;
        }
        if (next_angle < pos) next_angle = line.find('<', pos);
        if (next_tick < pos) next_tick = line.find('`', pos);
        pos = std::min(next_angle, next_tick);
        if (pos >= n) return;
        if (line[pos] == '<') {
            // A "<!--" behind an escaping backslash is text and opens nothing.
            if (n - pos >= 4 && line.compare(pos, 4, "<!--") == 0 && !is_escaped(line, pos)) {
                in_comment = true;
                // Moves past the whole opener so that its own dashes cannot close it: "<!-->"
                // leaves the comment open.
                pos += 4;
            } else {
                ++pos;
            }
            continue;
        }
        if (is_escaped(line, pos)) {
            ++pos;
            continue;
        }
        const CodeSpanMatch span = match_code_span(line, pos);
        // Jumps over a complete code span, so "<!--" between backticks opens no comment. An
        // unmatched run is skipped as a whole; otherwise its later backticks would be tried as
        // shorter openers.
        pos = span.matched() ? span.end : pos + run_length(line, pos, '`');
    }
}

// Expects the line without its indentation. A single "=" is enough for level 1, but "-" has to
// occur twice, as a lone dash could begin a list item.
int setext_underline_level(std::string_view text) {
    if (text.empty() || (text[0] != '=' && text[0] != '-')) return 0;
    const std::size_t run = run_length(text, 0, text[0]);
    if (!only_blanks(text, run)) return 0;
    if (text[0] == '=') return 1;
    return run >= 2 ? 2 : 0;
}

// Accepts "-", ":--" and ":-:" but not ":" or an empty cell. Blanks are not skipped, so the range
// must already be trimmed.
bool is_delimiter_cell(std::string_view cell) {
    std::size_t pos = 0;
    if (pos < cell.size() && cell[pos] == ':') ++pos;
    const std::size_t dashes = run_length(cell, pos, '-');
    if (dashes == 0) return false;
    pos += dashes;
    if (pos < cell.size() && cell[pos] == ':') ++pos;
    return pos == cell.size();
}

std::vector<ByteRange> split_table_row(std::string_view row) {
    std::vector<ByteRange> cells;
    for_each_table_cell(row, [&cells](ByteRange cell) { cells.push_back(cell); });
    return cells;
}

bool same_cell_count(std::string_view row_a, std::string_view row_b) {
    return table_cell_count(row_a) == table_cell_count(row_b);
}

bool is_tag_at(std::string_view text, std::size_t pos, std::string_view name, bool closing) {
    if (pos >= text.size() || text[pos] != '<') return false;
    std::size_t i = pos + 1;
    if (closing) {
        if (i >= text.size() || text[i] != '/') return false;
        ++i;
    }
    // i is at most text.size() after the checks above, so the subtraction cannot wrap.
    if (text.size() - i < name.size()) return false;
    for (std::size_t k = 0; k < name.size(); ++k) {
        if (ascii_lower(text[i + k]) != ascii_lower(name[k])) return false;
    }
    i += name.size();
    // The name must end here, so "pre" matches "<pre>" and "<pre class" but not "<prefix>". The
    // end of the text also counts, as a tag may go on in the next line.
    return i == text.size() || is_blank(text[i]) || text[i] == '/' || text[i] == '>';
}

// Returns the byte position of the "<", or -1 when there is none. Code spans and comments are not
// skipped, so a tag inside them is found too.
std::ptrdiff_t find_tag(std::string_view text, std::size_t from, std::string_view name, bool closing) {
    for (std::size_t pos = text.find('<', from); pos != std::string_view::npos; pos = text.find('<', pos + 1)) {
        if (is_tag_at(text, pos, name, closing)) return static_cast<std::ptrdiff_t>(pos);
    }
    return -1;
}

}  // namespace ui2::md
