#pragma once

// Statements every PlantUML writer shares: the "@startuml" and "@enduml"
// lines, the title, header, caption, footer and legend, notes with a head,
// and how names and participant spots are written.

#include "diagram/diagram_type.hpp"
#include "diagram/graph_codes.hpp"
#include "diagram/parser/cursor.hpp"
#include "diagram/text/keyword_tables.hpp"
#include "diagram/text/document_parts.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/write_result.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diagram {
struct DiagramNode;
}

namespace diagram::plantuml {

// "@startuml" under "@prologue", with the kind's directive comment as its
// continuation line when the kind has one.
text::Statement startuml_statement(DiagramType type);
// "top to bottom direction", "left to right direction", ...; empty for a
// value out of range.
std::string_view direction_phrase(Direction direction) noexcept;
// The direction whose phrase starts with the word, ignoring ASCII case.
std::optional<Direction> direction_of_first_word(std::string_view word) noexcept;
// The three words after the first of the direction's phrase; empty out of range.
std::span<const std::string_view> direction_rest_words(Direction direction) noexcept;
// The direction of a whole phrase, ignoring ASCII case but not spacing.
std::optional<Direction> parse_direction_phrase(std::string_view text) noexcept;
// "top", "to", "bottom", "direction", "left", "right".
std::span<const std::string_view> direction_words() noexcept;
// The direction the writers leave unwritten.
constexpr Direction activity_default_direction() noexcept { return Direction::top_bottom; }
constexpr Direction component_default_direction() noexcept { return Direction::top_bottom; }
constexpr Direction class_default_direction() noexcept { return Direction::top_bottom; }
constexpr Direction state_default_direction() noexcept { return Direction::top_bottom; }

// "@enduml" under "@epilogue".
text::Statement append_enduml();

// The word, then the name: after a blank, or directly when the name begins
// with "(": «@startuml orders», «@startuml(id=orders)».
std::string start_line_with_name(std::string_view word, std::string_view name);
// Puts the diagram's name behind the first word of every "@prologue"
// statement of the header part, replacing a name that stood there. Line
// breaks are left out of the name (they would end the line); an empty name
// changes nothing.
void apply_diagram_name(text::DocumentParts& parts, std::string_view name);

// True when the text is written as a block: its one-line escaping does not
// read back, or it holds a line feed and its block escaping reads back.
// With `prefer_block` a text goes into a block whenever the block escaping
// reads back.
bool prefers_block_form(std::string_view text, bool prefer_block);
// The text in its one-line escaping inside double quotes; double quotes and
// line breaks left by the escaping are dropped.
std::string quoted_label(std::string_view text);
// The block-escaped text cut at line feeds; a trailing line feed adds no line.
std::vector<std::string> block_lines(std::string_view text);

// The one-line escaping of a text for a statement that has no block form
// (a caption, a condition, a lane label): a line break that the escaping
// keeps (a line feed inside a "<latex>" or "<math>" span, a carriage return
// anywhere) is written as a space, so the statement stays on its line.
struct OneLineText {
    std::string text;
    bool breaks_replaced = false;
};
OneLineText one_line_text(std::string_view text);
// As above; when a break was replaced, a note under `key` goes to `notes`.
std::string one_line_text(std::string_view text, std::string_view key, std::vector<text::WriteNote>& notes);
// The note text of a replaced line break.
inline constexpr std::string_view kLineBreakAsSpaceMessage =
    "a line break the one-line form cannot hold (as inside a <latex> or <math> span) was written as a space";

// "title TEXT", or the block "title" ... "end title"; keyed "@title".
// Where a one-line form keeps a line break, it is written as a space and
// noted in `notes` when given (so for the decorations and notes below).
text::Statement title_statement(std::string_view text, std::vector<text::WriteNote>* notes = nullptr);

// opener + " " + the one-line text, or, when `closer` is not empty and the
// text needs it, the block opener / lines / closer; nothing for an empty text.
void decoration_statement(std::vector<text::Statement>& out, std::string key, std::string_view opener,
                          std::string_view closer, std::string_view text,
                          std::vector<text::WriteNote>* notes = nullptr);
// Header, caption, footer and legend, each only when its text is not empty.
std::vector<text::Statement> decoration_statements(std::string_view header, std::string_view footer,
                                                   std::string_view caption, std::string_view legend,
                                                   LegendPosition legend_placement,
                                                   std::vector<text::WriteNote>* notes = nullptr);
std::vector<text::Statement> decoration_statements(const DiagramDecorations& decorations,
                                                   std::vector<text::WriteNote>* notes = nullptr);

// "top", "left", "top right" ...; empty for bottom center.
std::string legend_position_text(LegendPosition position);

// head + " : " + the escaped text, or the block head / lines / "end note".
// Titles, decorations and notes stay on one line when a line of the block
// would close it early or be read as a statement ("!include", "@enduml").
text::Statement note_statement(std::string key, std::string head, std::string_view text, bool force,
                               std::vector<text::WriteNote>* notes = nullptr);

// "note \"TEXT\" as ALIAS" [+ " " + suffix], or the block "note as ALIAS"
// [+ suffix] / lines / "end note" when the text holds a double quote or
// needs the block form.
text::Statement floating_note_statement(std::string key, std::string_view text, std::string_view alias,
                                        std::string_view suffix);
// "note " [+ side + " "] + "on link" [+ " " + link_text], then the text as
// note_statement writes it.
text::Statement link_note_statement(std::string key, NoteSide position, std::string_view link_text,
                                    std::string_view text, std::vector<text::WriteNote>* notes = nullptr);

// " #RRGGBB" of the node's fill colour (alpha not written), for a note
// head; empty when the colour is not set (alpha 0).
std::string note_color_suffix(const DiagramNode& node);

// Name bytes: ASCII letters, "_" and every byte from 0x80 start a name;
// digits may follow.
constexpr bool is_name_start_char(char c) noexcept { return parser::is_ident_start(c); }
constexpr bool is_name_char(char c) noexcept { return parser::is_word_char(c); }
// Not empty and free of blanks, line breaks, double quotes, "(", ")", "/",
// "[", "\\" and "]".
bool is_bare_token(std::string_view text) noexcept;
// A name start followed by name characters.
bool is_plain_name(std::string_view name) noexcept;
// In double quotes, with double quotes and line breaks dropped from the inside.
std::string quoted(std::string_view text);
// A plain name as it stands; anything else quoted.
std::string name_or_quoted(std::string_view name);

}  // namespace diagram::plantuml
