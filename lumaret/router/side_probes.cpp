/*
 * Decides which sides of two boxes face each other, which way a route leaving a side must turn,
 * and whether the space in front of a side is free of other nodes. The clearance tests build a
 * rectangle outside the side, take candidate nodes from a grid and then compare the boxes exactly.
 * The grid only narrows the search, so the tests also work without one.
 */
#include "lumaret/router/side_probes.hpp"

#include <algorithm>
#include <cmath>

namespace lumaret::router {

FacingSides facing_sides(const Box& a, const Box& b) {
    const float hgap = std::max(0.0f, std::max(a.x0, b.x0) - std::min(a.x1, b.x1));
    const float vgap = std::max(0.0f, std::max(a.y0, b.y0) - std::min(a.y1, b.y1));
    const Point ca = box_center(a);
    const Point cb = box_center(b);
    const float dx = cb.x - ca.x;
    const float dy = cb.y - ca.y;
    FacingSides f;
    f.x_side = dx >= 0.0f ? Side::Right : Side::Left;
    f.y_side = dy >= 0.0f ? Side::Bottom : Side::Top;
    // The axis with the wider gap wins; on equal gaps the larger centre offset decides, with x
    // taking a full tie. Boxes 20 apart in x and overlapping in y use the x side.
    f.primary = hgap > vgap || (hgap == vgap && std::fabs(dx) >= std::fabs(dy)) ? f.x_side : f.y_side;
    const float larger = std::max(hgap, vgap);
    // Diagonal means no overlap on either axis and a real gap on at least one.
    f.diagonal = std::max(a.x0, b.x0) >= std::min(a.x1, b.x1) && std::max(a.y0, b.y0) >= std::min(a.y1, b.y1) &&
                 larger > 0.0f;
    // The choice is close when the gaps differ by less than a quarter of the larger: 20 and 16 are
    // ambiguous (4 < 5), 20 and 15 are not.
    f.ambiguous = f.diagonal && 0.25f * larger > std::fabs(hgap - vgap);
    return f;
}

Side facing_side(const Box& a, const Box& b) { return facing_sides(a, b).primary; }

// Boxes are added in node order, because region_clear uses the candidate numbers as indices into
// nodes.
std::shared_ptr<const BoxGrid> node_box_grid(std::span<const SceneNode> nodes) {
    std::vector<BoxD> boxes;
    boxes.reserve(nodes.size());
    for (const SceneNode& n : nodes) boxes.push_back({n.box.x0, n.box.y0, n.box.x1, n.box.y1});
    return std::make_shared<const BoxGrid>(build_box_grid(boxes));
}

void overlap_candidates(const BoxGrid* grid, std::size_t node_count, const Box& region, float margin,
                        std::vector<std::uint32_t>& out) {
    // A missing grid, or one built for a different number of nodes, falls back to listing every
    // index.
    if (!grid || grid->box_count() != node_count) {
        out.resize(node_count);
        for (std::size_t i = 0; i < node_count; ++i) out[i] = static_cast<std::uint32_t>(i);
        return;
    }
    grid->query(padded_box({region.x0, region.y0, region.x1, region.y1}, margin), out);
}

// Although const, this writes the shared candidates buffer, so two threads must not use one probe
// at the same time.
bool ObstacleProbe::region_clear(const SceneNode& node, std::uint32_t other, const Box& r) const {
    overlap_candidates(grid.get(), nodes.size(), r, 0.0f, candidates);
    for (const std::uint32_t i : candidates) {
        const SceneNode& n = nodes[i];
        if (n.id == node.id || n.id == other) continue;
        // Strict comparisons let a box that only touches the region pass.
        if (r.x1 > n.box.x0 && r.x0 < n.box.x1 && r.y1 > n.box.y0 && r.y0 < n.box.y1) return false;
    }
    return true;
}

// Checks the full width of the side. For a box of x 0 to 100 and y 0 to 40, side Right, clearance
// 8 and depth 12, the region is x 100 to 120, y -8 to 48.
bool ObstacleProbe::stub_clear(const SceneNode& node, Side side, std::uint32_t other, float depth) const {
    const Box& b = node.box;
    const float reach = clearance + depth;
    Box r;
    switch (side) {
        case Side::Left: r = {b.x0 - reach, b.y0 - clearance, b.x0, b.y1 + clearance}; break;
        case Side::Right: r = {b.x1, b.y0 - clearance, b.x1 + reach, b.y1 + clearance}; break;
        case Side::Top: r = {b.x0 - clearance, b.y0 - reach, b.x1 + clearance, b.y0}; break;
        case Side::Bottom: r = {b.x0 - clearance, b.y1, b.x1 + clearance, b.y1 + reach}; break;
        default: return true;
    }
    return region_clear(node, other, r);
}

// Checks only a strip around one position: with the same box and values, position 20 gives y 12 to
// 28.
bool ObstacleProbe::lane_clear(const SceneNode& node, Side side, std::uint32_t other, float position,
                               float depth) const {
    const Box& b = node.box;
    const float reach = clearance + depth;
    const float lo = position - clearance;
    const float hi = position + clearance;
    Box r;
    switch (side) {
        case Side::Left: r = {b.x0 - reach, lo, b.x0, hi}; break;
        case Side::Right: r = {b.x1, lo, b.x1 + reach, hi}; break;
        case Side::Top: r = {lo, b.y0 - reach, hi, b.y0}; break;
        case Side::Bottom: r = {lo, b.y1, hi, b.y1 + reach}; break;
        default: return true;
    }
    return region_clear(node, other, r);
}

TurnBias turn_bias(const Box& a, Side side_a, const Box& b, Side side_b) {
    const SideExtent span = usable_side_span(a, side_a);
    float d;
    // Parallel sides aim for the point of b's usable span nearest to a's centre; perpendicular
    // sides aim for b's side line, which is a fixed coordinate along side a.
    if (is_horizontal_side(side_a) == is_horizontal_side(side_b)) {
        const SideExtent other = usable_side_span(b, side_b);
        d = std::min(other.hi, std::max(other.lo, along_coordinate(side_a, box_center(a))));
    } else {
        d = side_line(b, side_b);
    }
    TurnBias bias;
    if (d > span.hi)
        bias.turn = 1.0f;
    else if (d < span.lo)
        bias.turn = -1.0f;
    else
        return bias;
    // The weight has the opposite sign to the turn and the size of the gap: turn 1 with gap 30
    // gives -30. A negative gap counts as 0.
    bias.turn_weight = -bias.turn * std::max(side_gap(a, side_a, b), 0.0f);
    return bias;
}

}  // namespace lumaret::router
