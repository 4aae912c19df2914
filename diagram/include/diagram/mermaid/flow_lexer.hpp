#pragma once

// Tokens of Mermaid flowchart text, the node-shape delimiter table and the
// raw-text readers the flowchart reader takes labels with. Tokens are views
// into the caller's text and into static tables; the lexer keeps no state.

#include "diagram/parser/cursor.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace diagram::mermaid {

enum class FlowTokenKind : std::uint8_t {
    HeaderKeyword = 0,
    Direction = 1,
    Subgraph = 2,
    End = 3,
    Identifier = 4,
    Link = 5,
    PipeText = 6,
    ShapeOpen = 7,
    ShapeClose = 8,
    Newline = 9,
    Semicolon = 10,
    Ampersand = 11,
    ClassShorthand = 12,
    EdgeIdMarker = 13,
    ShapeDataOpen = 14,
    Comment = 15,
    EndOfInput = 16,
    Invalid = 17,
};

struct FlowToken {
    FlowTokenKind kind = FlowTokenKind::EndOfInput;
    std::string_view text;
    std::string_view link;  // canonical arrow of a link token
    std::int32_t line = 1;
    std::int32_t column = 1;
    std::int32_t length = 1;
    // Comments only: [0] the text starts with '{', [1] code precedes "%%".
    std::array<std::uint8_t, 2> comment_flags{};

    bool is_directive() const noexcept { return comment_flags[0] != 0; }
    bool is_trailing() const noexcept { return comment_flags[1] != 0; }
    bool is_separator() const noexcept {
        return kind == FlowTokenKind::Newline || kind == FlowTokenKind::Semicolon ||
               kind == FlowTokenKind::EndOfInput;
    }
};

struct FlowKeyword {
    std::string_view text;
    FlowTokenKind kind;
};
extern const std::array<FlowKeyword, 10> flow_keywords;

struct ShapeDelimiters {
    std::string_view open;
    std::string_view close;
    std::uint8_t shape = 0;
};
// One row per node shape code 0..56; shapes without a bracket form have
// empty delimiters.
extern const std::array<ShapeDelimiters, 57> flow_shape_delimiters;

struct FlowLinkForm {
    char head = 0;  // 0, '<', 'x' or 'o'
    char tail = 0;  // 0, '>', 'x' or 'o'
    std::string_view solid;
    std::string_view dotted;
    std::string_view thick;
};
extern const std::array<FlowLinkForm, 14> flow_link_forms;

// Line style of a link while it is scanned.
enum class FlowLinkStroke : std::uint8_t { Solid, Dotted, Thick };

// A word byte of the flowchart lexer: word characters and ! # $ % ' * + ?
bool is_flow_word_char(char c) noexcept;
bool at_flow_word_char(const parser::Cursor& cursor) noexcept;

// A cursor over the text, past a leading byte-order mark.
parser::Cursor make_flow_cursor(std::string_view text) noexcept;

FlowToken next_flow_token(parser::Cursor& cursor);
// The next token that is not a comment; the cursor does not move.
FlowToken peek_flow_token(const parser::Cursor& cursor);
std::optional<FlowTokenKind> classify_flow_keyword(std::string_view word) noexcept;
bool is_bare_flow_identifier(std::string_view text);
FlowToken scan_flow_word(parser::Cursor& cursor, std::int32_t line, std::int32_t column);

void skip_flow_blanks(parser::Cursor& cursor) noexcept;
void consume_line_end(parser::Cursor& cursor) noexcept;

// Links. The cursor stands on the first stroke byte; start is the byte
// offset where an invalid result's text begins.
FlowToken scan_flow_link(parser::Cursor& cursor, char head, std::size_t start, std::int32_t line,
                         std::int32_t column);
std::optional<FlowToken> scan_labelled_flow_link(parser::Cursor& cursor, char head, FlowLinkStroke stroke,
                                                 std::int32_t line, std::int32_t column);
struct FlowLinkClose {
    std::string_view label;
    char tail = 0;
    int count = 0;
};
std::optional<FlowLinkClose> find_flow_link_close(parser::Cursor& cursor, int count, std::string_view pattern);
FlowToken scan_invisible_link(parser::Cursor& cursor, std::int32_t line, std::int32_t column);
FlowToken scan_flow_link_after_lt(parser::Cursor& cursor, std::int32_t line, std::int32_t column);

// Shape delimiter look-ups; all compare bytes exactly.
const ShapeDelimiters& shape_delimiters_of(std::uint8_t shape) noexcept;
std::string_view match_shape_open(std::string_view text, std::size_t pos) noexcept;
std::string_view match_shape_close(std::string_view text, std::size_t pos) noexcept;
std::string_view close_for_open(std::string_view open) noexcept;
std::string_view match_close_for_open_at(std::string_view open, std::string_view text, std::size_t pos) noexcept;
bool is_shared_shape_open(std::string_view open) noexcept;
// 1 when no row has the open (and the close, when one is given).
std::uint8_t shape_for_delimiters(std::string_view open, std::string_view close) noexcept;

// Raw-text readers; each returns a view into the cursor's text.
std::string_view rest_of_statement(parser::Cursor& cursor) noexcept;
std::string_view rest_of_line(parser::Cursor& cursor) noexcept;
bool at_line_end(const parser::Cursor& cursor) noexcept;
bool text_starts_with(const parser::Cursor& cursor, std::string_view text) noexcept;
void skip_to_quote(parser::Cursor& cursor, bool cross_lines) noexcept;
bool has_closing_quote(const parser::Cursor& cursor) noexcept;
std::string_view read_quoted_body(parser::Cursor& cursor) noexcept;
std::string_view read_quoted(parser::Cursor& cursor) noexcept;
std::string_view read_until_close(parser::Cursor& cursor, std::string_view close, bool multiline) noexcept;

// The next bracket, bar or quote at or after an offset of one text. Look-ups
// from offsets that only grow cost one pass over the text in all.
class NextBracket {
public:
    std::size_t find(std::string_view text, std::size_t from) noexcept;

private:
    std::size_t asked_ = 0;
    std::size_t found_ = 0;
    bool known_ = false;
};

// Whether the close comes before any bracket, bar or quote, across lines.
// A reader reading many labels of one text passes one NextBracket to all.
bool close_before_bracket(const parser::Cursor& cursor, std::string_view close,
                          NextBracket* brackets = nullptr) noexcept;
std::string_view read_shape_label(parser::Cursor& cursor, std::string_view open,
                                  NextBracket* brackets = nullptr) noexcept;
void skip_flow_lines(parser::Cursor& cursor, int count) noexcept;

}  // namespace diagram::mermaid
