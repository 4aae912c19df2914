#pragma once

// Reading Mermaid "classDiagram" text into a class model with its
// diagnostics, statement records, kept comments and line maps.

#include "diagram/classdiag/class_member.hpp"
#include "diagram/classdiag/class_reading.hpp"

#include <cstdint>
#include <span>
#include <string_view>

namespace diagram::classdiag {

// skip_lines: line ends to pass before reading (lines still count from the
// start). line_claims: per 1-based line, -1 unless the line came from
// content included from elsewhere.
ClassDiagramReading read_mermaid_class_diagram(std::string_view text, std::int32_t skip_lines = 0,
                                               std::string_view default_title = {},
                                               std::span<const std::int32_t> line_claims = {});

// A member line of a class body as the reader keeps it: sanitised as
// mermaid.js draws it, read with the Mermaid rules, its texts normalised.
structure::ClassMember parse_member_line(std::string_view text);

}  // namespace diagram::classdiag
