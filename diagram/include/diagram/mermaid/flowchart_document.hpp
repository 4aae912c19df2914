#pragma once

// The flowchart a view of the canonical model prints as Mermaid text: every
// model property already in its Mermaid form.

#include "diagram/graph_codes.hpp"
#include "diagram/style/style_definition.hpp"
#include "diagram/style/style_json.hpp"
#include "diagram/text/write_result.hpp"
#include "diagram/text/writer_mermaid.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace diagram::mermaid {

using AttributePairs = std::vector<std::pair<std::string, std::string>>;

struct FlowchartNode {
    std::string name;  // Mermaid node id
    std::string label;
    std::uint8_t shape = 0;     // model::NodeShape
    std::string mermaid_shape;  // explicit Mermaid shape name, empty when none
    bool is_markdown = false;
    bool is_subgraph = false;
    std::string parent;  // enclosing subgraph's name; empty at top level
    std::optional<Direction> subgraph_direction;
    AttributePairs shape_data;
    std::vector<std::string> css_classes;
    StyleDefinition style;
    std::string link_url;
    std::string link_target;
    std::string callback_name;
    std::string callback_args;
    std::string link_tooltip;
};

struct FlowchartLink {
    std::string key;  // "@relation:" + relationship id
    std::string from;
    std::string to;
    std::string label;
    bool is_markdown = false;
    model::LineStyle line_style = model::LineStyle::Solid;
    std::uint8_t arrow_start = 0;  // model::Arrowhead
    std::uint8_t arrow_end = 1;
    std::int32_t min_length = 1;
    std::string name;  // Mermaid link id, empty when none
    AttributePairs shape_data;
    std::vector<std::string> css_classes;
    StyleDefinition style;
    std::string curve;
};

inline constexpr std::string_view kSubgraphAheadOfMemberMessage =
    "the subgraph is written where its member is first used, ahead of its own place in the view";

struct FlowchartDocument {
    Direction direction = Direction::top_bottom;
    std::string title;
    std::string front_matter;
    std::vector<text::MermaidDirective> trivia_entries;  // header directives kept from the text
    std::string acc_title;
    std::string acc_description;
    std::vector<FlowchartNode> nodes;
    std::vector<FlowchartLink> links;
    std::vector<ClassStyleDefinition> class_styles;
    StyleDefinition link_style_default;
    std::string link_curve;
    std::vector<text::WriteNote> notes;  // what the conversion from the view could not keep
};

}  // namespace diagram::mermaid
