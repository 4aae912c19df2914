#pragma once
// Label escapes shared by the Mermaid writers: class labels, classifier-safe
// member endings, ER entity labels, member markup of rich labels, quoting for
// the flowchart writer and compact number text. Only ASCII bytes are ever
// rewritten; UTF-8 passes through.

#include "diagram/text/label_text.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::mermaid {

// "\~" as "#126;", '<' as "#lt;", an '&' that starts a reference as "#amp;",
// a '#' that starts an entity code as "#35;".
std::string escape_class_label(std::string_view text);

// The same; when map is given it is refilled with one entry per input byte:
// the output length before that byte's output.
std::string escape_class_label_mapped(std::string_view text, std::vector<std::size_t>* map);

// A trailing '*' (or "\*") as "#42;", a trailing '$' as "#36;".
std::string escape_classifier_ending(std::string text);

// Backslash escapes of punctuation as numeric entity codes; any other
// backslash as "#92;".
std::string backslash_escapes_to_entity_codes(std::string_view text);

// Class-label text as HTML for a Markdown reading: '<' and '>' and generic
// tildes as "&lt;"/"&gt;", entity codes as references when decode_codes is
// set. offsets (input offsets, 0..size inclusive) are moved to the output;
// marker_bits gets one bit per output byte, set where a tilde was replaced.
std::string class_label_to_markdown_html(std::string_view text, bool decode_codes,
                                         std::vector<std::size_t>* offsets, std::vector<bool>* marker_bits);

// Entity codes as references, then the texts of all HTML tokens joined.
std::string label_comparison_text(std::string_view text);

// False for identical texts and for texts with equal comparison texts.
bool labels_differ(std::string_view a, std::string_view b);

// The inside of a Markdown string: a backtick as "#96;".
std::string escape_markdown_string_text(std::string_view text, LabelTextMode kind);

// "`...`" in double quotes.
std::string markdown_string_literal(std::string_view text);

// A Markdown string when markdown is set; otherwise the escaped label,
// double-quoted when it holds one of "[](){}|>\/;@".
std::string quote_label_if_needed(std::string_view text, bool markdown);

// At most four significant digits, as "%.4g" in the C locale.
std::string format_compact_number(float value);

}  // namespace diagram::mermaid

namespace diagram {

// From `from` on: a leading '+', '-', '#' or '~' gets a backslash, a '<' that
// opens markup becomes "&lt;", an '&' that starts a reference "&amp;".
void escape_member_markup(std::string& text, std::size_t from);

}  // namespace diagram
