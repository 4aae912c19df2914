#pragma once

// Statement handlers both state readers call after the statement's keyword:
// notes on states and floating notes, click links and class definitions.
// Each reads from the cursor, changes the model through the builder and
// reports what it could not read as diagnostics.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "diagram/statediag/state_builder.hpp"
#include "diagram/statediag/state_lexer.hpp"

namespace diagram::parser::statediag {

using NoteTextConverter = std::function<std::string(std::string_view)>;

// The calling reader's conversions of a note text given on the note's line
// and of a note body closed by "end note".
struct NoteTextConverters {
    NoteTextConverter single_line;
    NoteTextConverter block;
};

struct NoteBody {
    std::string text;
    std::string color;
};

// What a positioned note without "of" hangs on.
struct PendingNoteTarget {
    std::string state_id;
    std::optional<std::size_t> anchor;
};

struct NoteResult {
    std::size_t index = 0;  // meaningful only when ok
    bool ok = false;
};

// A quoted string, or a word that is not a keyword, "top" or "bottom".
bool is_note_text_token(const Token& token) noexcept;

// ":" and a text, or a line end and a body up to "end note"; `first` is the
// token after the note's head. `line_start` is where the line text starts
// (Mermaid); none: the cursor.
std::optional<NoteBody> read_note_body(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder,
                                       const NoteTextConverters& converters, const Token& first,
                                       std::optional<std::size_t> line_start);
// "note left of A ...", "note right of A ...", also "top" and "bottom".
NoteResult parse_positioned_note(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder,
                                 const Token& position, const NoteTextConverters& converters,
                                 const PendingNoteTarget& pending);
// "note as N1 ..."; called just after "as".
NoteResult parse_alias_note(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder,
                            const NoteTextConverters& converters);
// "note "text" as N1"; `text` is the token after "note".
NoteResult parse_quoted_note(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder, const Token& text,
                             const NoteTextConverter& single_line);
// One "unrecognised statement" warning per line of the unread note, its
// body through "end note" included; the body is passed over.
void report_unread_note(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder, const Token& token);

// Mermaid: the note text after ":" up to the line end, ":" or ";" (entity
// codes stepped over), starting two characters after `start` when given.
std::string note_line_text(StateCursor& cursor, std::optional<std::size_t> start);
// Lines up to one reading "end note" (consumed, not kept), joined by "\n".
std::string note_block_text(StateCursor& cursor);

struct ClickStatement {
    std::string state_id;
    std::string url;
    std::string tooltip;
};
// The part after "click": a state, an optional "href", a link, an optional
// tooltip. None when the statement cannot be read.
std::optional<ClickStatement> read_click_statement(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder);
// The part after "classDef": a name and declarations laid over the class's
// earlier ones.
void parse_class_def_statement(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder,
                               std::int32_t line);

}  // namespace diagram::parser::statediag
