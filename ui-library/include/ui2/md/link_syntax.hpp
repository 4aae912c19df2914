#pragma once

// The record the block and inline passes of the Markdown parser share, and
// the routines that read link syntax: reference labels, definition lines,
// bracketed link text, destinations with titles, backslash escapes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui2/md/line_scanner.hpp"

namespace ui2::md {

// Normalised label -> destination with its escapes removed. The first
// definition of a label wins; titles are not kept.
using ReferenceMap = std::unordered_map<std::string, std::string>;

struct TaskMarker {
    uint64_t offset = 0;  // in the whole text, of the byte between the task box brackets
    bool checked = false;
    bool operator==(const TaskMarker&) const = default;
};

// Every pointer may be null. The maps and vectors belong to the caller.
struct ParseContext {
    const ReferenceMap* definitions = nullptr;
    std::vector<std::string>* referenced_labels = nullptr;  // labels looked up, in order of first use
    std::vector<TaskMarker>* task_markers = nullptr;        // one per task item, in source order
    uint64_t source_size = 0;                               // marker offsets only when non-zero
    const char* source_begin = nullptr;                     // origin of marker offsets
    ReferenceMap* definition_sink = nullptr;                // set only while collecting definitions
};

// Normalised reference label, or "" when the text cannot be a label.
std::string normalize_label(std::string_view label);

struct DefinitionLine {
    ByteRange label;        // raw label text between the brackets
    ByteRange destination;
    bool valid = false;
};
// Tests whether the whole line is a link reference definition.
DefinitionLine parse_definition_line(std::string_view line);

struct LinkText {
    ByteRange text;       // between the brackets
    std::size_t end = 0;  // just after the closing bracket
};
// The bracketed link text that opens with the "[" at pos: brackets nest,
// escaped bytes and code spans do not count.
std::optional<LinkText> scan_link_text(std::string_view text, std::size_t pos);

struct LinkDestination {
    ByteRange destination;
    std::size_t end = 0;  // just after the destination, title and closer
};
// Reads blanks, a destination and an optional title from pos. With closer
// ')' the inline form (ends at that ')'); without one the definition form
// (the text must end after the title).
std::optional<LinkDestination> parse_link_destination(std::string_view text, std::size_t pos,
                                                      std::optional<char> closer);

// The tail of a link or image whose text opens with the "[" at pos: the
// inline form with its destination, or a reference form whose label has a
// definition. Every label looked up is added to the context's
// referenced_labels once, found or not.
struct LinkMatch {
    bool found = false;
    ByteRange text;                          // the link text
    std::size_t end = 0;                     // just after the whole link
    ByteRange destination;                   // inline form, escapes still in
    std::optional<std::string> defined_url;  // reference forms
};
LinkMatch parse_link(std::string_view text, std::size_t pos, const ParseContext* refs);

// Drops each backslash that stands before ASCII punctuation.
std::string unescape_backslashes(std::string_view text);

}  // namespace ui2::md
