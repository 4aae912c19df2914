#pragma once

// Mermaid Markdown labels as rich text.

#include "diagram/style/rich_text.hpp"
#include "diagram/style/rich_text_cache.hpp"

#include <string_view>

namespace diagram::mermaid {

// The same blocks and spans as the creole reader gives; adjacent text of one
// style is merged. Accepts any text.
RichText markdown_to_rich_text(std::string_view markdown, int base_size);

// A Mermaid class, ER or state label as the rich text it shows.
RichText label_format_to_rich_text(std::string_view text, LabelTextFormat format, int base_size);

}  // namespace diagram::mermaid
