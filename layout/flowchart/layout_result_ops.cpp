/*
 * Operations on a finished layout result and its graph: tidying routes, shifting the whole layout,
 * and computing a signature of the edges. Shifting has to move boxes, frames, routes and the
 * layered data by the same offset, or they would no longer fit together. The signature depends on
 * edge ids, ends and port pins but not on positions, so moving a layout does not change it.
 */
#include "layout/flowchart/layout_result_ops.hpp"

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "diagram/graph.hpp"
#include "diagram/layout/layout_result.hpp"

namespace diagram::layout {

namespace {

// Compared with a squared distance, so points closer than about 0.001 count as the same.
constexpr float kRepeatDistance2 = 1.0000001e-6f;

bool finite_point(glm::vec2 p) noexcept {
    constexpr float kMax = std::numeric_limits<float>::max();
    // Comparisons with NaN are false, so this rejects NaN along with the infinities.
    return std::fabs(p.x) <= kMax && std::fabs(p.y) <= kMax;
}

bool repeats(glm::vec2 a, glm::vec2 b) noexcept {
    const glm::vec2 d = a - b;
    return d.x * d.x + d.y * d.y < kRepeatDistance2;
}

void normalize_route(std::vector<glm::vec2>& route) {
    if (route.size() <= 1) return;
    // A route with an unusable end is emptied altogether; inner points are not checked.
    if (!finite_point(route.front()) || !finite_point(route.back())) {
        route.clear();
        return;
    }
    // The last point is set aside so that it survives exactly, and an inner point too close to it
    // gives way. For (0,0), (0,0), (5,0), (5,0) the result is (0,0), (5,0). The first point is
    // never dropped, so two points remain even if they coincide.
    const glm::vec2 last = route.back();
    std::size_t kept = 1;
    for (std::size_t i = 1; i + 1 < route.size(); ++i) {
        if (!repeats(route[i], route[kept - 1])) route[kept++] = route[i];
    }
    while (kept > 1 && repeats(route[kept - 1], last)) --kept;
    route.resize(kept);
    route.push_back(last);
}

// Each step can be undone, so different inputs give different outputs; 0 stays 0.
std::uint64_t mix(std::uint64_t x) noexcept {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

// The offset's bits, so that any change of it changes the value.
std::uint64_t port_value(const EdgePortPin& port) noexcept {
    const std::uint64_t offset = std::bit_cast<std::uint32_t>(port.offset);
    // Adding 1 makes a pin with offset 0 and axis value 0 differ from no pin at all.
    return offset * 4u + static_cast<std::uint64_t>(port.axis) + 1u;
}

// The rank axis of a domain: the structure's own direction for the root.
Direction domain_direction(const LayeredStructure& layered, std::uint32_t domain) noexcept {
    for (const DomainLink& link : layered.domains) {
        if (link.id == domain) return link.direction;
    }
    return layered.direction;
}

template <class Interval>
void translate_interval(Interval& interval, Direction direction, const glm::vec2& offset) noexcept {
    // Bands and channels are intervals along the rank axis, so only one component of the offset
    // applies. With an offset of (10, 30), a vertical domain shifts by 30 and a horizontal one by
    // 10.
    const float shift = is_vertical(direction) ? offset.y : offset.x;
    interval.lo += shift;
    interval.hi += shift;
}

void translate_layered_structure(LayeredStructure& layered, const glm::vec2& offset) {
    for (auto& [id, chain] : layered.chains) {
        for (glm::vec2& p : chain) p += offset;
    }
    for (auto& [id, box] : layered.node_snapshot) {
        box.x += offset.x;
        box.y += offset.y;
    }
    for (lumaret::router::RankBand& band : layered.bands) {
        // The direction is looked up for each band because a nested domain may run along another
        // axis than the root.
        translate_interval(band, domain_direction(layered, band.domain), offset);
    }
    for (lumaret::router::RankChannel& channel : layered.channels) {
        translate_interval(channel, domain_direction(layered, channel.domain), offset);
    }
}

}  // namespace

void normalize_edge_routes(LayoutResult& result) {
    for (auto& [id, route] : result.edge_routes) normalize_route(route);
}

void translate_layout_result(LayoutResult& result, const glm::vec2& offset) {
    for (auto& [id, box] : result.nodes) {
        box.x += offset.x;
        box.y += offset.y;
    }
    if (result.layered) translate_layered_structure(*result.layered, offset);
    for (auto& [id, box] : result.subgraph_boxes) {
        box.x += offset.x;
        box.y += offset.y;
    }
    for (auto& [id, route] : result.edge_routes) {
        for (glm::vec2& p : route) p += offset;
    }
}

std::uint64_t edge_topology_signature(const DiagramGraph& graph) {
    std::uint64_t signature = 0;
    for (const DiagramEdge& edge : graph.edges) {
        if (edge.line_style == model::LineStyle::Invisible) continue;
        // A loop without pins leaves the signature as it is, so adding or removing one goes
        // unnoticed, as with invisible edges.
        if (edge.from == edge.to && !edge.source_port && !edge.target_port) continue;
        // The ends are packed in order, so 1 to 2 differs from 2 to 1. The id keeps parallel edges
        // apart, which would otherwise cancel out in the XOR below.
        std::uint64_t h = mix(edge.id) ^ mix((std::uint64_t{edge.from} << 32) | edge.to);
        if (edge.source_port) h += port_value(*edge.source_port);
        // Mixing between the two ports makes a pin at the source count differently from the same
        // pin at the target.
        h = mix(h);
        if (edge.target_port) h += port_value(*edge.target_port);
        h = mix(h);
        // XOR makes the signature independent of the order of the edges; a graph with no counted
        // edge gives 0.
        signature ^= h;
    }
    return signature;
}

}  // namespace diagram::layout
