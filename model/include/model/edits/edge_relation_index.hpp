#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "diagram/string_hash.hpp"

namespace diagram {
class DiagramGraph;
}

namespace app {

// Graph edge ids and the relationship ids they stand for, both ways.
class EdgeRelationIndex {
public:
    std::unordered_map<std::uint32_t, std::string> relationship_by_edge;
    std::unordered_map<std::string, std::uint32_t, diagram::StringHash, std::equal_to<>> edge_by_relationship;

    EdgeRelationIndex() = default;
    // Every edge whose relationship_id names a relationship; for one drawn twice the
    // later edge wins.
    explicit EdgeRelationIndex(const diagram::DiagramGraph& graph);

    void link(std::uint32_t edge_id, const std::string& relationship_id);
    std::optional<std::string> relationship_for_edge(std::uint32_t edge_id) const;
    std::optional<std::uint32_t> edge_for_relationship(std::string_view relationship_id) const;
    // The same lookup for restoring stored geometry: a miss logs a warning
    // naming the tag.
    std::optional<std::uint32_t> edge_for_persisted_relationship(std::string_view relationship_id,
                                                                 const char* tag) const;
};

}  // namespace app
