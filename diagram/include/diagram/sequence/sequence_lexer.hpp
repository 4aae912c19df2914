#pragma once

// Tokens of Mermaid sequence text, read on demand from a cursor.

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/sequence/sequence_arrows.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser::sequence {

enum class TokenKind : std::int32_t {
    keyword = 0,
    name = 1,
    arrow = 2,
    colon = 3,
    text = 4,
    line_end = 5,
    as = 6,
    comma = 7,
    semicolon = 8,
    comment = 9,
    divider = 10,
    hash = 11,
    end = 12,
    other = 13,
};

struct SequenceToken {
    TokenKind kind = TokenKind::end;
    std::string_view text;     // views into the diagram text
    std::string_view keyword;  // keyword: as the word table spells it; as: "as"
    diagram::sequence::ArrowKind arrow = diagram::sequence::ArrowKind::solid;
    bool reversed = false;
    bool activate = false;
    bool deactivate = false;
    diagram::sequence::ArrowMarker tail_marker = diagram::sequence::ArrowMarker::none;
    diagram::sequence::ArrowMarker head_marker = diagram::sequence::ArrowMarker::none;
    std::int32_t line = 0;
    std::int32_t column = 0;

    bool is_word() const noexcept { return kind == TokenKind::keyword || kind == TokenKind::name; }
    bool ends_line() const noexcept { return kind == TokenKind::line_end || kind == TokenKind::end; }
};

// A '#' comment: an own line, or the end of a message text.
struct CommentLine {
    std::int32_t line = 0;
    std::string text;
    bool trailing = false;
};

class SequenceLexer {
public:
    explicit SequenceLexer(std::string_view text) noexcept : cursor(text) {}

    SequenceToken next_token();
    std::string_view text() const noexcept { return cursor.text(); }
    // Blanks and CRs skipped, up to the LF, trailing blanks dropped; the
    // cursor stays before the LF.
    std::string_view rest_of_line();
    // The next character of the line after blanks; 0 at a line end or the end.
    char peek_nonblank() const noexcept;
    bool arrow_follows() const noexcept;
    void skip_lines(int n) noexcept { cursor.skip_lines(n); }

    Cursor cursor;
    bool in_text = false;
    std::vector<CommentLine> comments;
    // Where a comment that cuts a message text is noted, when set.
    std::vector<ParseError>* notes = nullptr;

private:
    SequenceToken at_cursor(TokenKind kind) const noexcept;
    SequenceToken read_word_token();
    SequenceToken read_arrow_token(bool with_suffix);
    SequenceToken read_divider_token();
    SequenceToken read_text_token();
    void take_hash_comment(bool trailing);
    std::string_view take(const CursorMark& from) const noexcept;
    void advance_by(std::size_t n) noexcept;
};

}  // namespace diagram::parser::sequence
