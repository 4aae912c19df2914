#pragma once

// Taking a PlantUML class relation statement apart: bracket groups (the
// arrow's style, qualifiers), a direction word inside the arrow, the arrow
// itself, the two ends and what follows the target (colour, stereotype,
// ":" label). Nothing here touches a model.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/classdiag/class_model.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/plantuml/link_style.hpp"
#include "diagram/plantuml/token_stream.hpp"

namespace diagram::parser::plantuml {

struct RelationEnd {
    std::string name;          // quotes removed, escapes kept
    std::string member;        // after "::", escapes kept
    std::string multiplicity;  // the quoted text beside the end, escapes read
    std::string role;          // after "/", escapes read
    std::string qualifier;     // the free-standing bracket text of the end's side
    std::optional<std::uint8_t> crow_foot;
};

// The arrow of a relation statement, read as a class arrow.
struct RelationArrow {
    // The text the arrow was found in; start and end (exclusive) are in it.
    std::string_view text;
    std::size_t start = 0;
    std::size_t end = 0;
    classdiag::ClassRelationKind head = classdiag::ClassRelationKind::Link;
    classdiag::ClassRelationKind other_head = classdiag::ClassRelationKind::Link;
    // The class written first is the target.
    bool reversed = false;
    bool both_ends = false;
    bool lollipop = false;
    bool dotted = false;
    std::optional<std::uint8_t> left_crow_foot;
    std::optional<std::uint8_t> right_crow_foot;
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    // '-' and '.' characters of the arrow as written.
    std::int32_t dash_count = 0;
    bool found = false;

    std::string_view arrow() const noexcept { return text.substr(start, end - start); }
};

// A free-standing "[...]" of the statement: its text with escapes read and
// where it stood in the text without groups.
struct QualifierGroup {
    std::string text;
    std::size_t position = 0;
};

struct BracketGroups {
    std::vector<QualifierGroup> qualifiers;
    bool style_seen = false;
    bool style_not_fully_read = false;
};

struct DirectionWordInfo {
    EdgeDirectionHint direction = EdgeDirectionHint::None;
    std::size_t position = 0;  // where the word stood
};

// The first ":" outside quotes and brackets that is not part of "::".
std::optional<std::size_t> find_label_colon(std::string_view text) noexcept;

// The text without its bracket groups before the label: the first group
// glued to the arrow is read into `style`, later glued ones are dropped,
// free-standing ones become qualifiers. Returns `text` itself when no group
// was cut, else a view of `out`.
std::string_view strip_bracket_groups(std::string_view text, std::string& out, diagram::plantuml::LinkStyle& style,
                                      BracketGroups& groups);

// The bracketed style merged into fields `style` has not set; false when an
// item was not understood.
bool apply_arrow_style(std::string_view inner, diagram::plantuml::LinkStyle& style);

// The text with the first direction word inside an arrow taken out
// ("-up->" becomes "-->"); `text` itself when there is none.
std::string_view strip_direction_word(std::string_view text, std::string& out, DirectionWordInfo& info);

// The run of '-' and '.' through pos all '.' when it holds one.
void normalize_dash_run(std::string& text, std::size_t pos);

RelationArrow classify_arrow_in(std::string_view text);
// `out` holds the text when a direction word was taken out of it.
RelationArrow locate_arrow(std::string_view text, std::string& out);
// One character shorter when the arrow ends in "o", "x" or "0" that could
// be the target's name.
std::optional<RelationArrow> shorten_arrow(const RelationArrow& match);
// 1: the arrow starts with "()", 2: it ends with it, else 0.
int lollipop_side(const RelationArrow& match) noexcept;

enum class RelationSide : std::uint8_t { source = 0, target = 1 };

RelationEnd read_relation_end(Cursor& cursor, RelationSide side);

struct RelationTail {
    std::string label;
    bool unread = false;  // text after the target that is no label
    bool style_not_fully_read = false;
};

// The colour, the stereotypes and the ":" label after the target end.
RelationTail read_relation_tail(TokenStream& reader, diagram::plantuml::LinkStyle& style);

// Cursor reads on one line. Nothing is consumed when the piece is absent.
std::optional<std::string> read_quoted(Cursor& cursor);
std::string read_until(Cursor& cursor, std::string_view stop_chars);
std::string read_role(Cursor& cursor);
std::string read_member(Cursor& cursor);
std::string read_end_name(Cursor& cursor);
// A quoted text ahead that is a multiplicity: something follows it that is
// neither ":" nor "#". The cursor does not move.
bool is_multiplicity_ahead(Cursor& cursor);

// Past the end, or a space or tab.
bool is_blank_at(std::string_view text, std::size_t pos) noexcept;

struct ClassGrammarState;

// Reads one relation statement into the model of the reading. line is
// 0-based; a negative line records no diagnostics, claims or line entries.
// False with nothing changed when the text holds no arrow or an end has no
// name.
bool read_relation(std::string_view text, std::int32_t line, ClassGrammarState& state);

}  // namespace diagram::parser::plantuml
