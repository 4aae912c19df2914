/*
 * Finds caret stops, line starts and word boundaries in UTF-8 text, with positions given as byte
 * offsets. A CR LF pair counts as one line break, and the caret functions do not stop between its
 * two bytes. Word movement sorts characters into word, space and punctuation classes and walks
 * runs of one class. The remaining helpers use the same line-break rules to convert endings and
 * swap lines, or cut an insertion to a character limit.
 */
#include "ui2/input/text_positions.hpp"

#include <algorithm>

#include "ui2/utf8.hpp"

namespace ui2 {

namespace {

int32_t length_of(std::string_view text) { return static_cast<int32_t>(text.size()); }
char at(std::string_view text, int32_t i) { return text[static_cast<std::size_t>(i)]; }
bool is_break(char c) { return c == '\n' || c == '\r'; }

// 0 < p < length with CR at p - 1 and LF at p.
bool inside_pair(std::string_view text, int32_t p) {
    return p > 0 && p < length_of(text) && at(text, p - 1) == '\r' && at(text, p) == '\n';
}

enum class CharClass { Word, Space, Punct };

// Looks at one byte only. Bytes from 0x80 up count as Word, so accented letters stay inside their
// word; non-ASCII punctuation and spaces therefore count as Word too.
CharClass class_at(std::string_view text, int32_t i) {
    const auto b = static_cast<unsigned char>(at(text, i));
    if (b >= 0x80 || (b >= '0' && b <= '9') || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b == '_') {
        return CharClass::Word;
    }
    if (b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r') return CharClass::Space;
    return CharClass::Punct;
}

}  // namespace

// In "a\r\nb", position 2 lies between CR and LF and becomes 1.
int32_t snap_text_position(std::string_view text, int32_t pos) {
    const int32_t p = utf8_floor_boundary(text, pos);
    return inside_pair(text, p) ? p - 1 : p;
}

// Gives 2 after CR LF, 1 after a lone CR or LF, and 0 elsewhere. A position past the end is
// treated as the end.
int32_t line_break_length_before(std::string_view text, int32_t pos) {
    if (pos <= 0) return 0;
    const int32_t p = std::min(pos, length_of(text));
    if (p >= 2 && at(text, p - 2) == '\r' && at(text, p - 1) == '\n') return 2;
    return p >= 1 && is_break(at(text, p - 1)) ? 1 : 0;
}

// Steps over a whole break at once: in "a\r\nb", position 3 goes to 1. Position 2 is first moved
// to 1, in front of the pair, and from there goes to 0.
int32_t previous_caret_position(std::string_view text, int32_t pos) {
    int32_t p = utf8_floor_boundary(text, pos);
    if (p <= 0) return 0;
    if (inside_pair(text, p)) --p;
    const int32_t br = line_break_length_before(text, p);
    return br > 0 ? p - br : utf8_previous_boundary(text, p);
}

int32_t next_caret_position(std::string_view text, int32_t pos) {
    const int32_t p = utf8_floor_boundary(text, pos);
    if (inside_pair(text, p)) return p + 1;
    const int32_t n = length_of(text);
    if (p < n && at(text, p) == '\n') return p + 1;
    if (p < n && at(text, p) == '\r') return p + 1 < n && at(text, p + 1) == '\n' ? p + 2 : p + 1;
    return utf8_next_boundary(text, p);
}

// The result points into text, or to a literal when there is no break, so it must not outlive
// text.
std::string_view first_line_ending(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') return text.substr(i, 1);
        if (text[i] == '\r') return text.substr(i, i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1);
    }
    return "\n";
}

int32_t line_start_at(std::string_view text, int32_t pos) {
    const int32_t p = utf8_floor_boundary(text, pos);
    if (p <= 0) return 0;
    int32_t i = p - 1;
    // Between CR and LF the scan has to start before the CR, or that CR would pass for the end of
    // the previous line. In "ab\r\ncd", position 3 gives 0 and position 4 gives 4.
    if (inside_pair(text, p)) {
        if (p == 1) return 0;
        i = p - 2;
    }
    for (; i >= 0; --i) {
        if (is_break(at(text, i))) return i + 1;
    }
    return 0;
}

// Returns the text length when no further break follows. A position on a break, or inside a pair,
// goes past that break.
int32_t next_line_start(std::string_view text, int32_t pos) {
    const int32_t n = length_of(text);
    int32_t p = utf8_floor_boundary(text, pos);
    if (inside_pair(text, p)) --p;
    if (p >= n) return n;
    for (int32_t i = p; i < n; ++i) {
        if (at(text, i) == '\n') return i + 1;
        if (at(text, i) == '\r') return i + 1 < n && at(text, i + 1) == '\n' ? i + 2 : i + 1;
    }
    return n;
}

// Looking at to - 1 leaves out a line that the range only touches at its start. In "a\nb\nc", the
// range 0 to 2 ends at 2, not at 4. An empty range covers the line holding from.
LineSpan line_span(std::string_view text, int32_t from, int32_t to) {
    return LineSpan{line_start_at(text, from), from < to ? next_line_start(text, to - 1) : next_line_start(text, from)};
}

// Counts spaces up to limit, and one tab if the limit is not yet reached: two spaces and a tab
// with limit 4 give 3.
int32_t leading_indent_to_remove(std::string_view text, int32_t limit) {
    if (text.empty() || limit <= 0) return 0;
    const int32_t n = length_of(text);
    int32_t count = 0;
    while (count < limit && count < n && at(text, count) == ' ') ++count;
    if (count < limit && count < n && at(text, count) == '\t') ++count;
    return count;
}

std::string normalize_line_endings(std::string_view text, std::string_view eol) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Skips the LF of a pair while c still holds the CR, so the pair yields one eol.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        if (is_break(c)) {
            out.append(eol);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Puts line b before line a. If b has no break, as on the last line of a text, it takes over the
// one from a: "a\n" and "b" become "b\na". offset is where a starts in the result, here 2.
MovedLine join_moved_line(std::string_view a, std::string_view b) {
    MovedLine moved;
    moved.text.reserve(a.size() + b.size());
    moved.text.assign(b);
    const int32_t a_break = line_break_length_before(a, length_of(a));
    if (a_break > 0 && line_break_length_before(b, length_of(b)) == 0) {
        moved.text.append(a.substr(a.size() - static_cast<std::size_t>(a_break)));
        a.remove_suffix(static_cast<std::size_t>(a_break));
    }
    moved.offset = length_of(moved.text);
    moved.text.append(a);
    return moved;
}

// Passes the run at pos and the whitespace after it: in "foo  bar", 0 goes to 5.
int32_t next_word_boundary(std::string_view text, int32_t pos) {
    const int32_t n = length_of(text);
    if (pos >= n) return n;
    int32_t p = std::max(pos, 0);
    const CharClass c = class_at(text, p);
    while (p < n && class_at(text, p) == c) p = utf8_next_boundary(text, p);
    while (p < n && class_at(text, p) == CharClass::Space) p = utf8_next_boundary(text, p);
    return p;
}

// Skips whitespace to the left first, then one run: in "foo bar ", 8 goes to 4.
int32_t prev_word_boundary(std::string_view text, int32_t pos) {
    if (pos < 1) return 0;
    int32_t p = std::min(pos, length_of(text));
    while (p > 0 && class_at(text, utf8_previous_boundary(text, p)) == CharClass::Space) {
        p = utf8_previous_boundary(text, p);
    }
    if (p == 0) return 0;
    const CharClass c = class_at(text, utf8_previous_boundary(text, p));
    while (p > 0 && class_at(text, utf8_previous_boundary(text, p)) == c) p = utf8_previous_boundary(text, p);
    return p;
}

// Takes back the whitespace that next_word_boundary passed, but not beyond pos: in "foo  bar", 0
// gives 3.
int32_t word_end_boundary(std::string_view text, int32_t pos) {
    int32_t r = next_word_boundary(text, pos);
    while (r > pos && class_at(text, utf8_previous_boundary(text, r)) == CharClass::Space) {
        r = utf8_previous_boundary(text, r);
    }
    return r;
}

// In "foo bar", position 4 gives 4 to 7, while position 3, on the space, gives the word before it,
// 0 to 3. With no run before the whitespace the span is empty.
WordSpan word_at(std::string_view text, int32_t pos) {
    const auto length = static_cast<int32_t>(text.size());
    pos = std::clamp<int32_t>(utf8_floor_boundary(text, pos), 0, length);
    if (pos < length && class_at(text, pos) != CharClass::Space) {
        // The run holding the character right of pos, also at its first byte.
        const int32_t start = prev_word_boundary(text, utf8_next_boundary(text, pos));
        return {start, word_end_boundary(text, start)};
    }
    // On whitespace or at the end: the run before it, if any.
    const int32_t start = prev_word_boundary(text, pos);
    if (start < pos && class_at(text, start) != CharClass::Space) return {start, word_end_boundary(text, start)};
    return {pos, pos};
}

// Returns -1 for no limit, 0 for no room, or else the room in characters, not bytes. With limit 5
// and text "abc", "xyz" is cut to "xy" and 2 is returned. On 0 the insertion is left uncut, so the
// caller has to check the result.
int32_t truncate_to_max_chars(std::string& insert, int32_t limit, std::string_view text) {
    if (limit < 1) return -1;
    const int32_t room = limit - utf8_length(text);
    if (room < 1) return 0;
    if (room < utf8_length(insert)) {
        insert.resize(static_cast<std::size_t>(utf8_byte_offset_of_char(insert, room)));
    }
    return room;
}

}  // namespace ui2
