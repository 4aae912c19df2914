#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/string_hash.hpp"

namespace diagram {
class DiagramGraph;
struct DiagramSubgraph;
}  // namespace diagram

namespace diagram::layout {

struct GroupOverride {
    glm::vec2 position{0.0f};
    bool has_position = false;
    glm::vec2 size{0.0f};
    bool has_size = false;

    bool operator==(const GroupOverride&) const = default;
};

// What the user fixed by hand, keyed by the graph's node, edge and subgraph
// ids. `changed` tells whether a setter wrote since it was last cleared.
class LayoutOverrides {
public:
    using PointMap = std::unordered_map<std::uint32_t, glm::vec2>;
    using WaypointMap = std::unordered_map<std::uint32_t, std::vector<glm::vec2>>;
    using GroupMap = std::unordered_map<std::uint32_t, GroupOverride>;

    bool has_position(std::uint32_t id) const { return positions_.count(id) != 0; }
    // The id must be present.
    const glm::vec2& position(std::uint32_t id) const { return positions_.at(id); }
    const PointMap& positions() const noexcept { return positions_; }

    bool has_size(std::uint32_t id) const { return sizes_.count(id) != 0; }
    const glm::vec2& size(std::uint32_t id) const { return sizes_.at(id); }
    const PointMap& sizes() const noexcept { return sizes_; }

    bool has_waypoints(std::uint32_t id) const { return edge_waypoints_.count(id) != 0; }
    const std::vector<glm::vec2>& waypoints(std::uint32_t id) const { return edge_waypoints_.at(id); }
    const WaypointMap& edge_waypoints() const noexcept { return edge_waypoints_; }

    const GroupMap& group_overrides() const noexcept { return group_overrides_; }

    bool is_pinned(std::uint32_t id) const { return pinned_.count(id) != 0; }
    const std::unordered_set<std::uint32_t>& pinned() const noexcept { return pinned_; }

    // The pinned set does not count.
    bool empty() const noexcept;
    bool changed() const noexcept { return changed_; }

    void set_position(std::uint32_t id, glm::vec2 position);
    void set_size(std::uint32_t id, glm::vec2 size);
    // Changed only when there was one to remove.
    void erase_position(std::uint32_t id);
    void erase_size(std::uint32_t id);
    // An empty list erases the entry.
    void set_edge_waypoints(std::uint32_t id, std::vector<glm::vec2> points);
    void set_group_position(std::uint32_t id, glm::vec2 position);
    void set_group_size(std::uint32_t id, glm::vec2 size);
    // Adds the node to the pinned set; the change flag is left as it was.
    void pin(std::uint32_t id);
    void unpin(std::uint32_t id);
    void clear_changed() noexcept { changed_ = false; }

private:
    PointMap positions_;
    PointMap sizes_;
    WaypointMap edge_waypoints_;
    GroupMap group_overrides_;
    std::unordered_set<std::uint32_t> pinned_;
    bool changed_ = false;
};

// Whether a framed subgraph's box follows from its contents: it has member
// nodes or child subgraphs and no size is stored. Unframed subgraphs never are.
bool subgraph_box_is_derived(const DiagramGraph& graph, const DiagramSubgraph& subgraph, bool has_stored_size);

}  // namespace diagram::layout
