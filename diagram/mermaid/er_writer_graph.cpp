/*
 * Turns an ER model into a diagram graph and, as a separate job, decides for each relationship
 * whether its two ends should be swapped. The graph half makes nodes first and then resolves edges
 * against them by name. The orientation half links related entities in both directions, scores
 * them by cardinality, picks one root per connected group and compares how far the two ends lie
 * from it. Both halves only read the model and share no state.
 */
#include "diagram/mermaid/er_writer.hpp"

#include <algorithm>
#include <deque>
#include <tuple>

namespace diagram::erdiag {

DiagramGraph build_er_graph(const ErDiagramModel& model) {
    DiagramGraph graph;
    graph.direction = model.direction;
    for (const ErEntity& e : model.entities) {
        DiagramNode node;
        node.name = e.name;
        node.label = e.alias ? *e.alias : e.name;
        graph.add_node(std::move(node));
    }
    for (const ErRelationship& r : model.relationships) {
        // Ends are matched on the entity name, not on its alias. A relationship with an unknown
        // end is dropped, so the graph may hold fewer edges than the model has relationships.
        const DiagramNode* from = graph.find_node_by_name(r.first);
        const DiagramNode* to = graph.find_node_by_name(r.second);
        if (!from || !to) continue;
        DiagramEdge edge;
        edge.from = from->id;
        edge.to = to->id;
        edge.label = r.label;
        edge.relationship_id = r.relationship_id;
        graph.add_edge(std::move(edge));
    }
    return graph;
}

std::unordered_map<std::string, std::int32_t> breadth_first_levels(const ErAdjacency& adjacency,
                                                                  const std::string& start) {
    std::unordered_map<std::string, std::int32_t> levels;
    levels.emplace(start, 0);
    // The queue points at keys inside levels, which stay put when an unordered_map rehashes. The
    // first visit fixes a name's level, and breadth-first order makes that the shortest distance.
    std::deque<const std::string*> queue{&start};
    while (!queue.empty()) {
        const std::string& name = *queue.front();
        queue.pop_front();
        const std::int32_t next = levels.at(name) + 1;
        auto entry = adjacency.find(name);
        if (entry == adjacency.end()) continue;
        for (const std::string& neighbour : entry->second) {
            auto [it, added] = levels.emplace(neighbour, next);
            if (added) queue.push_back(&it->first);
        }
    }
    return levels;
}

std::vector<RelationshipOrientation> orient_relationships(const ErDiagramModel& model,
                                                          const std::vector<ErRelationship>& relationships) {
    std::vector<RelationshipOrientation> out;
    if (model.entities.empty()) return out;

    ErAdjacency adjacency;
    for (const ErEntity& e : model.entities) adjacency[e.name];
    for (const ErRelationship& r : relationships) {
        // A self-relationship would raise the entity's degree without connecting it to another
        // one.
        if (r.first == r.second) continue;
        adjacency[r.first].insert(r.second);
        adjacency[r.second].insert(r.first);
    }
    auto degree = [&adjacency](const std::string& name) -> std::size_t {
        auto found = adjacency.find(name);
        return found == adjacency.end() ? 0 : found->second.size();
    };
    auto many = [](const std::optional<ErCardinality>& c) { return c && *c > 1; };

    std::unordered_map<std::string, std::int32_t> score;
    for (const ErEntity& e : model.entities) score.emplace(e.name, 0);
    for (const ErRelationship& r : relationships) {
        std::int32_t& a = score[r.first];
        std::int32_t& b = score[r.second];
        // The end facing the many side gains a point and the many side loses one. With second at
        // many and first at one, first gets +1 and second -1; two equal sides, or missing
        // cardinalities, change nothing.
        if (many(r.second_cardinality) && !many(r.first_cardinality)) {
            ++a;
            --b;
        } else if (many(r.first_cardinality) && !many(r.second_cardinality)) {
            ++b;
            --a;
        }
    }
    auto score_of = [&score](const std::string& name) {
        auto found = score.find(name);
        return found == score.end() ? 0 : found->second;
    };

    std::unordered_map<std::string, std::int32_t> level;
    for (const ErEntity& e : model.entities) {
        if (level.count(e.name)) continue;
        const auto group = breadth_first_levels(adjacency, e.name);
        const std::string* root = nullptr;
        for (const auto& [name, distance] : group) {
            (void)distance;
            if (!root) {
                root = &name;
                continue;
            }
            // Highest score, then highest degree, then the smaller name.
            auto rank = [&](const std::string& n) { return std::make_tuple(score_of(n), degree(n)); };
            // The name breaks the last tie, so the root doesn't depend on the map's iteration
            // order.
            if (rank(name) > rank(*root) || (rank(name) == rank(*root) && name < *root)) root = &name;
        }
        for (const auto& [name, distance] : breadth_first_levels(adjacency, *root)) level.emplace(name, distance);
    }
    auto level_of = [&level](const std::string& name) {
        auto found = level.find(name);
        return found == level.end() ? 0 : found->second;
    };

    out.reserve(relationships.size());
    for (const ErRelationship& r : relationships) {
        const std::int32_t la = level_of(r.first);
        const std::int32_t lb = level_of(r.second);
        // If first is the root (0) and second its neighbour (1), the order stays; written the
        // other way round, la is 1 and lb is 0, so it is reversed. On equal levels the better
        // connected end goes first.
        const bool reverse = lb < la || (lb == la && degree(r.first) < degree(r.second));
        out.push_back({static_cast<std::uint8_t>(reverse ? 1 : 0), 1});
    }
    return out;
}

}  // namespace diagram::erdiag
