#pragma once

// Text operations the Mermaid statement readers cut statement tails with:
// declaration lists, trimmed tails, label decoding and accessibility blocks.

#include "diagram/parser/cursor.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::parser {

// Views into the input text.
struct DeclarationPiece {
    std::string_view text;
    std::string_view key;
    std::string_view value;
};

struct StyleDeclaration {
    std::string property;
    std::string value;

    friend bool operator==(const StyleDeclaration&, const StyleDeclaration&) = default;
};

struct BraceBlock {
    std::string text;
    std::size_t end = 0;
    bool closed = false;
};

std::vector<DeclarationPiece> split_declarations(std::string_view text);
std::vector<StyleDeclaration> parse_style_declarations(std::string_view text);
// The first piece that parse_style_declarations drops for want of a name
// before ':' ("5" of "stroke-dasharray: 9,5,5"); empty when none is.
std::string_view first_unnamed_declaration(std::string_view text);
// Trimmed, trailing semicolons dropped.
std::string trim_statement_tail(std::string_view text);
std::string decode_trimmed_label(std::string_view text);
// Offset after "accDescr {" and the blanks that follow; 0 when the text is not such a start.
std::size_t acc_descr_block_start(std::string_view text) noexcept;
void append_block_line(std::string& accumulated, std::string_view line);
std::string join_block_lines(std::string_view text);
BraceBlock read_brace_block(std::string_view text, std::size_t start);
std::string take_brace_block(Cursor& cursor);

}  // namespace diagram::parser
