#include "model/view_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/yaml_conventions.hpp"

namespace model {
namespace {

bool finite(float v) {
    return std::fabs(v) <= std::numeric_limits<float>::max();
}

// The size is written only when both sides are positive, since the reader
// drops any other size.
bool writable_size(const NodeLayout& node) {
    return node.has_size && node.w > 0.0f && node.h > 0.0f;
}

// Whether the node gives a map that reads back as a node.
bool writable_node(const NodeLayout& node) {
    return is_valid_node_geometry(node) && (node.has_position || writable_size(node));
}

template <class Map>
std::vector<std::string> sorted_keys(const Map& map) {
    std::vector<std::string> keys;
    keys.reserve(map.size());
    for (const auto& [key, value] : map) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

bool is_valid_node_geometry(const NodeLayout& node) {
    if (!node.has_position && !node.has_size) return false;
    if (node.origin == GeometryOrigin::Computed || node.origin == GeometryOrigin::NotPersisted) {
        return false;
    }
    return finite(node.x) && finite(node.y) && finite(node.w) && finite(node.h);
}

bool is_valid_edge_waypoints(const EdgeLayout& edge) {
    if (edge.waypoints.empty() || edge.origin != GeometryOrigin::Stored) return false;
    for (const LayoutPoint& p : edge.waypoints) {
        if (!finite(p.x) || !finite(p.y)) return false;
    }
    return true;
}

YAML::Node layout_to_yaml(const ViewLayout& layout, bool mixed_view) {
    YAML::Node out(YAML::NodeType::Map);
    if (layout.version != 1) out["version"] = layout.version;

    bool promote = false;
    if (mixed_view) {
        for (const auto& [id, node] : layout.nodes) {
            if (writable_node(node)) {
                promote = true;
                break;
            }
        }
    }
    std::vector<std::string> selected;
    for (const auto& [id, node] : layout.nodes) {
        NodeLayout probe = node;
        if (promote && probe.origin == GeometryOrigin::Computed) probe.origin = GeometryOrigin::Stored;
        if (writable_node(probe)) selected.push_back(id);
    }
    std::sort(selected.begin(), selected.end());

    std::vector<std::int32_t> ranks;
    ranks.reserve(selected.size());
    for (const std::string& id : selected) ranks.push_back(layout.nodes.at(id).z_order);
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());

    YAML::Node nodes(YAML::NodeType::Map);
    for (const std::string& id : selected) {
        const NodeLayout& node = layout.nodes.at(id);
        YAML::Node map(YAML::NodeType::Map);
        if (node.has_position) {
            map["x"] = format_one_decimal(node.x);
            map["y"] = format_one_decimal(node.y);
        }
        if (writable_size(node)) {
            map["w"] = format_one_decimal(node.w);
            map["h"] = format_one_decimal(node.h);
        }
        if (node.locked) map["locked"] = "true";
        if (node.lock_seeded) map["lock_seeded"] = "true";
        const auto rank = std::lower_bound(ranks.begin(), ranks.end(), node.z_order) - ranks.begin();
        if (rank != 0) map["z_order"] = static_cast<std::int64_t>(rank);
        nodes.force_insert(id, map);
    }
    if (nodes.size() > 0) out["nodes"] = nodes;

    YAML::Node edges(YAML::NodeType::Map);
    for (const std::string& id : sorted_keys(layout.edges)) {
        const EdgeLayout& edge = layout.edges.at(id);
        if (!is_valid_edge_waypoints(edge)) continue;
        YAML::Node map(YAML::NodeType::Map);
        YAML::Node points(YAML::NodeType::Sequence);
        for (const LayoutPoint& p : edge.waypoints) {
            YAML::Node pair(YAML::NodeType::Sequence);
            pair.push_back(format_one_decimal(p.x));
            pair.push_back(format_one_decimal(p.y));
            pair.SetStyle(YAML::EmitterStyle::Flow);
            points.push_back(pair);
        }
        map["waypoints"] = points;
        if (edge.locked) map["locked"] = "true";
        edges.force_insert(id, map);
    }
    if (edges.size() > 0) out["edges"] = edges;
    return out;
}

ViewLayout layout_from_yaml(const YAML::Node& node, std::vector<std::string>& warnings) {
    ViewLayout layout;
    warn_unknown_fields(node, {"version", "nodes", "edges"}, "layout", warnings);
    if (!node.IsMap()) {
        // A sequence or null is an empty layout; indexing a scalar fails as
        // the YAML library does.
        if (node.IsScalar()) (void)node["version"];
        return layout;
    }
    if (const YAML::Node v = node["version"]; v.IsDefined()) layout.version = v.as<std::int32_t>();

    if (const YAML::Node nodes = node["nodes"]; nodes.IsDefined() && nodes.IsMap()) {
        for (auto it = nodes.begin(); it != nodes.end(); ++it) {
            const YAML::Node entry = it->second;
            if (!entry.IsMap()) continue;
            const std::string id = it->first.as<std::string>();
            warn_unknown_fields(entry, {"x", "y", "w", "h", "z_order", "lock_seeded", "locked"},
                                "layout node", warnings, id);
            NodeLayout record;
            const YAML::Node x = entry["x"], y = entry["y"], w = entry["w"], h = entry["h"];
            if (x.IsDefined() && y.IsDefined()) {
                record.x = x.as<float>();
                record.y = y.as<float>();
                record.has_position = true;
            }
            if (w.IsDefined() && h.IsDefined()) {
                const float wv = w.as<float>();
                const float hv = h.as<float>();
                if (wv > 0.0f && hv > 0.0f) {
                    record.w = wv;
                    record.h = hv;
                    record.has_size = true;
                }
            }
            if (const YAML::Node v = entry["locked"]; v.IsDefined()) record.locked = v.as<bool>();
            if (const YAML::Node v = entry["z_order"]; v.IsDefined()) record.z_order = v.as<std::int32_t>();
            if (const YAML::Node v = entry["lock_seeded"]; v.IsDefined()) record.lock_seeded = v.as<bool>();
            if (record.has_position || record.has_size) record.origin = GeometryOrigin::Stored;
            if (is_valid_node_geometry(record)) layout.nodes[id] = record;
        }
    }

    if (const YAML::Node edges = node["edges"]; edges.IsDefined() && edges.IsMap()) {
        for (auto it = edges.begin(); it != edges.end(); ++it) {
            const YAML::Node entry = it->second;
            if (!entry.IsMap()) continue;
            const std::string id = it->first.as<std::string>();
            warn_unknown_fields(entry, {"waypoints", "locked"}, "layout edge", warnings, id);
            EdgeLayout record;
            if (const YAML::Node points = entry["waypoints"]; points.IsDefined() && points.IsSequence()) {
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const YAML::Node item = points[i];
                    if (!item.IsSequence() || item.size() < 2) continue;
                    record.waypoints.push_back({item[0].as<float>(), item[1].as<float>()});
                }
            }
            if (const YAML::Node v = entry["locked"]; v.IsDefined()) record.locked = v.as<bool>();
            if (!record.waypoints.empty()) record.origin = GeometryOrigin::Stored;
            if (is_valid_edge_waypoints(record)) layout.edges[id] = std::move(record);
        }
    }
    return layout;
}

std::string write_layout_text(const ViewLayout& layout) {
    YAML::Emitter emitter;
    emitter << layout_to_yaml(layout, false);
    std::string text = emitter.c_str();
    text += '\n';
    return text;
}

ViewLayout read_layout_text(const std::string& text) {
    try {
        const YAML::Node root = YAML::Load(text);
        if (!root.IsMap()) return {};
        std::vector<std::string> warnings;
        return layout_from_yaml(root, warnings);
    } catch (const YAML::Exception&) {
        return {};
    }
}

}  // namespace model
