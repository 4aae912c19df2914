#pragma once

// Tokens of state diagram text, in a Mermaid and a PlantUML mode. Tokens are
// views into the text, which must outlive the cursor and every token.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "diagram/parser/cursor.hpp"
#include "diagram/statediag/state_model.hpp"

namespace diagram::parser::statediag {

enum class StateLexMode : std::uint8_t { Mermaid = 0, PlantUml = 1 };

enum class TokenKind : std::int32_t {
    Keyword = 0,
    Identifier = 1,
    QuotedString = 2,  // text without the quotes
    Arrow = 3,
    Colon = 4,
    OpenBrace = 5,
    CloseBrace = 6,
    DoubleDash = 7,
    Bracketed = 8,  // PlantUML "<<...>>" (with the brackets) or "[[...]]" (inside)
    Terminal = 9,   // "[*]"
    History = 10,   // PlantUML "[H]"
    DeepHistory = 11,  // PlantUML "[H*]"
    TripleColon = 12,
    Comment = 13,  // text is the body
    Newline = 14,
    End = 15,
    DiagramMarker = 16,  // PlantUML "@start..." / "@end..."
    DoubleBar = 17,      // PlantUML "||"
    Color = 18,          // PlantUML "#..."
    LineStyle = 19,      // PlantUML "##..."
    DirectionLine = 20,  // Mermaid: the rest of a line naming a direction
    Other = 21,          // one leftover character
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;
    std::int32_t line = 1;
    std::int32_t column = 1;
    bool directive = false;  // a "%%" comment whose body starts with "{"
    std::string_view keyword;  // keywords: the table's spelling
    bool block_comment = false;
    bool unterminated = false;
    // Mermaid keywords: the keyword opens a statement where it stands.
    bool starts_statement = false;
};

// A cursor over state text: position, 1-based line and column (CR LF is one
// line end), the notation mode and the depth of open composite bodies.
class StateCursor {
public:
    StateCursor(std::string_view text, StateLexMode mode) noexcept;

    std::string_view text() const noexcept { return cursor_.text(); }
    StateLexMode mode() const noexcept { return mode_; }
    std::size_t position() const noexcept { return cursor_.pos; }
    std::int32_t line() const noexcept { return cursor_.line; }
    std::int32_t column() const noexcept { return cursor_.column; }
    bool at_end() const noexcept { return cursor_.at_end(); }

    // Over n characters (bytes), counting lines; nothing for n <= 0.
    void skip_chars(std::int64_t n) noexcept;
    // Up to n characters, stopping at the end.
    void advance_by(std::size_t n) noexcept;
    // Over the mode's blanks (never a line feed).
    void skip_spacing() noexcept;
    // From the cursor to the next line feed (or the end), cursor unmoved.
    std::string_view line_rest() const noexcept;
    void skip_lines(int n) noexcept;

    void enter_block() noexcept { ++depth_; }
    void leave_block() noexcept {
        if (depth_ > 0) --depth_;
    }
    bool in_block() const noexcept { return depth_ > 0; }
    int depth() const noexcept { return depth_; }

    // End of the last target name read by next_reference_token.
    std::optional<std::size_t> reference_end;
    // From this offset to the line end at no_direction_line_end the text
    // holds no direction phrase (a later look on that line is spared).
    std::size_t no_direction_from = 0;
    std::size_t no_direction_line_end = static_cast<std::size_t>(-1);
    // A forward state arrow failed at no_arrow_from, in a dash run that goes
    // on to no_arrow_until: a start further inside the run fails the same way.
    std::size_t no_arrow_from = 0;
    std::size_t no_arrow_until = 0;

    parser::Cursor& raw() noexcept { return cursor_; }
    const parser::Cursor& raw() const noexcept { return cursor_; }

private:
    parser::Cursor cursor_;
    StateLexMode mode_;
    int depth_ = 0;
};

// The next token under the cursor's mode.
Token next_token(StateCursor& cursor);
// The next token; the cursor is left where it was.
Token peek_token(StateCursor& cursor);
// Mermaid: a target name up to ":", "-", a line end or white space (so "{"
// belongs to it), as an Identifier; otherwise next_token.
Token next_reference_token(StateCursor& cursor);

// next_token with one token of push-back.
class TokenStream {
public:
    explicit TokenStream(StateCursor& cursor) noexcept : cursor_(&cursor) {}

    Token next();
    void push_back(const Token& token) noexcept;
    TokenKind peek_kind();
    bool has_pushed_back() const noexcept { return pushed_.has_value(); }
    // The pushed-back token, forgotten.
    std::optional<Token> take_pushed() noexcept;
    StateCursor& cursor() noexcept { return *cursor_; }

private:
    StateCursor* cursor_;
    std::optional<Token> pushed_;
};

// The mode's 18 keywords, in table order.
std::span<const std::string_view> keyword_table(StateLexMode mode) noexcept;
// Mermaid: "choice", "fork", "join"; PlantUML: all 14 stereotype words.
std::span<const std::string_view> stereotype_words(StateLexMode mode) noexcept;
// The state kind of an exact stereotype word; Normal for a word the mode
// does not accept.
diagram::statediag::StateKind stereotype_kind(std::string_view word, StateLexMode mode) noexcept;

enum class EndpointKind : std::uint8_t { Named = 0, Terminal = 1, History = 2, DeepHistory = 3 };

// One side of a transition as written.
struct Endpoint {
    EndpointKind kind = EndpointKind::Named;
    std::string_view name;   // Named: the state's name
    std::string_view owner;  // history: the composite meant; empty for the innermost block
};

// Words and keywords name a state; "[*]", "[H]" and "[H*]" are markers;
// every other token gives none.
std::optional<Endpoint> endpoint_of(const Token& token) noexcept;

}  // namespace diagram::parser::statediag
