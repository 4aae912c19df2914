/*
 * Splits flowchart text into tokens and supplies the bracket, quote and label readers that work on
 * the same cursor. A token call skips blanks, then picks a scanner by the next byte; words and
 * links may hand over to each other, because a lone x or o can be the head of a link. Three
 * constant tables of keywords, bracket pairs and link spellings drive the matching, and the
 * bracket lookups all derive from one of them. All state lives in the cursor passed in, so a copy
 * of it is enough to look ahead. Labels inside brackets are read by separate functions, which
 * expect the cursor to stand just past the opening bracket.
 */
#include "diagram/mermaid/flow_lexer.hpp"
#include "diagram/parser/line_utils.hpp"

#include "util/unicode.hpp"

#include <algorithm>

namespace diagram::mermaid {

using parser::Cursor;

// Matched against a whole word and case-sensitively, so the order of rows doesn't matter and
// "endpoint" stays an identifier.
const std::array<FlowKeyword, 10> flow_keywords{{
    {"graph", FlowTokenKind::HeaderKeyword},
    {"flowchart", FlowTokenKind::HeaderKeyword},
    {"flowchart-elk", FlowTokenKind::HeaderKeyword},
    {"TD", FlowTokenKind::Direction},
    {"TB", FlowTokenKind::Direction},
    {"BT", FlowTokenKind::Direction},
    {"LR", FlowTokenKind::Direction},
    {"RL", FlowTokenKind::Direction},
    {"subgraph", FlowTokenKind::Subgraph},
    {"end", FlowTokenKind::End},
}};

namespace {

constexpr std::array<ShapeDelimiters, 57> make_shape_delimiters() {
    std::array<ShapeDelimiters, 57> rows{};
    // The row index is the shape number, so rows must not be reordered. Rows without brackets,
    // such as 14 and those from 16 up, keep empty strings, and the lookups have to skip them.
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i].shape = static_cast<std::uint8_t>(i);
    rows[0].open = "[", rows[0].close = "]";
    rows[1].open = "(", rows[1].close = ")";
    rows[2].open = "{", rows[2].close = "}";
    rows[3].open = "((", rows[3].close = "))";
    rows[4].open = "([", rows[4].close = "])";
    rows[5].open = "[(", rows[5].close = ")]";
    rows[6].open = "{{", rows[6].close = "}}";
    rows[7].open = ">", rows[7].close = "]";
    // Rows 8 and 10 share the opening "[/", and rows 9 and 11 share "[\\". For these only the
    // close tells the shape.
    rows[8].open = "[/", rows[8].close = "\\]";
    rows[9].open = "[\\", rows[9].close = "/]";
    rows[10].open = "[/", rows[10].close = "/]";
    rows[11].open = "[\\", rows[11].close = "\\]";
    rows[12].open = "(((", rows[12].close = ")))";
    rows[13].open = "[[", rows[13].close = "]]";
    rows[15].open = "(-", rows[15].close = "-)";
    return rows;
}

}  // namespace

const std::array<ShapeDelimiters, 57> flow_shape_delimiters = make_shape_delimiters();

// Each row gives head, tail and the canonical spelling per stroke, with 0 for a missing end. Heads
// 0 and '<' have a row for tail 0, which scan_flow_link relies on when it dereferences the lookup;
// heads x and o have none.
const std::array<FlowLinkForm, 14> flow_link_forms{{
    {0, '>', "-->", "-.->", "==>"},
    {0, 'x', "--x", "-.-x", "==x"},
    {0, 'o', "--o", "-.-o", "==o"},
    {0, 0, "---", "-.-", "==="},
    {'<', '>', "<-->", "<-.->", "<==>"},
    {'<', 'x', "<--x", "<-.-x", "<==x"},
    {'<', 'o', "<--o", "<-.-o", "<==o"},
    {'<', 0, "<--", "<-.-", "<=="},
    {'x', 'x', "x--x", "x-.-x", "x==x"},
    {'x', 'o', "x--o", "x-.-o", "x==o"},
    {'x', '>', "x-->", "x-.->", "x==>"},
    {'o', 'o', "o--o", "o-.-o", "o==o"},
    {'o', 'x', "o--x", "o-.-x", "o==x"},
    {'o', '>', "o-->", "o-.->", "o==>"},
}};

namespace {

bool is_plain_word_char(char c) noexcept {
    auto b = static_cast<unsigned char>(c);
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '_' || b >= 0x80;
}

bool is_tail(char c) noexcept { return c == '>' || c == 'o' || c == 'x'; }

// Moves over n bytes that hold no line end.
void advance_in_line(Cursor& cursor, std::size_t n) noexcept {
    cursor.pos += n;
    cursor.column += static_cast<std::int32_t>(n);
}

// Bytes from 0x80 up count as word characters so that non-ASCII names work, which means a
// multi-byte blank has to be ruled out separately.
bool word_byte_at(std::string_view text, std::size_t i) noexcept {
    if (i >= text.size()) return false;
    const char c = text[i];
    if (!is_flow_word_char(c)) return false;
    return static_cast<unsigned char>(c) < 0x80 || util::unicode_space_length(text, i) == 0;
}

void advance_n(Cursor& cursor, std::size_t n) noexcept {
    for (std::size_t i = 0; i < n && !cursor.at_end(); ++i) cursor.advance();
}

FlowToken make_token(FlowTokenKind kind, std::string_view text, std::int32_t line, std::int32_t column) {
    FlowToken t;
    t.kind = kind;
    t.text = text;
    t.line = line;
    t.column = column;
    return t;
}

FlowToken invalid_from(const Cursor& cursor, std::size_t start, std::int32_t line, std::int32_t column) {
    return make_token(FlowTokenKind::Invalid, cursor.text().substr(start, cursor.pos - start), line, column);
}

const FlowLinkForm* find_form(char head, char tail) noexcept {
    for (const FlowLinkForm& f : flow_link_forms) {
        if (f.head == head && f.tail == tail) return &f;
    }
    return nullptr;
}

std::string_view form_text(const FlowLinkForm& f, FlowLinkStroke stroke) noexcept {
    switch (stroke) {
        case FlowLinkStroke::Solid: return f.solid;
        case FlowLinkStroke::Dotted: return f.dotted;
        case FlowLinkStroke::Thick: return f.thick;
    }
    return f.solid;
}

// The token text carries the label, and the link field the canonical spelling whatever the drawn
// length: "--->" yields "-->" with length 2.
FlowToken link_token(std::string_view canonical, std::string_view label, std::int32_t length, std::int32_t line,
                     std::int32_t column) {
    FlowToken t = make_token(FlowTokenKind::Link, label, line, column);
    t.link = canonical;
    t.length = length;
    return t;
}

}  // namespace

bool is_flow_word_char(char c) noexcept {
    if (is_plain_word_char(c)) return true;
    switch (c) {
        case '!': case '#': case '$': case '%': case '\'': case '*': case '+': case '?': return true;
        default: return false;
    }
}

// No ASCII word byte is a blank; only a multi-byte sequence can be one.
bool at_flow_word_char(const Cursor& cursor) noexcept { return word_byte_at(cursor.text(), cursor.pos); }

Cursor make_flow_cursor(std::string_view text) noexcept {
    Cursor cursor(text);
    // Steps over a UTF-8 byte order mark without touching the column, so the first visible
    // character keeps the column it would have without the mark.
    if (text.size() > 2 && text.substr(0, 3) == "\xEF\xBB\xBF") cursor.pos = 3;
    return cursor;
}

void skip_flow_blanks(Cursor& cursor) noexcept {
    const std::string_view text = cursor.text();
    while (cursor.pos < text.size() && (text[cursor.pos] == ' ' || text[cursor.pos] == '\t')) {
        ++cursor.pos;
        ++cursor.column;
    }
    // A carriage return ends the skipping, so that it still reaches next_flow_token and becomes a
    // Newline.
    while (!cursor.at_end() && cursor.peek() != '\r') {
        std::size_t n = util::unicode_space_length(cursor.text(), cursor.pos);
        if (n == 0) break;
        advance_n(cursor, n);
    }
}

void consume_line_end(Cursor& cursor) noexcept {
    if (cursor.peek() == '\r') {
        cursor.advance();
        // A CR LF pair is taken as one line end and so gives a single Newline token.
        if (cursor.peek() == '\n') cursor.advance();
    } else if (cursor.peek() == '\n') {
        cursor.advance();
    }
}

std::optional<FlowTokenKind> classify_flow_keyword(std::string_view word) noexcept {
    for (const FlowKeyword& k : flow_keywords) {
        if (k.text.size() == word.size() && k.text == word) return k.kind;
    }
    return std::nullopt;
}

// Looks on the current line for the second half of a labelled link, starting just past the first
// half. On success the cursor is behind the link and its tail; on failure it has moved to the line
// end, so a caller that wants to go on from the old place must restore it. The label keeps its
// surrounding blanks.
std::optional<FlowLinkClose> find_flow_link_close(Cursor& cursor, int count, std::string_view pattern) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.pos;
    const char p0 = pattern[0];
    const char p1 = pattern[1];
    while (true) {
        if (cursor.at_end() || cursor.peek() == '\n' || cursor.peek() == '\r') return std::nullopt;
        char c = cursor.peek();
        if (c == '"') {
            cursor.advance();
            // Stroke bytes inside a quoted part don't end the label. A quote with no partner
            // further on is treated as an ordinary character.
            if (has_closing_quote(cursor)) {
                skip_to_quote(cursor, true);
                if (cursor.peek() == '"') cursor.advance();
            }
            continue;
        }
        if (c == p0 && cursor.peek_next() == p1) {
            FlowLinkClose close;
            std::size_t label_end = cursor.pos;
            if (p0 == '.') {
                // The match is on the last dot of the run, so the run is walked back to find where
                // the label ends and how long the link is. For " text ..->" the label is " text "
                // and the count 2. The walk stops at start so as not to take in dots of the
                // opening half.
                std::size_t run_start = cursor.pos;
                while (run_start > start && text[run_start - 1] == '.') --run_start;
                label_end = run_start;
                close.count = static_cast<int>(cursor.pos + 1 - run_start);
                cursor.advance();
                while (cursor.peek() == '-') cursor.advance();
            } else {
                // The pattern itself accounts for the initial count of 2, and each further stroke
                // byte adds one: "--->" gives 3.
                close.count = count;
                cursor.advance();
                cursor.advance();
                while (!cursor.at_end() && cursor.peek() == p1) {
                    cursor.advance();
                    ++close.count;
                }
            }
            if (!cursor.at_end() && is_tail(cursor.peek())) close.tail = cursor.advance();
            close.label = text.substr(start, label_end - start);
            return close;
        }
        cursor.advance();
    }
}

std::optional<FlowToken> scan_labelled_flow_link(Cursor& cursor, char head, FlowLinkStroke stroke,
                                                 std::int32_t line, std::int32_t column) {
    std::string_view pattern = stroke == FlowLinkStroke::Solid ? "--" : stroke == FlowLinkStroke::Dotted ? ".-" : "==";
    std::optional<FlowLinkClose> close = find_flow_link_close(cursor, 2, pattern);
    if (!close) return std::nullopt;
    const FlowLinkForm* form = find_form(head, close->tail);
    if (form == nullptr) return std::nullopt;
    int length = close->count;
    // Without a tail a solid or thick link needs three stroke bytes for length 1, with a tail only
    // two. So a closing "--->" gives 3 - 1 = 2 and "---" gives 3 - 2 = 1; a bare "--" comes to 0
    // and is raised to 1.
    if (stroke != FlowLinkStroke::Dotted) length -= close->tail != 0 ? 1 : 2;
    if (length < 1) length = 1;
    return link_token(form_text(*form, stroke), close->label, length, line, column);
}

// Expects the cursor on the first stroke byte, with any head already consumed and start at the
// head, or at the stroke if there is none. The run of stroke bytes and what follows it decide
// between a complete link and the first half of a labelled one.
FlowToken scan_flow_link(Cursor& cursor, char head, std::size_t start, std::int32_t line, std::int32_t column) {
    const char c = cursor.peek();
    const char n = cursor.peek_next();
    FlowLinkStroke stroke;
    char run;
    if (c == '-' && n == '-') {
        stroke = FlowLinkStroke::Solid, run = '-';
    } else if (c == '-' && n == '.') {
        cursor.advance();
        stroke = FlowLinkStroke::Dotted, run = '.';
    } else if (c == '=' && n == '=') {
        stroke = FlowLinkStroke::Thick, run = '=';
    } else {
        // With a head, one byte has already been consumed; without one, a byte is taken here so
        // that the Invalid token isn't empty and the lexer moves on.
        if (head == 0) cursor.advance();
        return invalid_from(cursor, start, line, column);
    }
    int count = 0;
    while (!cursor.at_end() && cursor.peek() == run) {
        cursor.advance();
        ++count;
    }
    if (stroke == FlowLinkStroke::Dotted) {
        // A dash after the dots completes the link, as in "-.-"; anything else makes "-." the
        // first half of a labelled link.
        if (cursor.peek() == '-') {
            cursor.advance();
        } else {
            if (auto t = scan_labelled_flow_link(cursor, head, stroke, line, column)) return *t;
            return invalid_from(cursor, start, line, column);
        }
    }
    const bool has_head = head != 0;
    auto length_of = [&](bool has_tail) {
        if (stroke == FlowLinkStroke::Dotted) return count;
        // "-->" counts 2 and gives 2 - 2 + 1 = 1, "--->" gives 2, and "---" gives 3 - 2 + 0 = 1.
        // Dotted links use the number of dots as it is.
        return count - 2 + ((has_head || has_tail) ? 1 : 0);
    };
    // An o or x right after the stroke is taken as the tail, so in "A---ok" the link is "---o" and
    // only "k" is left for the next token.
    if (!cursor.at_end() && is_tail(cursor.peek())) {
        char tail = cursor.advance();
        const FlowLinkForm* form = find_form(head, tail);
        if (form == nullptr) return invalid_from(cursor, start, line, column);
        return link_token(form_text(*form, stroke), {}, length_of(true), line, column);
    }
    if (stroke == FlowLinkStroke::Dotted || count >= 3) {
        // The table has no row with head x or o and an open end, so "x---" is Invalid.
        if (head != 0 && head != '<') return invalid_from(cursor, start, line, column);
        return link_token(form_text(*find_form(head, 0), stroke), {}, length_of(false), line, column);
    }
    // Two stroke bytes without a tail: the opening half of a labelled link.
    const parser::CursorMark mark = cursor.mark();
    if (auto t = scan_labelled_flow_link(cursor, head, stroke, line, column)) return *t;
    // "<--" is a full link by itself. When no second half turns up on the line, the cursor goes
    // back to just behind the stroke, so the rest of the line is still tokenized.
    if (head == '<') {
        cursor.restore(mark);
        return link_token(form_text(*find_form('<', 0), stroke), {}, length_of(false), line, column);
    }
    return invalid_from(cursor, start, line, column);
}

FlowToken scan_invisible_link(Cursor& cursor, std::int32_t line, std::int32_t column) {
    const std::size_t start = cursor.pos;
    cursor.advance();
    // Three tildes are the shortest form and have length 1; four have length 2. With fewer, a
    // one-byte Invalid token is returned.
    if (cursor.peek() == '~' && cursor.peek_next() == '~') {
        int tildes = 1;
        while (!cursor.at_end() && cursor.peek() == '~') {
            cursor.advance();
            ++tildes;
        }
        return link_token("~~~", {}, tildes - 2, line, column);
    }
    return invalid_from(cursor, start, line, column);
}

FlowToken scan_flow_link_after_lt(Cursor& cursor, std::int32_t line, std::int32_t column) {
    const std::size_t start = cursor.pos;
    cursor.advance();
    return scan_flow_link(cursor, '<', start, line, column);
}

FlowToken scan_flow_word(Cursor& cursor, std::int32_t line, std::int32_t column) {
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.pos;
    std::size_t end = start;
    while (word_byte_at(text, end)) ++end;
    while (end < text.size()) {
        // An ampersand inside a word belongs to it, so "A&B" is one identifier, while "A & B"
        // gives three tokens.
        const char c = text[end];
        if (c == '&' || word_byte_at(text, end)) {
            // Dash, dot and slash join a word only when a word character follows. That keeps "a-b"
            // and "flowchart-elk" whole, yet ends the word before the arrow in "A-->B".
            ++end;
        } else if ((c == '-' || c == '.' || c == '/') && end + 1 < text.size() && is_flow_word_char(text[end + 1])) {
            ++end;
        } else {
            break;
        }
    }
    advance_in_line(cursor, end - start);
    std::string_view word = text.substr(start, end - start);
    if (auto kind = classify_flow_keyword(word)) return make_token(*kind, word, line, column);
    // A single x or o directly before a stroke is the head of a link, so "x-->" becomes one Link
    // token. With a blank in between it stays an identifier.
    if (word.size() == 1 && (word[0] == 'x' || word[0] == 'o')) {
        char a = cursor.peek();
        char b = cursor.peek_next();
        if ((a == '-' && (b == '-' || b == '.')) || (a == '=' && b == '=')) {
            return scan_flow_link(cursor, word[0], start, line, column);
        }
    }
    return make_token(FlowTokenKind::Identifier, word, line, column);
}

// Returns one token and moves the cursor past it, reporting the line and column where it starts
// after blanks. Unknown bytes come back as Invalid, one at a time. The order of the tests matters,
// since several tokens begin with the same byte.
FlowToken next_flow_token(Cursor& cursor) {
    skip_flow_blanks(cursor);
    const std::int32_t line = cursor.line;
    const std::int32_t column = cursor.column;
    if (cursor.at_end()) return make_token(FlowTokenKind::EndOfInput, {}, line, column);
    const std::string_view text = cursor.text();
    const std::size_t start = cursor.pos;
    const char c = cursor.peek();

    // This has to come before the word test because '%' is also a word character. For the same
    // reason "%%" in the middle of a word doesn't start a comment.
    if (c == '%' && cursor.peek_next() == '%') {
        const bool trailing = parser::has_text_before_on_line(text, start);
        parser::MarkedText marked = cursor.take_until_any("\r\n");
        FlowToken t = make_token(FlowTokenKind::Comment, marked.text, line, column);
        t.comment_flags = {static_cast<std::uint8_t>(marked.brace ? 1 : 0), static_cast<std::uint8_t>(trailing ? 1 : 0)};
        return t;
    }
    if (c == '\n' || c == '\r') {
        consume_line_end(cursor);
        return make_token(FlowTokenKind::Newline, {}, line, column);
    }
    if (c == ';') {
        cursor.advance();
        return make_token(FlowTokenKind::Semicolon, {}, line, column);
    }
    // skip_flow_blanks has already removed multi-byte blanks, so a byte that passes here gives a
    // word of at least one byte.
    if (is_flow_word_char(c)) return scan_flow_word(cursor, line, column);
    if (c == '<') return scan_flow_link_after_lt(cursor, line, column);
    // Brackets are tried before links because the close "-)" begins with a dash, which the link
    // scanner would turn into an Invalid token.
    if (std::string_view close = match_shape_close(text, start); !close.empty()) {
        advance_n(cursor, close.size());
        return make_token(FlowTokenKind::ShapeClose, close, line, column);
    }
    if (std::string_view open = match_shape_open(text, start); !open.empty()) {
        advance_n(cursor, open.size());
        return make_token(FlowTokenKind::ShapeOpen, open, line, column);
    }
    if (c == '&') {
        cursor.advance();
        return make_token(FlowTokenKind::Ampersand, text.substr(start, 1), line, column);
    }
    if (c == '-' || c == '=') return scan_flow_link(cursor, 0, start, line, column);
    if (c == ':' && cursor.peek_at(1) == ':' && cursor.peek_at(2) == ':') {
        advance_n(cursor, 3);
        return make_token(FlowTokenKind::ClassShorthand, text.substr(start, 3), line, column);
    }
    if (c == '@') {
        cursor.advance();
        if (cursor.peek() == '{') {
            cursor.advance();
            return make_token(FlowTokenKind::ShapeDataOpen, text.substr(start, 2), line, column);
        }
        return make_token(FlowTokenKind::EdgeIdMarker, text.substr(start, 1), line, column);
    }
    if (c == '|') {
        cursor.advance();
        std::string_view body;
        if (cursor.peek() == '"') {
            body = read_quoted(cursor);
            if (cursor.peek() == '|') cursor.advance();
        } else {
            const std::size_t from = cursor.pos;
            // A missing closing pipe isn't an error: the text then ends at the line end, which
            // stays in place for the next Newline token.
            while (!cursor.at_end() && cursor.peek() != '\n' && cursor.peek() != '\r' && cursor.peek() != '|') {
                cursor.advance();
            }
            body = text.substr(from, cursor.pos - from);
            if (cursor.peek() == '|') cursor.advance();
        }
        return make_token(FlowTokenKind::PipeText, body, line, column);
    }
    if (c == '~') return scan_invisible_link(cursor, line, column);
    cursor.advance();
    return invalid_from(cursor, start, line, column);
}

// Works on a copy, so the caller's cursor stays where it is. Comments are passed over here,
// whereas the next call to next_flow_token may still return one.
FlowToken peek_flow_token(const Cursor& cursor) {
    Cursor copy = cursor;
    FlowToken t = next_flow_token(copy);
    while (t.kind == FlowTokenKind::Comment) t = next_flow_token(copy);
    return t;
}

bool is_bare_flow_identifier(std::string_view text) {
    if (text.empty()) return false;
    Cursor cursor = make_flow_cursor(text);
    FlowToken t = next_flow_token(cursor);
    // The size check rejects text with blanks around it, a leading byte order mark or a second
    // token. Keywords such as "end" fail on the token kind.
    return t.kind == FlowTokenKind::Identifier && t.text.size() == text.size();
}

const ShapeDelimiters& shape_delimiters_of(std::uint8_t shape) noexcept {
    return flow_shape_delimiters[shape < flow_shape_delimiters.size() ? shape : 0];
}

namespace {

// The rows that have a bracket form, in table order.
constexpr std::size_t kBracketRows = [] {
    // Counted at compile time from the same builder, so the array below has exactly one slot for
    // each row with brackets.
    std::size_t n = 0;
    for (const ShapeDelimiters& row : make_shape_delimiters()) n += row.open.empty() ? 0 : 1;
    return n;
}();

// Must stay below flow_shape_delimiters, as objects in one source file are initialized in order of
// definition. The pointers refer to rows of that global table, so they stay valid.
const std::array<const ShapeDelimiters*, kBracketRows> bracket_rows = [] {
    std::array<const ShapeDelimiters*, kBracketRows> rows{};
    std::size_t n = 0;
    for (const ShapeDelimiters& row : flow_shape_delimiters) {
        if (!row.open.empty()) rows[n++] = &row;
    }
    return rows;
}();

template <typename Field>
std::string_view longest_match(std::string_view text, std::size_t pos, Field field) noexcept {
    std::string_view best;
    if (pos >= text.size()) return best;
    std::string_view rest = text.substr(pos);
    switch (rest[0]) {
        // A quick exit for bytes that begin no delimiter. A new bracket pair whose open or close
        // starts with another byte has to be added here, or it will never match.
        case '[': case ']': case '(': case ')': case '{': case '}': case '>': case '\\': case '/': case '-': break;
        default: return best;
    }
    for (const ShapeDelimiters* row : bracket_rows) {
        std::string_view d = (*row).*field;
        // The longest delimiter wins whatever the row order, so "(((" is not read as "(" or "((".
        // Reading d[0] relies on bracket rows having neither an empty open nor an empty close.
        if (d[0] != rest[0] || d.size() <= best.size()) continue;
        if (rest.substr(0, d.size()) == d) best = d;
    }
    return best;
}

}  // namespace

std::string_view match_shape_open(std::string_view text, std::size_t pos) noexcept {
    return longest_match(text, pos, &ShapeDelimiters::open);
}

std::string_view match_shape_close(std::string_view text, std::size_t pos) noexcept {
    return longest_match(text, pos, &ShapeDelimiters::close);
}

// Returns the text that surely ends a label begun with open. If two rows share the open, that is
// the common ending of their closes: for "[/" these are "\\]" and "/]", which leaves "]". Only the
// first two rows are compared, and an unknown open gives an empty result.
std::string_view close_for_open(std::string_view open) noexcept {
    const ShapeDelimiters* first = nullptr;
    const ShapeDelimiters* second = nullptr;
    for (const ShapeDelimiters& row : flow_shape_delimiters) {
        if (row.open.empty() || row.open != open) continue;
        if (first == nullptr) {
            first = &row;
        } else if (second == nullptr) {
            second = &row;
        }
    }
    if (first == nullptr) return {};
    if (second == nullptr) return first->close;
    std::string_view a = first->close;
    std::string_view b = second->close;
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[a.size() - 1 - n] == b[b.size() - 1 - n]) ++n;
    return a.substr(a.size() - n);
}

// Unlike close_for_open this gives the full close found at pos, so it can tell apart shapes that
// share an open. Empty means that none of them fits there.
std::string_view match_close_for_open_at(std::string_view open, std::string_view text, std::size_t pos) noexcept {
    std::string_view best;
    // A pos beyond the end would make substr throw, which in a noexcept function ends the program;
    // pos equal to the size is allowed.
    if (pos > text.size()) return best;
    std::string_view rest = text.substr(pos);
    for (const ShapeDelimiters& row : flow_shape_delimiters) {
        if (row.open.empty() || row.open != open) continue;
        if (rest.substr(0, row.close.size()) == row.close && row.close.size() > best.size()) best = row.close;
    }
    return best;
}

bool is_shared_shape_open(std::string_view open) noexcept {
    int n = 0;
    for (const ShapeDelimiters& row : flow_shape_delimiters) {
        if (!row.open.empty() && row.open == open) ++n;
    }
    return n > 1;
}

std::uint8_t shape_for_delimiters(std::string_view open, std::string_view close) noexcept {
    for (const ShapeDelimiters& row : flow_shape_delimiters) {
        if (row.open.empty() || row.open != open) continue;
        // An empty close accepts the first row with this open, so "[/" alone gives 8, while "[/"
        // with "/]" gives 10. Without a match the result is 1, the round brackets.
        if (close.empty() || row.close == close) return row.shape;
    }
    return 1;
}

namespace {

// Blanks skipped, then the bytes up to a line end (or a semicolon).
std::string_view take_to_line_end(Cursor& cursor, bool stop_at_semicolon) noexcept {
    const std::string_view text = cursor.text();
    std::size_t from = cursor.pos;
    while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
    std::size_t end = from;
    while (end < text.size()) {
        const char c = text[end];
        // The stop byte isn't consumed, so the next token is the Newline or Semicolon. Blanks at
        // the end stay in the returned text.
        if (c == '\n' || c == '\r' || (c == ';' && stop_at_semicolon)) break;
        ++end;
    }
    advance_in_line(cursor, end - cursor.pos);
    return text.substr(from, end - from);
}

}  // namespace

std::string_view rest_of_statement(Cursor& cursor) noexcept { return take_to_line_end(cursor, true); }

std::string_view rest_of_line(Cursor& cursor) noexcept { return take_to_line_end(cursor, false); }

bool at_line_end(const Cursor& cursor) noexcept {
    return cursor.at_end() || cursor.peek() == '\n' || cursor.peek() == '\r';
}

bool text_starts_with(const Cursor& cursor, std::string_view text) noexcept {
    if (cursor.at_end()) return false;
    return cursor.text().substr(cursor.pos).substr(0, text.size()) == text;
}

// Stops on the quote without consuming it. A backslash hides the character after it, except a line
// end, which must stay visible to the check that keeps the search on one line.
void skip_to_quote(Cursor& cursor, bool cross_lines) noexcept {
    while (!cursor.at_end()) {
        char c = cursor.peek();
        if (c == '"') return;
        if (!cross_lines && (c == '\n' || c == '\r')) return;
        if (c == '\\') {
            char n = cursor.peek_next();
            if (cursor.pos + 1 < cursor.text().size() && n != '\0' && n != '\n' && n != '\r') {
                cursor.advance();
                cursor.advance();
                continue;
            }
        }
        cursor.advance();
    }
}

// Searches the whole remaining text, not just the line, and expects the cursor to be past the
// opening quote, which would otherwise be found itself.
bool has_closing_quote(const Cursor& cursor) noexcept {
    std::string_view text = cursor.text();
    for (std::size_t i = cursor.pos; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
            continue;
        }
        if (text[i] == '"') return true;
    }
    return false;
}

std::string_view read_quoted_body(Cursor& cursor) noexcept {
    const std::size_t from = cursor.pos;
    // The body may span lines only if a closing quote exists somewhere ahead; otherwise it ends
    // with the line, so an unclosed quote doesn't swallow the rest of the text. Backslashes stay
    // in the body as written.
    skip_to_quote(cursor, has_closing_quote(cursor));
    std::string_view body = cursor.text().substr(from, cursor.pos - from);
    if (cursor.peek() == '"') cursor.advance();
    return body;
}

std::string_view read_quoted(Cursor& cursor) noexcept {
    if (cursor.peek() == '"') cursor.advance();
    return read_quoted_body(cursor);
}

// Leaves the cursor on the close. For a single "]", "}" or ")" nested pairs are counted, so up to
// "]" the text "a[b]c]" gives "a[b]c"; longer closes end at their first occurrence outside quotes.
std::string_view read_until_close(Cursor& cursor, std::string_view close, bool multiline) noexcept {
    char opener = 0;
    if (close == "]") opener = '[';
    if (close == "}") opener = '{';
    if (close == ")") opener = '(';
    const std::size_t from = cursor.pos;
    int depth = 0;
    while (!cursor.at_end()) {
        char c = cursor.peek();
        if (!multiline && (c == '\n' || c == '\r')) break;
        if (c == '"') {
            cursor.advance();
            skip_to_quote(cursor, true);
            if (cursor.peek() == '"') cursor.advance();
            continue;
        }
        if (opener != 0) {
            if (c == opener) {
                ++depth;
            } else if (c == close[0]) {
                if (depth == 0) break;
                --depth;
            }
        } else if (!close.empty() && text_starts_with(cursor, close)) {
            break;
        }
        cursor.advance();
    }
    return cursor.text().substr(from, cursor.pos - from);
}

namespace {
constexpr std::string_view kLabelStops = "[](){}|\"";
}  // namespace

std::size_t NextBracket::find(std::string_view text, std::size_t from) noexcept {
    // The last answer holds for any start between the previous one and the stop found: asked at 10
    // with a stop at 25, every start from 10 to 25 gives 25 without a new search. This is right
    // only while the same text is passed in.
    if (known_ && from >= asked_ && (found_ == std::string_view::npos || from <= found_)) return found_;
    found_ = text.find_first_of(kLabelStops, from);
    asked_ = from;
    known_ = true;
    return found_;
}

// Every close ends in a bracket, so it can only start within its own length
// before the first stop.
bool close_before_bracket(const Cursor& cursor, std::string_view close, NextBracket* brackets) noexcept {
    const std::string_view text = cursor.text();
    const std::size_t from = cursor.pos;
    if (close.empty() || from >= text.size()) return false;
    NextBracket local;
    const std::size_t stop = (brackets != nullptr ? *brackets : local).find(text, from);
    if (stop == std::string_view::npos) return false;
    // With a stop at 12 and the close "/]", the search begins at 11. The comparison also avoids
    // unsigned wrap-around and keeps the match from starting before the cursor.
    const std::size_t first = stop >= from + close.size() - 1 ? stop - (close.size() - 1) : from;
    for (std::size_t i = first; i <= stop; ++i) {
        if (text.compare(i, close.size(), close) == 0) return true;
    }
    return false;
}

// A plain label leaves the cursor on the close, a quoted one just behind the closing quote. With a
// shared open such as "[/" the close is only "]", so the label of "[/text/]" comes out as "text/".
// brackets may be null; passing one saves repeated searches over the same text.
std::string_view read_shape_label(Cursor& cursor, std::string_view open, NextBracket* brackets) noexcept {
    std::string_view close = close_for_open(open);
    if (cursor.peek() == '"') return read_quoted(cursor);
    const std::string_view text = cursor.text();
    const std::size_t from = cursor.pos;
    std::size_t end = from;
    if (close_before_bracket(cursor, close, brackets)) {
        end = std::min(text.find(close, from), text.size());
    } else {
        // Reached when another bracket, pipe or quote comes before the close, or no close follows.
        // Here the label ends at the line end at the latest, whereas the branch above may take in
        // several lines.
        while (end < text.size() && text[end] != '\n' && text[end] != '\r' &&
               (close.empty() || text.compare(end, close.size(), close) != 0)) {
            ++end;
        }
    }
    const std::string_view label = text.substr(from, end - from);
    // A label within one line can be skipped in one step; one with line breaks goes byte by byte
    // so that the cursor's line number keeps up.
    if (label.find_first_of("\n\r") == std::string_view::npos) {
        advance_in_line(cursor, label.size());
    } else {
        while (cursor.pos < end) cursor.advance();
    }
    return label;
}

void skip_flow_lines(Cursor& cursor, int count) noexcept { cursor.skip_lines(count); }

}  // namespace diagram::mermaid
