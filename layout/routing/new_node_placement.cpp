/*
 * Chooses positions for nodes that have none while leaving positioned nodes where they are.
 * Positioned boxes are first entered in a grid-backed collision index; pending nodes then follow
 * in index order, each starting below a linked node or to the right of everything. A colliding
 * start leads to a search in growing rings around it. Each chosen box joins the index at once, so
 * later nodes avoid it too.
 */
#include "layout/routing/new_node_placement.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ui2/rect.hpp"

namespace diagram::layout {

namespace {

constexpr glm::vec2 kDefaultSize{100.0f, 40.0f};
constexpr int kRings = 24;
// A box over more cells than this is tested against every candidate.
constexpr std::int64_t kMaxCellsPerBox = 256;
constexpr double kMaxCellIndex = 1e9;

// Both sides must be positive or the whole default is used: a 0 by 60 node counts as 100 by 40.
glm::vec2 effective_size(const PlacementNode& node) {
    return node.size.x > 0.0f && node.size.y > 0.0f ? node.size : kDefaultSize;
}

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

bool finite(const ui2::Rect& b) {
    return std::isfinite(b.x) && std::isfinite(b.y) && std::isfinite(b.width) && std::isfinite(b.height);
}

// Strict on all four sides: a box may sit exactly gap away from another.
bool collide(const ui2::Rect& c, const ui2::Rect& b, float gap) {
    // With b spanning 0 to 100 and a gap of 20, a box starting at 120 fits beside it and one at
    // 119 collides if they also meet vertically.
    return c.x < b.x + b.width + gap && c.x + c.width > b.x - gap && c.y < b.y + b.height + gap &&
           c.y + c.height > b.y - gap;
}

// The boxes placed so far, bucketed in a grid so that a test looks only at
// the boxes near the candidate.
class Occupied {
public:
    Occupied(float cell, float gap) : cell_(cell), gap_(gap) {}

    bool empty() const { return boxes_.empty(); }
    float max_right() const { return max_right_; }
    float min_top() const { return min_top_; }

    void add(const ui2::Rect& b) {
        const auto index = static_cast<std::uint32_t>(boxes_.size());
        boxes_.push_back(b);
        max_right_ = std::max(max_right_, b.x + b.width);
        min_top_ = std::min(min_top_, b.y);
        // Boxes are widened by the gap on entry, so collides only has to visit the cells under the
        // bare candidate. A negative gap can swap the bounds, hence the min and max below.
        const float x0 = b.x - gap_, x1 = b.x + b.width + gap_;
        const float y0 = b.y - gap_, y1 = b.y + b.height + gap_;
        CellRange r;
        if (!cells_of(std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1), r)) {
            wide_.push_back(index);
            return;
        }
        for (std::int64_t cx = r.x0; cx <= r.x1; ++cx)
            for (std::int64_t cy = r.y0; cy <= r.y1; ++cy) grid_[key(cx, cy)].push_back(index);
    }

    bool collides(const ui2::Rect& c) const {
        // Boxes too wide for the grid are in no bucket and have to be tested every time.
        for (const std::uint32_t i : wide_)
            if (collide(c, boxes_[i], gap_)) return true;
        CellRange r;
        if (!cells_of(c.x, c.x + c.width, c.y, c.y + c.height, r)) {
            // A candidate that does not fit the grid is checked against all boxes instead.
            for (const ui2::Rect& b : boxes_)
                if (collide(c, b, gap_)) return true;
            return false;
        }
        for (std::int64_t cx = r.x0; cx <= r.x1; ++cx) {
            for (std::int64_t cy = r.y0; cy <= r.y1; ++cy) {
                const auto bucket = grid_.find(key(cx, cy));
                if (bucket == grid_.end()) continue;
                for (const std::uint32_t i : bucket->second)
                    if (collide(c, boxes_[i], gap_)) return true;
            }
        }
        return false;
    }

private:
    struct CellRange {
        std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    };

    // False when the span is too large or too far out for the grid.
    bool cells_of(float x0, float x1, float y0, float y1, CellRange& r) const {
        const double fx0 = std::floor(x0 / double(cell_)), fx1 = std::floor(x1 / double(cell_));
        const double fy0 = std::floor(y0 / double(cell_)), fy1 = std::floor(y1 / double(cell_));
        // Written as a negation so that NaN is refused too. The limit keeps indices within 32 bits
        // for key and the cell count below within 64 bits.
        for (const double v : {fx0, fx1, fy0, fy1})
            if (!(std::fabs(v) <= kMaxCellIndex)) return false;
        r = {std::int64_t(fx0), std::int64_t(fx1), std::int64_t(fy0), std::int64_t(fy1)};
        return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) <= kMaxCellsPerBox;
    }

    static std::uint64_t key(std::int64_t cx, std::int64_t cy) {
        // The column goes in the upper half and the row in the lower. Converting through unsigned
        // 32 bits stops a negative row from spreading its sign into the column.
        return (std::uint64_t(std::uint32_t(std::int32_t(cx))) << 32) | std::uint32_t(std::int32_t(cy));
    }

    float cell_;
    float gap_;
    std::vector<ui2::Rect> boxes_;
    std::vector<std::uint32_t> wide_;
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> grid_;
    // Both extremes are infinite until the first add, so they may be read only when the index is
    // not empty.
    float max_right_ = -std::numeric_limits<float>::infinity();
    float min_top_ = std::numeric_limits<float>::infinity();
};

// About one box and one gap per cell.
float cell_size(const PlacementRequest& request, float gap) {
    double total = 0.0;
    for (const PlacementNode& node : request.nodes) {
        const glm::vec2 size = effective_size(node);
        total += std::max(size.x, size.y);
    }
    const double cell = total / double(request.nodes.size()) + std::fabs(gap);
    return std::isfinite(cell) && cell >= 1.0 && cell < 1e30 ? float(cell) : 100.0f;
}

// The positioned node the pending node n is linked to first, or -1.
std::int32_t anchor_of(const PlacementRequest& request, std::int32_t n) {
    const auto count = static_cast<std::int64_t>(request.nodes.size());
    for (const auto& [a, b] : request.links) {
        std::int32_t other = -1;
        if (a == n) {
            other = b;
        } else if (b == n) {
            other = a;
        } else {
            continue;
        }
        if (other < 0 || other >= count) continue;
        const PlacementNode& m = request.nodes[std::size_t(other)];
        if (m.has_position && finite(m.position)) return other;
    }
    return -1;
}

// Tries cells one size plus gap apart, ring by ring and within a ring row by row from the top
// left, so the first free cell is in the nearest free ring.
glm::vec2 ring_search(const Occupied& occupied, glm::vec2 candidate, glm::vec2 size, float gap) {
    const float step_x = size.x + gap;
    const float step_y = size.y + gap;
    for (int d = 1; d <= kRings; ++d) {
        for (int k = -d; k <= d; ++k) {
            for (int i = -d; i <= d; ++i) {
                // Skips the inside of the square, which earlier rings covered. Ring 1 tests 8
                // cells and ring 2 tests 16.
                if (std::max(std::abs(i), std::abs(k)) != d) continue;
                const ui2::Rect cell{candidate.x + float(i) * step_x, candidate.y + float(k) * step_y, size.x, size.y};
                if (!occupied.collides(cell)) return {cell.x, cell.y};
            }
        }
    }
    // With all rings full, the node goes one gap to the right of the rightmost box. The index is
    // not empty here, since the search starts only after a collision.
    return {occupied.max_right() + gap, candidate.y};
}

}  // namespace

std::unordered_map<std::int32_t, glm::vec2> place_new_nodes(const PlacementRequest& request) {
    std::unordered_map<std::int32_t, glm::vec2> placed;
    if (request.nodes.empty()) return placed;
    const float gap = std::isfinite(request.gap) ? request.gap : 0.0f;
    Occupied occupied(cell_size(request, gap), gap);
    std::vector<std::int32_t> pending;
    for (std::size_t i = 0; i < request.nodes.size(); ++i) {
        const PlacementNode& node = request.nodes[i];
        if (!node.has_position) {
            pending.push_back(std::int32_t(i));
            continue;
        }
        const glm::vec2 size = effective_size(node);
        const ui2::Rect box{node.position.x, node.position.y, size.x, size.y};
        // A box with a non-finite value is no obstacle and does not affect the extremes.
        if (finite(box)) occupied.add(box);
    }
    for (const std::int32_t n : pending) {
        const glm::vec2 size = effective_size(request.nodes[std::size_t(n)]);
        // The origin is used only when there is neither an anchor nor a box to keep clear of.
        glm::vec2 position{0.0f, 0.0f};
        const std::int32_t anchor = anchor_of(request, n);
        if (anchor >= 0 || !occupied.empty()) {
            glm::vec2 candidate;
            if (anchor >= 0) {
                const PlacementNode& m = request.nodes[std::size_t(anchor)];
                // Directly below the anchor: at (50, 10), 40 high and with a gap of 20, the
                // candidate is (50, 70).
                candidate = {m.position.x, m.position.y + effective_size(m).y + gap};
            } else {
                candidate = {occupied.max_right() + gap, occupied.min_top()};
            }
            const ui2::Rect box{candidate.x, candidate.y, size.x, size.y};
            position = occupied.collides(box) ? ring_search(occupied, candidate, size, gap) : candidate;
        }
        placed[n] = position;
        const ui2::Rect box{position.x, position.y, size.x, size.y};
        if (finite(box)) occupied.add(box);
    }
    return placed;
}

}  // namespace diagram::layout
