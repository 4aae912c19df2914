/*
 * Reduces a scene, a config or a whole routing request to one 64-bit hash by feeding its fields
 * through FNV-1a. Each value is widened to eight bytes before it is mixed, and lists are preceded
 * by their length. The order of the calls is part of the result, so adding, removing or moving a
 * field changes the hashes. The request hash is built on the finished scene and config hashes.
 */
#include "lumaret/router/fingerprint.hpp"

#include <bit>
#include <cmath>

namespace lumaret::router {

std::uint64_t fnv_mix(std::uint64_t hash, std::uint64_t value) {
    // Shifting takes the lowest byte first whatever the byte order of the machine, so the hash
    // does not depend on it.
    for (int byte = 0; byte < 8; ++byte) {
        hash ^= (value >> (8 * byte)) & 0xFFu;
        hash *= kFnvPrime;
    }
    return hash;
}

std::uint64_t fnv_mix(std::uint64_t hash, std::uint32_t value) {
    return fnv_mix(hash, static_cast<std::uint64_t>(value));
}

std::uint64_t fnv_mix(std::uint64_t hash, float value) {
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // Negative zero equals zero but has its sign bit set, so without this line two equal values
    // would hash differently.
    if (value == 0.0f) bits = 0;
    // NaN has many bit patterns; all of them are folded into one.
    if (std::isnan(value)) bits = 0x7FC00000u;
    return fnv_mix(hash, static_cast<std::uint64_t>(bits));
}

// Doubles keep their own 64-bit pattern, so 1.0 as a double and 1.0 as a float give different
// input to the hash.
std::uint64_t fnv_mix(std::uint64_t hash, double value) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    if (value == 0.0) bits = 0;
    if (std::isnan(value)) bits = 0x7FF8000000000000ull;
    return fnv_mix(hash, bits);
}

namespace {

// Going through the unsigned 32-bit type avoids sign extension: -1 is mixed as 0xFFFFFFFF with
// four zero bytes above it.
std::uint64_t mix_signed(std::uint64_t hash, std::int32_t value) {
    return fnv_mix(hash, static_cast<std::uint32_t>(value));
}

std::uint64_t mix_flag(std::uint64_t hash, bool value) { return fnv_mix(hash, std::uint64_t{value ? 1u : 0u}); }

std::uint64_t mix_count(std::uint64_t hash, std::size_t count) {
    return fnv_mix(hash, static_cast<std::uint64_t>(count));
}

std::uint64_t mix_box(std::uint64_t h, const Box& box) {
    h = fnv_mix(h, box.x0);
    h = fnv_mix(h, box.y0);
    h = fnv_mix(h, box.x1);
    return fnv_mix(h, box.y1);
}

// The leading 0 or 1 tells a missing port from one whose axis and offset are both zero.
std::uint64_t mix_port(std::uint64_t h, const std::optional<EndpointPort>& port) {
    if (!port) return fnv_mix(h, std::uint64_t{0});
    h = fnv_mix(h, std::uint64_t{1});
    h = fnv_mix(h, std::uint64_t{static_cast<std::uint8_t>(port->axis)});
    return fnv_mix(h, port->offset);
}

// Serves both bands and channels, whose rank fields have different names; index_of picks the right
// one.
template <typename Interval, typename IndexOf>
std::uint64_t mix_intervals(std::uint64_t h, const std::vector<Interval>& list, IndexOf index_of) {
    h = mix_count(h, list.size());
    for (const Interval& i : list) {
        h = fnv_mix(h, i.domain);
        h = fnv_mix(h, i.component);
        h = mix_signed(h, index_of(i));
        h = fnv_mix(h, i.lo);
        h = fnv_mix(h, i.hi);
    }
    return h;
}

std::uint64_t mix_structure(std::uint64_t h, const SceneStructure& s) {
    h = mix_flag(h, s.vertical);
    // The length in front of each list marks where it ends, so an element cannot pass for part of
    // the list that follows.
    h = mix_count(h, s.domains.size());
    for (const StructureDomain& d : s.domains) {
        h = fnv_mix(h, d.id);
        h = fnv_mix(h, d.parent);
        h = fnv_mix(h, d.component_in_parent);
        h = mix_signed(h, d.rank_in_parent);
        h = mix_flag(h, d.vertical);
        h = mix_box(h, d.extent);
    }
    h = mix_count(h, s.component_extents.size());
    for (const ComponentExtent& c : s.component_extents) {
        h = fnv_mix(h, c.domain);
        h = fnv_mix(h, c.component);
        h = mix_box(h, c.extent);
    }
    h = mix_count(h, s.ranks.size());
    for (const NodeRank& r : s.ranks) {
        h = fnv_mix(h, r.node);
        h = fnv_mix(h, r.domain);
        h = fnv_mix(h, r.component);
        h = mix_signed(h, r.rank);
    }
    h = mix_count(h, s.chains.size());
    for (const EdgeChain& c : s.chains) {
        h = fnv_mix(h, c.edge);
        h = mix_count(h, c.points.size());
        for (const Point& p : c.points) {
            h = fnv_mix(h, p.x);
            h = fnv_mix(h, p.y);
        }
    }
    h = mix_intervals(h, s.bands, [](const RankBand& b) { return b.rank; });
    return mix_intervals(h, s.channels, [](const RankChannel& c) { return c.after_rank; });
}

}  // namespace

// Nodes and edges are mixed in the order they are stored, so the same contents in another order
// give another hash.
std::uint64_t Scene::fingerprint() const {
    std::uint64_t h = kFnvOffsetBasis;
    h = fnv_mix(h, schema_version);
    h = mix_count(h, nodes.size());
    for (const SceneNode& node : nodes) {
        h = fnv_mix(h, node.id);
        h = mix_box(h, node.box);
    }
    h = mix_count(h, edges.size());
    for (const SceneEdge& edge : edges) {
        h = fnv_mix(h, edge.id);
        h = fnv_mix(h, edge.src);
        h = fnv_mix(h, edge.dst);
        h = fnv_mix(h, edge.arrow_len);
        h = fnv_mix(h, edge.source_marker_len);
        h = mix_port(h, edge.from_port);
        h = mix_port(h, edge.to_port);
    }
    // The flag is mixed even when there is no structure, which keeps a missing one apart from an
    // empty one.
    h = mix_flag(h, structure.has_value());
    if (structure) h = mix_structure(h, *structure);
    return h;
}

// A setting that is not mixed in here would let two configs that differ only in it share a hash,
// so new fields that matter to callers belong in this list.
std::uint64_t Config::fingerprint() const {
    std::uint64_t h = kFnvOffsetBasis;
    h = fnv_mix(h, schema_version);
    h = fnv_mix(h, std::uint64_t{lattice_mode});
    for (float value : {clearance, attachment_tolerance, orthogonality_tolerance, proximity_range, arrow_lead,
                        corner_radius, length_weight, bend_weight})
        h = fnv_mix(h, value);
    h = fnv_mix(h, track_spacing);
    h = fnv_mix(h, channel_edge_margin);
    h = fnv_mix(h, crossing_weight);
    h = fnv_mix(h, crowding_weight);
    h = fnv_mix(h, clearance_slack);
    h = fnv_mix(h, seat_corner_margin);
    h = fnv_mix(h, seat_pin_weight);
    h = fnv_mix(h, seat_align_passes);
    h = fnv_mix(h, seat_rounds);
    h = fnv_mix(h, seat_close_distance);
    h = fnv_mix(h, seat_scan_step);
    h = fnv_mix(h, std::uint64_t{improve_seats});
    h = fnv_mix(h, side_l_min_leg);
    h = fnv_mix(h, side_l_ratio);
    h = fnv_mix(h, improve_rounds);
    h = fnv_mix(h, overlap_distance);
    return fnv_mix(h, tight_distance);
}

std::uint64_t request_fingerprint(const Scene& scene, const Config& config, const RouteRequest& request,
                                  const EdgeSelection& selection) {
    std::uint64_t h = kFnvOffsetBasis;
    h = fnv_mix(h, scene.fingerprint());
    h = fnv_mix(h, config.fingerprint());
    h = fnv_mix(h, static_cast<std::uint32_t>(request.mode));
    h = fnv_mix(h, request.expansion_budget);
    // An absent selection and a present but empty one are different requests, and this flag
    // separates them.
    h = mix_flag(h, selection.present);
    if (selection.present) {
        h = mix_count(h, selection.ids.size());
        // The ids are mixed as they are passed in, so their order counts; the overload below gets
        // its selection from normalize_selection first.
        for (std::uint32_t id : selection.ids) h = fnv_mix(h, id);
    }
    return h;
}

std::uint64_t request_fingerprint(const Scene& scene, const Config& config, const RouteRequest& request) {
    return request_fingerprint(scene, config, request, normalize_selection(request));
}

}  // namespace lumaret::router
