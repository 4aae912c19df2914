#pragma once

// The arrows of Mermaid flowchart links: line style and the heads at both
// ends of each of the 43 canonical spellings.

#include "model/drawing_names.hpp"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace diagram::mermaid {

struct LinkArrow {
    model::LineStyle line_style = model::LineStyle::Solid;
    model::Arrowhead start_head = model::Arrowhead::None;
    model::Arrowhead end_head = model::Arrowhead::Filled;

    friend bool operator==(const LinkArrow&, const LinkArrow&) = default;
};

struct LinkArrowRow {
    std::string_view token;
    LinkArrow arrow;
};

extern const std::array<LinkArrowRow, 43> link_arrow_table;

// Exact match of the canonical spelling; nothing for any other text.
std::optional<LinkArrow> link_arrow_from_token(std::string_view token) noexcept;

// The heads reduced to the four a flowchart link can draw.
std::pair<model::Arrowhead, model::Arrowhead> normalize_link_heads(model::Arrowhead start,
                                                                   model::Arrowhead end) noexcept;

// The shortest arrow spelling of a link; never empty.
std::string_view link_arrow_text(model::LineStyle line_style, model::Arrowhead start, model::Arrowhead end) noexcept;

}  // namespace diagram::mermaid
