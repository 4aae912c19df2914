#pragma once

// The "title" statement, on its line or as a block to "end title", and the
// collectors that move a cursor past a block of lines.

#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/cursor.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/plantuml/blocks.hpp"
#include "diagram/plantuml/scanner.hpp"

namespace diagram::parser::plantuml {

// From the line after the cursor's line; on success the cursor stands after
// the closer, on line statement_line + consumed + 1.
BlockLines collect_block_from_next_line(diagram::parser::Cursor& cursor, int statement_line,
                                        std::string_view block_name);
// From the cursor's own offset.
BlockLines collect_block_from_cursor(diagram::parser::Cursor& cursor, std::string_view block_name);

// After the "title" token: the rest of the line, or the block when the line
// ends there. An unclosed block leaves the title and the cursor and adds a warning.
void read_title(StatementScanner& scanner, int statement_line, std::string& title,
                std::vector<diagram::parser::ParseError>& diagnostics);

}  // namespace diagram::parser::plantuml
