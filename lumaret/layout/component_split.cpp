/*
 * Splits the input's nodes into groups that belong together, returned as lists of input ids.
 * splitComponents gives the nodes short numeric ids, links them in a helper graph by edges, group
 * membership, chains and constraints, and ties unattached nodes to one hub. connectedComponents
 * then walks that graph, following links both ways, and the ids are translated back.
 */
#include <algorithm>

#include "lumaret/layout/graph.hpp"
#include "lumaret/layout/layout_run.hpp"

namespace lumaret::layout {

std::vector<std::vector<std::string>> connectedComponents(const Graph& graph) {
    std::vector<std::vector<std::string>> components;
    IdSet visited;
    // An explicit stack in place of the recursion: chains can be long. Marking
    // on pop, with neighbours pushed in reverse, keeps the recursive preorder.
    std::vector<std::string> pending;
    for (const std::string& start : graph.nodes()) {
        if (visited.count(start) != 0) continue;
        std::vector<std::string> component;
        pending.push_back(start);
        while (!pending.empty()) {
            std::string v = std::move(pending.back());
            pending.pop_back();
            // A node can be pushed by several neighbours before it is first popped; the later
            // copies are dropped here.
            if (!visited.insert(v).second) continue;
            const std::vector<std::string> successors = graph.adjacentNodes(v);
            const std::vector<std::string> predecessors = graph.predecessors(v);
            // Predecessors go on the stack below the successors, so all successors are explored
            // first.
            for (auto it = predecessors.rbegin(); it != predecessors.rend(); ++it) {
                if (visited.count(*it) == 0) pending.push_back(*it);
            }
            for (auto it = successors.rbegin(); it != successors.rend(); ++it) {
                if (visited.count(*it) == 0) pending.push_back(*it);
            }
            component.push_back(std::move(v));
        }
        components.push_back(std::move(component));
    }
    return components;
}

std::vector<std::vector<std::string>> splitComponents(const InputGraph& input) {
    IdMap inputToLayout;
    IdMap layoutToInput;
    inputToLayout.reserve(input.nodes.size());
    layoutToInput.reserve(input.nodes.size());
    std::size_t next = 0;
    for (const std::string& id : input.nodeOrder) {
        // Ids in the order list without a node get no number, and the lookups below then ignore
        // them.
        if (!input.hasNode(id)) continue;
        const std::string layoutId = std::to_string(next++);
        inputToLayout.emplace(id, layoutId);
        layoutToInput.emplace(layoutId, id);
    }

    Graph join(GraphOptions{true, false, false});
    // Nodes are added before any link, so that nodes without links still form components and the
    // order follows nodeOrder.
    for (const std::string& id : input.nodeOrder) {
        if (const auto it = inputToLayout.find(id); it != inputToLayout.end()) join.setNode(it->second);
    }
    IdSet joined;
    joined.reserve(input.nodes.size());
    // A link with an unknown end is ignored. The marked flag records both ends as joined, which
    // later keeps them from being tied to the hub as loose nodes.
    const auto link = [&](const std::string& first, const std::string& second, bool marked) {
        const auto a = inputToLayout.find(first);
        const auto b = inputToLayout.find(second);
        if (a == inputToLayout.end() || b == inputToLayout.end()) return;
        join.setEdge(a->second, b->second);
        if (marked) {
            joined.insert(a->second);
            joined.insert(b->second);
        }
    };
    for (const EdgeEntry& edge : input.edges) link(edge.source, edge.target, true);
    for (const GroupEntry& group : input.groups) {
        if (inputToLayout.count(group.id) == 0) continue;
        for (const std::string& member : group.members) link(group.id, member, true);
        // A child may name its parent without being listed as a member, so all groups are searched
        // for children.
        for (const GroupEntry& child : input.groups) {
            if (child.parent && *child.parent == group.id) link(group.id, child.id, true);
        }
    }
    // Every chain member is linked to the first one; if the first is unknown, the chain links
    // nothing.
    if (!input.chains.empty() && inputToLayout.count(input.chains.front()) != 0) {
        for (std::size_t i = 1; i < input.chains.size(); ++i) link(input.chains.front(), input.chains[i], true);
    }
    // Constraints connect nodes but do not mark them, so a node held only by a constraint still
    // counts as loose.
    for (const ConstraintEntry& constraint : input.constraints) link(constraint.first, constraint.second, false);

    const auto isJoined = [&](const std::string& id) {
        const auto it = inputToLayout.find(id);
        return it != inputToLayout.end() && joined.count(it->second) != 0;
    };
    // Groups are never loose, so a group without links stays a component of its own.
    const auto isLoose = [&](const std::string& id) {
        const NodeEntry* node = input.findNode(id);
        return node != nullptr && !node->isGroup && !isJoined(id);
    };
    // The hub is the first joined node in input order, or the first loose one if none is joined.
    // With edges a-b and c-d and a lone e, e goes to a, giving {a, b, e} and {c, d} instead of a
    // third component.
    auto hub = std::find_if(input.nodeOrder.begin(), input.nodeOrder.end(), isJoined);
    if (hub == input.nodeOrder.end()) hub = std::find_if(input.nodeOrder.begin(), input.nodeOrder.end(), isLoose);
    if (hub != input.nodeOrder.end()) {
        const std::string& hubLayoutId = inputToLayout.at(*hub);
        for (const std::string& id : input.nodeOrder) {
            if (id != *hub && isLoose(id)) join.setEdge(hubLayoutId, inputToLayout.at(id));
        }
    }

    std::vector<std::vector<std::string>> components;
    for (const std::vector<std::string>& component : connectedComponents(join)) {
        std::vector<std::string> ids;
        ids.reserve(component.size());
        for (const std::string& layoutId : component) {
            if (const auto it = layoutToInput.find(layoutId); it != layoutToInput.end()) ids.push_back(it->second);
        }
        components.push_back(std::move(ids));
    }
    return components;
}

}  // namespace lumaret::layout
