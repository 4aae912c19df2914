#pragma once

// Reading the bracketed style list of a PlantUML arrow ("#red,dashed;#blue")
// into a LinkStyle, and the queries on the record.

#include "diagram/details.hpp"
#include "diagram/plantuml/link_style.hpp"

#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include <optional>
#include <string_view>

namespace diagram::plantuml {

// What a reader applies to an edge from an arrow's style list.
struct ArrowStyleSet {
    glm::vec4 color{0.0f};  // alpha 0: no colour
    std::optional<model::LineStyle> line_style;
    std::vector<EdgeStroke> copies;  // the groups after the first
    bool colors_known = true;        // false when a colour text did not read
};

}  // namespace diagram::plantuml

namespace diagram {
struct DiagramEdge;
}

namespace diagram::parser::plantuml {

// The text between the brackets; never fails (see all_known / any_known).
diagram::plantuml::LinkStyle parse_link_style(std::string_view text);

// One trimmed item; false (record untouched) when it is not recognised.
bool apply_link_style_item(std::string_view item, diagram::plantuml::LinkStyle& style);

// The activity reader's view: every group gives its colour and line style
// (hidden groups draw invisible); later groups become parallel copies.
diagram::plantuml::ArrowStyleSet activity_arrow_style_set(const diagram::plantuml::LinkStyle& style);
// The use-case and component reader's view: the line style from the flags,
// later groups only as coloured copies.
diagram::plantuml::ArrowStyleSet component_arrow_style_set(const diagram::plantuml::LinkStyle& style);
// Writes what the set holds onto the edge; the copies replace the edge's.
void apply_arrow_style_set(DiagramEdge& edge, diagram::plantuml::ArrowStyleSet&& set);
// Removes a trailing "; /'!korx thickness=N'/" comment (the ";" stays) and
// gives N; nothing, line untouched, when there is none or N is not above 0.
std::optional<float> take_arrow_thickness_comment(std::string& line);

}  // namespace diagram::parser::plantuml

