#pragma once

// Statements and vocabulary shared by the Mermaid writers: the header
// (front matter, directives, keyword line), accessibility lines, direction
// codes and click links; and the nesting order of named things.

#include "diagram/graph_codes.hpp"
#include "diagram/text/front_matter_read.hpp"
#include "diagram/text/statement.hpp"
#include "diagram/text/write_result.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace diagram::text {

// "TD", "TB", "BT", "LR", "RL" exactly (no case folding).
std::optional<Direction> parse_direction_code(std::string_view token) noexcept;
// "v", "^", ">", "<".
std::optional<Direction> parse_direction_arrow(std::string_view token) noexcept;
// "LR", "BT", "RL"; "TD" for top to bottom and any other value.
std::string_view direction_code(Direction direction) noexcept;

// Appends ` href "url"`, then ` "tooltip"` and ` target` when not empty.
// Quotes and line breaks cannot stand inside the quoted parts and are left
// out, as are line breaks in the target.
void append_click_href(std::string& out, std::string_view url, std::string_view tooltip, std::string_view target);

inline constexpr std::string_view kClickTargetLossMessage = "a line break inside a click target is left out";

// As above; every part that had to be changed is reported in `notes` with
// `subject` (the click statement's key).
void append_click_href(std::string& out, std::string_view url, std::string_view tooltip, std::string_view target,
                       std::string_view subject, std::vector<WriteNote>& notes);

struct MermaidDirective {
    std::string name;  // name part of the directive's key ("d1", ...)
    std::string text;  // written as "%%" + text
    bool suppressed = false;
};

inline constexpr std::string_view kUnclosedDirectiveLossMessage =
    "a `%%{` directive without its closing `}%%` is dropped";

// The directives of a reading for the header. Written above the keyword
// line, a directive that never closes would take that line and the whole
// diagram into itself: it is suppressed and noted under its key.
std::vector<MermaidDirective> mermaid_directives(std::span<const parser::DirectiveRecord> records,
                                                 std::vector<WriteNote>& notes);
// One directive of a model that keeps its own directive records.
MermaidDirective mermaid_directive(std::string name, std::string text, std::vector<WriteNote>& notes);

// Header data of a Mermaid diagram model; owns nothing.
struct MermaidHeader {
    std::string_view front_matter;  // lines between the markers
    std::string_view title;
    std::span<const MermaidDirective> directives;
    std::string_view keyword;  // "classDiagram", "flowchart LR", ...
};

// Whether the front matter written for `title` gives a reader that very
// title back. Its quick title lookup reads no escapes, so a title with both
// kinds of quote, a backslash or a control byte does not come back, and a
// keyless "title:x" line left in the front matter gives a title of its own.
bool front_matter_gives_title(std::string_view front_matter, std::string_view title);

inline constexpr std::string_view kTitleLossMessage = "the title reads back otherwise from the front matter";

// The "@prologue" front matter block, the directives that were not folded
// into it, and the "@header" keyword line, for document part 0.
std::vector<Statement> mermaid_header_statements(const MermaidHeader& header);

// The "@acc" statement with "accTitle: " and "accDescr" lines; nothing when
// both are empty.
std::optional<Statement> accessibility_statements(std::string_view title, std::string_view description);
// Readers trim the text of a line: a blank at either end of escaped text
// goes out as an entity code ("#9;") so that it reads back.
std::string keep_edge_blanks(std::string escaped);

using ParentMap = std::unordered_map<std::string_view, std::string_view>;

// The names with every enclosing name (that is itself an input name) before
// the names inside it, keeping the input order as far as possible. With
// leaves_in_place a leaf whose parent is not yet emitted keeps its place.
// Each distinct name occurs once; cycles of parents end.
std::vector<std::string_view> order_by_nesting(std::span<const std::string_view> names, const ParentMap& parent_of,
                                               bool leaves_in_place);

}  // namespace diagram::text
