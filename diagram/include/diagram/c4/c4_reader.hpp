#pragma once

// Reading Mermaid C4 text (C4Context ... C4Deployment) into a C4 model, with
// the diagnostics, statement records and line maps the writers and the
// document adoption use.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "diagram/c4/c4_model.hpp"
#include "diagram/diagram_type.hpp"
#include "diagram/parser/parse_error.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/trivia.hpp"

namespace diagram::c4 {

struct MacroArgument;

struct MermaidC4ParseResult {
    C4DiagramModel model;
    std::vector<parser::ParseError> errors;
    // Sorted by first line; `parent_key` holds the escaped alias of the
    // enclosing boundary, `read_key` the key as read.
    std::vector<text::StatementSpan> statements;
    // "%%" lines and trailing comments of boundary statements
    // (`statement_bound` set).
    std::vector<text::TriviaLine> comments;
    // 1-based line to the alias of the element or boundary the line belongs to.
    std::map<int, std::string> line_owners;
    // 1-based line to from + "->" + to of the relationship declared there.
    std::map<int, std::string> relationship_lines;
    // Directives other than init, in the order read; also in the model's
    // header entries.
    std::vector<parser::DirectiveRecord> directives;

    // Appends only past the last record's last line.
    void record_statement_span(int first_line, int last_line, std::string key, std::string text, bool closes_block);
    void record_statement(int line, std::string key, std::string text = {}, bool closes_block = false);

    // No diagnostic is an error: the model may be adopted.
    bool ok() const noexcept { return !parser::has_error_diagnostic(errors); }
};

struct OpenBoundary {
    std::string alias;
    int line = 0;
};

using C4AliasSet = std::unordered_set<std::string>;

// The state of one reading's statement loop.
class MermaidC4StatementReader {
public:
    MermaidC4StatementReader(std::string_view keyword, MermaidC4ParseResult& result)
        : keyword(keyword), result(result) {}

    // Reads one line; false only when the diagram keyword is missing, which
    // stops the reading.
    bool read_statement(std::string_view raw, std::string_view trimmed, int line);

    std::string_view keyword;
    MermaidC4ParseResult& result;
    std::vector<OpenBoundary> open_boundaries;
    C4AliasSet aliases;
    bool pending_brace = false;
    bool keyword_seen = false;

private:
    bool check_keyword(std::string_view trimmed, int line);
    void read_comment_line(std::string_view trimmed, int line);
    void read_closing_brace(std::string_view raw, int line);
    bool read_header_statement(std::string_view trimmed, int line);
    void read_macro_statement(std::string_view raw, std::string_view trimmed, int line);
    void read_update_layout_config(std::string_view trimmed, int line);
    void read_update_element_style(std::string_view trimmed, int line);
    bool read_relationship_statement(std::string_view trimmed, int line);
    void claim_for_open_boundary(int line);
    std::string innermost_alias() const;
};

// Reads a diagram of kind C4Context ... C4Deployment (any other kind reads
// as C4Context). `first_line` is the 0-based index of the first line to
// read; a front matter block is skipped. Never fails: every problem is a
// diagnostic.
MermaidC4ParseResult read_mermaid_c4(DiagramType kind, std::string_view text, int first_line,
                                     std::string_view fallback_title);

// The line loop over the whole text.
void read_mermaid_c4_lines(std::string_view text, std::string_view keyword, MermaidC4ParseResult& result,
                           int first_line);


// Statement readers of the loop; each returns true when the text is its
// macro, whatever its arguments.
bool read_element_statement(std::string_view trimmed, int line, std::string_view parent, C4AliasSet& aliases,
                            MermaidC4ParseResult& result);
bool read_boundary_statement(std::string_view trimmed, int line, std::vector<OpenBoundary>& open_boundaries,
                             bool& pending_brace, C4AliasSet& aliases, MermaidC4ParseResult& result);
bool read_update_rel_style(std::string_view trimmed, int line, MermaidC4ParseResult& result);

// The named arguments of UpdateElementStyle and the style fields they set;
// `unquoted` tells writers to write the value without quotes.
struct ElementStyleArgument {
    std::string_view name;
    std::string C4ElementStyle::*field;
    bool unquoted;
};
std::span<const ElementStyleArgument> element_style_arguments() noexcept;
// Every named argument of the table present with a non-empty value
// replaces its field.
void apply_element_style_arguments(std::span<const MacroArgument> arguments, C4ElementStyle& style);

// block 2 ("{}") opens nothing; 0 leaves a brace expected on the next line.
void push_open_boundary(std::string alias, int line, std::uint8_t block, std::vector<OpenBoundary>& open_boundaries,
                        bool& pending_brace);
// Keeps an existing entry.
void claim_line(std::map<int, std::string>& lines, int line, std::string_view alias);

}  // namespace diagram::c4
