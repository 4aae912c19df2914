/*
 * Keeps the stored positions, sizes, edge waypoints and group geometry that override a layout,
 * each keyed by id, and raises changed_ when an edit calls for it. Position setters compare with
 * the stored value first, while set_size and set_edge_waypoints raise the flag on each call. Pins
 * are kept apart: they neither raise the flag nor count in empty(). A free function at the end
 * decides whether a subgraph's box follows from its contents.
 */
#include "diagram/layout/layout_overrides.hpp"

#include "diagram/graph.hpp"

namespace diagram::layout {

namespace {

// Exact comparison; a NaN coordinate never compares equal.
bool same_point(glm::vec2 a, glm::vec2 b) noexcept { return a.x == b.x && a.y == b.y; }

}  // namespace

bool LayoutOverrides::empty() const noexcept {
    return positions_.empty() && sizes_.empty() && edge_waypoints_.empty() && group_overrides_.empty();
}

void LayoutOverrides::set_position(std::uint32_t id, glm::vec2 position) {
    auto [it, inserted] = positions_.try_emplace(id, position);
    // A first position counts as a change whatever its value, as there is nothing to compare it
    // with.
    if (inserted) {
        changed_ = true;
        return;
    }
    if (!same_point(it->second, position)) changed_ = true;
    it->second = position;
}

void LayoutOverrides::set_size(std::uint32_t id, glm::vec2 size) {
    sizes_[id] = size;
    changed_ = true;
}

void LayoutOverrides::erase_position(std::uint32_t id) {
    if (positions_.erase(id) != 0) changed_ = true;
}

void LayoutOverrides::erase_size(std::uint32_t id) {
    if (sizes_.erase(id) != 0) changed_ = true;
}

void LayoutOverrides::set_edge_waypoints(std::uint32_t id, std::vector<glm::vec2> points) {
    // An empty list means no override, so the entry is removed and empty() does not count it.
    if (points.empty()) {
        edge_waypoints_.erase(id);
    } else {
        edge_waypoints_[id] = std::move(points);
    }
    changed_ = true;
}

void LayoutOverrides::set_group_position(std::uint32_t id, glm::vec2 position) {
    GroupOverride& group = group_overrides_[id];
    // The lookup above creates a missing entry, so has_position tells a stored position from a
    // default one; without it, a first value equal to the default would go unnoticed.
    if (!group.has_position || !same_point(group.position, position)) changed_ = true;
    group.position = position;
    group.has_position = true;
}

void LayoutOverrides::set_group_size(std::uint32_t id, glm::vec2 size) {
    GroupOverride& group = group_overrides_[id];
    if (!group.has_size || !same_point(group.size, size)) changed_ = true;
    group.size = size;
    group.has_size = true;
}

void LayoutOverrides::pin(std::uint32_t id) { pinned_.insert(id); }

void LayoutOverrides::unpin(std::uint32_t id) { pinned_.erase(id); }

// True for a framed subgraph that has contents and no stored size. Contents are direct members or
// a child subgraph.
bool subgraph_box_is_derived(const DiagramGraph& graph, const DiagramSubgraph& subgraph, bool has_stored_size) {
    if (subgraph.framed == 0) return false;
    bool has_contents = !subgraph.members.empty();
    if (!has_contents) {
        for (const DiagramSubgraph& other : graph.subgraphs) {
            // A parent_id of 0 means no parent, and a subgraph naming itself as parent does not
            // count as its own content.
            if (other.parent_id != 0 && other.parent_id == subgraph.id && other.id != subgraph.id) {
                has_contents = true;
                break;
            }
        }
    }
    return has_contents && !has_stored_size;
}

}  // namespace diagram::layout
