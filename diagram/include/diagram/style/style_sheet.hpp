#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "diagram/style/style_definition.hpp"

namespace diagram {

class DiagramGraph;
struct DiagramEdge;

// A class definition; several may share a name.
struct ClassStyleRule {
    std::string name;
    StyleDeclarations declarations;  // raw text, in statement order
    std::int32_t line = 0;
    bool included = false;
};

// A "style" statement for one node or subgraph.
struct NodeStyleRule {
    std::string node;
    StyleDeclarations declarations;
    std::string text;
    std::int32_t line = 0;
};

// A "linkStyle" statement for one edge by position, or for every edge.
struct LinkStyleRule {
    std::uint64_t index = 0;
    bool is_default = false;
    StyleDeclarations declarations;
    std::string curve;
    std::string text;
    std::int32_t line = 0;
    std::int64_t statement = 0;
};

// The style statements of one flowchart, in statement order.
struct FlowchartStyleSheet {
    std::vector<ClassStyleRule> class_rules;
    std::vector<NodeStyleRule> node_rules;
    std::vector<LinkStyleRule> link_rules;
    // Item name to its class names, in assignment order.
    std::unordered_map<std::string, std::vector<std::string>> class_assignments;
};

// Lays the sheet onto the graph. Nodes and subgraphs: style statements over
// the item's own values over its classes ("default" first, nodes only).
// Edges: position rules over default rules over own values over classes.
void apply_style_sheet(DiagramGraph& graph, const FlowchartStyleSheet& sheet);
void apply_edge_declarations(DiagramEdge& edge, const StyleDeclarations& declarations);

}  // namespace diagram
