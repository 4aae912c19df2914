#pragma once

// The common end of a state statement and the raw texts a state reader takes
// from the line: the rest of a line, a label, a braced description body.

#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/statediag/state_builder.hpp"
#include "diagram/statediag/state_lexer.hpp"

namespace diagram::parser::statediag {

// 1-based column of the first character that is neither space nor tab; 1
// for a blank line.
std::int32_t first_text_column(std::string_view line_text) noexcept;

// Reads to the line end (consumed) or the end of the text: comments are
// kept, the first other token is reported as not fully read.
void finish_statement(StateCursor& cursor, diagram::statediag::StateModelBuilder& builder);
// The same, taking a pushed-back token first.
void finish_statement(TokenStream& tokens, diagram::statediag::StateModelBuilder& builder);

// Blanks skipped, then the text up to the line end or a "%%", trimmed; a
// "%%" comment is passed over to the line end and not kept. This is the raw
// rest of a statement.
std::string read_text_to_line_end(StateCursor& cursor);
// Mermaid: the text up to the line end or a ";" that closes no entity code
// ("#" + letters, digits or "_" + ";"), trimmed; "%%" belongs to the text;
// the cursor stops before the line end or the ";". PlantUML: as
// read_text_to_line_end.
std::string read_label_text(StateCursor& cursor);
// The body of "accDescr {" up to its "}" (or the end): lines trimmed, blank
// ones dropped, joined by line feeds; the cursor moves past the "}".
std::string read_acc_descr_block(StateCursor& cursor);

// Every "<br", blanks, an optional "/", blanks and ">" becomes "<br>".
std::string normalize_line_breaks(std::string_view text);
// The same after trimming blanks, tabs, CR and LF at both ends.
std::string trim_and_normalize_line_breaks(std::string_view text);

// Keyword or Identifier.
bool is_word_token(const Token& token) noexcept;
// A quoted string, or an Identifier other than "top" and "bottom".
bool is_note_target_token(const Token& token) noexcept;
// Whether a keyword names a state here: an arrow or ":::" follows, or a
// ":" unless the keyword is "acctitle" or "accdescr".
bool continues_state_statement(const Token& keyword, TokenKind next) noexcept;

// A floating note's alias, "--" and a state: the note is put on that state
// (which is not created here) and the line counts as read. False, with the
// token after the alias pushed back, when the statement is no note link.
bool parse_note_link(TokenStream& tokens, diagram::statediag::StateModelBuilder& builder, const Token& first);

}  // namespace diagram::parser::statediag
