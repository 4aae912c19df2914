#pragma once

// What is selected on the canvas: nodes, or one edge, never both.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace app {

struct CanvasSelection {
    std::unordered_set<std::string> nodes;  // node names of the laid-out graph
    std::optional<std::string> edge;        // the key the diagram state knows the edge by
    // Raised by every mutation, also one that leaves the selection as it was.
    std::uint64_t revision = 1;

    bool has_nodes() const noexcept { return !nodes.empty(); }
    bool has_single() const noexcept { return nodes.size() == 1; }
    bool has_multiple() const noexcept { return nodes.size() > 1; }
    bool has_edge() const noexcept { return edge.has_value(); }
    bool contains(const std::string& id) const { return nodes.count(id) != 0; }
    std::string single_id() const { return has_single() ? *nodes.begin() : std::string(); }

    void clear();
    void clear_edge();
    void select_node(std::string id);
    void select_edge(std::string id);
    void toggle_node(const std::string& id);
    void set_nodes(std::unordered_set<std::string> ids);
    void touch() noexcept { ++revision; }
};

}  // namespace app
