/*
 * Copies the caller's input into an InputGraph, cuts that into smaller ones, and works out how
 * groups nest and whether edges cross them. nodes holds the entries and nodeOrder their order, so
 * changes must touch both. An edge's index is its place in the caller's list, or -1 for an edge
 * made here. acyclicParents decides which parent links hold; breakParentCycles and nestingDepths
 * rest on it, and the depths drive deepestFirstOrder. Group links may name unknown ids or loop,
 * and the walks are built to end regardless.
 */
#include "lumaret/layout/entry/input_graph.hpp"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace lumaret::layout {

// Returns null for an unknown id. The pointer leads into nodes and must not be kept past the
// node's removal.
const NodeEntry* InputGraph::findNode(const std::string& id) const {
    const auto it = nodes.find(id);
    return it == nodes.end() ? nullptr : &it->second;
}

void InputGraph::setGroupNode(const std::string& id, float width, float height) {
    const bool known = hasNode(id);
    // A known node is replaced in place, keeps its position in the order and loses its secondFlag;
    // a new one goes to the end.
    nodes[id] = NodeEntry{id, width, height, true, false};
    if (!known) nodeOrder.push_back(id);
}

void InputGraph::removeNode(const std::string& id) {
    nodes.erase(id);
    std::erase(nodeOrder, id);
}

void InputGraph::addSyntheticEdge(const std::string& source, const std::string& target) {
    // Minimum length 1 and no label; the index of -1 makes addEdges build a name from the ends
    // rather than use a number.
    edges.push_back(EdgeEntry{-1, source, target, 1, 0.0f, 0.0f});
}

void InputGraph::removeEdgesTouching(const IdSet& ids) {
    if (ids.empty()) return;
    std::erase_if(edges, [&](const EdgeEntry& edge) {
        return ids.count(edge.source) != 0 || ids.count(edge.target) != 0;
    });
}

InputGraph buildProblem(const LayeredInput& input, const SizeMap& sizeOverrides) {
    InputGraph graph;
    graph.direction = static_cast<std::uint32_t>(input.direction);
    graph.nodes.reserve(input.nodes.size());
    graph.nodeOrder.reserve(input.nodes.size());
    for (const InputNode& node : input.nodes) {
        glm::vec2 size{node.width, node.height};
        if (const auto it = sizeOverrides.find(node.id); it != sizeOverrides.end()) size = it->second;
        graph.nodes[node.id] = NodeEntry{node.id, size.x, size.y, node.isGroup, node.secondFlag};
        graph.nodeOrder.push_back(node.id);
    }
    graph.edges.reserve(input.edges.size());
    for (std::size_t i = 0; i < input.edges.size(); ++i) {
        const InputEdge& edge = input.edges[i];
        // The index ties an edge to the caller's list and survives later cutting, where positions
        // shift.
        graph.edges.push_back(EdgeEntry{static_cast<std::int32_t>(i), edge.source, edge.target, edge.minlen,
                                        edge.labelWidth, edge.labelHeight});
    }
    graph.groups.reserve(input.groups.size());
    for (const InputGroup& group : input.groups) {
        std::optional<std::uint32_t> direction;
        if (group.direction) direction = static_cast<std::uint32_t>(*group.direction);
        graph.groups.push_back(GroupEntry{group.id, group.label, group.members, group.parent, direction,
                                          group.insetTop, group.insetSide, group.minWidth});
    }
    graph.constraints.reserve(input.constraints.size());
    for (const InputConstraint& constraint : input.constraints) {
        graph.constraints.push_back(ConstraintEntry{constraint.first_id, constraint.second_id, constraint.kind});
    }
    return graph;
}

// Keeps edges and constraints with both ends in keep, but a group as soon as its id or one member
// is in it, with its full member list. With keep a and b, an edge a to c goes, while a group of b
// and c stays and still names c, so users must check that a member is a node. Chains are not
// carried over.
InputGraph restrictProblem(const InputGraph& source, const IdSet& keep, std::uint32_t direction) {
    InputGraph graph;
    graph.direction = direction;
    for (const std::string& id : source.nodeOrder) {
        if (keep.count(id) == 0) continue;
        const NodeEntry* node = source.findNode(id);
        if (node == nullptr) continue;
        graph.nodes[id] = *node;
        graph.nodeOrder.push_back(id);
    }
    for (const EdgeEntry& edge : source.edges) {
        if (keep.count(edge.source) != 0 && keep.count(edge.target) != 0) graph.edges.push_back(edge);
    }
    for (const GroupEntry& group : source.groups) {
        const bool named = keep.count(group.id) != 0 ||
                           std::any_of(group.members.begin(), group.members.end(),
                                       [&](const std::string& member) { return keep.count(member) != 0; });
        if (named) graph.groups.push_back(group);
    }
    for (const ConstraintEntry& constraint : source.constraints) {
        if (keep.count(constraint.first) != 0 && keep.count(constraint.second) != 0) {
            graph.constraints.push_back(constraint);
        }
    }
    return graph;
}

// Gives for each list what restrictProblem would give with the source's own direction, but reads
// the source once rather than once per list.
std::vector<InputGraph> restrictToComponents(const InputGraph& source,
                                             const std::vector<std::vector<std::string>>& components) {
    std::vector<InputGraph> graphs(components.size());
    for (InputGraph& graph : graphs) graph.direction = source.direction;
    // The lists holding each id, in list order and once each.
    std::unordered_map<std::string, std::vector<std::int32_t>> holders;
    for (std::size_t c = 0; c < components.size(); ++c) {
        for (const std::string& id : components[c]) {
            std::vector<std::int32_t>& lists = holders[id];
            // c only rises, so looking at the last entry is enough to catch an id repeated within
            // a list.
            if (lists.empty() || lists.back() != static_cast<std::int32_t>(c)) lists.push_back(static_cast<std::int32_t>(c));
        }
    }
    // Gives holdersOf something to return by reference for an id in no list.
    static const std::vector<std::int32_t> none;
    const auto holdersOf = [&](const std::string& id) -> const std::vector<std::int32_t>& {
        const auto it = holders.find(id);
        return it == holders.end() ? none : it->second;
    };
    // Each list holding both ends, for edges and constraints.
    const auto forBoth = [&](const std::string& a, const std::string& b, const auto& f) {
        const std::vector<std::int32_t>& first = holdersOf(a);
        if (first.empty()) return;
        const std::vector<std::int32_t>& second = holdersOf(b);
        for (const std::int32_t c : first)
            if (std::find(second.begin(), second.end(), c) != second.end()) f(graphs[static_cast<std::size_t>(c)]);
    };

    for (const std::string& id : source.nodeOrder) {
        const std::vector<std::int32_t>& lists = holdersOf(id);
        if (lists.empty()) continue;
        const NodeEntry* node = source.findNode(id);
        if (node == nullptr) continue;
        for (const std::int32_t c : lists) {
            InputGraph& graph = graphs[static_cast<std::size_t>(c)];
            graph.nodes[id] = *node;
            graph.nodeOrder.push_back(id);
        }
    }
    for (const EdgeEntry& edge : source.edges)
        forBoth(edge.source, edge.target, [&](InputGraph& graph) { graph.edges.push_back(edge); });
    std::vector<std::int32_t> named;
    for (const GroupEntry& group : source.groups) {
        // Starts from the lists holding the group's own id and adds those of its members without
        // repeats, so a graph receives this entry at most once.
        named = holdersOf(group.id);
        for (const std::string& member : group.members)
            for (const std::int32_t c : holdersOf(member))
                if (std::find(named.begin(), named.end(), c) == named.end()) named.push_back(c);
        std::sort(named.begin(), named.end());
        for (const std::int32_t c : named) graphs[static_cast<std::size_t>(c)].groups.push_back(group);
    }
    for (const ConstraintEntry& constraint : source.constraints)
        forBoth(constraint.first, constraint.second,
                [&](InputGraph& graph) { graph.constraints.push_back(constraint); });
    return graphs;
}

// Gathers the members of the group and of the groups below it. A child's own id is added only if
// some walked group lists it as a member.
void collectGroupNodes(const std::string& id, const std::vector<GroupEntry>& groups, IdSet& nodes,
                       IdSet& visited) {
    // An explicit stack: parent chains come from documents and can be long.
    std::vector<std::string> pending{id};
    while (!pending.empty()) {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        if (!visited.insert(current).second) continue;
        const auto found = std::find_if(groups.begin(), groups.end(),
                                        [&](const GroupEntry& group) { return group.id == current; });
        if (found == groups.end()) continue;
        nodes.insert(found->members.begin(), found->members.end());
        // Children are pushed in reverse so that they are walked in list order.
        const std::size_t mark = pending.size();
        for (const GroupEntry& group : groups) {
            if (group.parent && *group.parent == current) pending.push_back(group.id);
        }
        // The last pushed is popped first: children b, c are turned to c, b, and b is walked next.
        std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(mark), pending.end());
    }
}

GroupCrossingMap groupBoundaryCrossings(const InputGraph& input) {
    GroupCrossingMap crossing;
    for (const GroupEntry& group : input.groups) {
        IdSet closure;
        IdSet visited;
        collectGroupNodes(group.id, input.groups, closure, visited);
        // Crossed means exactly one end is inside: for a group of a and b, a to b does not cross,
        // b to x does. The group's own id counts as outside unless a walked group lists it. A
        // group with no members in it or below it gets 0.
        const bool crossed = std::any_of(input.edges.begin(), input.edges.end(), [&](const EdgeEntry& edge) {
            return (closure.count(edge.source) != 0) != (closure.count(edge.target) != 0);
        });
        crossing[group.id] = crossed ? 1 : 0;
    }
    return crossing;
}

// Takes links in list order and refuses one that would close a loop with those already taken. With
// A under B, B under C and C under A, the first two are taken; for C the walk from A reaches B,
// then C, so C gets no parent. Links to unknown ids also come out empty.
std::vector<std::optional<std::string>> acyclicParents(const std::vector<GroupEntry>& groups) {
    IdSet ids;
    for (const GroupEntry& group : groups) ids.insert(group.id);
    // Accepted links by child id; a duplicated id may have several.
    std::unordered_map<std::string, std::vector<std::string>> accepted;
    const auto reaches = [&](const std::string& from, const std::string& target) {
        IdSet seen;
        std::vector<std::string> pending{from};
        while (!pending.empty()) {
            std::string current = std::move(pending.back());
            pending.pop_back();
            // Tested before the links are followed, so a group that is its own parent is refused
            // at once.
            if (current == target) return true;
            if (!seen.insert(current).second) continue;
            if (const auto it = accepted.find(current); it != accepted.end()) {
                pending.insert(pending.end(), it->second.begin(), it->second.end());
            }
        }
        return false;
    };
    std::vector<std::optional<std::string>> parents(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GroupEntry& group = groups[i];
        if (!group.parent || ids.count(*group.parent) == 0) continue;
        if (reaches(*group.parent, group.id)) continue;
        accepted[group.id].push_back(*group.parent);
        parents[i] = group.parent;
    }
    return parents;
}

void breakParentCycles(std::vector<GroupEntry>& groups) {
    IdSet ids;
    for (const GroupEntry& group : groups) ids.insert(group.id);
    const auto parents = acyclicParents(groups);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // An empty result can also mean an unknown parent; such a link is left as it is, and only
        // those that close a cycle are reset.
        if (groups[i].parent && ids.count(*groups[i].parent) != 0 && !parents[i]) groups[i].parent.reset();
    }
}

DepthMap nestingDepths(const std::vector<GroupEntry>& groups) {
    DepthMap depths;
    for (const GroupEntry& group : groups) depths.emplace(group.id, 0);
    const auto parents = acyclicParents(groups);
    // With the cycles cut the depths settle within one pass per group; the
    // bound only guards against a mistake above.
    for (std::size_t pass = 0; pass <= groups.size(); ++pass) {
        bool changed = false;
        // Depths pass down one link at a time when children come before parents: for C under B
        // under A, listed C, B, A, the first pass gives C 1 and B 1, the second C 2, the third
        // changes nothing and ends the loop.
        for (std::size_t i = 0; i < groups.size(); ++i) {
            if (!parents[i]) continue;
            const std::int32_t depth = depths[*parents[i]] + 1;
            std::int32_t& own = depths[groups[i].id];
            if (own < depth) {
                own = depth;
                changed = true;
            }
        }
        if (!changed) break;
    }
    return depths;
}

std::vector<std::size_t> deepestFirstOrder(const std::vector<GroupEntry>& groups, const DepthMap& depths) {
    std::vector<std::int32_t> depthAt(groups.size(), 0);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (const auto it = depths.find(groups[i].id); it != depths.end()) depthAt[i] = it->second;
    }
    std::vector<std::size_t> order(groups.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Stable, so groups of equal depth keep their list order: depths 0, 2, 1, 2 give the positions
    // 1, 3, 2, 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return depthAt[a] > depthAt[b]; });
    return order;
}

}  // namespace lumaret::layout
