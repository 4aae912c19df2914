#pragma once

// Mermaid front matter: the statement spans of a leading "---" block, the
// dotted key paths of its lines, and reading and adding values by path.

#include "diagram/parser/line_index.hpp"
#include "diagram/text/trivia.hpp"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace diagram::text {

// "@prologue" spans for both markers and "@config:<path>" spans for key
// lines; empty when the text has no complete front matter block.
std::vector<StatementSpan> collect_front_matter_spans(const parser::LineIndex& lines);

// One key path per line, empty where the line names none.
std::vector<std::string> front_matter_key_paths(std::span<const std::string_view> lines);

// The value under a key path, cut before " #" and trimmed; no value when no
// line names the path.
std::optional<std::string> front_matter_value(std::string_view text, std::string_view key_path);

// The text with the key path added and set to the value; unchanged when the
// path is empty or already present.
std::string add_front_matter_value(std::string_view text, std::string_view key_path, std::string_view value);

}  // namespace diagram::text

namespace diagram::parser {

// YAML scalar forms of front matter text.

// The view without leading and trailing spaces, tabs and CR (LF stays).
std::string_view trim_yaml_blank(std::string_view text) noexcept;

// For a text that begins with a quote: the index just after its closing
// quote; nothing when the quote is not closed.
std::optional<std::size_t> quoted_scalar_end(std::string_view text) noexcept;

// The content of a wholly quoted scalar with its escapes resolved; any other
// text unchanged.
std::string unquote_yaml_scalar(std::string_view text);

// The text as YAML writes it so that it reads back as the same string:
// plain where that is safe, else between apostrophes or double quotes (tab,
// line feed and CR then escaped).
std::string quote_yaml_scalar(std::string_view text);

// Front matter YAML as a small document tree: block mappings by indentation,
// scalars, comments, and value lines kept unparsed. Reading never fails.
struct FrontMatterNode {
    std::string key;  // empty for a line that holds no key
    std::string value;  // written form of the scalar, block indicator, or the whole keyless line
    std::vector<std::string> comments;  // written before the key
    std::vector<std::string> lines;     // unparsed value lines, common indentation removed
    std::vector<FrontMatterNode> children;
};

struct FrontMatterDocument {
    std::vector<std::string> leading_comments;
    std::vector<FrontMatterNode> entries;
    std::vector<std::string> trailing_comments;
    // 0-based lines of the keys whose quoted value never closes: the value
    // is kept as written, quote and all.
    std::vector<std::size_t> open_quote_lines;
    // 0-based line of the first key whose block nests too deep to read as
    // keys: its lines are kept as written.
    std::vector<std::size_t> too_deep_lines;

    // The node of a dotted key under the top-level "config", created as needed.
    FrontMatterNode& ensure_config_path(std::string_view dotted_key);
};

FrontMatterDocument parse_front_matter(std::string_view text);

FrontMatterNode* find_front_matter_node(std::vector<FrontMatterNode>& nodes, std::string_view key);
// Adds the node; a repeated key merges into the earlier node.
void merge_front_matter_node(std::vector<FrontMatterNode>& nodes, FrontMatterNode node);

// 0 "title", 1 "config", 2 every other key.
int front_matter_key_rank(std::string_view key) noexcept;
bool front_matter_key_less(bool top_level, const FrontMatterNode& a, const FrontMatterNode& b) noexcept;

// The normalized YAML text (no markers); sorts the document in place.
std::string write_front_matter(FrontMatterDocument& document);
std::string normalize_front_matter(std::string_view text);

// The front matter text (lines between the markers) with its top-level
// "title" key set to the title (line breaks as "<br>"); an empty title
// removes every top-level "title" key. The result is normalized.
std::string set_front_matter_title(std::string_view front_matter, std::string_view title);

// The front matter text with the value set at the dotted key under "config"
// (the nodes on the way made as needed). The result is normalized.
std::string set_front_matter_config_value(std::string_view front_matter, std::string_view dotted_key,
                                          std::string_view value);

// The front matter with the JSON object of an "init" (or "initialize")
// directive merged under "config"; nothing when the directive is not a
// usable init directive (the caller then keeps it as its own line).
std::optional<std::string> apply_init_directive(std::string_view front_matter, std::string_view directive);

}  // namespace diagram::parser
