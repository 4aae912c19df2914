#pragma once

// Lexical rules of Mermaid state text that the reader and the writer share:
// the shapes of a `state` statement's head, the arguments of `class` and
// `style`, comment starts, the direction phrase and the display text of an
// id. Keywords compare ignoring ASCII case; white space is a line feed or
// any character util::unicode_space_length counts.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "diagram/graph_codes.hpp"

namespace diagram::statediag {

enum class StateHeadKind : std::uint8_t {
    Marker = 0,         // a name and a fork, join or choice marker
    Direction = 1,      // a direction phrase inside a composite body
    Described = 2,      // a quoted description, "as" and a name
    CompositeOpen = 3,  // words and "{"
    Words = 4,          // words and no brace
    Nothing = 5,
};

struct StateHead {
    StateHeadKind kind = StateHeadKind::Nothing;
    std::string name;
    std::string_view marker_kind;  // "fork", "join" or "choice"
    std::string description;
    std::optional<std::string> label;
    Direction direction = Direction::top_bottom;
    bool direction_exact = false;
    // Offset where the head ends: the "{" of a block, past a marker, or the
    // length of the text.
    std::size_t end = 0;
    // CompositeOpen: more than one word before "{"; Described: a second ":"
    // follows the label.
    bool has_extra = false;
};

// The text after the keyword `state`, up to the line end.
StateHead lex_state_head(std::string_view text, bool in_body);

struct ClassArguments {
    std::vector<std::string> ids;
    std::vector<std::string> words;
};
struct StyleArguments {
    std::vector<std::string> ids;
    std::string_view rest;  // the declarations, trimmed
};

// The text after `class`: ids of letters, digits and "_" separated by ",",
// then blank-separated words. None when no id starts the text.
std::optional<ClassArguments> split_class_arguments(std::string_view text);
// The text after `style`: a run of id characters and ",", a blank, then the
// declarations.
std::optional<StyleArguments> split_style_arguments(std::string_view text);

struct CommentStart {
    std::size_t body_offset = 0;  // where the comment text starts: 0, 1 or 2
    std::size_t length = 0;       // bytes to the end of the line
};
std::optional<CommentStart> comment_start_at(std::string_view text, std::size_t position, bool in_body);

std::string_view trim_space(std::string_view text) noexcept;

struct DirectionPhrase {
    Direction direction = Direction::top_bottom;
    bool exact = false;  // the phrase is the whole trimmed text
};
// "direction", white space, then "tb", "bt", "rl" or "lr" anywhere in the
// text; the names are tried in that order.
std::optional<DirectionPhrase> find_direction_phrase(std::string_view text);

bool is_identifier(std::string_view text) noexcept;
// "state", "note", "class", "classdef", "style"; unless statements_only
// also "scale" and "statediagram".
bool is_state_keyword(std::string_view text, bool statements_only) noexcept;
// "click", "href" or "default" as a whole word at the start.
bool starts_with_link_keyword(std::string_view text) noexcept;

// Whether the writer can put a name in that place as it stands: a state id
// (transition ends, state lines, clicks), a note target, the name before
// "{" and the name before a fork, join or choice marker.
bool is_bare_state_id(std::string_view text) noexcept;
bool is_bare_note_target(std::string_view text) noexcept;
bool is_bare_declared_name(std::string_view text) noexcept;
bool is_bare_pseudo_state_name(std::string_view text) noexcept;

// The display text an id stands for: entity-decoded when `decoded` (a state
// with a description, or a composite), else unescaped as a description.
std::string decode_state_text(std::string_view text, bool decoded);

}  // namespace diagram::statediag
