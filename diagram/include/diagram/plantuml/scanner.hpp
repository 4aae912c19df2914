#pragma once

// The statement scanner of the PlantUML grammars: one pass over a document
// text, cut into typed tokens that point into the text. Grammars pull tokens,
// backtrack through marks and switch to line reads where statements hold
// free text.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/line_index.hpp"
#include "diagram/parser/parse_error.hpp"

namespace diagram::parser::plantuml {

// The numbers are fixed: grammars switch on them and dumps show them.
enum class TokenKind : std::uint8_t {
    start_uml = 0,
    end_uml = 1,
    keyword = 2,
    word = 3,
    label = 4,
    arrow = 5,
    colon = 6,
    semicolon = 7,
    open_bracket = 8,
    close_bracket = 9,
    open_paren = 10,
    close_paren = 11,
    open_brace = 12,
    close_brace = 13,
    string = 14,
    comment = 15,
    separator = 16,
    ellipsis = 17,
    pipe = 18,
    hash = 19,
    plus_plus = 20,
    line_end = 21,
    end_of_text = 22,
};

std::string_view token_kind_name(TokenKind kind) noexcept;

struct Token {
    TokenKind kind = TokenKind::end_of_text;
    // Into the document text; a static "\n" for line_end, empty at the end.
    std::string_view text;
    int line = 1;
    int column = 1;
    // The keyword list's own entry, for kind keyword only.
    std::string_view keyword;
};

struct ScanMark {
    std::size_t offset = 0;
    int line = 1;
    int column = 1;
    bool label_mode = false;
};

// The direction phrases: "top to bottom direction" and the three others.
enum class DirectionKind : std::uint8_t {
    top_to_bottom = 0,
    left_to_right = 1,
    bottom_to_top = 2,
    right_to_left = 3,
};

// The kind of a whole direction phrase ("left to right direction"), words
// compared ignoring ASCII case and separated by blanks; empty otherwise.
std::optional<DirectionKind> direction_of_phrase(std::string_view text) noexcept;

// With leading white space dropped, the text begins with "@start".
bool starts_with_start_tag(std::string_view text) noexcept;

// One per reading of a document text; the text, the keyword list and every
// token must outlive it. Not copied.
class StatementScanner {
public:
    // The keyword list lives for the process; name_class is handed to
    // token_length; link_arrows seeks link arrows at the start of tokens.
    StatementScanner(std::string_view text, std::span<const std::string_view> keywords,
                     diagram::parser::TokenClass name_class, bool link_arrows = false);
    StatementScanner(const StatementScanner&) = delete;
    StatementScanner& operator=(const StatementScanner&) = delete;

    Token next_token();

    ScanMark mark() const noexcept;
    void reset_to(const ScanMark& mark) noexcept;
    void clear_label_mode() noexcept { label_mode_ = false; }
    bool label_mode() const noexcept { return label_mode_; }

    // Line n (1-based) without its line end; empty outside the text.
    std::string_view line_text(int n) const noexcept;
    const diagram::parser::LineIndex& line_index() const noexcept { return lines_; }
    std::string_view text() const noexcept { return cursor_.text(); }
    diagram::parser::Cursor& cursor() noexcept { return cursor_; }
    const diagram::parser::Cursor& cursor() const noexcept { return cursor_; }
    std::size_t offset() const noexcept { return cursor_.pos; }
    int line() const noexcept { return cursor_.line; }
    int column() const noexcept { return cursor_.column; }
    bool at_end() const noexcept { return cursor_.at_end(); }
    // The line of the last byte consumed; 0 before anything is.
    int last_consumed_line() const noexcept;

    // Blanks skipped, up to the line end (not consumed), trailing white space dropped.
    std::string rest_of_line();
    // From the cursor up to the line end, untrimmed; the line end is consumed.
    std::string read_line();
    std::string_view rest_of_line_view();
    // Clears label mode; up to the next colon (consumed) or the end, line ends included.
    std::string read_until_colon();
    // The bytes at the cursor are the keyword, then the end or a byte that is no word byte.
    bool at_word(std::string_view keyword) const noexcept;
    // The colour and style text at the cursor, consumed; empty when none stands there.
    std::string_view take_color_spec(std::string_view stop_characters = {});
    // A fill colour at the cursor in its canonical "#" form; empty when none.
    std::string read_fill_color();

    // The first token was read already; the whole phrase moves the cursor past
    // "direction", anything else leaves it just after the first word.
    bool read_direction_phrase(const Token& first, DirectionKind& direction);
    // A "json" statement with its block, kept as text with a note; false when
    // the first token starts none.
    bool read_json_statement(const Token& first, std::vector<std::string>& kept_statements,
                             std::vector<diagram::parser::ParseError>& diagnostics);

    bool unterminated_comment() const noexcept { return unterminated_comment_; }
    // The opener's line of a block comment that ran to the end of the text.
    int comment_start_line() const noexcept { return comment_start_line_; }

    std::span<const std::string_view> keywords() const noexcept { return keywords_; }
    diagram::parser::TokenClass name_class() const noexcept { return name_class_; }

private:
    Token make(TokenKind kind, const diagram::parser::CursorMark& start) const noexcept;
    Token scan_at_sign(const diagram::parser::CursorMark& start);
    Token scan_line_comment(const diagram::parser::CursorMark& start);
    Token scan_block_comment(const diagram::parser::CursorMark& start);
    Token scan_string(const diagram::parser::CursorMark& start);
    Token scan_label(const diagram::parser::CursorMark& start);
    Token scan_separator(const diagram::parser::CursorMark& start);
    Token scan_outside_label(const diagram::parser::CursorMark& start);
    Token scan_name_or_byte(const diagram::parser::CursorMark& start);
    void skip_blanks() noexcept;
    void advance_by(std::size_t n) noexcept;

    diagram::parser::Cursor cursor_;
    diagram::parser::LineIndex lines_;
    std::span<const std::string_view> keywords_;
    diagram::parser::TokenClass name_class_;
    bool link_arrows_ = false;
    bool label_mode_ = false;
    bool unterminated_comment_ = false;
    int comment_start_line_ = 0;
};

}  // namespace diagram::parser::plantuml
