/*
 * Turns a view's node geometry and edge routes into YAML and back. There are two writers,
 * layout_to_yaml for a node tree and emit_view_layout for a direct stream, and both take their
 * nodes from select_nodes and their values from node_fields, so a change there reaches both.
 * Entries go out sorted by id, and raw z-orders are replaced by dense ranks. layout_from_yaml
 * applies the same validity checks on the way in, and read_layout_text wraps it so that YAML
 * errors become warnings.
 */
#include "model/view_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "model/yaml_conventions.hpp"
#include "model/yaml_fast_write.hpp"

namespace model {
namespace {

// A NaN fails the comparison and an infinity exceeds the maximum, so both give false.
bool finite(float v) {
    return std::fabs(v) <= std::numeric_limits<float>::max();
}

// The size is written only when both sides are positive, since the reader
// drops any other size.
// A size is written with one decimal: one that rounds to 0 would read back
// as no size, so it is not written at all.
bool writes_positive(float value) { return value > 0.0f && std::stof(format_one_decimal(value)) > 0.0f; }

// With one decimal, 0.04 is written as "0.0" and fails, while 0.06 is written as "0.1" and passes.
// One failing side drops the whole size.
bool writable_size(const NodeLayout& node) {
    return node.has_size && writes_positive(node.w) && writes_positive(node.h);
}

// Whether the node gives a map that reads back as a node.
bool writable_node(const NodeLayout& node) {
    // A node with a size alone that rounds to zero would become an empty map, which the reader
    // drops, so it is left out here.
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

// Used when writing and when reading. Geometry of Computed or NotPersisted origin does not count
// as valid, whatever its numbers are.
bool is_valid_node_geometry(const NodeLayout& node) {
    if (!node.has_position && !node.has_size) return false;
    if (node.origin == GeometryOrigin::Computed || node.origin == GeometryOrigin::NotPersisted) {
        return false;
    }
    // All four numbers are tested whatever the has_ flags say, so a NaN width rejects even a node
    // that has just a position.
    return finite(node.x) && finite(node.y) && finite(node.w) && finite(node.h);
}

// An edge needs at least one waypoint and the Stored origin. One non-finite coordinate rejects the
// whole route, not just its point.
bool is_valid_edge_route(const EdgeLayout& edge) {
    if (edge.waypoints.empty() || edge.origin != GeometryOrigin::Stored) return false;
    for (const LayoutPoint& p : edge.waypoints) {
        if (!finite(p.x) || !finite(p.y)) return false;
    }
    return true;
}

namespace {

// The ids of the nodes that are written, in byte order, and the sorted
// distinct z-orders they rank against.
struct NodeSelection {
    std::vector<std::string> ids;
    std::vector<std::int32_t> ranks;

    // Gives the index of z_order among the distinct values: orders -5, 10, 10 and 300 get ranks 0,
    // 1, 1 and 2. The value must come from a selected node, or the result is merely the place
    // where it would be inserted.
    std::int64_t rank_of(std::int32_t z_order) const {
        return std::lower_bound(ranks.begin(), ranks.end(), z_order) - ranks.begin();
    }
};

// In a mixed view, one node that is writable as it stands makes the Computed nodes writable too,
// so the view is stored as a whole. With no such node, the Computed ones stay out. NotPersisted
// nodes are left out in both cases.
NodeSelection select_nodes(const ViewLayout& layout, bool mixed_view) {
    bool promote = false;
    if (mixed_view) {
        for (const auto& [id, node] : layout.nodes) {
            if (writable_node(node)) {
                promote = true;
                break;
            }
        }
    }
    NodeSelection selection;
    for (const auto& [id, node] : layout.nodes) {
        NodeLayout probe = node;
        // The origin is changed on a copy, so the caller's layout keeps its own.
        if (promote && probe.origin == GeometryOrigin::Computed) probe.origin = GeometryOrigin::Stored;
        if (writable_node(probe)) selection.ids.push_back(id);
    }
    std::sort(selection.ids.begin(), selection.ids.end());
    selection.ranks.reserve(selection.ids.size());
    // Ranks come from the selected nodes alone; a skipped node leaves no gap in the numbering.
    for (const std::string& id : selection.ids) selection.ranks.push_back(layout.nodes.at(id).z_order);
    std::sort(selection.ranks.begin(), selection.ranks.end());
    selection.ranks.erase(std::unique(selection.ranks.begin(), selection.ranks.end()), selection.ranks.end());
    return selection;
}

using Field = LayoutNodeFields::Field;

// The fields of one node map, in written order.
std::vector<Field> node_fields(const NodeLayout& node, std::int64_t rank) {
    std::vector<Field> fields;
    if (node.has_position) {
        fields.emplace_back("x", format_one_decimal(node.x));
        fields.emplace_back("y", format_one_decimal(node.y));
    }
    // Same test as in writable_node, so a size that would round to zero leaves no w and h behind.
    if (writable_size(node)) {
        fields.emplace_back("w", format_one_decimal(node.w));
        fields.emplace_back("h", format_one_decimal(node.h));
    }
    if (node.locked) fields.emplace_back("locked", "true");
    if (node.lock_seeded) fields.emplace_back("lock_seeded", "true");
    // Rank 0 is left out, so the lowest nodes carry no z_order and the reader keeps the default of
    // its record for them.
    if (rank != 0) fields.emplace_back("z_order", std::to_string(rank));
    return fields;
}

}  // namespace

YAML::Node layout_to_yaml(const ViewLayout& layout, bool mixed_view) {
    YAML::Node out(YAML::NodeType::Map);
    // Version 1 is implied by a missing key.
    if (layout.version != 1) out["version"] = std::to_string(layout.version);

    const NodeSelection selection = select_nodes(layout, mixed_view);
    YAML::Node nodes(YAML::NodeType::Map);
    for (const std::string& id : selection.ids) {
        const NodeLayout& node = layout.nodes.at(id);
        YAML::Node map(YAML::NodeType::Map);
        for (const auto& [key, value] : node_fields(node, selection.rank_of(node.z_order))) map[key] = value;
        // force_insert appends without looking for an equal key. The ids are keys of layout.nodes
        // and therefore distinct, so no lookup is needed.
        nodes.force_insert(id, map);
    }
    if (nodes.size() > 0) out["nodes"] = nodes;

    YAML::Node edges(YAML::NodeType::Map);
    for (const std::string& id : sorted_keys(layout.edges)) {
        const EdgeLayout& edge = layout.edges.at(id);
        if (!is_valid_edge_route(edge)) continue;
        YAML::Node map(YAML::NodeType::Map);
        YAML::Node points(YAML::NodeType::Sequence);
        for (const LayoutPoint& p : edge.waypoints) {
            YAML::Node pair(YAML::NodeType::Sequence);
            pair.push_back(format_one_decimal(p.x));
            pair.push_back(format_one_decimal(p.y));
            // Each point is written on one line, as in [10.0, 20.0].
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

// The edge entries hold pointers into layout, so layout must outlive the result and must not
// change while it is in use.
LayoutEntries layout_entries(const ViewLayout& layout, bool mixed_view) {
    LayoutEntries entries;
    const NodeSelection selection = select_nodes(layout, mixed_view);
    entries.nodes.reserve(selection.ids.size());
    for (const std::string& id : selection.ids) {
        const auto it = layout.nodes.find(id);
        // The key stored in layout is passed on, not the id in selection, which is destroyed on
        // return.
        entries.nodes.push_back({it->first, node_fields(it->second, selection.rank_of(it->second.z_order))});
    }
    for (const std::string& id : sorted_keys(layout.edges)) {
        const auto it = layout.edges.find(id);
        if (is_valid_edge_route(it->second)) entries.edges.emplace_back(it->first, &it->second);
    }
    return entries;
}

// Writes the "layout" key together with its map, in the key order of layout_to_yaml. Returns false
// and leaves the emitter untouched when the version is 1 and no node or edge is writable.
bool emit_view_layout(YAML::Emitter& out, const ViewLayout& layout, bool mixed_view) {
    const LayoutEntries entries = layout_entries(layout, mixed_view);
    const bool versioned = layout.version != 1;
    if (!versioned && entries.nodes.empty() && entries.edges.empty()) return false;

    // The layout map sits at indent 4 after "layout: ".
    const std::string version = std::to_string(layout.version);
    FlowEstimate layout_width(10);
    if (versioned) layout_width.scalar("version", version);
    // The estimate must know of the nested maps before flow() is asked below.
    if (!entries.nodes.empty() || !entries.edges.empty()) layout_width.collection();
    out << "layout";
    // The flow style has to reach the emitter before BeginMap, since it applies to the collection
    // that is opened next.
    if (layout_width.flow()) out << YAML::Flow;
    out << YAML::BeginMap;
    if (versioned) out << "version" << version;
    if (!entries.nodes.empty()) {
        out << "nodes" << YAML::BeginMap;
        for (const LayoutNodeFields& node : entries.nodes) {
            emit_map_key(out, std::string(node.id));
            if (node.flow()) out << YAML::Flow;
            out << YAML::BeginMap;
            for (const auto& [key, value] : node.fields) out << key << value;
            out << YAML::EndMap;
        }
        out << YAML::EndMap;
    }
    if (!entries.edges.empty()) {
        out << "edges" << YAML::BeginMap;
        for (const auto& [id, edge] : entries.edges) {
            emit_map_key(out, std::string(id));
            out << YAML::BeginMap << "waypoints" << YAML::BeginSeq;
            for (const LayoutPoint& p : edge->waypoints) {
                out << YAML::Flow << YAML::BeginSeq << format_one_decimal(p.x) << format_one_decimal(p.y)
                    << YAML::EndSeq;
            }
            out << YAML::EndSeq;
            if (edge->locked) out << "locked" << "true";
            out << YAML::EndMap;
        }
        out << YAML::EndMap;
    }
    out << YAML::EndMap;
    return true;
}

bool LayoutNodeFields::flow() const {
    // A node map sits at indent 6, after "<id>: ".
    FlowEstimate width(6 + static_cast<int>(written_text_size(id)) + 2);
    for (const auto& [key, value] : fields) width.scalar(key, value);
    return width.flow();
}

// Entries that are not maps, and records that end up without valid geometry, are dropped without a
// warning. A value that does not convert, such as text for x, throws a YAML exception and ends the
// whole read.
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
            static constexpr std::array<std::string_view, 7> kFields = {"x", "y", "w", "h", "locked", "z_order",
                                                                         "lock_seeded"};
            const auto [x, y, w, h, locked, z_order, lock_seeded] = map_fields(entry, kFields);
            // Half a pair is ignored: x without y leaves the node without a position.
            if (x && y) {
                record.x = x->as<float>();
                record.y = y->as<float>();
                record.has_position = true;
            }
            if (w && h) {
                const float wv = w->as<float>();
                const float hv = h->as<float>();
                // A zero, negative or NaN side drops the size but keeps the position.
                if (wv > 0.0f && hv > 0.0f) {
                    record.w = wv;
                    record.h = hv;
                    record.has_size = true;
                }
            }
            if (locked) record.locked = locked->as<bool>();
            if (z_order) record.z_order = z_order->as<std::int32_t>();
            if (lock_seeded) record.lock_seeded = lock_seeded->as<bool>();
            if (record.has_position || record.has_size) record.origin = GeometryOrigin::Stored;
            // Without a position or size the record is dropped, and its lock and z_order go with
            // it. An id that occurs twice keeps the later record.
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
                    // Points with fewer than two items are skipped; items after the second are
                    // ignored.
                    if (!item.IsSequence() || item.size() < 2) continue;
                    record.waypoints.push_back({item[0].as<float>(), item[1].as<float>()});
                }
            }
            if (const YAML::Node v = entry["locked"]; v.IsDefined()) record.locked = v.as<bool>();
            // The origin must be set before the check below, which accepts Stored routes alone.
            if (!record.waypoints.empty()) record.origin = GeometryOrigin::Stored;
            if (is_valid_edge_route(record)) layout.edges[id] = std::move(record);
        }
    }
    return layout;
}

// Passes false for mixed_view, so Computed nodes are not written here.
std::string write_layout_text(const ViewLayout& layout) {
    YAML::Emitter emitter;
    emitter << layout_to_yaml(layout, false);
    std::string text = emitter.c_str();
    text += '\n';
    return text;
}

// Returns an empty layout when the text is not a map or a YAML error occurs. An empty text has a
// null root and gives no warning. warnings may be null.
ViewLayout read_layout_text(const std::string& text, std::vector<std::string>* warnings) {
    // Collected apart from the caller's list: if the read throws halfway, these are discarded and
    // the caller gets the error alone.
    std::vector<std::string> found;
    try {
        const YAML::Node root = YAML::Load(text);
        if (!root.IsMap()) {
            if (warnings && !root.IsNull()) warnings->push_back("layout: the text is not a YAML map; nothing is read");
            return {};
        }
        ViewLayout layout = layout_from_yaml(root, found);
        if (warnings) warnings->insert(warnings->end(), found.begin(), found.end());
        return layout;
    } catch (const YAML::Exception& error) {
        if (warnings) warnings->push_back("layout: " + error.msg + "; nothing is read");
        return {};
    }
}

}  // namespace model
