#pragma once

// Label text as written inside Mermaid text: entity codes ("#quot;",
// "#35;", "#lt;", "#amp;", ...), "<br>" for line breaks, quoted labels and
// the escapes of single-line statements.

#include "diagram/text/label_text.hpp"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::mermaid {

// An ASCII letter, digit or '_', whatever the locale.
constexpr bool is_name_char(char c) noexcept {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The label as written inside Mermaid text. Mode 1 escapes plain text; every
// other mode reads the text as inline HTML first.
std::string escape_label_text(std::string_view text, LabelTextMode mode);

// One run of plain text escaped for Mermaid. When offsets is given it gets
// one entry per input byte: where that byte's output begins. With tag_aware
// a '<' that opens no markup is copied; otherwise every '<' is escaped.
std::string escape_text_run(std::string_view text, std::vector<std::size_t>* offsets, bool tag_aware);

// Length of the entity code ('#', name characters, ';') at pos; 0 when none.
std::size_t entity_code_length(std::string_view text, std::size_t pos) noexcept;

// "#35;" gives "&#35;", "#amp;" gives "&amp;".
std::string entity_code_to_reference(std::string_view code);

// Every entity code replaced by the characters it stands for.
std::string decode_entity_codes(std::string_view text);

// quote + escape_label_text + quote.
std::string quote_escaped_label(std::string_view text, LabelTextMode mode, char quote);

// The escaped label, with a backslash that ends it or stands before 'n'
// written as "#92;", so that it is safe inside a double-quoted string.
std::string escape_quoted_label_text(std::string_view text, LabelTextMode mode);

// quote + escape_quoted_label_text (mode 0) + quote.
std::string quote_escaped_label_guarded(std::string_view text, char quote);

// Chooses the bytes to write as numeric codes; sees the whole text.
using CodePredicate = std::function<bool(std::string_view text, std::size_t index)>;

// Selected bytes as "#<decimal>;"; entity codes already in the text are kept.
std::string escape_chars_as_codes(std::string_view text, const CodePredicate& predicate);

// Single-line statement text: newline as "<br>", line-break tags, every
// carriage return, '#', ';' and the first '%' of "%%" as codes.
std::string escape_line_text(std::string_view text);

// The inside of a double-quoted C4 macro argument.
std::string escape_argument_text(std::string_view text);

// A quoted node or subgraph label (without its quotes) read back.
std::string decode_quoted_label(std::string_view text);

// True when decode_quoted_label of escape_quoted_label_text (mode 0) gives
// the text back.
bool quoted_label_round_trips(std::string_view text);

}  // namespace diagram::mermaid
