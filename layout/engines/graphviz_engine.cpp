/*
 * Lays a diagram out with Graphviz, placing chosen groups as sub-layouts of their own. Each such
 * group is laid out by a recursive call, then stands in the outer graph as one node the size of
 * its frame. Once dot has placed the outer graph, the group's boxes and routes are shifted into
 * that node. Locked nodes, remaining group frames and overrides follow, in that order, and the
 * edges split for ports are joined last. A failed run at any level makes the whole result failed.
 */
#include "layout/engines/graphviz_engine.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>
#include <utility>

#include "diagram/geometry/bounds.hpp"
#include "layout/engines/group_frames.hpp"
#include "layout/engines/node_overrides.hpp"
#include "layout/graphviz/dot_text.hpp"
#include "layout/graphviz/graphviz_ids.hpp"
#include "layout/graphviz/graphviz_json.hpp"
#include "layout/graphviz/group_collapse.hpp"
#include "layout/graphviz/member_ports.hpp"

namespace layout {

namespace {

// A group laid out on its own, before it is moved into place.
struct GraphvizClusterLayout {
    std::string id;
    LayoutOutput result;
    // Entry k is the index, in the prepared input's edges, of the edge that route k of result
    // belongs to.
    std::vector<std::size_t> edge_origin;
    // Smallest x and y over the boxes in result, in the group's own coordinates.
    glm::vec2 content_min{0.0f, 0.0f};
    glm::vec2 frame_size{0.0f, 0.0f};
    glm::vec2 content_offset{0.0f, 0.0f};  // content_min minus the frame's corner
};

template <typename Value>
std::unordered_map<std::string, Value> escape_keys(const std::unordered_map<std::string, Value>& map) {
    std::unordered_map<std::string, Value> out;
    out.reserve(map.size());
    for (const auto& [id, value] : map) out.emplace(encode_graphviz_name(id), value);
    return out;
}

template <typename Value>
std::unordered_map<std::string, Value> unescape_keys(std::unordered_map<std::string, Value>&& map) {
    // Takes the map over and moves its values out, so the caller's map must not be read
    // afterwards.
    std::unordered_map<std::string, Value> out;
    out.reserve(map.size());
    for (auto& [id, value] : map) out.emplace(decode_graphviz_name(id), std::move(value));
    return out;
}

bool has_group_to_group_constraint(const LayoutInput& input, const std::unordered_set<std::string>& group_ids) {
    return std::any_of(input.rank_constraints.begin(), input.rank_constraints.end(), [&](const LayoutConstraint& c) {
        return group_ids.count(c.from) && group_ids.count(c.to);
    });
}

// The rectangle around content with the group's padding added and its minimum width kept. Its
// corner can lie at negative coordinates when the content starts at zero.
ui2::Rect grown_frame(const diagram::geometry::Bounds& content, const LayoutInput& input, const LayoutGroup& group) {
    return diagram::geometry::padded_box_min_width({content.min_x, content.min_y}, {content.max_x, content.max_y},
                                                   input.group_padding(group), group.min_width);
}

// Frames for the groups that have none yet, around their members' boxes and
// their children's frames, inner groups first.
void fit_group_frames(LayoutOutput& output, const LayoutInput& input) {
    const auto children = group_children_by_parent(input.groups);
    // An outer frame takes in the frames of its children, so those must exist before it is
    // measured.
    for (const std::size_t i : groups_children_first(input.groups)) {
        const LayoutGroup& group = input.groups[i];
        // Groups framed earlier, such as the ones laid out as clusters, keep the frame they have.
        if (output.groups.count(group.id)) continue;
        diagram::geometry::Bounds content;
        for (const auto& member : group.members) {
            const auto box = output.nodes.find(member);
            if (box != output.nodes.end()) content.include_rect(box->second.position, box->second.size);
        }
        const auto kids = children.find(group.id);
        if (kids != children.end()) {
            for (const LayoutGroup* child : kids->second) {
                const auto frame = output.groups.find(child->id);
                if (frame != output.groups.end()) content.include_rect(frame->second.position, frame->second.size);
            }
        }
        // A group with no placed member and no framed child gets no frame at all.
        if (content.is_empty()) continue;
        const ui2::Rect box = grown_frame(content, input, group);
        output.groups.emplace(group.id, GroupBox{{box.x, box.y}, {box.width, box.height}, 0});
    }
}

// Graphviz prints sizes to five digits: boxes keep the input's size around
// the centre Graphviz chose.
NodeBox placed_box(const NodeBox& read, const std::unordered_map<std::string, glm::vec2>& sizes,
                   const std::string& id) {
    const auto size = sizes.find(id);
    if (size == sizes.end()) return read;
    // A box read at (10, 20) sized 50 by 30 has its centre at (35, 35); with an input width of
    // 50.4 it comes out at (9.8, 20). An id without a known size keeps the box as read.
    const glm::vec2 centre = read.position + read.size * 0.5f;
    return NodeBox{centre - size->second * 0.5f, size->second};
}

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Sizes and spacings Graphviz can take: an infinite or undefined one would
// reach it as "inf" or "nan".
bool has_finite_geometry(const LayoutInput& input) {
    if (!std::isfinite(input.node_spacing) || !std::isfinite(input.layer_spacing)) return false;
    for (const auto& node : input.nodes) {
        if (!finite(node.size)) return false;
    }
    for (const auto& edge : input.edges) {
        if (!finite(edge.label_size) || !finite(edge.label_gaps)) return false;
    }
    return true;
}

// The runner reports success as status 200, like an HTTP answer. A default result, returned when
// the library could not be opened, must not pass this test.
bool run_ok(const GraphvizRunResult& run) { return run.status == 200 && !run.body.empty(); }

}  // namespace

GraphvizEngine::GraphvizEngine() : runner_(std::make_unique<NativeGraphvizRunner>()) {}

GraphvizEngine::GraphvizEngine(std::unique_ptr<IGraphvizRunner> runner) : runner_(std::move(runner)) {
    // A null runner is replaced by the native one, so the layout code can use runner_ without
    // checking.
    if (!runner_) runner_ = std::make_unique<NativeGraphvizRunner>();
}

LayoutOutput GraphvizEngine::layout(const LayoutInput& input, const NodeOverrideMap& overrides) const {
    return lay_out(input, overrides, 0);
}

// Calls itself for three reasons: to drop constraints, to encode ids and to lay out a group. Only
// the last raises depth, as the other two redo the same level with a changed input.
LayoutOutput GraphvizEngine::lay_out(const LayoutInput& input, const NodeOverrideMap& overrides, int depth) const {
    // 1. Nothing to place.
    if (input.nodes.empty()) return LayoutOutput::empty(LayoutStatus::complete);

    if (!has_finite_geometry(input)) return LayoutOutput::empty(LayoutStatus::failed);

    // 2. Rank constraints between two groups cannot be written.
    std::unordered_set<std::string> group_ids;
    for (const auto& group : input.groups) group_ids.insert(group.id);
    if (has_group_to_group_constraint(input, group_ids)) {
        LayoutInput copy = input;
        // Removes exactly what the test above looks for, so the repeated call does not come back
        // into this branch.
        std::erase_if(copy.rank_constraints, [&](const LayoutConstraint& c) {
            return group_ids.count(c.from) && group_ids.count(c.to);
        });
        return lay_out(copy, overrides, depth);
    }

    // 3. Ids Graphviz would misread are laid out encoded.
    if (!has_dot_safe_ids(input)) {
        // The escaped input has to satisfy has_dot_safe_ids, since nothing else ends this
        // recursion. Override keys are encoded the same way or they would no longer match their
        // nodes. Routes go by edge index and need no decoding.
        LayoutOutput out = lay_out(escape_input_ids(input), escape_keys(overrides), depth);
        out.nodes = unescape_keys(std::move(out.nodes));
        out.groups = unescape_keys(std::move(out.groups));
        return out;
    }

    // 4. Locked nodes stay where they are; with nothing else Graphviz is not run.
    const LockedNodes locked = collect_locked_nodes(input, overrides);
    const bool all_locked = std::all_of(input.nodes.begin(), input.nodes.end(),
                                        [&](const LayoutNode& n) { return locked.count(n.id) != 0; });
    if (all_locked) {
        LayoutOutput out;
        place_locked_nodes(out, input, overrides, locked);
        fit_group_frames(out, input);
        out.size = out.content_size();
        return out;
    }

    // 5. Ports for group-to-member edges, and the groups laid out on their own.
    const GraphvizPortInput ports = prepare_group_member_ports(input, locked);
    // From here on edge indices refer to the prepared input, whose edges can differ from the
    // caller's until the splice at the end.
    const LayoutInput& prepared = ports.input;
    // At the depth limit the plan is empty, so no group gets a sub-layout and the recursion ends.
    const GroupCollapsePlan plan =
        depth < max_sublayout_depth ? plan_group_collapse(prepared, locked) : GroupCollapsePlan{};
    const GroupIndex index = build_group_index(prepared.groups);

    // 6. Cluster sub-layouts.
    std::vector<GraphvizClusterLayout> clusters;
    std::unordered_map<std::string, glm::vec2> frame_sizes;
    for (auto& sub : build_group_subinputs(prepared, plan)) {
        GraphvizClusterLayout cluster;
        cluster.id = sub.group_id;
        // Overrides are left out here and applied once at the end, in the coordinates of the whole
        // drawing.
        cluster.result = lay_out(sub.input, {}, depth + 1);
        // 7. One failed cluster fails the whole layout.
        if (cluster.result.status != LayoutStatus::complete) return LayoutOutput::empty(LayoutStatus::failed);
        cluster.edge_origin = std::move(sub.edge_indices);
        diagram::geometry::Bounds content;
        for (const auto& [id, box] : cluster.result.nodes) content.include_rect(box.position, box.size);
        for (const auto& [id, box] : cluster.result.groups) content.include_rect(box.position, box.size);
        // A group without boxes is framed around a zero-sized box at the origin, so the sums below
        // have finite numbers to work with.
        if (content.is_empty()) content = diagram::geometry::Bounds{0.0f, 0.0f, 0.0f, 0.0f};
        const ui2::Rect frame = grown_frame(content, prepared, *index.by_id.at(cluster.id));
        cluster.content_min = {content.min_x, content.min_y};
        cluster.frame_size = {frame.width, frame.height};
        // With content starting at (0, 0) and a frame corner at (-10, -20), the offset is (10,
        // 20).
        cluster.content_offset = cluster.content_min - glm::vec2(frame.x, frame.y);
        frame_sizes[cluster.id] = cluster.frame_size;
        clusters.push_back(std::move(cluster));
    }

    // 8.-9. The outer input; its cluster nodes take no overrides.
    const CollapsedLayoutInput parent = build_collapsed_input(prepared, plan, frame_sizes);
    NodeOverrideMap parent_overrides = overrides;
    for (const auto& id : parent.collapsed_ids) parent_overrides.erase(id);

    // 10. Run.
    const GraphvizRunResult run = runner_->run(build_layout_dot(parent.input, parent_overrides), GraphvizProgram::dot);
    if (!run_ok(run)) return LayoutOutput::empty(LayoutStatus::failed);
    const GraphvizLayout read = read_graphviz_json(run.body);
    if (read.failed) return LayoutOutput::empty(LayoutStatus::failed);

    // 11. Assemble.
    LayoutOutput out;
    const auto sizes = node_sizes_by_id(parent.input);
    for (const auto& node : parent.input.nodes) {
        if (parent.collapsed_ids.count(node.id)) continue;
        const auto box = read.nodes.find(node.id);
        if (box != read.nodes.end()) out.nodes[node.id] = placed_box(box->second, sizes, node.id);
    }
    const auto requests = plan_dot_edges(parent.input, collect_locked_nodes(parent.input, parent_overrides));
    const auto routes = match_graphviz_routes(requests, read.edges);
    // Sized for every prepared edge first, as the routes arrive out of order from the outer run
    // and the clusters. An edge that neither supplies keeps an empty route.
    out.edge_routes.resize(prepared.edges.size());
    for (std::size_t k = 0; k < routes.size() && k < parent.edge_indices.size(); ++k) {
        out.edge_routes[parent.edge_indices[k]] = routes[k];
    }
    for (const auto& cluster : clusters) {
        const auto placed = read.nodes.find(cluster.id);
        if (placed == read.nodes.end()) return LayoutOutput::empty(LayoutStatus::failed);
        const glm::vec2 corner = placed_box(placed->second, frame_sizes, cluster.id).position;
        out.groups[cluster.id] = GroupBox{corner, cluster.frame_size, 0};
        // Subtracting the offset gives back the frame's corner in the group's own coordinates, so
        // d carries that corner to its place. With content at (0, 0), offset (10, 20) and a placed
        // corner of (100, 50), d is (110, 70), and the content starts 10 right of and 20 below the
        // corner.
        const glm::vec2 d = corner - (cluster.content_min - cluster.content_offset);
        for (const auto& [id, box] : cluster.result.nodes) out.nodes[id] = NodeBox{box.position + d, box.size};
        for (const auto& [id, box] : cluster.result.groups) {
            // Only the position changes; the depth found by the sub-layout stays.
            out.groups[id] = GroupBox{box.position + d, box.size, box.depth};
        }
        for (std::size_t k = 0; k < cluster.result.edge_routes.size() && k < cluster.edge_origin.size(); ++k) {
            const std::size_t target = cluster.edge_origin[k];
            if (target >= out.edge_routes.size()) continue;
            Polyline moved = cluster.result.edge_routes[k];
            for (auto& point : moved) point += d;
            out.edge_routes[target] = std::move(moved);
        }
    }

    // 12. Finish on the prepared input.
    place_locked_nodes(out, prepared, overrides, locked);
    // Runs after the locked nodes are placed, so that their boxes count towards the frames of
    // their groups.
    fit_group_frames(out, prepared);
    apply_node_overrides(out, overrides, locked);
    // Measured after the overrides, so the size fits the boxes as they are handed out.
    out.size = out.content_size();
    splice_group_member_ports(out, ports);
    return out;
}

}  // namespace layout
