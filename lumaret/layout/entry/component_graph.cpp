/*
 * Turns one connected component of an InputGraph into the Graph that the layout engine works on.
 * Input ids are first swapped for short numeric ids, kept in two maps so that results can be led
 * back. Nodes with their sizes go in next, then the parent links of clusters, then edges, then
 * rank constraints. That order matters: edges are moved from a cluster to its first leaf, which
 * can be found only once the hierarchy stands.
 */
#include "lumaret/layout/entry/component_graph.hpp"

#include <unordered_map>
#include <utility>

namespace lumaret::layout {

namespace {

// Whether making parent the parent of v would close a cycle of the hierarchy.
bool wouldCloseCycle(const Graph& graph, const std::string& v, const std::string& parent) {
    // The walk starts at parent itself, so making a node its own parent counts as a cycle. It ends
    // because links that would loop were refused before they got into the graph.
    for (std::optional<std::string> step = parent; step; step = graph.parent(*step)) {
        if (*step == v) return true;
    }
    return false;
}

}  // namespace

// The size of a laid-out box wins over a caller's known size. A group with neither gets 0 by 0, a
// plain node the default size.
glm::vec2 NodeSizeSource::sizeOf(const std::string& id, bool isGroup) const {
    if (const auto it = boxSizes.find(id); it != boxSizes.end()) return it->second;
    if (const auto it = options.knownSizes.find(id); it != options.knownSizes.end()) return it->second;
    if (isGroup) return {0.0f, 0.0f};
    return options.defaultNodeSize;
}

// Goes down through first children until a node without any. A node that has no children comes
// back unchanged. The hierarchy must be free of cycles or the loop would not end.
std::string firstLeaf(const Graph& graph, const std::string& v) {
    std::string leaf = v;
    while (graph.hasChildren(leaf)) leaf = graph.children(leaf).front();
    return leaf;
}

void InputGraph::addEdges(const IdMap& inputToLayout, Graph& graph) const {
    for (const EdgeEntry& edge : edges) {
        const auto source = inputToLayout.find(edge.source);
        const auto target = inputToLayout.find(edge.target);
        if (source == inputToLayout.end() || target == inputToLayout.end()) continue;
        const std::string v = firstLeaf(graph, source->second);
        const std::string w = firstLeaf(graph, target->second);
        const bool redirected = v != source->second || w != target->second;
        // An edge between a cluster and its own first leaf would shrink to a self loop and is
        // dropped. A self loop the caller drew on a plain node is not redirected and stays.
        if (redirected && v == w) continue;

        EdgeLabel label;
        label.minlen = edge.minlen;
        label.weight = 1.0;
        label.width = static_cast<double>(edge.labelWidth);
        label.height = static_cast<double>(edge.labelHeight);
        label.labelpos = "r";
        label.labeloffset = 10.0;
        // Only edges on their own two ends keep the caller's index as name, so
        // only they bring their bend points back.
        const std::string name = redirected || edge.index < 0 ? "v_" + edge.source + "_" + edge.target
                                                              : std::to_string(edge.index);
        graph.setEdge(v, w, &label, name);
    }
}

ComponentGraph buildComponentGraph(const InputGraph& input, const std::vector<std::string>& ids,
                                   const GroupCrossingMap& crossing, const NodeSizeSource& sizes, float nodesep,
                                   float ranksep) {
    const IdSet component(ids.begin(), ids.end());
    ComponentGraph built;
    GraphLabel& graphLabel = built.graph.graph();
    graphLabel.nodesep = static_cast<double>(nodesep);
    graphLabel.edgesep = 20.0;
    graphLabel.ranksep = static_cast<double>(ranksep);
    graphLabel.marginx = 8.0;
    graphLabel.marginy = 8.0;
    graphLabel.rankdir = std::string(rankdirOf(static_cast<std::int32_t>(input.direction)));
    graphLabel.ranker = "network-simplex";
    graphLabel.width = 0.0;
    graphLabel.height = 0.0;

    const auto inComponent = [&](const std::string& id) { return component.count(id) != 0; };
    // A value of 1 means an edge crosses the group's border. Groups with 0, or with no entry, are
    // not clusters here.
    const auto isCluster = [&](const std::string& id) {
        const auto it = crossing.find(id);
        return it != crossing.end() && it->second == 1;
    };

    built.inputToLayout.reserve(ids.size());
    built.layoutToInput.reserve(ids.size());
    // Numbers follow nodeOrder, not the order of ids: with nodeOrder a, b, c and a component of c
    // and a, a becomes "0" and c becomes "1".
    std::size_t next = 0;
    for (const std::string& id : input.nodeOrder) {
        if (!inComponent(id) || !input.hasNode(id)) continue;
        const std::string layoutId = std::to_string(next++);
        built.inputToLayout.emplace(id, layoutId);
        built.layoutToInput.emplace(layoutId, id);
    }

    std::unordered_map<std::string, std::pair<float, float>> clusterInsets;
    for (const GroupEntry& group : input.groups) {
        if (inComponent(group.id) && isCluster(group.id)) {
            clusterInsets.emplace(group.id, std::pair{group.insetTop, group.insetSide});
        }
    }

    for (const std::string& id : input.nodeOrder) {
        if (!inComponent(id)) continue;
        const NodeEntry* node = input.findNode(id);
        if (node == nullptr) continue;
        NodeLabel label;
        const glm::vec2 size = sizes.sizeOf(id, node->isGroup);
        label.width = static_cast<double>(size.x);
        label.height = static_cast<double>(size.y);
        label.secondFlag = node->secondFlag;
        label.isGroup = node->isGroup;
        if (const auto insets = clusterInsets.find(id); insets != clusterInsets.end()) {
            label.insetTop = static_cast<double>(insets->second.first);
            label.insetSide = static_cast<double>(insets->second.second);
        }
        // at() relies on the numbering pass above having kept the same ids.
        built.graph.setNode(built.inputToLayout.at(id), label);
    }

    IdMap clusterIds;
    for (const GroupEntry& group : input.groups) {
        if (!inComponent(group.id) || !isCluster(group.id)) continue;
        if (const auto it = built.inputToLayout.find(group.id); it != built.inputToLayout.end()) {
            clusterIds.emplace(group.id, it->second);
        }
    }

    // Group links come from documents and may loop: a link that would close a
    // cycle is left out.
    const auto attach = [&](const std::string& child, const std::string& parent) {
        // Earlier links win. If groups A and B list each other as members and A comes first, B
        // goes under A, then the try to put A under B walks B, A and is refused.
        if (!wouldCloseCycle(built.graph, child, parent)) built.graph.setParent(child, parent);
    };
    for (const GroupEntry& group : input.groups) {
        const auto cluster = clusterIds.find(group.id);
        if (cluster == clusterIds.end()) continue;
        for (const std::string& member : group.members) {
            if (!inComponent(member)) continue;
            if (const auto it = built.inputToLayout.find(member); it != built.inputToLayout.end()) {
                attach(it->second, cluster->second);
            }
        }
        if (group.parent && inComponent(group.id)) {
            if (const auto parent = clusterIds.find(*group.parent); parent != clusterIds.end()) {
                attach(cluster->second, parent->second);
            }
        }
    }

    // Must follow the hierarchy: before it, firstLeaf would find no children and leave edges on
    // clusters.
    input.addEdges(built.inputToLayout, built.graph);

    for (const ConstraintEntry& constraint : input.constraints) {
        const auto a = built.inputToLayout.find(constraint.first);
        const auto b = built.inputToLayout.find(constraint.second);
        // Constraints stay on the ids they name, clusters too, unlike edges.
        if (a == built.inputToLayout.end() || b == built.inputToLayout.end()) continue;
        // A kind outside the two counts as same rank.
        using ::layout::RankConstraintKind;
        const RankConstraintKind kind =
            constraint.kind == RankConstraintKind::before ? RankConstraintKind::before : RankConstraintKind::same_rank;
        built.constraints.push_back(LayoutConstraint{a->second, b->second, kind});
    }
    return built;
}

}  // namespace lumaret::layout
