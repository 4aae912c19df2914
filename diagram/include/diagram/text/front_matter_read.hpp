#pragma once

// Finding the front matter block of Mermaid text, quick line-based look-ups
// in front matter text, and taking the directives a Mermaid reader meets.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagram/parser/parse_error.hpp"

namespace diagram::parser {

struct FrontMatter {
    std::string title;
    std::string body;  // normalized YAML between the markers
    std::int32_t line_count = 0;
    bool unterminated = false;
    // Lines of the block read only in part (a quote that never closes, a
    // nesting too deep), for the reader's diagnostics.
    std::vector<ParseError> diagnostics;

    std::int32_t line_offset() const noexcept { return unterminated ? 0 : line_count; }
    std::string_view title_text() const noexcept { return unterminated ? std::string_view{} : std::string_view(title); }
};

struct YamlKeyValue {
    bool found = false;
    std::string_view key;
    std::string_view value;
};

class LineIndex;

FrontMatter read_front_matter(std::string_view text);
// The same over the text's lines when they are found already.
FrontMatter read_front_matter(const LineIndex& lines);
YamlKeyValue split_yaml_key_value(std::string_view line) noexcept;
// A quoted value's text (doubled apostrophes undone, backslash escapes kept as
// written) or a plain value cut before " #"; no document tree is built.
std::string yaml_scalar_text(std::string_view value);
std::string front_matter_title(std::string_view front_matter);
std::optional<std::string> front_matter_config_value(std::string_view front_matter, std::string_view dotted_key);

// A directive kept beside the front matter for the text writers.
struct DirectiveRecord {
    std::string id;  // "d1", "d2", ...
    std::string text;
    bool skip_header_merge = false;
};

// An init directive is merged into the front matter ("@header"); any other
// directive is appended to the records ("@directive:" + its id).
std::string absorb_directive(std::string_view directive, std::string& front_matter,
                             std::vector<DirectiveRecord>& records);

}  // namespace diagram::parser
