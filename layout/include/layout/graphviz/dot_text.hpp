#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "layout/engines/fixed_position_router.hpp"
#include "layout/graphviz/dot_edges.hpp"
#include "layout/graphviz/group_queries.hpp"
#include "layout/layout_input.hpp"

// The DOT texts handed to Graphviz: a full layout and a route-only run over
// pinned nodes. No label text is ever written; ids must be DOT-safe.
namespace layout {

inline constexpr std::string_view rank_anchor_base = "__korx_rank__";

struct RankAnchors {
    std::string prefix;
    std::unordered_set<std::string> first_anchor_groups;  // groups some cluster edge enters
    std::unordered_set<std::string> last_anchor_groups;   // groups some cluster edge leaves
};

// "LR", "BT", "RL"; "TB" for top to bottom and any other value.
std::string_view graphviz_rankdir(diagram::Direction direction);

// Shortest text that reads back as the same float; plain unless exponent
// notation is strictly shorter.
std::string format_dot_number(float value);
std::string format_dot_inches(float points);

// In double quotes, with a backslash before each double quote.
std::string quote_dot_id(std::string_view id);

void append_dot_edge_label(std::string& out, const LayoutEdge& edge, diagram::Direction direction);

// The base text, repeated until no node id of the input begins with it.
std::string make_rank_anchor_prefix(const LayoutInput& input, std::string_view base);
std::string rank_anchor_name(const std::string& prefix, const std::string& group_id, bool first);

void append_rank_anchor_node(std::string& out, const std::string& indent, const RankAnchors& anchors,
                             const LayoutGroup& group, bool first);

void append_dot_cluster(std::string& out, const LayoutGroup& group, const LayoutInput& input,
                        const IdSet& free_nodes, const GroupIndex& index,
                        const RankAnchors& anchors, std::unordered_set<std::string>& written,
                        const std::string& indent);

// The layout text; nodes that the overrides lock are left out, with all
// that refers to them.
std::string build_layout_dot(const LayoutInput& input, const NodeOverrideMap& overrides);

struct RouteOnlyDot {
    std::string text;
    std::vector<bool> written;  // per input edge
};

// Only positioned nodes are written, pinned at their centres; an edge only
// when both its ends are.
RouteOnlyDot build_route_only_dot(const LayoutInput& input, const NodePositions& positions);

std::vector<bool> positioned_edge_mask(const std::vector<LayoutEdge>& edges, const std::vector<LayoutNode>& nodes,
                                       const NodePositions& positions);

}  // namespace layout
