/*
 * Lets an edge between a group and one of its own members be laid out by giving the group end a
 * small helper node, the port. prepare_group_member_ports rewrites a copy of the input and records
 * each port; after layout, splice_group_member_ports removes the helper nodes and extends the
 * routes to the group's frame. Ports refer to edges by position, so the edge order must not change
 * in between. match_graphviz_routes separately pairs written edges with the paths read back.
 */
#include "layout/graphviz/member_ports.hpp"

#include <algorithm>
#include <unordered_map>

#include "layout/graphviz/dot_text.hpp"
#include "layout/graphviz/group_queries.hpp"

namespace layout {

// Changes only the copy in the result. The index keeps pointing at the untouched input, so ports
// added for earlier edges do not show up in the member lists used for later ones.
GraphvizPortInput prepare_group_member_ports(const LayoutInput& input, const std::unordered_set<std::string>& fixed_ids) {
    GraphvizPortInput result{input, {}};
    const GroupIndex index = build_group_index(input.groups);
    const IdSet free = free_node_ids(input, fixed_ids);
    std::string prefix;
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        const auto& edge = input.edges[i];
        const auto source_group = edge.source_is_group ? index.by_id.find(edge.source) : index.by_id.end();
        const auto target_group = edge.target_is_group ? index.by_id.find(edge.target) : index.by_id.end();
        const bool source_end = source_group != index.by_id.end();
        const bool target_end = target_group != index.by_id.end();
        // Exactly one end must be a group; edges between two groups or two nodes stay as they are.
        if (source_end == target_end) continue;
        const std::string& group_id = source_end ? edge.source : edge.target;
        const std::string& other = source_end ? edge.target : edge.source;
        if (!free.contains(other) || !group_contains_node(group_id, other, index)) continue;
        if (prefix.empty()) prefix = make_rank_anchor_prefix(input, member_port_base);

        const LayoutGroup& group = *(source_end ? source_group : target_group)->second;
        const diagram::Direction direction = group.direction.value_or(input.direction);
        const bool upward = direction == diagram::Direction::bottom_top;
        // The port ranks last, or first when the direction is bottom to top, so the laid out edge
        // may run against the original. For an edge from the group to b drawn top to bottom, the
        // layout sees b to port, and reverse is true.
        GraphvizPort port{i, group_id, prefix + std::to_string(i), source_end, source_end != upward, direction};
        add_group_member_port(result.input, port, other, group_member_ids(group_id, index), free);
        result.ports.push_back(std::move(port));
    }
    return result;
}

// Ranks the port beyond all free members. With members a, b and c and other being b, the edge ties
// b to the port and constraints put a and c before it; for bottom to top each pair is swapped.
void add_group_member_port(LayoutInput& input, const GraphvizPort& port, const std::string& other,
                           const std::vector<std::string>& member_ids, const IdSet& free_ids) {
    LayoutNode node;
    node.id = port.port_id;
    node.size = {1.0f, 1.0f};
    input.node_index.emplace(node.id, input.nodes.size());
    input.nodes.push_back(std::move(node));

    const auto group = std::find_if(input.groups.begin(), input.groups.end(),
                                    [&](const LayoutGroup& g) { return g.id == port.group_id; });
    if (group != input.groups.end()) group->members.push_back(port.port_id);

    LayoutEdge& edge = input.edges[port.edge_index];
    const bool upward = port.direction == diagram::Direction::bottom_top;
    edge.source = upward ? port.port_id : other;
    edge.target = upward ? other : port.port_id;
    edge.source_is_group = false;
    edge.target_is_group = false;
    // A minimum length of 0 would let the port share a rank with the member.
    edge.minlen = std::max(edge.minlen, 1);

    for (const auto& member : member_ids) {
        if (member == other || !free_ids.contains(member)) continue;
        LayoutConstraint constraint;
        constraint.kind = RankConstraintKind::before;
        constraint.from = upward ? port.port_id : member;
        constraint.to = upward ? member : port.port_id;
        input.rank_constraints.push_back(std::move(constraint));
    }
}

// Turns each route back to its original direction, then runs it through the port's centre to the
// frame's edge.
void splice_group_member_ports(LayoutOutput& result, const GraphvizPortInput& ports) {
    for (const auto& port : ports.ports) {
        const auto box = result.nodes.find(port.port_id);
        if (box == result.nodes.end()) continue;
        const glm::vec2 centre = box->second.position + box->second.size * 0.5f;
        // Erased before the checks below, so the helper node goes even when its edge has no route.
        result.nodes.erase(box);

        if (port.edge_index >= result.edge_routes.size()) continue;
        const auto frame = result.groups.find(port.group_id);
        auto& route = result.edge_routes[port.edge_index];
        if (frame == result.groups.end() || route.empty()) continue;
        const GroupBox& g = frame->second;
        if (port.reverse) std::reverse(route.begin(), route.end());
        // A frame at (10, 20) sized 100 by 60 with a port centred at (50, 70) gives (50, 80); the
        // sideways directions replace this with a point on the right or left edge.
        glm::vec2 side{centre.x, g.position.y + g.size.y};
        if (port.direction == diagram::Direction::left_right) side = {g.position.x + g.size.x, centre.y};
        if (port.direction == diagram::Direction::right_left) side = {g.position.x, centre.y};
        if (port.at_source) {
            route.front() = centre;
            route.insert(route.begin(), side);
        } else {
            route.back() = centre;
            route.push_back(side);
        }
    }
}

// Pairs by tail and head, handing out parallel edges in order: the second direct edge from a to b
// gets the second such path. Edges of another kind, or without a path left, keep an empty route.
std::vector<std::vector<glm::vec2>> match_graphviz_routes(const std::vector<DotEdge>& written,
                                                          const std::vector<GraphvizEdge>& paths) {
    std::vector<std::vector<glm::vec2>> routes(written.size());
    const auto key = [](const std::string& tail, const std::string& head) {
        std::string k;
        k.reserve(tail.size() + head.size() + 1);
        k += tail;
        // The separator keeps the pair ab, c apart from a, bc.
        k += '\x1F';
        k += head;
        return k;
    };
    std::unordered_map<std::string, std::vector<std::size_t>> by_key;
    for (std::size_t j = 0; j < paths.size(); ++j) by_key[key(paths[j].tail, paths[j].head)].push_back(j);
    std::unordered_map<std::string, std::size_t> handed_out;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i].kind != DotEdgeKind::direct) continue;
        const std::string k = key(written[i].tail, written[i].head);
        const auto found = by_key.find(k);
        if (found == by_key.end()) continue;
        std::size_t& count = handed_out[k];
        if (count >= found->second.size()) continue;
        routes[i] = paths[found->second[count++]].points;
    }
    return routes;
}

}  // namespace layout
