#pragma once

// Stored words of ER relationship ends and line styles.

#include <cstdint>
#include <string>
#include <string_view>

#include "diagram/graph.hpp"
#include "diagram/mermaid/er_reader.hpp"
#include "model/command/registry_types.hpp"
#include "model/drawing_names.hpp"

namespace app::model_bridge {

// An end's cardinality; regular 0 is the unmarked "md_parent" end, whose
// cardinality byte is then 0.
struct ErCardinality {
    model::Cardinality cardinality = model::Cardinality::ExactlyOne;
    std::uint8_t regular = 1;

    bool operator==(const ErCardinality&) const = default;
};

// "md_parent" exactly is the unmarked end; unknown words read as exactly_one.
ErCardinality parse_er_cardinality(std::string_view text) noexcept;
std::string er_cardinality_name(ErCardinality value);

// "Solid" and "Dashed", exact; anything else reads as Solid.
model::LineStyle parse_er_line_style(std::string_view text) noexcept;
// Empty for styles other than Solid and Dashed.
std::string er_line_style_name(model::LineStyle style);

// The graph of an ER model for layout, each edge carrying the length of the
// crow's foot at its relationship's source end.
diagram::DiagramGraph er_diagram_graph(const diagram::erdiag::ErDiagramModel& model);

}  // namespace app::model_bridge
