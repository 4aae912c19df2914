#pragma once

// Reads PlantUML state diagram text into a state model: the frame between
// the "@start..." and "@end..." lines, comments, directive comments, state
// declarations, transitions, notes, composite bodies and the line
// statements (titles, decorations, kept settings, direction phrases).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "diagram/statediag/state_model.hpp"

namespace diagram::parser::plantuml::state_grammar {

// Never fails as a whole: problems are diagnostics of the reading, which a
// caller adopts only when none is an error. claims: per 1-based line the
// caller's statement index or -1; empty when there are none.
diagram::statediag::StateDiagramModel parse_state_diagram(std::string_view text,
                                                          std::span<const std::int32_t> claims = {});

// The statement words the highlighter shows for PlantUML state text, besides
// the lexer's keywords and the note position words.
std::span<const std::string_view> statement_keywords();

// Each line trimmed at both ends (only at the end with keep_leading_blanks),
// joined with line feeds.
std::string join_trimmed_lines(std::string_view text, bool keep_leading_blanks);
// Each piece between line feeds trimmed of blanks, CR and LF, joined with
// line feeds; a final line feed gives a final empty piece.
std::string trim_lines_joined(std::string_view text);

}  // namespace diagram::parser::plantuml::state_grammar
