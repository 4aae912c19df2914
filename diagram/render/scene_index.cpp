/*
 * Answers which nodes and edges may touch an area without walking the whole graph.
 * build_scene_index turns placed boxes and routes into items for two SpatialGrids, and
 * SpatialGrid::build files each item under the cells its box covers. A query gathers the ids from
 * the cells under the area, so it may return items that share a cell without touching the area.
 * The index also records element counts, which scene_index_fits compares before it is used again.
 */
#include "diagram/render/scene_index.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram::render {

namespace {

// About one cell per item, never more than this many in all.
constexpr std::size_t kMaxCells = std::size_t{1} << 16;
// An item filed in more cells than this is checked by every query instead.
constexpr std::size_t kMaxCellsPerItem = 256;

bool finite_box(const geometry::Bounds& b) {
    return std::isfinite(b.min_x) && std::isfinite(b.min_y) && std::isfinite(b.max_x) && std::isfinite(b.max_y);
}

// Monotonic in v, so that boxes that meet fall in cell ranges that meet.
int cell_of(double v, double origin, double cells_per_unit, int count) {
    const double at = (v - origin) * cells_per_unit;
    // Written so that NaN lands here too. Both ends are clamped before the cast, since converting
    // an out-of-range double to int is undefined. With origin 0, 0.1 cells per unit and 10 cells,
    // 35 falls in cell 3 and 100 in cell 9.
    if (!(at > 0.0)) return 0;
    if (at >= static_cast<double>(count - 1)) return count - 1;
    return static_cast<int>(at);
}

}  // namespace

// With no columns or rows a query skips the cells, so a cleared grid answers with nothing.
void SpatialGrid::clear() {
    columns_ = rows_ = 0;
    id_limit_ = 0;
    cell_start_.clear();
    cell_items_.clear();
    everywhere_.clear();
}

void SpatialGrid::cell_range(const geometry::Bounds& box, int& x0, int& y0, int& x1, int& y1) const {
    x0 = cell_of(box.min_x, origin_x_, columns_per_unit_, columns_);
    x1 = cell_of(box.max_x, origin_x_, columns_per_unit_, columns_);
    y0 = cell_of(box.min_y, origin_y_, rows_per_unit_, rows_);
    y1 = cell_of(box.max_y, origin_y_, rows_per_unit_, rows_);
}

// Works in passes: find the common extent, pick the cell size, count items per cell, turn counts
// into offsets, then file the ids. The counting and filing passes must visit the same ranges, or
// ids would land in another cell's slots.
void SpatialGrid::build(std::span<const Item> items, std::size_t id_limit) {
    clear();
    id_limit_ = id_limit;
    double lo_x = 0.0, lo_y = 0.0, hi_x = 0.0, hi_y = 0.0;
    std::size_t filed = 0;
    for (const Item& item : items) {
        if (!finite_box(item.box)) continue;
        // The first finite box sets the extent; starting from the zeros would wrongly pull the
        // origin into it.
        if (filed++ == 0) {
            lo_x = item.box.min_x;
            lo_y = item.box.min_y;
            hi_x = item.box.max_x;
            hi_y = item.box.max_y;
        } else {
            lo_x = std::min<double>(lo_x, item.box.min_x);
            lo_y = std::min<double>(lo_y, item.box.min_y);
            hi_x = std::max<double>(hi_x, item.box.max_x);
            hi_y = std::max<double>(hi_y, item.box.max_y);
        }
    }
    const double width = hi_x - lo_x;
    const double height = hi_y - lo_y;
    const double target = static_cast<double>(std::clamp<std::size_t>(filed, 1, kMaxCells));
    double side = 1.0;
    if (width > 0.0 && height > 0.0) {
        // Square cells, about one per item: 50 items over 100 by 50 give a side of 10, so 10
        // columns and 5 rows.
        side = std::sqrt(width * height / target);
    } else if (width > 0.0 || height > 0.0) {
        // Everything lies on one line, so only that direction is divided: 50 items along 100 give
        // 50 cells of 2.
        side = std::max(width, height) / target;
    }
    const auto count_along = [&](double extent) {
        if (!(extent > 0.0)) return 1;
        return static_cast<int>(std::clamp(std::ceil(extent / side), 1.0, target));
    };
    columns_ = count_along(width);
    rows_ = count_along(height);
    origin_x_ = lo_x;
    origin_y_ = lo_y;
    right_ = hi_x;
    bottom_ = hi_y;
    // A zero extent gives a factor of 0, which puts every coordinate in cell 0 and avoids dividing
    // by zero.
    columns_per_unit_ = width > 0.0 ? columns_ / width : 0.0;
    rows_per_unit_ = height > 0.0 ? rows_ / height : 0.0;

    const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    cell_start_.assign(cells + 1, 0);
    // The cells of each item, counted per cell; an empty range for an item
    // every query answers.
    std::vector<CellRange>& ranges = ranges_;
    ranges.assign(items.size(), CellRange{});
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // query sizes its bit set by id_limit, so a larger id would mark a bit beyond its end.
        if (item.id >= id_limit) continue;
        CellRange r;
        if (finite_box(item.box)) cell_range(item.box, r.x0, r.y0, r.x1, r.y1);
        const std::size_t spanned =
            static_cast<std::size_t>(r.x1 - r.x0 + 1) * static_cast<std::size_t>(r.y1 - r.y0 + 1);
        // A box that is not finite keeps the empty range and ends up here, as does one covering
        // too many cells. Its range in the table stays empty, so the filing pass skips it.
        if (r.x1 < r.x0 || spanned > kMaxCellsPerItem) {
            everywhere_.push_back(item.id);
            continue;
        }
        ranges[i] = r;
        for (int y = r.y0; y <= r.y1; ++y) {
            // Counts go one slot to the right, so that the running sum turns them into start
            // offsets: cells holding 2, 0 and 3 items give 0, 2, 2, 5.
            for (int x = r.x0; x <= r.x1; ++x) ++cell_start_[static_cast<std::size_t>(y) * columns_ + x + 1];
        }
    }
    for (std::size_t c = 0; c < cells; ++c) cell_start_[c + 1] += cell_start_[c];
    cell_items_.resize(cell_start_[cells]);
    std::vector<std::uint32_t>& next = next_;
    // A separate write position per cell, because cell_start_ must keep the starts for query.
    next.assign(cell_start_.begin(), cell_start_.end() - 1);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CellRange& r = ranges[i];
        for (int y = r.y0; y <= r.y1; ++y) {
            for (int x = r.x0; x <= r.x1; ++x) {
                cell_items_[next[static_cast<std::size_t>(y) * columns_ + x]++] = items[i].id;
            }
        }
    }
}

// Marks ids as bits first, so an item found in several cells is returned once and the ids come out
// in ascending order. Both vectors belong to the caller and can be reused between queries.
void SpatialGrid::query(const geometry::Bounds& area, std::vector<std::uint32_t>& out,
                        std::vector<std::uint64_t>& marks) const {
    out.clear();
    marks.assign((id_limit_ + 63) / 64, 0);
    const auto mark = [&](std::uint32_t id) { marks[id / 64] |= std::uint64_t{1} << (id % 64); };
    for (const std::uint32_t id : everywhere_) mark(id);
    if (columns_ > 0 && rows_ > 0) {
        // An area that is not finite selects the whole grid rather than nothing.
        const bool all = !finite_box(area);
        // This test is needed because cell_of clamps: an area far outside would otherwise pick up
        // the items of the border cells.
        const bool misses = !all && (area.max_x < origin_x_ || area.max_y < origin_y_ || area.min_x > right_ ||
                                     area.min_y > bottom_);
        if (!misses) {
            int x0 = 0, y0 = 0, x1 = columns_ - 1, y1 = rows_ - 1;
            if (!all) cell_range(area, x0, y0, x1, y1);
            for (int y = y0; y <= y1; ++y) {
                const std::size_t row = static_cast<std::size_t>(y) * columns_;
                // The cells of a row are stored next to each other, so a single run covers columns
                // x0 to x1.
                for (std::size_t i = cell_start_[row + x0]; i < cell_start_[row + x1 + 1]; ++i) mark(cell_items_[i]);
            }
        }
    }
    for (std::size_t w = 0; w < marks.size(); ++w) {
        // Each step clears the lowest set bit. Bits 1 and 3 of word 1 give ids 65 and 67.
        for (std::uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
            out.push_back(static_cast<std::uint32_t>(w * 64 + std::countr_zero(bits)));
        }
    }
}

// Node ids in the grid are positions in draw_order, not graph indices, so a query returns nodes in
// drawing order. Edge ids are indices into graph.edges. The boxes are indexed by the values in
// draw_order.
void build_scene_index(SceneIndex& index, const DiagramGraph& graph, const layout::LayoutResult& layout,
                       std::span<const std::uint32_t> draw_order, std::span<const layout::NodeBox* const> boxes) {
    std::vector<SpatialGrid::Item>& items = index.items;
    items.clear();
    for (std::size_t k = 0; k < draw_order.size(); ++k) {
        if (draw_order[k] >= boxes.size() || !boxes[draw_order[k]]) continue;
        const layout::NodeBox& b = *boxes[draw_order[k]];
        // A negative size draws the box the other way.
        const glm::vec2 a{b.x, b.y};
        const glm::vec2 c{b.x + b.width, b.y + b.height};
        items.push_back({static_cast<std::uint32_t>(k),
                         {std::min(a.x, c.x), std::min(a.y, c.y), std::max(a.x, c.x), std::max(a.y, c.y)}});
    }
    index.nodes.build(items, draw_order.size());

    items.clear();
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const auto found = layout.edge_routes.find(graph.edges[i].id);
        // A route needs two points to form a line; edges without one are left out of the grid.
        if (found == layout.edge_routes.end() || found->second.size() < 2) continue;
        const glm::vec2 first = found->second.front();
        geometry::Bounds box{first.x, first.y, first.x, first.y};
        for (const glm::vec2 p : found->second) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                // One NaN is enough to make the box not finite, so the grid returns this edge for
                // every query instead of losing it.
                box.min_x = std::numeric_limits<float>::quiet_NaN();
                break;
            }
            box.min_x = std::min(box.min_x, p.x);
            box.min_y = std::min(box.min_y, p.y);
            box.max_x = std::max(box.max_x, p.x);
            box.max_y = std::max(box.max_y, p.y);
        }
        items.push_back({static_cast<std::uint32_t>(i), box});
    }
    index.edges.build(items, graph.edges.size());

    index.notes_and_annotated.clear();
    index.activity_nodes = false;
    for (std::size_t i = 0; i < graph.nodes.size(); ++i) {
        const DiagramNode& node = graph.nodes[i];
        const ActivityNodeInfo* info = node.activity_info();
        index.activity_nodes |= info != nullptr;
        // Kept as graph indices in their own list, whether or not the node has a box.
        if (node.is_note() || (info && (!info->join_spec.empty() || !info->loop_exit_label.empty()))) {
            index.notes_and_annotated.push_back(static_cast<std::uint32_t>(i));
        }
    }

    index.graph_nodes = graph.nodes.size();
    index.graph_edges = graph.edges.size();
    index.node_boxes = layout.nodes.size();
    index.edge_routes = layout.edge_routes.size();
    index.built = true;
}

// The stored counts can stay as they are, since scene_index_fits rejects any index that is not
// built.
void clear_scene_index(SceneIndex& index) {
    index.built = false;
    index.wanted = false;
    index.nodes.clear();
    index.edges.clear();
    index.notes_and_annotated.clear();
    index.activity_nodes = false;
}

// Compares counts only. A node that moves while the counts stay equal still fits, so changed
// geometry has to go through clear_scene_index or a rebuild.
bool scene_index_fits(const SceneIndex& index, const DiagramGraph& graph, const layout::LayoutResult& layout) {
    return index.built && index.graph_nodes == graph.nodes.size() && index.graph_edges == graph.edges.size() &&
           index.node_boxes == layout.nodes.size() && index.edge_routes == layout.edge_routes.size();
}

}  // namespace diagram::render
