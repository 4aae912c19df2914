/*
 * Builds small activity graphs by hand for the tile tests and runs the layout steps over them. The
 * adding methods fill the graph and the size table under the same node id; place() then derives
 * the index, the block tree and the context from the graph as it stands and returns the boxes.
 * Finish the graph before calling place() or with_context(), since both work on what they derive
 * at that moment and keep nothing between calls.
 */
#pragma once

#include <string>

#include "diagram/activity_structure.hpp"
#include "diagram/plantuml/activity_structure_index.hpp"
#include "layout/activity/activity_tile.hpp"

namespace activity_test {

using namespace diagram;
using namespace diagram::layout;

// A small activity graph with sizes and spacing; place() runs every step of
// the driver before edge routing.
struct TileGraph {
    DiagramGraph graph;
    ActivityNodeSizes sizes;
    ActivityTileSpacing spacing;

    std::uint32_t node(const std::string& name, ActivityRole role = ActivityRole::None, glm::vec2 size = {120, 40}) {
        DiagramNode node;
        node.name = name;
        // A plain action gets no activity info at all, so tests also cover nodes that lack it.
        if (role != ActivityRole::None) node.ensure_activity_info().role = role;
        const std::uint32_t id = graph.add_node(std::move(node));
        sizes[id] = size;
        return id;
    }
    // The merge is given by name, not by id, so a test may name a merge node that it adds later.
    std::uint32_t decision(const std::string& name, ActivityRole role, const std::string& merge) {
        const std::uint32_t id = node(name, role);
        graph.find_node_mut(id)->ensure_activity_info().merge_id = merge;
        return id;
    }
    std::uint32_t note(const std::string& name, glm::vec2 size, const std::string& anchor = {}) {
        DiagramNode node;
        node.name = name;
        // The note info is created even without an anchor; that is what sets a floating note apart
        // from a plain node.
        if (!anchor.empty()) node.ensure_note_info().anchors = {anchor};
        else node.ensure_note_info();
        const std::uint32_t id = graph.add_node(std::move(node));
        sizes[id] = size;
        return id;
    }
    std::uint32_t edge(std::uint32_t from, std::uint32_t to, EdgeBranch branch = EdgeBranch::None,
                       const std::string& label = {}) {
        DiagramEdge edge;
        edge.from = from;
        edge.to = to;
        edge.label = label;
        if (branch != EdgeBranch::None) edge.ensure_activity_info().branch = branch;
        return graph.add_edge(std::move(edge));
    }
    std::uint32_t subgraph(const std::string& name, std::vector<std::uint32_t> members, std::uint32_t parent = 0,
                           SubgraphKind kind = SubgraphKind::Plain) {
        DiagramSubgraph subgraph;
        subgraph.name = name;
        subgraph.members = std::move(members);
        subgraph.parent_id = parent;
        subgraph.kind = kind;
        // A swimlane needs both the kind and the role; setting the role here lets tests pass the
        // kind alone.
        if (kind == SubgraphKind::OrthogonalCategory) subgraph.ensure_activity_info().role = ActivityRole::Swimlane;
        return graph.add_subgraph(std::move(subgraph));
    }

    // Runs fn with a context over the graph.
    template <typename Fn>
    void with_context(Fn&& fn) const {
        // The structure and the context are locals, so fn must not keep references to them after
        // it returns.
        const ActivityStructure structure(graph);
        const ActivityTileContext context{graph, sizes, spacing, activity_group_inset(spacing), structure};
        fn(context);
    }

    // Runs the index, the block tree and the tile placement in that order, as each needs the one
    // before. The loops are handed over only when the caller passes a pointer; the graph itself is
    // not changed.
    LayoutResult place(ActivityLoopIndex* loops_out = nullptr) const {
        LayoutResult result;
        const plantuml::ActivityStructureIndex index = plantuml::build_activity_structure_index(graph);
        ActivityBlock root = build_activity_blocks(graph, index);
        with_context([&](const ActivityTileContext& context) {
            ActivityLoopIndex loops;
            place_activity_tiles(context, index, root, loops, result);
            if (loops_out != nullptr) *loops_out = std::move(loops);
        });
        return result;
    }
};

// x and y are the top left corner, so the middle of a box is x + w / 2.
inline NodeBox box_at(float x, float y, float w, float h) {
    NodeBox box;
    box.x = x;
    box.y = y;
    box.width = w;
    box.height = h;
    return box;
}

}  // namespace activity_test
