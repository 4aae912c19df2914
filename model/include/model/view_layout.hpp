#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <unordered_map>
#include <vector>

#include "model/yaml_fwd.hpp"

namespace model {

// Where stored geometry came from.
enum class GeometryOrigin : std::uint8_t {
    Unset = 0,
    Computed = 1,
    NotPersisted = 2,
    Stored = 3,
};

struct NodeLayout {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool locked = false;
    bool has_position = false;
    bool has_size = false;
    GeometryOrigin origin = GeometryOrigin::Unset;
    std::int32_t z_order = 0;
    bool lock_seeded = false;

    bool operator==(const NodeLayout&) const = default;
};

struct LayoutPoint {
    float x = 0.0f;
    float y = 0.0f;

    bool operator==(const LayoutPoint&) const = default;
};

struct EdgeLayout {
    std::vector<LayoutPoint> waypoints;
    bool locked = false;
    GeometryOrigin origin = GeometryOrigin::Unset;

    bool operator==(const EdgeLayout&) const = default;
};

struct ViewLayout {
    std::int32_t version = 1;
    std::unordered_map<std::string, NodeLayout> nodes;
    std::unordered_map<std::string, EdgeLayout> edges;

    // No node and no edge entry, whatever the version.
    bool empty() const { return nodes.empty() && edges.empty(); }

    bool operator==(const ViewLayout&) const = default;
};

// A node record worth storing: a position or a size, an origin that is
// neither computed nor transient, and four finite numbers.
bool is_valid_node_geometry(const NodeLayout& node);

// An edge record worth storing: at least one waypoint, stored origin, and
// finite coordinates throughout.
bool is_valid_edge_route(const EdgeLayout& edge);

// The YAML map of a layout (possibly empty). In a Mixed view, once one node
// is stored as it is, computed nodes are written with it.
YAML::Node layout_to_yaml(const ViewLayout& layout, bool mixed_view);

// Streams "layout" and the layout_to_yaml map, compacted as in a view map,
// into an emitter that is inside that view map. Writes nothing and returns
// false when the map would be empty.
bool emit_view_layout(YAML::Emitter& out, const ViewLayout& layout, bool mixed_view);

// One node of a view's layout map: its id and its fields in written order.
struct LayoutNodeFields {
    using Field = std::pair<const char*, std::string>;
    std::string_view id;
    std::vector<Field> fields;

    // Whether the node map is printed on one line in a view's layout map.
    bool flow() const;
};

// What a view's layout map holds, in written order: the written nodes with
// their fields, and the written edges. Views point into the layout.
struct LayoutEntries {
    std::vector<LayoutNodeFields> nodes;
    std::vector<std::pair<std::string_view, const EdgeLayout*>> edges;
};
LayoutEntries layout_entries(const ViewLayout& layout, bool mixed_view);

// Reads a layout map, appending warnings. Conversion failures of the YAML
// library propagate.
ViewLayout layout_from_yaml(const YAML::Node& node, std::vector<std::string>& warnings);

// Standalone layout text (block style, one line feed at the end).
std::string write_layout_text(const ViewLayout& layout);

// Never fails: malformed text gives the empty layout. With `warnings`, the
// reader's warnings and the reason nothing was read are added to it.
ViewLayout read_layout_text(const std::string& text, std::vector<std::string>* warnings = nullptr);

}  // namespace model
