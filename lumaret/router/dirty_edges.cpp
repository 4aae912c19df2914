/*
 * Finds the edges of the next scene that a change of nodes affects. A node that is new, or whose
 * box differs from before, marks the edges attached to it; its box grown by the clearance is then
 * tested against the previous routes of the remaining edges. The two groups are kept disjoint, so
 * their counts add up to the length of the sorted id list.
 */
#include "lumaret/router/dirty_edges.hpp"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace lumaret::router {

namespace {

// NaN on either side counts as a change.
bool same_box(const Box& a, const Box& b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

bool route_enters(const std::vector<Point>& points, const std::vector<Box>& boxes) {
    for (std::size_t i = 1; i < points.size(); ++i)
        for (const Box& box : boxes)
            if (box.segment_hits(points[i - 1], points[i], 0.0f)) return true;
    return false;
}

}  // namespace

DirtyEdges find_dirty_edges(const Scene& previous, const Scene& next, const std::vector<EdgeRoute>& previous_routes,
                            const Config& config) {
    const NodeIndex before = build_node_index(previous);
    std::unordered_set<std::uint32_t> moved;
    std::vector<Box> grown;
    for (const SceneNode& node : next.nodes) {
        const Box* old = before.find(node.id);
        if (old && same_box(*old, node.box)) continue;
        // The insert result keeps a repeated id from adding a second grown box.
        if (moved.insert(node.id).second) grown.push_back(node.box.inflated(config.clearance));
    }
    DirtyEdges dirty;
    if (moved.empty()) return dirty;

    std::unordered_set<std::uint32_t> edges;
    std::unordered_set<std::uint32_t> touching;
    edges.reserve(next.edges.size());
    for (const SceneEdge& edge : next.edges) {
        edges.insert(edge.id);
        if (moved.count(edge.src) || moved.count(edge.dst)) touching.insert(edge.id);
    }
    std::unordered_set<std::uint32_t> crossing;
    for (const EdgeRoute& route : previous_routes) {
        // Passes over routes of edges that are no longer in the next scene, and edges already
        // counted as touching, so no id lands in both groups.
        if (!edges.count(route.edge) || touching.count(route.edge) || crossing.count(route.edge)) continue;
        if (route_enters(route.points, grown)) crossing.insert(route.edge);
    }

    dirty.touching_count = static_cast<std::uint32_t>(touching.size());
    dirty.crossing_count = static_cast<std::uint32_t>(crossing.size());
    dirty.edge_ids.assign(touching.begin(), touching.end());
    dirty.edge_ids.insert(dirty.edge_ids.end(), crossing.begin(), crossing.end());
    // Hash sets have no defined order, so sorting makes the result the same from run to run.
    std::sort(dirty.edge_ids.begin(), dirty.edge_ids.end());
    return dirty;
}

}  // namespace lumaret::router
