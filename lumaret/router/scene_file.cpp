/*
 * Converts scene dumps to and from JSON and loads them from disk. The writer checks each group of
 * values before adding it to the document. The reader matches the schema first, then takes nodes
 * before edges, because routed edges are checked against the node ids already read. Labels of
 * routed edges, frame edges and loops share one map keyed by edge id. Faults leave as exceptions,
 * so a caller never receives a half-filled dump.
 */
#include <cmath>
#include <set>
#include <stdexcept>

#include "lumaret/router/scene_file.hpp"
#include "router/scene_json_values.hpp"
#include "util/read_whole_file.hpp"

namespace lumaret::router {

using nlohmann::json;
using scene_json::member_as;

namespace {

// Widening a float to double is exact, so nothing is rounded at this step.
json number(float value) { return json(static_cast<double>(value)); }

std::string what_id(const char* kind, std::uint32_t id) {
    return std::string(kind) + " " + std::to_string(id);
}

// The writer refuses what the reader would: the JSON library writes a
// non-finite number as null, which no reader takes back.
void require_finite(std::initializer_list<float> values, const std::string& owner) {
    for (const float v : values)
        if (!std::isfinite(v))
            throw std::runtime_error("scene dump: " + owner + " holds a number that is not finite");
}

// Width and height are tested as differences because finite corners can still be too far apart:
// from -3e38 to 3e38 is 6e38, which overflows float to infinity.
void require_finite_box(const Box& b, const std::string& owner) {
    require_finite({b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}, owner);
}

void require_finite_structure(const SceneStructure& s) {
    const std::string owner = "the structure";
    for (const StructureDomain& d : s.domains) require_finite_box(d.extent, owner);
    for (const ComponentExtent& c : s.component_extents) require_finite_box(c.extent, owner);
    for (const EdgeChain& c : s.chains)
        for (const Point& p : c.points) require_finite({p.x, p.y}, owner);
    for (const RankBand& b : s.bands) require_finite({b.lo, b.hi}, owner);
    for (const RankChannel& c : s.channels) require_finite({c.lo, c.hi}, owner);
}

// A routed edge must join two scene nodes, and one node at both ends needs
// a port; otherwise the edge belongs with the frame edges or the loops.
void check_routed_ends(const SceneEdge& e, const std::set<std::uint32_t>& node_ids) {
    // Used by both writer and reader, so they accept the same edges. An edge from node 3 to node 3
    // passes with a port on either end, provided node 3 exists, and throws without one.
    const bool has_port = e.from_port.has_value() || e.to_port.has_value();
    if (e.src != e.dst || has_port) {
        if (!node_ids.count(e.src) || !node_ids.count(e.dst))
            throw std::runtime_error("scene dump: edge " + std::to_string(e.id) +
                                     " has an end outside the scene's nodes");
    } else {
        throw std::runtime_error("scene dump: edge " + std::to_string(e.id) +
                                 " is an unconstrained loop, not a routed edge");
    }
}

}  // namespace

// Throws instead of falling back to an empty label, so even an unlabelled edge needs an entry in
// the map. The returned reference lives only as long as that entry.
const std::string& edge_label_of(const std::map<std::uint32_t, std::string>& edge_labels,
                                 std::uint32_t id) {
    const auto it = edge_labels.find(id);
    if (it == edge_labels.end())
        throw std::runtime_error("scene dump: no label entry for " + what_id("edge", id));
    return it->second;
}

json port_to_json(const std::optional<EndpointPort>& port) {
    // No port is written as null, and port_from_json reads null and an absent member alike as no
    // port.
    if (!port) return nullptr;
    return json{{"axis", port->axis == PortAxis::Y ? "y" : "x"}, {"offset", number(port->offset)}};
}

std::optional<EndpointPort> port_from_json(const json& edge, const std::string& member) {
    const auto it = edge.find(member);
    if (it == edge.end() || it->is_null()) return std::nullopt;
    // Once a port object is present its axis is required, and only lower-case x or y is accepted.
    const std::string axis = it->at("axis").get<std::string>();
    if (axis != "x" && axis != "y") throw std::runtime_error("scene dump: invalid endpoint port axis");
    EndpointPort port;
    port.axis = axis == "y" ? PortAxis::Y : PortAxis::X;
    port.offset = member_as<float>(*it, "offset");
    return port;
}

json synthesised_edges_to_json(const std::vector<SynthesisedEdge>& edges, const SceneDump& dump) {
    json out = json::array();
    for (const SynthesisedEdge& e : edges)
        out.push_back({{"id", e.id},
                       {"src", e.src},
                       {"dst", e.dst},
                       {"label", edge_label_of(dump.edge_labels, e.id)}});
    return out;
}

std::vector<SynthesisedEdge> synthesised_edges_from_json(const json& list, SceneDump& dump) {
    std::vector<SynthesisedEdge> out;
    for (const json& e : list) {
        SynthesisedEdge edge;
        edge.id = member_as<std::uint32_t>(e, "id");
        edge.src = member_as<std::uint32_t>(e, "src");
        edge.dst = member_as<std::uint32_t>(e, "dst");
        // The label goes into the dump's shared map, not the edge, so a later edge with the same
        // id would replace it.
        dump.edge_labels[edge.id] = e.at("label").get<std::string>();
        out.push_back(edge);
    }
    return out;
}

// Label sizes are stored inside the structure object, so they travel only with a scene that has a
// structure.
json structure_member_to_json(const SceneStructure& structure,
                              const std::vector<EdgeLabelSize>& sizes) {
    json out = structure_to_json(structure);
    json list = json::array();
    for (const EdgeLabelSize& s : sizes)
        list.push_back({{"edge", s.edge}, {"w", number(s.w)}, {"h", number(s.h)}});
    out["edge_label_sizes"] = std::move(list);
    return out;
}

json scene_to_json(const SceneDump& dump) {
    const Scene& scene = dump.scene;
    // Filled while the nodes are written and then used to check the edges, so the node loop has to
    // run first.
    std::set<std::uint32_t> node_ids;

    json nodes = json::array();
    for (const SceneNode& n : scene.nodes) {
        require_finite_box(n.box, what_id("node", n.id));
        json object = box_to_json(n.box);
        object["id"] = n.id;
        const auto label = dump.node_labels.find(n.id);
        // A node without a label entry stops the dump; an empty string is a valid label.
        if (label == dump.node_labels.end())
            throw std::runtime_error("scene dump: no label entry for " + what_id("node", n.id));
        object["label"] = label->second;
        nodes.push_back(std::move(object));
        node_ids.insert(n.id);
    }

    json edges = json::array();
    for (const SceneEdge& e : scene.edges) {
        // Checked before the edge is added, since a non-finite length or port offset would turn
        // into null in the output.
        require_finite({e.arrow_len, e.source_marker_len}, what_id("edge", e.id));
        if (e.from_port) require_finite({e.from_port->offset}, what_id("edge", e.id));
        if (e.to_port) require_finite({e.to_port->offset}, what_id("edge", e.id));
        check_routed_ends(e, node_ids);
        edges.push_back({{"id", e.id},
                         {"src", e.src},
                         {"dst", e.dst},
                         {"arrow_len", number(e.arrow_len)},
                         {"source_marker_len", number(e.source_marker_len)},
                         {"from_port", port_to_json(e.from_port)},
                         {"to_port", port_to_json(e.to_port)},
                         {"label", edge_label_of(dump.edge_labels, e.id)}});
    }

    json frames = json::array();
    for (const SceneFrame& f : dump.frames) {
        require_finite({f.x, f.y, f.w, f.h}, what_id("frame", f.id));
        frames.push_back({{"id", f.id},
                          {"x", number(f.x)},
                          {"y", number(f.y)},
                          {"w", number(f.w)},
                          {"h", number(f.h)},
                          {"label", f.label}});
    }

    json out = json::object();
    out["schema"] = kSceneSchema;
    out["nodes"] = std::move(nodes);
    out["edges"] = std::move(edges);
    out["synthesised"] = json{{"frame_edges", synthesised_edges_to_json(scene.frame_edges, dump)},
                              {"loops", synthesised_edges_to_json(scene.loops, dump)}};
    out["frames"] = std::move(frames);
    // Without a structure the member is left out altogether, and any label sizes in the dump are
    // neither checked nor written.
    if (scene.structure) {
        require_finite_structure(*scene.structure);
        for (const EdgeLabelSize& s : dump.edge_label_sizes)
            require_finite({s.w, s.h}, "the label size of " + what_id("edge", s.edge));
        out["structure"] = structure_member_to_json(*scene.structure, dump.edge_label_sizes);
    }
    return out;
}

// Runs before any other member is read, so a foreign document fails with a message about its
// schema rather than about some absent member. The object test comes first because the lookups
// after it need an object.
void check_scene_schema(const json& document) {
    const std::string known = std::string("; this reader knows ") + kSceneSchema;
    if (!document.is_object() || !document.contains("schema"))
        throw std::runtime_error(std::string("scene dump names no schema; this reader knows ") +
                                 kSceneSchema);
    const json& schema = document.at("schema");
    if (!schema.is_string() || schema.get_ref<const std::string&>() != kSceneSchema)
        throw std::runtime_error("scene dump of schema " +
                                 schema.dump(-1, ' ', false, json::error_handler_t::replace) +
                                 known);
}

// The nodes must already be in the dump, because the ends of each edge are checked against them
// before it is added.
void edges_from_json(const json& document, SceneDump& dump) {
    std::set<std::uint32_t> node_ids;
    for (const SceneNode& n : dump.scene.nodes) node_ids.insert(n.id);
    for (const json& e : document.at("edges")) {
        SceneEdge edge;
        edge.id = member_as<std::uint32_t>(e, "id");
        edge.src = member_as<std::uint32_t>(e, "src");
        edge.dst = member_as<std::uint32_t>(e, "dst");
        edge.arrow_len = member_as<float>(e, "arrow_len");
        edge.source_marker_len = member_as<float>(e, "source_marker_len");
        edge.from_port = port_from_json(e, "from_port");
        edge.to_port = port_from_json(e, "to_port");
        check_routed_ends(edge, node_ids);
        dump.scene.edges.push_back(edge);
        dump.edge_labels[edge.id] = e.at("label").get<std::string>();
    }
}

SceneDump scene_from_json(const json& document) {
    check_scene_schema(document);
    SceneDump dump;
    // Set here rather than read from the document, whose schema string has already been matched.
    dump.scene.schema_version = 4;

    for (const json& n : document.at("nodes")) {
        SceneNode node;
        node.id = member_as<std::uint32_t>(n, "id");
        node.box = box_from_json(n);
        dump.node_labels[node.id] = n.at("label").get<std::string>();
        dump.scene.nodes.push_back(node);
    }
    edges_from_json(document, dump);

    // Both lists must be present, though they may be empty. Their edges do not go through
    // check_routed_ends, as loops and frame edges are just what that check turns away.
    const json& synthesised = document.at("synthesised");
    dump.scene.frame_edges = synthesised_edges_from_json(synthesised.at("frame_edges"), dump);
    dump.scene.loops = synthesised_edges_from_json(synthesised.at("loops"), dump);

    for (const json& f : document.at("frames")) {
        SceneFrame frame;
        frame.id = member_as<std::uint32_t>(f, "id");
        frame.x = member_as<float>(f, "x");
        frame.y = member_as<float>(f, "y");
        frame.w = member_as<float>(f, "w");
        frame.h = member_as<float>(f, "h");
        frame.label = f.at("label").get<std::string>();
        dump.frames.push_back(std::move(frame));
    }

    // The structure is optional, but once it is there its edge_label_sizes list is required and a
    // missing one throws.
    if (const auto it = document.find("structure"); it != document.end()) {
        dump.scene.structure = structure_from_json(*it);
        for (const json& s : it->at("edge_label_sizes")) {
            EdgeLabelSize size;
            size.edge = member_as<std::uint32_t>(s, "edge");
            size.w = member_as<float>(s, "w");
            size.h = member_as<float>(s, "h");
            dump.edge_label_sizes.push_back(size);
        }
    }
    return dump;
}

// A failed read throws a runtime_error naming the path. Malformed JSON instead throws the
// library's own parse error, which is not a runtime_error and does not carry the path.
SceneDump load_scene_file(const std::string& path) {
    const util::FileReadResult read = util::read_whole_file(path);
    if (!read.ok()) throw std::runtime_error("cannot read scene file " + path + ": " + read.message);
    return scene_from_json(json::parse(read.bytes));
}

}  // namespace lumaret::router
