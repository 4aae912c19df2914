#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "diagram/style/rich_text.hpp"

// Creole-style label markup: inline emphasis, tags, links, icons and code
// points, and the line constructs (separators, headings, lists, table rows).
// Markup that does not match its form stays literal text.
namespace diagram {

std::vector<RichSpan> parse_creole_inline(std::string_view text, int base_size);

RichText parse_creole(std::string_view text, int base_size);
// marker is '*' for bullets, '#' for numbered items.
std::optional<RichBlock> parse_creole_list_item(std::string_view line, char marker, RichBlockKind kind,
                                                int base_size);
std::optional<RichBlock> parse_creole_table_row(std::string_view line, int base_size);

}  // namespace diagram
