#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lumaret/router/rank_bands.hpp"

// The scene handed to the orthogonal edge router, and the record a scene
// file holds: the scene with the label texts, frames and label sizes.
namespace lumaret::router {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    bool finite() const;

    bool operator==(const Point&) const = default;
};

struct Box {
    float x0 = 0.0f;  // minimum corner
    float y0 = 0.0f;
    float x1 = 0.0f;  // maximum corner
    float y1 = 0.0f;

    // Four finite values with x0 <= x1 and y0 <= y1 (a NaN fails).
    bool valid() const;
    Box inflated(float margin) const;
    // The smaller extent is at most the limit.
    bool thinner_than(float limit) const;
    // Outside: the distance to the box; inside or on the border: the depth
    // to the nearest side. Never negative.
    float distance_to(Point p) const;
    // The segment runs a positive length through the inside of the box
    // shrunk by the margin; touching or running along its border does not count.
    bool segment_hits(Point a, Point b, float margin) const;

    bool operator==(const Box&) const = default;
};

// A nested domain: a region with a layered layout of its own. Domain 0 is
// the scene's top level and never has an entry.
struct StructureDomain {
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    std::uint32_t component_in_parent = 0;
    std::int32_t rank_in_parent = 0;
    bool vertical = true;  // its ranks follow one another top to bottom
    Box extent;

    bool operator==(const StructureDomain&) const = default;
};

struct ComponentExtent {
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    Box extent;

    bool operator==(const ComponentExtent&) const = default;
};

struct NodeRank {
    std::uint32_t node = 0;
    std::uint32_t domain = 0;
    std::uint32_t component = 0;
    std::int32_t rank = 0;

    bool operator==(const NodeRank&) const = default;
};

struct EdgeChain {
    std::uint32_t edge = 0;
    std::vector<Point> points;  // along the edge

    bool operator==(const EdgeChain&) const = default;
};

// The layered structure of a layout, as the router reads it.
struct SceneStructure {
    bool vertical = true;  // ranks follow one another top to bottom ("TB"), else "LR"
    std::vector<StructureDomain> domains;
    std::vector<ComponentExtent> component_extents;
    std::vector<NodeRank> ranks;
    std::vector<EdgeChain> chains;
    std::vector<RankBand> bands;
    std::vector<RankChannel> channels;

    bool operator==(const SceneStructure&) const = default;
};

struct SceneNode {
    std::uint32_t id = 0;
    Box box;

    bool operator==(const SceneNode&) const = default;
};

enum class PortAxis : std::uint8_t { X = 0, Y = 1 };

// A pinned edge end: offset along the axis across the end node's box.
struct EndpointPort {
    PortAxis axis = PortAxis::X;
    float offset = 0.0f;

    bool operator==(const EndpointPort&) const = default;
};

struct SceneEdge {
    std::uint32_t id = 0;
    std::uint32_t src = 0;
    std::uint32_t dst = 0;
    float arrow_len = 0.0f;
    float source_marker_len = 0.0f;
    std::optional<EndpointPort> from_port;
    std::optional<EndpointPort> to_port;

    bool operator==(const SceneEdge&) const = default;
};

// An edge kept apart from the routed ones.
struct SynthesisedEdge {
    std::uint32_t id = 0;
    std::uint32_t src = 0;
    std::uint32_t dst = 0;

    bool operator==(const SynthesisedEdge&) const = default;
};

struct Scene {
    std::uint32_t schema_version = 4;
    std::vector<SceneNode> nodes;
    std::vector<SceneEdge> edges;  // both ends are nodes, and no unconstrained loop
    std::optional<SceneStructure> structure;
    std::vector<SynthesisedEdge> frame_edges;  // an end that is not a node
    std::vector<SynthesisedEdge> loops;        // unconstrained loops

    // FNV-1a over the version, nodes, edges and structure (not the two
    // lists of edges kept apart); equal scenes give equal values everywhere.
    std::uint64_t fingerprint() const;

    bool operator==(const Scene&) const = default;
};

// A diagram group's laid-out box, as position and size.
struct SceneFrame {
    std::uint32_t id = 0;
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    std::string label;

    bool operator==(const SceneFrame&) const = default;
};

struct EdgeLabelSize {
    std::uint32_t edge = 0;
    float w = 0.0f;
    float h = 0.0f;

    bool operator==(const EdgeLabelSize&) const = default;
};

struct SceneDump {
    Scene scene;
    std::vector<SceneFrame> frames;
    std::map<std::uint32_t, std::string> node_labels;
    std::map<std::uint32_t, std::string> edge_labels;  // routed edges, frame edges and loops
    std::vector<EdgeLabelSize> edge_label_sizes;

    bool operator==(const SceneDump&) const = default;
};

}  // namespace lumaret::router
