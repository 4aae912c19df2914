#pragma once

// Reading C4-PlantUML text (a PlantUML document drawn with the C4 library's
// macros) into a C4 model, with the statement records, comments, kept
// directive lines and line maps that the writers and the adoption use.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/parser/included_content.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/trivia.hpp"

namespace diagram::parser::plantuml {

struct C4PlantUmlParseResult {
    c4::C4DiagramModel model;
    std::vector<ParseError> errors;
    // One record per statement read, in line order; `parent_key` holds the
    // escaped alias of the innermost open boundary.
    std::vector<text::StatementSpan> statements;
    // Comment lines and trailing comments (`statement_bound`).
    std::vector<text::TriviaLine> comments;
    // 1-based line to the alias of the element or boundary declared there.
    std::map<int, std::string> line_owners;
    // 1-based line to from + "->" + to of the relationship declared there.
    std::map<int, std::string> relationship_lines;
    // Directive lines kept as written, in order; also the model's header
    // entries (kind: the PlantUML dialect).
    std::vector<std::string> kept_directives;

    bool ok() const noexcept { return !has_error_diagnostic(errors); }
};

// Never fails: every line it cannot read is a diagnostic. `claims` holds,
// per 1-based line, -1 for a line no statement of the last reading claimed.
C4PlantUmlParseResult parse_c4_plantuml(std::string_view text, std::span<const std::int32_t> claims = {});

// No diagnostic is an error.
bool c4_reading_ok(const C4PlantUmlParseResult& reading) noexcept;

// The words the C4 grammar reads as its own statements (macro names of the
// element, boundary and relationship tables aside), built once.
std::span<const std::string_view> c4_plantuml_keywords();

// "increment" or "increment(n)", "setIndex(n)"; none for anything else.
std::optional<c4::C4IndexStep> read_index_procedure(std::string_view line);

// A direction whose meaning a later LAYOUT_LANDSCAPE() could turn; checked
// once the whole text is read.
struct C4LandscapeCheck {
    std::int32_t line = 0;
    bool lay_relation = false;  // else a relationship macro with a direction
    bool value = false;
};

// The state of one reading, shared by the statement readers.
struct C4ParseContext {
    C4PlantUmlParseResult& result;
    LineClaims claims;
    std::string_view text;  // the whole document

    // The body: from the line after "@startuml" to "@enduml" or the end.
    std::string_view body;
    std::size_t offset = 0;          // next unread byte of the body
    std::int32_t first_body_line = 0;
    std::int32_t next_line = 0;      // number of the next line to read

    std::int32_t line = 0;  // the current statement's first line
    std::string_view raw;   // its line, without the LF

    struct OpenBoundary {
        std::string alias;
        std::int32_t line = 0;
    };
    std::vector<OpenBoundary> open_boundaries;
    // Element and boundary positions by alias; the lists only grow at the
    // end, except when a boundary replaces elements (then rebuilt).
    std::unordered_map<std::string, std::size_t> element_at;
    std::unordered_map<std::string, std::size_t> boundary_at;
    std::unordered_map<std::string, std::size_t> note_at;

    struct LineRef {
        std::int32_t line = 0;
        std::string_view raw;
    };
    std::vector<std::string> property_header;
    std::vector<std::string> pending_header;
    std::vector<std::vector<std::string>> pending_rows;
    std::vector<LineRef> property_lines;
    LineRef header_line;  // a header statement no AddProperty used yet; line 0 when none
    std::int32_t bind_line = 0;

    std::vector<c4::C4IndexStep> pending_steps;
    std::vector<LineRef> step_lines;

    bool landscape = false;
    bool no_lay_rotate_seen = false;
    std::vector<C4LandscapeCheck> landscape_checks;

    CoveredLines covered;

    C4ParseContext(C4PlantUmlParseResult& result, std::string_view text, LineClaims claims);

    c4::C4PlantUmlExtras& extras();
    std::string enclosing() const;  // the innermost open boundary, unescaped
    // Records the current statement, from its line to the last line read.
    void add_placement(std::string key, bool closing = false);
    // The next body line, without its LF; false at the body's end.
    bool read_next_line(std::string_view& line);
    void warn_unrecognised(std::int32_t line, std::string_view statement);
    void warn_partially_read(std::int32_t column);
};

// Statement readers: true when the line was taken. `line` is the current
// statement trimmed.
bool read_c4_note(std::string_view line, C4ParseContext& context);
bool read_c4_comment(std::string_view line, C4ParseContext& context);
bool read_c4_kept_directive(std::string_view line, C4ParseContext& context);
bool read_c4_closing_brace(std::string_view line, C4ParseContext& context);
bool read_c4_title(std::string_view line, C4ParseContext& context);
bool read_c4_boundary(std::string_view line, C4ParseContext& context);
bool read_c4_element(std::string_view line, C4ParseContext& context);
bool read_c4_relationship(std::string_view line, C4ParseContext& context);
bool read_c4_index_procedure(std::string_view line, C4ParseContext& context);
bool read_c4_style_update(std::string_view line, C4ParseContext& context);
bool read_c4_layout_relation(std::string_view line, C4ParseContext& context);
bool read_c4_tag(std::string_view line, C4ParseContext& context);
bool read_c4_property(std::string_view line, C4ParseContext& context);
bool read_c4_show_hide(std::string_view line, C4ParseContext& context);
bool read_c4_legend_layout(std::string_view line, C4ParseContext& context);
bool read_c4_direction(std::string_view line, C4ParseContext& context);
bool read_c4_arrow_relationship(std::string_view line, C4ParseContext& context);

// Finishing passes.
void check_c4_include_placement(C4ParseContext& context);
void report_unused_c4_properties(C4ParseContext& context);
void report_c4_landscape_checks(C4ParseContext& context);

}  // namespace diagram::parser::plantuml
