#pragma once

// A uniform grid over a scene's node boxes and edge route bounds, in diagram
// units, so that a culled draw visits only what may meet its view. Nodes are
// filed by their position in the draw order and edges by their index in the
// graph: a query hands both back ascending, the order they are drawn in.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "diagram/render/edge_path.hpp"

namespace diagram {
class DiagramGraph;
}
namespace diagram::layout {
struct LayoutResult;
struct NodeBox;
}

namespace diagram::render {

// One box per item, items numbered below a limit. A box with a side that is
// not finite, or one that would be filed in very many cells, is answered by
// every query.
class SpatialGrid {
public:
    struct Item {
        std::uint32_t id = 0;
        geometry::Bounds box;
    };

    void build(std::span<const Item> items, std::size_t id_limit);
    void clear();
    // Every item whose box meets the area, borders included, and maybe some
    // more; ascending, each once. out is cleared first.
    void query(const geometry::Bounds& area, std::vector<std::uint32_t>& out, std::vector<std::uint64_t>& marks) const;

private:
    double origin_x_ = 0.0;
    double origin_y_ = 0.0;
    double right_ = 0.0;
    double bottom_ = 0.0;
    double columns_per_unit_ = 0.0;
    double rows_per_unit_ = 0.0;
    int columns_ = 0;
    int rows_ = 0;
    std::size_t id_limit_ = 0;
    std::vector<std::uint32_t> cell_start_;  // columns x rows + 1 offsets into cell_items_
    std::vector<std::uint32_t> cell_items_;
    std::vector<std::uint32_t> everywhere_;
    // Scratch of a build, kept so that a rebuild does not allocate.
    struct CellRange {
        int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };
    std::vector<CellRange> ranges_;
    std::vector<std::uint32_t> next_;

    void cell_range(const geometry::Bounds& box, int& x0, int& y0, int& x1, int& y1) const;
};

struct SceneIndex {
    bool built = false;
    bool wanted = false;  // a draw walked every item since the index was cleared
    // The scene it was built from; a scene of other sizes is not answered.
    std::size_t graph_nodes = 0;
    std::size_t graph_edges = 0;
    std::size_t node_boxes = 0;
    std::size_t edge_routes = 0;
    SpatialGrid nodes;  // by draw position
    SpatialGrid edges;  // by edge index; routes of fewer than two points are left out
    // Graph indices of the notes and of the nodes with an activity annotation,
    // which are drawn whatever the view, and whether any node is an activity
    // node.
    std::vector<std::uint32_t> notes_and_annotated;
    bool activity_nodes = false;
    // Scratch of a build and of one frame.
    std::vector<SpatialGrid::Item> items;
    std::vector<std::uint64_t> marks;
    std::vector<std::uint32_t> visible_nodes;
    std::vector<std::uint32_t> visible_edges;
};

// boxes: each node's box by graph index, null for a node without one.
void build_scene_index(SceneIndex& index, const DiagramGraph& graph, const layout::LayoutResult& layout,
                       std::span<const std::uint32_t> draw_order, std::span<const layout::NodeBox* const> boxes);
void clear_scene_index(SceneIndex& index);
// Built, and over a graph and layout of the sizes it was built from.
bool scene_index_fits(const SceneIndex& index, const DiagramGraph& graph, const layout::LayoutResult& layout);

}  // namespace diagram::render
