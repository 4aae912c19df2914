#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/engines/layout_engine.hpp"
#include "layout/graphviz/dot_edges.hpp"
#include "layout/graphviz/graphviz_json.hpp"
#include "layout/layout_input.hpp"

// Edges between a group and its own members go through a tiny port node
// inside the group, which is spliced out of the result afterwards.
namespace layout {

inline constexpr std::string_view member_port_base = "__korx_port__";

struct GraphvizPort {
    std::uint64_t edge_index = 0;
    std::string group_id;
    std::string port_id;
    bool at_source = false;     // the group was the edge's source
    bool reverse = false;       // the laid-out route runs against the input edge
    diagram::Direction direction = diagram::Direction::top_bottom;  // the layout direction in force for the group

    bool operator==(const GraphvizPort&) const = default;
};

struct GraphvizPortInput {
    LayoutInput input;
    std::vector<GraphvizPort> ports;  // in edge order
};

GraphvizPortInput prepare_group_member_ports(const LayoutInput& input, const std::unordered_set<std::string>& fixed_ids);

void add_group_member_port(LayoutInput& input, const GraphvizPort& port, const std::string& other,
                           const std::vector<std::string>& member_ids, const IdSet& free_ids);

// Removes the port nodes and runs each affected route on to the group's side.
void splice_group_member_ports(LayoutOutput& result, const GraphvizPortInput& ports);

// The k-th written edge from tail to head gets the k-th Graphviz path with
// the same ends; one route per record, empty where there is none.
std::vector<std::vector<glm::vec2>> match_graphviz_routes(const std::vector<DotEdge>& written,
                                                          const std::vector<GraphvizEdge>& paths);

}  // namespace layout
